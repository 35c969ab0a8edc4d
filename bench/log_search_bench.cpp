// The log window's search and export with a long log: 100,000 entries.
//
// search_typing_100000: "north" typed into the open window's search field one
// key at a time, each key taken and the grid repainted with the entries found,
// against a plain linear scan of the same texts (each entry's recipient and
// message, as they are) for the same five searches. The slowest single key is
// given too: a user notices a key that takes more than about 50 ms.
// export_100000: the 100,000 rows written as CSV, as Export does once the file
// is chosen (the rows read, the CSV made, written to a new file, flushed and
// renamed into place), against writing the same bytes with one write() and
// flushing them; export_100000_data_in_memory the same in a folder on a tmpfs.

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "account/log_export.h"
#include "account/log_records.h"
#include "account/ui/tsmslog.h"
#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "bench/support/bench_harness.h"
#include "bench/support/bench_profile.h"
#include "bench/support/bench_windows.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"

using namespace corvane;
using namespace corvane::bench;

namespace {

constexpr int kEntries = 100'000;
constexpr const char* kTyped = "north";

// The program of a user with the long log, the log window open.
class SearchProgram {
  public:
    SearchProgram() : profile_({kEntries, 5'000, 0, 0}) {
        windows_ = CreateProgramWindows(profile_.Environment());
        windows_->Form1->show();
        Require(WaitUntilShown(*windows_->Form1), "the main window did not show");
        Require(State().LogList.Count() == kEntries, "Log.dat not loaded whole");
        Tsmslog& log = Log();
        int refreshes = 0;
        QObject::connect(&log, &Tsmslog::Refreshed, [&refreshes] { ++refreshes; });
        log.show();
        Require(WaitUntilShown(log), "the log window did not show");
        while (refreshes == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }

    ProgramState& State() { return windows_->State; }
    Tsmslog& Log() { return *windows_->smslog; }
    std::string Folder() const { return profile_.DataFolder(); }

    // Types the search a key at a time; the milliseconds of each key, until the
    // grid has been repainted with what it found.
    std::vector<double> Type() {
        QLineEdit& search = *Log().edSearch;
        search.clear();
        QCoreApplication::processEvents();
        Require(Log().View().Rows().size() == std::size_t(kEntries), "the search was not cleared");
        std::vector<double> keys;
        for (const char* c = kTyped; *c != 0; ++c) {
            Stopwatch watch;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (*c - 'a'), Qt::NoModifier,
                            QString(QChar(*c)));
            QCoreApplication::sendEvent(&search, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (*c - 'a'), Qt::NoModifier,
                              QString(QChar(*c)));
            QCoreApplication::sendEvent(&search, &release);
            QCoreApplication::processEvents();
            keys.push_back(watch.ElapsedMs());
        }
        Require(search.text() == kTyped, "the search field did not take the keys");
        return keys;
    }

  private:
    BenchProfile profile_;
    std::unique_ptr<ProgramWindows> windows_;
};

// Each entry's recipient and message as they are in the log.
std::vector<std::pair<std::string, std::string>> PlainTexts(const DataList& log) {
    std::vector<std::pair<std::string, std::string>> texts;
    texts.reserve(log.Count());
    for (const std::string& entry : log.Entries()) {
        std::vector<std::string> fields = SplitCommaText(entry, 6);
        fields.resize(6);
        texts.emplace_back(std::move(fields[4]), std::move(fields[5]));
    }
    return texts;
}

// The baseline of the search: the five searches as a plain scan of the texts.
double ScanPlain(const std::vector<std::pair<std::string, std::string>>& texts,
                 std::size_t& found) {
    Stopwatch watch;
    const std::string typed = kTyped;
    for (std::size_t length = 1; length <= typed.size(); ++length) {
        const std::string search = typed.substr(0, length);
        found = 0;
        for (const auto& [recipient, message] : texts) {
            found += recipient.find(search) != std::string::npos ||
                     message.find(search) != std::string::npos;
        }
    }
    return watch.ElapsedMs();
}

double ExportRows(const DataList& log, const std::vector<std::uint32_t>& rows,
                  const std::string& path) {
    Stopwatch watch;
    const std::string csv = LogCsv(log, rows, LogTimeReader());
    const std::optional<QString> error = WriteFileAtomically(QString::fromStdString(path), csv);
    const double ms = watch.ElapsedMs();
    Require(!error, "the export failed");
    return ms;
}

// The baseline of the export: the same bytes written with one write() and flushed.
double WriteOnce(const std::string& bytes, const std::string& path) {
    Stopwatch watch;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Require(fd >= 0, "cannot open " + path);
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    const double ms = watch.ElapsedMs();
    Require(written, "cannot write " + path);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    BenchApplication app(argc, argv);
    BoxAnswerer answerer;

    SearchProgram program;
    const DataList& log = program.State().LogList;
    const auto texts = PlainTexts(log);
    std::size_t plainFound = 0;
    double slowestKey = 0;
    std::vector<double> slowestKeys;
    const Comparison typing = Compare(
        7, 1,
        [&] {
            const std::vector<double> keys = program.Type();
            const double slowest = *std::max_element(keys.begin(), keys.end());
            slowestKeys.push_back(slowest);
            slowestKey = std::max(slowestKey, slowest);
            double total = 0;
            for (const double key : keys)
                total += key;
            return total;
        },
        [&] { return ScanPlain(texts, plainFound); });
    Require(program.Log().View().Rows().size() == plainFound,
            "the search found other entries than the plain scan");
    Require(plainFound > 0 && plainFound < std::size_t(kEntries),
            "the search should find some entries, not all");
    PrintRatio("search_typing_100000", typing);
    std::sort(slowestKeys.begin(), slowestKeys.end());
    std::printf(
        "search_typing_100000 slowest key: %s (median of the rounds' slowest), %s at "
        "worst; %zu entries found\n",
        FormatMs(slowestKeys[slowestKeys.size() / 2]).c_str(), FormatMs(slowestKey).c_str(),
        plainFound);

    std::vector<std::uint32_t> rows(log.Count());
    for (std::uint32_t i = 0; i < rows.size(); ++i)
        rows[i] = i;
    const std::string csv = LogCsv(log, rows, LogTimeReader());
    auto exportIn = [&](const std::string& folder, const std::string& name) {
        const std::string exported = folder + "/export.csv";
        const std::string plain = folder + "/plain.csv";
        PrintRatio(name, Compare(
                             7, 1, [&] { return ExportRows(log, rows, exported); },
                             [&] { return WriteOnce(csv, plain); }));
        Require(ReadLinesPlain(exported).size() == std::size_t(kEntries) + 1,
                "the export does not hold every row");
    };
    exportIn(program.Folder(), "export_100000");
    const std::string memoryFolder = MemoryFolder();
    if (!memoryFolder.empty()) {
        QTemporaryDir inMemory(QString::fromStdString(memoryFolder + "/corvane-export.XXXXXX"));
        exportIn(inMemory.path().toStdString(), "export_100000_data_in_memory");
    } else {
        std::printf("export_100000_data_in_memory: skipped, no tmpfs at /dev/shm\n");
    }

    Require(answerer.Take().empty(), "a box was shown");
    Require(answerer.Forms().empty(), "a modal form was shown");
    return 0;
}
