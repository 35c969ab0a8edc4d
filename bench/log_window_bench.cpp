// The log window with a long log: 100,000 entries of which 36 are still pending,
// against the gateway simulator on 127.0.0.1, which answers all 36.
//
// log_window_100000: the window shown, its refresh done (login, CLOG, the 36
// answers applied, the log saved) and the grid painted, against filling a plain
// model, one item per cell, with the same rows and showing it in a table.
// log_refresh_36: Refresh pressed in the open window, against the same CLOG
// exchange done by hand on a plain socket (connect, log in, CLOG, read to the
// end). The refresh saves the 100,000-entry log, since the answers changed it;
// log_refresh_36_data_in_memory is the same with the data folder on a tmpfs,
// where making the file safe on disk costs nothing: the program's own share.

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>
#include <fstream>
#include <memory>

#include "account/ui/tsmslog.h"
#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "bench/support/bench_harness.h"
#include "bench/support/bench_profile.h"
#include "bench/support/bench_windows.h"
#include "bench/support/raw_gateway_client.h"
#include "platform/win1252.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"

using namespace corvane;
using namespace corvane::bench;

namespace {

constexpr int kEntries = 100'000;
constexpr int kPending = 36;
// The pending entries lie spread over the log, so the walk for them reads it all.
constexpr int kPendingEvery = kEntries / kPending;

bool IsPendingIndex(int index) {
    return index % kPendingEvery == kPendingEvery - 1 && index / kPendingEvery < kPending;
}

std::vector<std::string> LogEntries() {
    std::vector<std::string> entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        const bool pending = IsPendingIndex(i);
        entries.push_back(JoinCommaText(
            {std::to_string(i + 1), "12 Mar 2024 09:40:55", pending ? "QUEUED" : "RECEIVED",
             pending ? "" : "12 Mar 2024 09:41:07", ContactName(i % 5000),
             "Meeting moved to 3pm, please bring the signed forms <Ann>"}));
    }
    return entries;
}

// The answers to the 36, newest first as asked, in every form the log takes.
std::vector<std::string> ClogAnswers() {
    std::vector<std::string> lines;
    const char* codes[] = {"268", "260", "269", "261"};
    int n = 0;
    for (int i = kEntries - 1; i >= 0; --i) {
        if (!IsPendingIndex(i))
            continue;
        const std::string code = codes[n++ % 4];
        const std::string id = std::to_string(i + 1);
        lines.push_back(code == "261" ? code + " " + id : code + " " + id + " 45363.4036689815");
    }
    lines.push_back("265 End of log");
    return lines;
}

std::string ClogLine() {
    std::vector<std::string> ids;
    for (int i = kEntries - 1; i >= 0; --i) {
        if (IsPendingIndex(i))
            ids.push_back(std::to_string(i + 1));
    }
    return "CLOG " + JoinCommaText(ids);
}

void WriteLog(const std::string& path, const std::vector<std::string>& entries) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (const std::string& entry : entries)
        file << entry << "\r\n";
    Require(bool(file), "cannot write " + path);
}

int CountStatus(const DataList& log, const std::string& status) {
    int count = 0;
    for (const std::string& entry : log.Entries()) {
        const std::vector<std::string> fields = SplitCommaText(entry, 3);
        count += fields.size() == 3 && fields[2] == status;
    }
    return count;
}

// The program of a user with the long log, started and shown.
class LogProgram {
  public:
    explicit LogProgram(const std::string& folder = {})
        : profile_({0, 5'000, 0, 0}, folder), entries_(LogEntries()) {
        WriteLog(profile_.FilePath(kLogFileName), entries_);
        profile_.Server().ScriptReply("CLOG", ClogAnswers());
        windows_ = CreateProgramWindows(profile_.Environment());
        windows_->Form1->show();
        Require(WaitUntilShown(*windows_->Form1), "the main window did not show");
        Require(State().LogList.Count() == kEntries, "Log.dat not loaded whole");
    }

    ProgramState& State() { return windows_->State; }
    Tsmslog& Log() { return *windows_->smslog; }
    gateway::GatewayServer& Server() { return profile_.Server(); }

    // The log as it was on disk at start, with all 36 pending again.
    void ResetLog() {
        State().LogList.Assign(entries_);
        Require(CountStatus(State().LogList, "QUEUED") == kPending, "the log is not reset");
    }

    // Waits for the refresh that has started to end.
    void WaitForRefresh(int& refreshes, int before) {
        while (refreshes == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    double ShowWindow() {
        ResetLog();
        Tsmslog& log = Log();
        int refreshes = 0;
        const auto connection = QObject::connect(&log, &Tsmslog::Refreshed, [&] { ++refreshes; });
        Stopwatch watch;
        log.show();
        Require(WaitUntilShown(log), "the log window did not show");
        WaitForRefresh(refreshes, 0);
        QCoreApplication::processEvents();
        const double ms = watch.ElapsedMs();
        QObject::disconnect(connection);
        CheckAnswered();
        log.reject();
        return ms;
    }

    // Refresh pressed in the open window.
    double Refresh() {
        ResetLog();
        Tsmslog& log = Log();
        int refreshes = 0;
        const auto connection = QObject::connect(&log, &Tsmslog::Refreshed, [&] { ++refreshes; });
        Stopwatch watch;
        log.btnRefreshClick();
        WaitForRefresh(refreshes, 0);
        QCoreApplication::processEvents();
        const double ms = watch.ElapsedMs();
        QObject::disconnect(connection);
        CheckAnswered();
        return ms;
    }

    void OpenLog() {
        Log().show();
        Require(WaitUntilShown(Log()), "the log window did not show");
        QCoreApplication::processEvents();
    }

  private:
    void CheckAnswered() {
        const DataList& logList = State().LogList;
        Require(CountStatus(logList, "QUEUED") == 0, "pending entries were not answered");
        Require(CountStatus(logList, "SENTR") == kPending / 4, "the 269 answers were not applied");
        Require(CountStatus(logList, "FAILED") == kPending / 4, "the 261 answers were not applied");
        Require(ReadLinesPlain(profile_.FilePath(kLogFileName)) == logList.Entries(),
                "Log.dat does not hold the log");
    }

    BenchProfile profile_;
    std::vector<std::string> entries_;
    std::unique_ptr<ProgramWindows> windows_;
};

// The baseline of the window: the rows split into their fields and every cell
// an item of a plain model, shown in a table.
double FillPlainModel(const std::vector<std::string>& entries) {
    Stopwatch watch;
    QStandardItemModel model(int(entries.size()), 6);
    for (int row = 0; row < int(entries.size()); ++row) {
        const std::vector<std::string> fields = SplitCommaText(entries[std::size_t(row)], 6);
        for (int column = 0; column < int(fields.size()); ++column)
            model.setItem(row, column, new QStandardItem(ToQString(fields[std::size_t(column)])));
    }
    QTableView view;
    view.setModel(&model);
    view.resize(498, 427);
    view.show();
    Require(WaitUntilShown(view), "the plain table did not show");
    return watch.ElapsedMs();
}

// The baseline of the refresh: the same exchange typed by hand on a plain socket.
double RawClogExchange(gateway::GatewayServer& server) {
    Stopwatch watch;
    RawGatewayClient client(server.Port());
    client.LogIn();
    client.Send(ClogLine());
    int answers = 0;
    while (client.Reply().rfind("265", 0) != 0)
        ++answers;
    Require(answers == kPending, "the simulator did not answer every ID");
    return watch.ElapsedMs();
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    BenchApplication app(argc, argv);
    BoxAnswerer answerer;

    LogProgram program;
    const std::vector<std::string> entries = LogEntries();
    PrintRatio("log_window_100000", Compare(
                                        5, 1, [&] { return program.ShowWindow(); },
                                        [&] { return FillPlainModel(entries); }));

    program.OpenLog();
    const std::string memoryFolder = MemoryFolder();
    std::unique_ptr<LogProgram> inMemory;
    if (!memoryFolder.empty()) {
        inMemory = std::make_unique<LogProgram>(memoryFolder);
        inMemory->OpenLog();
    }
    std::vector<Trial> trials{[&] { return RawClogExchange(program.Server()); },
                              [&] { return program.Refresh(); }};
    if (inMemory)
        trials.push_back([&] { return inMemory->Refresh(); });
    const std::vector<double> medians = MedianRounds(7, 1, trials);
    PrintRatio("log_refresh_36", {medians[1], medians[0]});
    if (inMemory)
        PrintRatio("log_refresh_36_data_in_memory", {medians[2], medians[0]});
    else
        std::printf("log_refresh_36_data_in_memory: skipped, no tmpfs at /dev/shm\n");

    Require(answerer.Take().empty(), "a box was shown");
    Require(answerer.Forms().empty(), "a modal form was shown");
    return 0;
}
