#pragma once

// Verifying the user's own mobile number as the sender number: a short code made
// from the clock, sent to the number by the gateway (ACOD), and typed back by
// the user. The gateway only delivers the code; the program compares it.

#include <QDateTime>
#include <string>
#include <string_view>

#include "platform/notice.h"
#include "platform/support.h"

namespace corvane {

class ServerChannel;

// How long the request waits for the gateway's answer.
inline constexpr int kCodeReplySeconds = 30;
// The settings store reads the sender number back from at most this many bytes.
inline constexpr std::size_t kSenderNumberLimit = 50;

// The code for a request made at `now`: "mzzzss", the month without a leading
// zero, the milliseconds as three digits and the seconds as two (six digits in
// January to September, seven in October to December). The request carries the
// code scrambled with `keyText` and hex-encoded, and hex ends at a zero byte: a
// code one of whose bytes would scramble to zero is passed over for the code of
// the next millisecond. With TRIGOLDEX no digit ever scrambles to zero.
std::string MakePendingCode(const QDateTime& now, std::string_view keyText = TRIGOLDEX);

// "ACOD", the code scrambled with TRIGOLDEX and hex-encoded, and the number,
// separated by single spaces.
std::string BuildAcodLine(const std::string& code, const std::string& number);

// Whether the code the user typed, trimmed of surrounding blanks, is the code sent.
bool CodeMatches(std::string_view typed, std::string_view pendingCode);

enum class CodeRequestStatus {
    LoginFailed,  // no logged-in connection: nothing was sent
    Sent,         // the gateway answered 250: the code is on its way
    Refused,      // any other answer, or none within 30 seconds: Reply
};

struct CodeRequestOutcome {
    CodeRequestStatus Status = CodeRequestStatus::LoginFailed;
    std::string Reply;  // the answer line, trimmed; empty when none came
    // What the connection and the login told, in order; shown before the rest.
    Notices Told;
};

// Logs in and sends the ACOD line for `code` and `number`; reads the answer,
// sends "QUIT" while still connected and closes the socket. A failed login
// leaves the socket as the login left it.
CodeRequestOutcome RequestVerificationCode(ServerChannel& channel, const std::string& code,
                                           const std::string& number);

}  // namespace corvane
