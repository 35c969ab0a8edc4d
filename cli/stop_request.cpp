#include "cli/stop_request.h"

#include <signal.h>

#include <atomic>

namespace corvane::cli {

namespace {

std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

void OnStopSignal(int signal) {
    if (stopSignal.load() != 0) {
        // Asked twice: the person means it. The default action ends the program.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    stopSignal.store(signal);
}

}  // namespace

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the stop is looked at between messages.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() {
    return stopSignal.load();
}

void RequestStop(int signal) {
    stopSignal.store(signal);
}

void ClearStopRequest() {
    stopSignal.store(0);
}

}  // namespace corvane::cli
