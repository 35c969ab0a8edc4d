#pragma once

// Where corvane-cli talks: results on standard output, everything meant for a
// person (errors, warnings, progress) on standard error, and standard input
// for a message or a password. The process gives its own streams; tests give
// string streams and a text of their own as input.

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/notice.h"

namespace corvane::cli {

// The program's name at the start of every message it prints.
inline constexpr const char* kProgramName = "corvane-cli";

struct CliStreams {
    std::ostream& out;
    std::ostream& err;
    // All of standard input, as bytes; nothing when it cannot be read.
    std::function<std::optional<std::string>()> readInput;
    bool inputIsTerminal = false;
    bool errorIsTerminal = false;
    // Reads one line from the terminal without showing it (a password); only
    // asked when inputIsTerminal. Nothing when it cannot be read.
    std::function<std::optional<std::string>(const std::string& prompt)> readHiddenLine;
};

// The process's own standard streams.
CliStreams ProcessStreams();

// "corvane-cli: <text>" on standard error, a line of its own.
void Tell(CliStreams& io, const std::string& text);

// What the shared code has to tell the user (a window would show each in a
// box), each on standard error as Tell does.
void TellNotices(CliStreams& io, const Notices& notices);

}  // namespace corvane::cli
