/*
 * Turns the reason a login produced no session, or a reply that was not the one awaited, into an
 * exit status and a UTF-8 line, converting the gateway's reply with Utf8. A login that got no
 * answer is handed on to ReplyFailure, so both paths judge an empty or code-less reply the same
 * way.
 */
#include "cli/server_failure.h"

#include "cli/output.h"
#include "session/reply_parsing.h"

namespace corvane::cli {

ServerFailure LoginFailure(SessionFailure failure, const std::string& lastReply) {
    switch (failure) {
        case SessionFailure::NoConnection:
            return {ExitStatus::Unavailable, "cannot connect to the gateway"};
        case SessionFailure::NoGreeting:
            return {ExitStatus::Unavailable,
                    "the gateway did not greet as a gateway does: " +
                        (lastReply.empty() ? std::string("nothing in time") : Utf8(lastReply))};
        case SessionFailure::NoPassword:
            return {ExitStatus::NoPermission, "cannot log in: no password to send"};
        case SessionFailure::Refused:
            return {ExitStatus::NoPermission, "the gateway refused the login: " + Utf8(lastReply)};
        case SessionFailure::NoAnswer:
            return ReplyFailure(lastReply);
        case SessionFailure::ShutDown:
        // ShutDown, None and any other value fall through to the closed-connection text with the
        // Software status.
        case SessionFailure::None:
            break;
    }
    return {ExitStatus::Software, "the connection to the gateway was closed"};
}

ServerFailure ReplyFailure(const std::string& lastReply) {
    if (lastReply.empty())
        return {ExitStatus::TempFail, "no reply from the gateway in time"};
    // A reply code of 0 is taken as no code at all. A line that has a code but was not awaited is
    // answered "out of turn"; both cases are Protocol.
    if (ReplyCodeOf(lastReply) == 0)
        return {ExitStatus::Protocol, "the gateway's reply makes no sense: " + Utf8(lastReply)};
    return {ExitStatus::Protocol, "the gateway answered out of turn: " + Utf8(lastReply)};
}

}  // namespace corvane::cli
