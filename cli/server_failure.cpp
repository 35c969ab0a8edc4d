#include "cli/server_failure.h"

#include "cli/output.h"
#include "session/reply_parsing.h"

namespace corvane::cli {

namespace {
// The login's own box when the connection or the greeting failed.
constexpr const char* kNoConnectionText = "Can't open connection to the server";
}  // namespace

ServerFailure LoginFailure(const std::vector<BoxRequest>& boxes, const std::string& lastReply) {
    for (const BoxRequest& box : boxes) {
        if (box.text == kNoConnectionText)
            return {ExitStatus::Unavailable,
                    "cannot connect to the gateway, or it did not greet as a gateway does"};
    }
    // The login shows the gateway's last answer when it refused the login.
    for (const BoxRequest& box : boxes) {
        if (box.kind == BoxKind::Message)
            return {ExitStatus::NoPermission, "the gateway refused the login: " + Utf8(box.text)};
    }
    return ReplyFailure(lastReply);
}

ServerFailure ReplyFailure(const std::string& lastReply) {
    if (lastReply.empty())
        return {ExitStatus::TempFail, "no reply from the gateway in time"};
    if (ReplyCodeOf(lastReply) == 0)
        return {ExitStatus::Protocol, "the gateway's reply makes no sense: " + Utf8(lastReply)};
    return {ExitStatus::Protocol, "the gateway answered out of turn: " + Utf8(lastReply)};
}

}  // namespace corvane::cli
