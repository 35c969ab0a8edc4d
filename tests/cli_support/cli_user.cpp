/*
 * Drives corvane-cli for tests against a gateway simulator that listens inside the test's own
 * process, with settings and data files kept in a temporary profile. SetUp, StoreString,
 * StoreInteger and WriteDataFile prepare the profile before a run. Run starts the program as a
 * child process with the homes from Environment and feeds its standard input, then Finish waits
 * while the simulator keeps answering. RunHere instead calls RunCli directly on string streams.
 * CliResult carries the exit status and captured output, which OutLines and Json split into lines
 * and JSON objects.
 */
#include "tests/cli_support/cli_user.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <filesystem>
#include <sstream>

#include "cli/cli_app.h"
#include "cli/cli_io.h"
#include "settings/settings_store.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gateway_fixture.h"

namespace corvane::test {

// getline strips only the newline, so a "\r\n" line keeps its '\r'; a last line without a newline
// still counts, and empty output gives no lines.
std::vector<std::string> CliResult::OutLines() const {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<QJsonObject> CliResult::Json() const {
    std::vector<QJsonObject> objects;
    for (const std::string& line : OutLines()) {
        QJsonParseError error{};
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        // EXPECT rather than ASSERT, so a bad line records a failure but still adds an empty
        // object and the result keeps one entry per line.
        EXPECT_EQ(error.error, QJsonParseError::NoError) << "not JSON: " << line;
        EXPECT_TRUE(document.isObject()) << "not a JSON object: " << line;
        objects.push_back(document.object());
    }
    return objects;
}

gateway::GatewayConfig CliUser::DefaultConfig() {
    gateway::GatewayConfig config = TestGatewayConfig();
    // Each account gets a credit of 100'000 so that no test runs out.
    for (gateway::Account& account : config.accounts)
        account.credit = 100'000;
    return config;
}

CliUser::CliUser(gateway::GatewayConfig config) : server_(std::move(config)) {
    // Both output callbacks discard their text, keeping the simulator silent during tests.
    server_.SetOutput([](const std::string&) {}, [](const std::string&) {});
    EXPECT_TRUE(server_.Listen()) << server_.ErrorText();
    profile_.Environment().iniPath.clear();
}

void CliUser::SetUp(const std::string& login, const std::string& password) {
    // The folder is created before its path is stored as DBName.
    std::filesystem::create_directories(DataFolder());
    profile_.WithSettings([&](Registry& registry) {
        registry.WriteString("ServerIPAddress", "127.0.0.1");
        // The port comes from the listening simulator, so SetUp works only after construction has
        // called Listen.
        registry.WriteInteger("ServerIPPort", server_.Port());
        registry.WriteString("DBName", DataFolder());
        registry.WriteString("ServerLoginName", login);
        // The password is stored through WriteScrambledValue, not as a plain string.
        WriteScrambledValue(registry, "ServerPassword", password);
        registry.WriteString("DefaultCountryCode", "44");
    });
}

void CliUser::StoreString(const std::string& name, const std::string& value) {
    profile_.WithSettings([&](Registry& registry) { registry.WriteString(name, value); });
}

void CliUser::StoreInteger(const std::string& name, int value) {
    profile_.WithSettings([&](Registry& registry) { registry.WriteInteger(name, value); });
}

void CliUser::WriteDataFile(const std::string& fileName,
                            const std::vector<std::vector<std::string>>& entries) {
    std::filesystem::create_directories(DataFolder());
    DataList list(fileName, DataFolder());
    // Existing contents are loaded first, so the new entries are appended after them rather than
    // replacing them.
    LoadDataFile(list, DataFolder());
    for (const std::vector<std::string>& fields : entries)
        list.Append(JoinCommaText(fields));
    EXPECT_TRUE(SaveDataFile(list).Saved());
}

std::vector<std::string> CliUser::LogLines() const {
    return DataFileEntries(ReadFileBytes(DataFolder() + "/" + kLogFileName));
}

QProcessEnvironment CliUser::Environment() const {
    // Every home and config variable is redirected below Root, so the child never reads the
    // machine user's own settings.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = QString::fromStdString(Root());
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_DATA_HOME", root + "/share");
    env.insert("HOME", root + "/home");
    env.insert("XDG_CONFIG_DIRS", root + "/etc");
    env.insert("LC_ALL", "C.UTF-8");
    return env;
}

CliResult CliUser::Run(const QStringList& args, const std::string& input) {
    return Run(args, input, Environment());
}

CliResult CliUser::Run(const QStringList& args, const std::string& input,
                       const QProcessEnvironment& environment,
                       const std::function<void()>& childSetUp) {
    // The process is owned here and destroyed once Finish has collected its output.
    const std::unique_ptr<QProcess> process = Start(args, input, environment, childSetUp);
    return Finish(*process);
}

std::unique_ptr<QProcess> CliUser::Start(const QStringList& args, const std::string& input,
                                         const QProcessEnvironment& environment,
                                         const std::function<void()>& childSetUp) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(CORVANE_CLI_PROGRAM));
    process->setArguments(args);
    process->setProcessEnvironment(environment);
    // The modifier is set only when one is given; Qt runs it in the child before the program
    // starts.
    if (childSetUp)
        process->setChildProcessModifier(childSetUp);
    process->start();
    EXPECT_TRUE(process->waitForStarted()) << process->errorString().toStdString();
    process->write(input.data(), qint64(input.size()));
    // Closing the write channel gives the program end of input; without it, a read of standard
    // input could wait forever.
    process->closeWriteChannel();
    return process;
}

CliResult CliUser::Finish(QProcess& process, int timeout_ms) {
    // Polls through RunUntil instead of blocking in waitForFinished, so the in-process simulator
    // can still serve the program's requests.
    const bool finished =
        RunUntil([&] { return process.state() == QProcess::NotRunning; }, timeout_ms);
    EXPECT_TRUE(finished) << "corvane-cli did not end in time";
    if (!finished) {
        // After a timeout the process is killed and reaped, so its output can still be read and it
        // is not left running.
        process.kill();
        process.waitForFinished();
    }
    CliResult result;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << result.err;
    // A crashed or killed run reports -1, since its exit code means nothing.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

CliResult CliUser::RunHere(const QStringList& args, const std::string& input, bool inputIsTerminal,
                           bool errorIsTerminal) {
    std::ostringstream out;
    std::ostringstream err;
    cli::CliStreams io{out,
                       err,
                       [input] { return std::optional<std::string>(input); },
                       inputIsTerminal,
                       errorIsTerminal,
                       [input](const std::string&) { return std::optional<std::string>(input); }};
    CliResult result;
    result.status =
        cli::RunCli(QStringList{QStringLiteral("corvane-cli")} + args, io, profile_.Environment());
    result.out = out.str();
    result.err = err.str();
    return result;
}

}  // namespace corvane::test
