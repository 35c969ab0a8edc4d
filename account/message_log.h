#pragma once

// The delivery states of the message log: which entries are still pending, the
// CLOG exchange that asks the gateway about them, and what its answers change.
//
// A log entry is comma text of six fields: message ID, queued time, status word,
// sent or received time, recipient, message text. "QUEUED" and "SENTR" are
// pending; "SENT", "RECEIVED" and "FAILED" are final and never asked about again.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notice.h"
#include "session/server_channel.h"
#include "storage/log_entry.h"

namespace corvane {

class DataList;
class ServerChannel;

// How long the refresh waits for each CLOG reply line.
inline constexpr int kLogReplySeconds = 20;
// The most IDs one CLOG line asks about.
inline constexpr std::size_t kPendingIdLimit = 36;

bool IsPendingStatus(std::string_view status);

// The status word as the log window shows it: "SENTR" (sent, delivery report
// still due) is shown as "SENT"; every other word as it is.
std::string_view ShownStatus(std::string_view status);

// The IDs of the most recent pending entries, newest first, at most
// kPendingIdLimit. Entries with fewer than three fields are passed over.
std::vector<std::string> PendingIds(const DataList& log);

// "CLOG " and the IDs joined by commas.
std::string BuildClogLine(const std::vector<std::string>& ids);

// A delivery time as the gateway sends it, days since 30 December 1899 00:00
// with the time of day as the fraction ("39573.5855208333"), in the log's form
// "dd mmm yyyy hh:nn:ss" with the locale's short month name, rounded to the
// millisecond and shown to the second ("05 May 2008 14:03:09"). Read with "." as
// the decimal point whatever the locale. Nothing when the token is not a number
// written whole, or not a date from 30 December 1899 to 31 December 9999 (NaN,
// infinity, a negative or a huge day number).
std::optional<std::string> FormatDayNumber(std::string_view token);

// One answer of the CLOG exchange: the new status (and delivery time) of the
// entry with this ID.
struct ClogAnswer {
    std::string Id;                   // the ID as a plain decimal integer
    std::string Status;               // "SENT", "RECEIVED", "SENTR" or "FAILED"
    std::optional<std::string> Time;  // formatted; for "SENT" and "RECEIVED" only
    bool operator==(const ClogAnswer&) const = default;
};

// The reply codes of the exchange.
inline constexpr int kClogSent = 260;
inline constexpr int kClogFailed = 261;
inline constexpr int kClogEnd = 265;
inline constexpr int kClogReceived = 268;
inline constexpr int kClogSentAwaitingReport = 269;

// The answer a reply line with `code` carries: 260 and 268 "<code> <id> <time>",
// 269 "<code> <id> <token>", 261 "<code> <id>". Nothing for any other code, and
// nothing for a line whose ID (or for 260 and 268, whose time) does not read:
// such a line changes no entry.
std::optional<ClogAnswer> ParseClogAnswer(int code, std::string_view line);

enum class ApplyResult {
    Applied,      // the latest entry with the ID took the answer
    NoSuchEntry,  // no entry has the ID: nothing changed
    TooFewFields  // the entry has no field for the answer: nothing changed
};

// Applies the answer to the latest entry of `log` whose ID is the answer's:
// sets its status and, for an answer with a time, its delivery time.
ApplyResult ApplyClogAnswer(DataList& log, const ClogAnswer& answer);

enum class LogRefreshStatus {
    NothingPending,  // no entry to ask about: no connection was made
    LoginFailed,     // no logged-in connection: nothing was asked
    Asked,           // the CLOG exchange ran (to its end, a timeout or a lost line)
};

struct LogRefreshOutcome {
    LogRefreshStatus Status = LogRefreshStatus::NothingPending;
    int Applied = 0;  // answers that changed an entry
    // Why there was no logged-in connection, for LoginFailed.
    SessionFailure Session = SessionFailure::None;
    // What the connection and the login told, in order; shown before the rest.
    Notices Told;
};

// Asks the gateway about the pending entries of `log` and applies the answers:
// logs in, sends the CLOG line and reads reply lines until 265, a line with no
// code, 20 seconds without a line, or a connection gone with nothing left to
// read. Lines of other codes, and answers that do not read or name no entry,
// are passed over; an answer for an entry too short to take it ends the
// exchange. `logChanged` is set once an answer has changed an entry. The
// connection is left open: the caller closes it.
LogRefreshOutcome UpdateLogStates(ServerChannel& channel, DataList& log, bool& logChanged);

}  // namespace corvane
