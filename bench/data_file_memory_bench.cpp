// Peak memory of loading an address book of 100,000 contacts, per megabyte of
// Addbook.dat: the file loaded into its list with LoadDataFile, the way the
// program loads it at start; then the whole start with that file, the main
// window shown with its recipient list, against the same start with no contact.
//
// Peak memory is the process's high-water mark of resident memory (VmHWM),
// which the kernel lets a process reset (/proc/self/clear_refs): each figure is
// the growth of the mark over what was resident before, freed memory handed
// back to the system first so that it cannot hide an allocation.

#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "bench/support/bench_harness.h"
#include "bench/support/bench_profile.h"
#include "bench/support/bench_windows.h"
#include "platform/ui/sorted_list_box.h"
#include "storage/data_files.h"

using namespace corvane;
using namespace corvane::bench;

namespace {

constexpr int kContacts = 100'000;
constexpr double kMiB = 1024.0 * 1024.0;

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in bytes.
double StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key + ":") {
            double kib = 0;
            status >> kib;
            return kib * 1024.0;
        }
    }
    Require(false, "no " + key + " in /proc/self/status");
    return 0;
}

// Measures how far resident memory rises above where it stands now while
// `work` runs: the high-water mark is reset first.
template <class Work>
double PeakGrowth(Work work) {
    malloc_trim(0);
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.flush();
        Require(bool(reset), "cannot reset the high-water mark (/proc/self/clear_refs)");
    }
    const double before = StatusBytes("VmRSS");
    work();
    return StatusBytes("VmHWM") - before;
}

void PrintFigure(const char* name, double bytes, double fileBytes) {
    std::printf("%s: %.1fx the file (%.1f MB peak for %.1f MB of Addbook.dat)\n", name,
                bytes / fileBytes, bytes / kMiB, fileBytes / kMiB);
    std::fflush(stdout);
}

std::unique_ptr<ProgramWindows> StartProgram(const BenchProfile& profile) {
    std::unique_ptr<ProgramWindows> windows = CreateProgramWindows(profile.Environment());
    windows->Form1->show();
    Require(WaitUntilShown(*windows->Form1), "the main window did not show");
    return windows;
}

}  // namespace

int main(int argc, char** argv) {
    BenchApplication app(argc, argv);
    BoxAnswerer answerer;
    BenchProfile empty({0, 0, 0, 0});
    BenchProfile profile({0, kContacts, 0, 0});
    const double fileBytes = double(std::filesystem::file_size(profile.FilePath(kAddressFileName)));

    // The loader alone.
    std::size_t loaded = 0;
    const double load = PeakGrowth([&] {
        DataList book(kAddressFileName);
        LoadDataFile(book, profile.DataFolder());
        loaded = book.Count();
    });
    Require(loaded == std::size_t(kContacts), "Addbook.dat not loaded whole");
    PrintFigure("load_addbook_100000", load, fileBytes);

    // The whole start, set against a start without contacts: the difference is
    // what the contacts cost. A first start beforehand loads what every start
    // shares once and for all (fonts, styles, the window system's caches).
    StartProgram(empty).reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double bare = PeakGrowth([&] {
        std::unique_ptr<ProgramWindows> windows = StartProgram(empty);
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    int listed = 0;
    const double full = PeakGrowth([&] {
        std::unique_ptr<ProgramWindows> windows = StartProgram(profile);
        listed = windows->Form1->ListBox1->count();
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    Require(listed == kContacts, "the recipient list is not filled");
    PrintFigure("start_with_addbook_100000", full - bare, fileBytes);

    Require(answerer.Take().empty(), "a box was shown");
    return 0;
}
