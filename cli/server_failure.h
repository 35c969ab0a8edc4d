#pragma once

// What went wrong with the gateway, as an exit status and a line for the user:
// no connection or a bad greeting (69), no reply in time (75), a reply that
// makes no sense (76), the login refused (77).

#include <string>

#include "cli/exit_status.h"
#include "session/server_channel.h"

namespace corvane::cli {

struct ServerFailure {
    ExitStatus Status = ExitStatus::Unavailable;
    std::string Text;  // UTF-8
};

// Why there was no logged-in connection, with the last line the login read.
ServerFailure LoginFailure(SessionFailure failure, const std::string& lastReply);

// A reply line that was not the answer awaited: nothing in time, or a line
// without a reply code.
ServerFailure ReplyFailure(const std::string& lastReply);

}  // namespace corvane::cli
