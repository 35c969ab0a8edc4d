/*
 * Turns raw log entries into LogRecord values: times parsed, status classified, message unescaped.
 * LogTimeReader first maps folded month names to month numbers, for the given locale and three
 * English or C fallbacks. Read then takes the first word as the day, the second-to-last as the
 * year and the last as the clock. It folds the words between them into the month name for lookup.
 * LogTime::Key and Iso give a sortable number and the ISO text.
 */
#include "account/log_records.h"

#include <QDate>
#include <array>
#include <span>

#include "account/log_search.h"
#include "account/message_log.h"
#include "storage/comma_text.h"
#include "messaging/number_rules.h"
#include "platform/win1252.h"

namespace corvane {

namespace {

// Digits only, at least `minDigits` and at most `maxDigits` of them.
std::optional<int> Digits(std::string_view text, std::size_t minDigits, std::size_t maxDigits) {
    // Only ASCII digits count, with no sign or space. "5" with a minimum of 1 and a maximum of 2
    // gives 5, and "123" gives nothing.
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The words of a time: day, month (perhaps more than one word), year, clock.
// No time has more than a few.
constexpr std::size_t kMostWords = 8;

struct Words {
    std::array<std::string_view, kMostWords> words;
    std::size_t count = 0;
};

// Nothing when the text has more words than any time.
std::optional<Words> WordsOf(std::string_view text) {
    // Runs of spaces separate words, so leading, trailing or doubled spaces make no empty words.
    // Empty text gives zero words, and the ninth word stops the scan with nothing.
    Words found;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ')
            ++pos;
        if (pos == start)
            continue;
        if (found.count == kMostWords)
            return std::nullopt;
        found.words[found.count++] = text.substr(start, pos - start);
    }
    return found;
}

}  // namespace

std::int64_t LogTime::Key() const {
    // Every month counts as 31 days, so keys skip values but keep order, because each unit's range
    // fits inside the next unit. For example, 2008-05-05 14:03:09 gives days = (2008*12+4)*31+4 =
    // 747104, and the key is 64549836189.
    const std::int64_t days = (std::int64_t(year) * 12 + (month - 1)) * 31 + (day - 1);
    return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

std::string LogTime::Iso() const {
    std::string text = "0000-00-00T00:00:00";
    // put writes the value's last `digits` digits backwards, ending at index `end`. put(3, 2008,
    // 4) writes 8, 0, 0 and 2 into indexes 3, 2, 1 and 0.
    auto put = [&text](std::size_t end, int value, int digits) {
        for (int i = 0; i < digits; ++i, value /= 10)
            text[end - std::size_t(i)] = char('0' + value % 10);
    };
    put(3, year, 4);
    put(6, month, 2);
    put(9, day, 2);
    put(12, hour, 2);
    put(15, minute, 2);
    put(18, second, 2);
    return text;
}

LogTimeReader::LogTimeReader(const QLocale& locale) {
    // British English shortens September to "Sept", American English and the
    // C locale to "Sep".
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QLocale c = QLocale::c();
    // emplace never overwrites, so when two languages fold a name to different months, the given
    // locale wins, then British, American and C in that order.
    for (const QLocale* language : {&locale, &british, &american, &c}) {
        for (int month = 1; month <= 12; ++month) {
            for (const QString& name :
                 {language->monthName(month, QLocale::ShortFormat),
                  language->monthName(month, QLocale::LongFormat),
                  language->standaloneMonthName(month, QLocale::ShortFormat),
                  language->standaloneMonthName(month, QLocale::LongFormat)}) {
                if (!name.isEmpty())
                    months_.emplace(FoldSearchText(FromQString(name)), month);
            }
        }
    }
}

std::optional<LogTime> LogTimeReader::Read(std::string_view text) const {
    const std::optional<Words> split = WordsOf(text);
    // Four words are needed: day, at least one month word, year and clock.
    if (!split || split->count < 4)
        return std::nullopt;
    const std::span<const std::string_view> words(split->words.data(), split->count);
    LogTime time;
    const std::optional<int> day = Digits(words.front(), 1, 2);
    const std::optional<int> year = Digits(words[words.size() - 2], 4, 4);
    if (!day || !year)
        return std::nullopt;
    time.day = *day;
    time.year = *year;

    // The month's name may be more than one word in some languages.
    std::string month;
    // Words between the day and the year are joined by single spaces after folding. "5 MAI 2008
    // 14:03:09" looks up "mai".
    for (std::size_t i = 1; i + 2 < words.size(); ++i) {
        if (!month.empty())
            month.push_back(' ');
        AppendFoldedSearchText(words[i], month);
    }
    const auto found = months_.find(month);
    if (found == months_.end())
        return std::nullopt;
    time.month = found->second;

    const std::string_view clock = words.back();
    const std::size_t firstColon = clock.find(':');
    const std::size_t secondColon = clock.find(':', firstColon + 1);
    // Without a first colon, firstColon + 1 wraps to 0, so the second search also fails and the
    // text is rejected.
    if (firstColon == std::string_view::npos || secondColon == std::string_view::npos)
        return std::nullopt;
    // The hour takes one or two digits, while minutes and seconds take exactly two. "1:02:03:04"
    // fails, because "03:04" is not digits.
    const std::optional<int> hour = Digits(clock.substr(0, firstColon), 1, 2);
    const std::optional<int> minute =
        Digits(clock.substr(firstColon + 1, secondColon - firstColon - 1), 2, 2);
    const std::optional<int> second = Digits(clock.substr(secondColon + 1), 2, 2);
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    time.hour = *hour;
    time.minute = *minute;
    time.second = *second;
    // The per-field checks leave impossible dates such as day 0, 31 April or 29 February of a
    // non-leap year, and QDate rejects them here.
    if (!QDate::isValid(time.year, time.month, time.day))
        return std::nullopt;
    return time;
}

ShownState ShownStateOf(std::string_view status) {
    if (status == "QUEUED")
        return ShownState::Pending;
    if (status == "SENT" || status == "SENTR")
        return ShownState::Sent;
    if (status == "RECEIVED")
        return ShownState::Received;
    if (status == "FAILED")
        return ShownState::Failed;
    return ShownState::Other;
}

LogRecord ReadLogRecord(std::string_view entry, const LogTimeReader& times) {
    // The fields are moved into the record first and the times are parsed from the record's
    // copies. The status field is read twice and never moved.
    std::vector<std::string> fields = SplitCommaText(entry, kLogFieldCount);
    fields.resize(kLogFieldCount);
    LogRecord record;
    record.id = std::move(fields[kLogId]);
    record.queued = std::move(fields[kLogQueued]);
    record.queuedTime = times.Read(record.queued);
    record.state = ShownStateOf(fields[kLogStatus]);
    record.status = std::string(ShownStatus(fields[kLogStatus]));
    record.delivered = std::move(fields[kLogDelivered]);
    record.deliveredTime = times.Read(record.delivered);
    record.recipient = std::move(fields[kLogRecipient]);
    record.message = UnescapeMessageText(fields[kLogMessage]);
    return record;
}

std::string IsoOrAsWritten(const std::string& text, const std::optional<LogTime>& time) {
    return time ? time->Iso() : text;
}

}  // namespace corvane
