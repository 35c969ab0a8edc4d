/*
 * Provides the process's streams to the commands: results on standard output, messages on standard
 * error. Standard input is read either as a whole for piped data or one unechoed line at a
 * terminal, through functions that tests can swap. Every message for a person goes through Tell,
 * which adds the program's name and flushes.
 */
#include "cli/cli_io.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <iterator>

#include "platform/win1252.h"

namespace corvane::cli {

namespace {

std::optional<std::string> ReadAllOfStdin() {
    // Reads until end of input; reaching the end sets only eof and fail, so bad() alone marks a
    // real read error.
    std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (std::cin.bad())
        return std::nullopt;
    return bytes;
}

// The terminal's echo off while a line is typed, back on however the read ends.
std::optional<std::string> ReadLineUnechoed(const std::string& prompt) {
    std::cerr << prompt << std::flush;
    termios saved{};
    // Fails when standard input is not a terminal; the echo is then left alone and the line is
    // still read.
    const bool haveTerminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (haveTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    // The echo is restored before the outcome is checked, so a failed read leaves the terminal as
    // it was.
    if (haveTerminal)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // With echo off, the typed Enter did not move the cursor, so a newline ends the prompt's line.
    std::cerr << "\n";
    if (!read)
        return std::nullopt;
    return line;
}

}  // namespace

CliStreams ProcessStreams() {
    return CliStreams{std::cout,
                      std::cerr,
                      &ReadAllOfStdin,
                      ::isatty(STDIN_FILENO) == 1,
                      ::isatty(STDERR_FILENO) == 1,
                      &ReadLineUnechoed};
}

void Tell(CliStreams& io, const std::string& text) {
    io.err << kProgramName << ": " << text << "\n" << std::flush;
}

void TellNotices(CliStreams& io, const Notices& notices) {
    for (const Notice& notice : notices) {
        // Lines in a box are separated by CR.
        std::string text = ToQString(notice.Text).toUtf8().toStdString();
        for (char& c : text) {
            if (c == '\r')
                c = '\n';
        }
        Tell(io, text);
    }
}

}  // namespace corvane::cli
