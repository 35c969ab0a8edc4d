#pragma once

// The two questions about the user's account: CREDIT (credit left, messages
// sent, the last message and the last payment) and USAGE (messages sent this
// month, last month, two months ago and in total). Each value comes on a line of
// its own code; the last code of the query ends the reading.

#include <array>
#include <string>

#include "platform/notice.h"

namespace corvane {

class ServerChannel;

// How long a query waits for each reply line.
inline constexpr int kQueryReplySeconds = 30;

struct AccountQuery {
    const char* Command;
    // The codes in the order the values are kept; the last one ends the reading.
    std::array<int, 4> Codes;
};

// 225 current credit, 226 total sent count, 227 last message sent, 228 last payment.
inline constexpr AccountQuery kCreditQuery{"CREDIT", {225, 226, 227, 228}};
// 235 total sent, 236 this month, 237 last month, 238 two months ago.
inline constexpr AccountQuery kUsageQuery{"USAGE", {235, 236, 237, 238}};

enum class QueryStatus {
    LoginFailed,  // no logged-in connection: nothing was sent
    Answered,     // the values below, as far as they came
    ErrorLine,    // a line with none of the query's codes: ErrorText
};

struct QueryOutcome {
    QueryStatus Status = QueryStatus::LoginFailed;
    // By the query's codes, in order; empty where no line came. A value is the
    // reply line from its fourth character on, unchanged (a space after the
    // code stays), the last line of a code counting.
    std::array<std::string, 4> Values;
    std::string ErrorText;  // the whole line that was no answer
    // What the connection and the login told, in order; shown before the rest.
    Notices Told;
};

// Logs in, sends the command word and reads lines until the ending code, an
// empty line, 30 seconds without a line (or a connection gone with nothing left
// to read) or a line of another code. Then sends "QUIT" while still connected
// and closes the socket. A failed login leaves the socket as the login left it.
QueryOutcome RunAccountQuery(ServerChannel& channel, const AccountQuery& query);

// The credit box's text: four lines joined by CR,
// "Current Credit   = ", "Total Sent Count = ", "Last Message Sent: ",
// "Last Payment:      ", each followed by its value.
std::string CreditSummary(const std::array<std::string, 4>& values);

}  // namespace corvane
