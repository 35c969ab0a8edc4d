#pragma once

// A log entry read for people rather than for the gateway: its times as dates,
// its status as the grid shows it, its message as it was typed. The log window's
// filter, sort and export, the statistics and the command line read entries
// through these.

#include <QLocale>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane {

// A local date and time of the log, to the second.
struct LogTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Orders times as they follow each other.
    std::int64_t Key() const;
    // Orders dates: yyyymmdd.
    int DateKey() const { return year * 10000 + month * 100 + day; }
    // "2008-05-05T14:03:09": ISO 8601, local time as the log keeps it.
    std::string Iso() const;
    bool operator==(const LogTime&) const = default;
};

// Reads the log's times, "dd mmm yyyy hh:nn:ss" with a short month name. A log
// may have been written under another language than the one now in use, so the
// month is taken in the given locale's language or in English, short or long,
// in any case ("05 May 2008 14:03:09", "5 mai 2008 14:03:09").
class LogTimeReader {
  public:
    explicit LogTimeReader(const QLocale& locale = QLocale());
    // Nothing for text that is not such a time or not a real date.
    std::optional<LogTime> Read(std::string_view text) const;

  private:
    // Folded month names of each language and length, and their months (1 to 12).
    std::unordered_map<std::string, int> months_;
};

// The states the grid shows: "QUEUED" is pending, "SENT" and "SENTR" are sent,
// then received and failed; any other word is none of them.
enum class ShownState { Pending, Sent, Received, Failed, Other };

ShownState ShownStateOf(std::string_view status);

// One entry of the log, its six fields read.
struct LogRecord {
    std::string id;
    std::string queued;  // as written
    std::optional<LogTime> queuedTime;
    std::string status;  // as the grid shows it ("SENTR" as "SENT")
    ShownState state = ShownState::Other;
    std::string delivered;  // as written; empty until known
    std::optional<LogTime> deliveredTime;
    std::string recipient;
    std::string message;  // as typed: the gateway's escapes undone
};

LogRecord ReadLogRecord(std::string_view entry, const LogTimeReader& times);

// A time field as ISO 8601 when it reads as a time, else as written.
std::string IsoOrAsWritten(const std::string& text, const std::optional<LogTime>& time);

}  // namespace corvane
