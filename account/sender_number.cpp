/*
 * Builds the sender-number verification code from the clock, wraps it into the ACOD request line
 * and sends that line over one logged-in session. MakePendingCode tries each millisecond in turn
 * until the scrambled code has no zero byte. RequestVerificationCode sends the line BuildAcodLine
 * makes, reads one reply and quits. CodeMatches later compares the code the user typed.
 */
#include "account/sender_number.h"

#include <cstdio>

#include "platform/ascii_text.h"
#include "session/reply_parsing.h"
#include "session/server_channel.h"

namespace corvane {

namespace {

constexpr int kCodeSentCode = 250;
// Every code of a minute: each millisecond and second once.
constexpr int kCodeSteps = 60'000;

std::string CodeAt(const QDateTime& time) {
    char text[16];
    // Example: 5 May at 14:03:09.087 gives month 5, "087" and "09", so "508709"; at most seven
    // digits, well within the 16 bytes.
    std::snprintf(text, sizeof text, "%d%03d%02d", time.date().month(), time.time().msec(),
                  time.time().second());
    return text;
}

bool ScramblesWhole(std::string code, std::string_view keyText) {
    // Only the copy is scrambled, since `code` is taken by value; the plain code the caller holds
    // is unchanged.
    ScrambleBytes(code, keyText);
    return code.find('\0') == std::string::npos;
}

}  // namespace

std::string MakePendingCode(const QDateTime& now, std::string_view keyText) {
    for (int step = 0; step < kCodeSteps; ++step) {
        std::string code = CodeAt(now.addMSecs(step));
        if (ScramblesWhole(code, keyText))
            return code;
    }
    // Only a key that scrambles the month's digit itself to zero gets here.
    return CodeAt(now);
}

std::string BuildAcodLine(const std::string& code, const std::string& number) {
    std::string scrambled = code;
    ScrambleText(scrambled, TRIGOLDEX);
    return "ACOD " + HexEncode(scrambled) + " " + number;
}

bool CodeMatches(std::string_view typed, std::string_view pendingCode) {
    return TrimControls(typed) == pendingCode;
}

CodeRequestOutcome RequestVerificationCode(ServerChannel& channel, const std::string& code,
                                           const std::string& number) {
    CodeRequestOutcome outcome;
    SessionOutcome session = channel.OpenSession();
    outcome.Told = std::move(session.Told);
    if (!session.Open())
        return outcome;
    channel.SendLine(BuildAcodLine(code, number));
    const int reply = ReplyCodeOf(channel.ReadReplyWhileConnected(kCodeReplySeconds));
    // Any reply code other than 250 makes the outcome Refused.
    outcome.Status = reply == kCodeSentCode ? CodeRequestStatus::Sent : CodeRequestStatus::Refused;
    outcome.Reply = channel.LastReply();
    channel.Quit();
    AddNotices(outcome.Told, channel.TakeNotices());
    return outcome;
}

}  // namespace corvane
