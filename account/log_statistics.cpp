/*
 * Counts log entries by month and by recipient and writes the counts as a tab-separated table or
 * as JSON. CountLog makes one slot per month, ending with today's month. It skips entries whose
 * status is none of the four shown states. Each other entry counts for its recipient, and also for
 * its month when its sent time reads and falls inside the window. Recipients are ordered by total,
 * largest first, then by name, and cut to the requested number.
 */
#include "account/log_statistics.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "account/log_export.h"
#include "account/log_records.h"
#include "account/message_log.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"

namespace corvane {

namespace {

void Add(StateCounts& counts, ShownState state) {
    switch (state) {
        case ShownState::Pending:
            ++counts.pending;
            break;
        case ShownState::Sent:
            ++counts.sent;
            break;
        case ShownState::Received:
            ++counts.received;
            break;
        case ShownState::Failed:
            ++counts.failed;
            break;
        case ShownState::Other:
            break;
    }
}

std::string CountsLine(const StateCounts& counts) {
    return std::to_string(counts.pending) + "\t" + std::to_string(counts.sent) + "\t" +
           std::to_string(counts.received) + "\t" + std::to_string(counts.failed) + "\t" +
           std::to_string(counts.Total());
}

// This closes an object the caller opened with its "month" or "recipient" key, so it begins with a
// comma and ends with the brace.
void AppendCountsJson(const StateCounts& counts, std::string& out) {
    out += ",\"pending\":" + std::to_string(counts.pending) +
           ",\"sent\":" + std::to_string(counts.sent) +
           ",\"received\":" + std::to_string(counts.received) +
           ",\"failed\":" + std::to_string(counts.failed) + "}";
}

}  // namespace

std::string MonthFigures::Label() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", year, month);
    return text;
}

LogStatistics CountLog(const DataList& log, const QDate& today, int months,
                       std::size_t topRecipients, const LogTimeReader& times) {
    LogStatistics statistics;
    months = std::max(months, 0);
    // For today 2008-05-17 and 3 months, first is 2008-03-01 and the slots are 2008-03, 2008-04
    // and 2008-05. With zero months there are no slots and nothing is counted by month.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-(months - 1));
    for (int i = 0; i < months; ++i) {
        const QDate month = first.addMonths(i);
        statistics.months.push_back({month.year(), month.month(), {}});
    }
    // Months are counted from year zero. 2008-03 gives 24098, so a time sent in 2008-05 lands at
    // index 24100 - 24098 = 2.
    const int firstIndex = first.year() * 12 + first.month() - 1;

    std::unordered_map<std::string, StateCounts> byRecipient;
    std::vector<std::string> fields;
    for (const std::string& entry : log.Entries()) {
        SplitCommaText(entry, kLogFieldCount, fields);
        // An entry too short to have a status field is skipped before padding, so it counts
        // nowhere.
        if (fields.size() <= kLogStatus)
            continue;
        const ShownState state = ShownStateOf(fields[kLogStatus]);
        if (state == ShownState::Other)
            continue;
        fields.resize(kLogFieldCount);
        // The raw recipient field is the key, so an empty recipient is counted under its own empty
        // name.
        Add(byRecipient[fields[kLogRecipient]], state);
        if (const std::optional<LogTime> sent = times.Read(fields[kLogQueued])) {
            const int index = sent->year * 12 + sent->month - 1 - firstIndex;
            if (index >= 0 && index < months)
                Add(statistics.months[std::size_t(index)].counts, state);
        }
    }

    for (auto& [recipient, counts] : byRecipient)
        statistics.recipients.push_back({recipient, counts});
    // Ties broken by name give a stable order, which iterating the unordered map would not.
    std::sort(statistics.recipients.begin(), statistics.recipients.end(),
              [](const RecipientFigures& a, const RecipientFigures& b) {
                  if (a.counts.Total() != b.counts.Total())
                      return a.counts.Total() > b.counts.Total();
                  return a.recipient < b.recipient;
              });
    // A topRecipients of zero keeps every recipient.
    if (topRecipients > 0 && statistics.recipients.size() > topRecipients)
        statistics.recipients.resize(topRecipients);
    return statistics;
}

std::string StatisticsText(const LogStatistics& statistics) {
    std::string text = "Month\tPending\tSent\tReceived\tFailed\tTotal\n";
    for (const MonthFigures& month : statistics.months)
        text += month.Label() + "\t" + CountsLine(month.counts) + "\n";
    text += "\nRecipient\tPending\tSent\tReceived\tFailed\tTotal\n";
    for (const RecipientFigures& recipient : statistics.recipients) {
        // A tab or line break inside a name would break the table's lines.
        std::string name = Utf8Of(recipient.recipient);
        // This runs after UTF-8 conversion. Multi-byte sequences use only bytes of 0x80 and above,
        // so only real tabs and line breaks are replaced.
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
            ' ');
        text += name + "\t" + CountsLine(recipient.counts) + "\n";
    }
    return text;
}

std::string StatisticsJson(const LogStatistics& statistics) {
    std::string out = "{\"months\":[";
    for (std::size_t i = 0; i < statistics.months.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        out += "{\"month\":";
        AppendJsonString(statistics.months[i].Label(), out);
        AppendCountsJson(statistics.months[i].counts, out);
    }
    out += "],\"recipients\":[";
    for (std::size_t i = 0; i < statistics.recipients.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        out += "{\"recipient\":";
        AppendJsonString(Utf8Of(statistics.recipients[i].recipient), out);
        AppendCountsJson(statistics.recipients[i].counts, out);
    }
    out += "]}";
    return out;
}

}  // namespace corvane
