#pragma once

// The exit statuses of corvane-cli, from <sysexits.h>, and the way a command
// ends early with one: throw CliError with the status and the message for the
// user; the program prints the message on standard error and exits with it.

#include <sysexits.h>

#include <stdexcept>
#include <string>

namespace corvane::cli {

enum class ExitStatus : int {
    Ok = EX_OK,                    // all done; every message accepted
    PartlyFailed = 1,              // some messages refused or failed
    Usage = EX_USAGE,              // 64: bad command line
    BadText = EX_DATAERR,          // 65: message empty, too long or not encodable
    NoInput = EX_NOINPUT,          // 66: message file unreadable
    UnknownRecipient = EX_NOUSER,  // 67: unknown recipient, or one without a number
    Unavailable = EX_UNAVAILABLE,  // 69: cannot connect, or a bad greeting
    Software = EX_SOFTWARE,        // 70: a fault of the program itself
    IoError = EX_IOERR,            // 74: Log.dat (or settings) not writable
    TempFail = EX_TEMPFAIL,        // 75: no reply in time
    Protocol = EX_PROTOCOL,        // 76: a reply that makes no sense
    NoPermission = EX_NOPERM,      // 77: login refused
    Config = EX_CONFIG,            // 78: no server set up yet
    Interrupted = 128 + 2,         // 130: SIGINT
    Terminated = 128 + 15,         // 143: SIGTERM
};

inline int ToInt(ExitStatus status) {
    return static_cast<int>(status);
}

// Ends a command: the message (UTF-8, one or more lines) goes to standard error
// and the program exits with `status`.
class CliError : public std::runtime_error {
  public:
    CliError(ExitStatus status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    ExitStatus Status() const { return status_; }

  private:
    ExitStatus status_;
};

}  // namespace corvane::cli
