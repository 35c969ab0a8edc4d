#pragma once

// How many messages went out, per month and per recipient, and what became of
// them: pending, sent, received or failed, as the log window shows each state.

#include <QDate>
#include <cstddef>
#include <string>
#include <vector>

namespace corvane {

class DataList;
class LogTimeReader;

struct StateCounts {
    int pending = 0;
    int sent = 0;
    int received = 0;
    int failed = 0;
    int Total() const { return pending + sent + received + failed; }
    bool operator==(const StateCounts&) const = default;
};

struct MonthFigures {
    int year = 0;
    int month = 0;
    StateCounts counts;
    // "2024-03".
    std::string Label() const;
    bool operator==(const MonthFigures&) const = default;
};

struct RecipientFigures {
    std::string recipient;  // Windows-1252, as in the log
    StateCounts counts;
    bool operator==(const RecipientFigures&) const = default;
};

struct LogStatistics {
    // The last `months` calendar months up to and including the one of `today`,
    // oldest first, each counted by the time its messages were sent; months
    // without a message included.
    std::vector<MonthFigures> months;
    // Recipients with most messages first (equal counts by name), over the whole log.
    std::vector<RecipientFigures> recipients;
};

// Counts the log. An entry counts when its status is one of the grid's four
// states; for its month, when its sent time reads as a time too. Entries of any
// other kind (a damaged line, an unknown status word) are passed over.
// `topRecipients` 0 keeps every recipient.
LogStatistics CountLog(const DataList& log, const QDate& today, int months,
                       std::size_t topRecipients, const LogTimeReader& times);

// The figures as text to paste elsewhere: two tables, columns separated by tabs,
// lines by LF, a heading line each. UTF-8.
std::string StatisticsText(const LogStatistics& statistics);

// The figures as one JSON object: {"months": [{"month": "YYYY-MM", "pending": n,
// "sent": n, "received": n, "failed": n}, ...], "recipients": [{"recipient":
// name, ...}, ...]}.
std::string StatisticsJson(const LogStatistics& statistics);

}  // namespace corvane
