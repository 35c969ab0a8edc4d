/*
 * Runs one account query over a logged-in session and formats the credit answer for display.
 * RunAccountQuery opens the session and sends the command word. It then matches the first three
 * characters of each reply line against the query's codes and keeps the rest of the line in that
 * code's slot. Reading stops at the query's last code, an empty line or a line of an unknown code.
 * Then it quits and appends the channel's notices after the login's.
 */
#include "account/account_queries.h"

#include <string_view>

#include "session/server_channel.h"

namespace corvane {

QueryOutcome RunAccountQuery(ServerChannel& channel, const AccountQuery& query) {
    QueryOutcome outcome;
    SessionOutcome session = channel.OpenSession();
    outcome.Told = std::move(session.Told);
    // A failed login leaves Status at its default, LoginFailed, and sends nothing. Only the
    // login's notices are returned.
    if (!session.Open())
        return outcome;
    outcome.Status = QueryStatus::Answered;
    channel.SendLine(query.Command);

    for (;;) {
        const std::string line = channel.ReadReplyWhileConnected(kQueryReplySeconds);
        if (line.empty())
            break;
        // A line shorter than three characters yields the whole line here, and that matches no
        // code, so it ends the reading as an error line.
        const std::string_view code = std::string_view(line).substr(0, 3);
        std::size_t which = query.Codes.size();
        for (std::size_t i = 0; i < query.Codes.size(); ++i) {
            if (code == std::to_string(query.Codes[i])) {
                which = i;
                break;
            }
        }
        if (which == query.Codes.size()) {
            outcome.Status = QueryStatus::ErrorLine;
            outcome.ErrorText = channel.LastReply();
            break;
        }
        outcome.Values[which] = line.size() > 3 ? line.substr(3) : std::string();
        // The last code ends the reading even when earlier codes never came. Their slots stay
        // empty, and a repeated code overwrites its slot.
        if (which == query.Codes.size() - 1)
            break;
    }

    channel.Quit();
    AddNotices(outcome.Told, channel.TakeNotices());
    return outcome;
}

std::string CreditSummary(const std::array<std::string, 4>& values) {
    return "Current Credit   = " + values[0] + "\rTotal Sent Count = " + values[1] +
           "\rLast Message Sent: " + values[2] + "\rLast Payment:      " + values[3];
}

}  // namespace corvane
