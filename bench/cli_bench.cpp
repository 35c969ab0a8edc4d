// corvane-cli as a script meets it, a whole process each time. `send` to a
// group of 1,000 contacts, against the gateway simulator on 127.0.0.1 with a
// 100,000-entry message log, against the same 1,000 request and reply round
// trips typed by hand on a plain socket to the same simulator: with the data
// folder on disk, where each accepted message's log entry is flushed to the
// disk, and on a tmpfs, where that costs nothing. Then `contacts list` over
// 10,000 contacts against `cat` of the address book, timed by hyperfine.

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <memory>

#include "bench/support/bench_harness.h"
#include "bench/support/bench_profile.h"
#include "bench/support/bench_windows.h"
#include "bench/support/raw_gateway_client.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"

using namespace corvane;
using namespace corvane::bench;

namespace {

constexpr int kRecipients = 1'000;
constexpr const char* kMessage =
    "The stores close at 5pm today: please collect your parcels before then.";
const QString kProgram = QStringLiteral(CORVANE_CLI_PROGRAM);

std::size_t CountLines(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::size_t(
        std::count(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), '\n'));
}

// A user of corvane-cli: a benchmark profile with a group of the first 1,000
// contacts, and the environment that points the program at it.
class CliUser {
  public:
    CliUser(const ProfileSize& size, const std::string& folder = {}) : profile_(size, folder) {
        std::vector<std::string> group{"Everyone"};
        for (int i = 0; i < kRecipients; ++i)
            group.push_back(ContactName(i));
        std::ofstream groups(profile_.FilePath(kGroupFileName), std::ios::binary | std::ios::app);
        groups << JoinCommaText(group) << "\r\n";
        Require(bool(groups), "cannot write the group");

        const std::string& dataHome = profile_.Environment().dataHome;
        const QString root = QString::fromStdString(dataHome.substr(0, dataHome.rfind('/')));
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("XDG_CONFIG_HOME", root + "/config");
        env_.insert("XDG_DATA_HOME", root + "/share");
        env_.insert("HOME", root + "/home");
        env_.insert("XDG_CONFIG_DIRS", root + "/etc");
        env_.insert("LC_ALL", "C.UTF-8");
    }

    // The whole process: started, the 1,000 messages sent and logged, ended.
    double Send() {
        const std::size_t logBefore = CountLines(profile_.FilePath(kLogFileName));
        const std::size_t acceptedBefore = profile_.Server().Messages().size();
        QProcess process;
        process.setProcessEnvironment(env_);
        process.setProgram(kProgram);
        process.setArguments({"send", "--quiet", "--to", "@Everyone", "-m", kMessage});
        process.setStandardInputFile(QProcess::nullDevice());

        Stopwatch watch;
        process.start();
        // The simulator runs in this process: serve it until the program ends.
        while (process.state() != QProcess::NotRunning) {
            Require(watch.ElapsedMs() < 300'000, "corvane-cli did not end");
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        const double ms = watch.ElapsedMs();

        const QByteArray out = process.readAllStandardOutput();
        Require(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                "corvane-cli send failed: " + process.readAllStandardError().toStdString());
        Require(out.count("\naccepted\t") + (out.startsWith("accepted\t") ? 1 : 0) == kRecipients,
                "not every message was accepted");
        Require(profile_.Server().Messages().size() == acceptedBefore + kRecipients,
                "the simulator did not accept every message");
        Require(CountLines(profile_.FilePath(kLogFileName)) == logBefore + kRecipients,
                "the log did not grow by one entry per message");
        return ms;
    }

    gateway::GatewayServer& Server() { return profile_.Server(); }
    const QProcessEnvironment& Environment() const { return env_; }
    std::string FilePath(const std::string& name) const { return profile_.FilePath(name); }

  private:
    BenchProfile profile_;
    QProcessEnvironment env_;
};

// Log in by hand and send the messages, one line and one awaited reply each.
double RawRoundTrips(gateway::GatewayServer& server) {
    Stopwatch watch;
    {
        RawGatewayClient client(server.Port());
        client.LogIn();
        for (int i = 0; i < kRecipients; ++i) {
            client.Exchange(std::string("MESS 0,V,1,44770010") + std::to_string(1000 + i) + ",\"" +
                                kMessage + " <Ann>\",",
                            "250");
        }
        client.Send("QUIT");
    }
    return watch.ElapsedMs();
}

// The same round trips by a program that does nothing else, as a whole process.
double RawProcess(gateway::GatewayServer& server) {
    const std::size_t acceptedBefore = server.Messages().size();
    QProcess process;
    process.setProgram(QStringLiteral(RAW_GATEWAY_SEND));
    process.setArguments({QString::number(server.Port()), QString::number(kRecipients),
                          QString::fromLatin1(kMessage) + " <Ann>"});
    Stopwatch watch;
    process.start();
    while (process.state() != QProcess::NotRunning) {
        Require(watch.ElapsedMs() < 300'000, "the plain client did not end");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double ms = watch.ElapsedMs();
    Require(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            "the plain client failed");
    Require(server.Messages().size() == acceptedBefore + kRecipients,
            "the simulator did not accept every message of the plain client");
    return ms;
}

// `corvane-cli contacts list` against `cat` of the file it lists, both whole
// processes timed by hyperfine; medians of its runs.
void ContactsList(const CliUser& user) {
    const QString hyperfine = QStandardPaths::findExecutable("hyperfine");
    if (hyperfine.isEmpty()) {
        std::printf("contacts_list_10000: skipped, hyperfine is not installed\n");
        return;
    }
    // The listing is whole: one line per contact.
    QProcess list;
    list.setProcessEnvironment(user.Environment());
    list.start(kProgram, {"contacts", "list"});
    Require(list.waitForFinished(60'000) && list.exitCode() == 0, "contacts list failed");
    Require(list.readAllStandardOutput().count('\n') == 10'000, "contacts list is not whole");

    QTemporaryDir scratch;
    const QString results = scratch.path() + "/contacts.json";
    QProcess timer;
    timer.setProcessEnvironment(user.Environment());
    timer.start(hyperfine, {"--shell=none", "--warmup", "5", "--runs", "40", "--style", "none",
                            "--export-json", results, kProgram + " contacts list",
                            "cat " + QString::fromStdString(user.FilePath(kAddressFileName))});
    Require(timer.waitForFinished(300'000) && timer.exitCode() == 0,
            "hyperfine failed: " + timer.readAllStandardError().toStdString());
    QFile file(results);
    Require(file.open(QIODevice::ReadOnly), "no results from hyperfine");
    const QJsonArray runs = QJsonDocument::fromJson(file.readAll()).object()["results"].toArray();
    Require(runs.size() == 2, "hyperfine timed something else");
    PrintRatio("contacts_list_10000",
               {runs[0].toObject()["median"].toDouble() * 1000,
                runs[1].toObject()["median"].toDouble() * 1000},
               "corvane-cli contacts list", "cat");
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    BenchApplication app(argc, argv);
    BoxAnswerer answerer;

    constexpr ProfileSize kLongLog{100'000, 10'000, 500, 20};
    CliUser onDisk(kLongLog);
    const std::string memoryFolder = MemoryFolder();
    std::unique_ptr<CliUser> inMemory;
    if (!memoryFolder.empty())
        inMemory = std::make_unique<CliUser>(kLongLog, memoryFolder);

    std::vector<Trial> trials{[&] { return RawRoundTrips(onDisk.Server()); },
                              [&] { return RawProcess(onDisk.Server()); },
                              [&] { return onDisk.Send(); }};
    if (inMemory)
        trials.push_back([&] { return inMemory->Send(); });
    const std::vector<double> medians = MedianRounds(5, 1, trials);
    PrintRatio("cli_send_1000", {medians[2], medians[0]});
    PrintRatio("cli_send_1000_against_plain_process", {medians[2], medians[1]}, "program",
               "plain client process");
    if (inMemory) {
        PrintRatio("cli_send_1000_data_in_memory", {medians[3], medians[0]});
        PrintRatio("cli_send_1000_data_in_memory_against_plain_process", {medians[3], medians[1]},
                   "program", "plain client process");
    } else {
        std::printf("cli_send_1000_data_in_memory: skipped, no tmpfs at /dev/shm\n");
    }

    ContactsList(onDisk);
    Require(answerer.Forms().empty(), "a modal form was shown");
    return 0;
}
