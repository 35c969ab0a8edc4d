#include "account/message_log.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "session/reply_parsing.h"
#include "session/server_channel.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"

namespace corvane {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Day numbers from 0 (30 December 1899) up to the last day of the year 9999.
constexpr std::int64_t kLastDayNumber = 2'958'465;
// The reply line is read into a buffer of this size: a longer token is refused.
constexpr std::size_t kTokenLimit = 1023;

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The line's tokens separated by white space, as "%d %d %s" reads them.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsCSpace(line[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !IsCSpace(line[pos]))
            ++pos;
        if (pos > start)
            tokens.push_back(line.substr(start, pos - start));
    }
    return tokens;
}

// A whole token as a decimal int, with an optional sign; nothing when it holds
// anything else or does not fit.
std::optional<int> WholeInt(std::string_view token) {
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size() || token.empty())
        return std::nullopt;
    return value;
}

// The index of the latest entry whose ID is `id`.
std::optional<std::size_t> FindLatest(const DataList& log, const std::string& id) {
    std::vector<std::string> first;
    for (std::size_t i = log.Count(); i-- > 0;) {
        SplitCommaText(log[i], 1, first);
        if (!first.empty() && first.front() == id)
            return i;
    }
    return std::nullopt;
}

// Finds the latest entry of each ID an exchange asked about in one walk of the
// log, made when the first answer comes; an answer about any other ID is looked
// for on its own.
class LatestEntryById {
  public:
    LatestEntryById(const DataList& log, const std::vector<std::string>& asked) : log_(log) {
        for (const std::string& id : asked)
            latest_.emplace(id, std::nullopt);
    }

    std::optional<std::size_t> Find(const std::string& id) {
        const auto found = latest_.find(id);
        if (found == latest_.end())
            return FindLatest(log_, id);
        if (!walked_)
            Walk();
        return found->second;
    }

  private:
    void Walk() {
        walked_ = true;
        std::size_t left = latest_.size();
        std::vector<std::string> first;
        for (std::size_t i = log_.Count(); i-- > 0 && left > 0;) {
            SplitCommaText(log_[i], 1, first);
            if (first.empty())
                continue;
            const auto found = latest_.find(first.front());
            if (found != latest_.end() && !found->second) {
                found->second = i;
                --left;
            }
        }
    }

    const DataList& log_;
    bool walked_ = false;
    std::unordered_map<std::string, std::optional<std::size_t>> latest_;
};

ApplyResult ApplyToEntry(DataList& log, std::optional<std::size_t> index,
                         const ClogAnswer& answer) {
    if (!index)
        return ApplyResult::NoSuchEntry;
    std::vector<std::string> fields = SplitCommaText(log[*index]);
    const std::size_t needed = answer.Time ? kLogDelivered + 1 : kLogStatus + 1;
    if (fields.size() < needed)
        return ApplyResult::TooFewFields;
    fields[kLogStatus] = answer.Status;
    if (answer.Time)
        fields[kLogDelivered] = *answer.Time;
    std::string entry = JoinCommaText(fields);
    // An entry that already reads so stays as it is, so the log file need not be
    // rewritten for it.
    if (entry != log[*index])
        log.Set(*index, std::move(entry));
    return ApplyResult::Applied;
}

}  // namespace

bool IsPendingStatus(std::string_view status) {
    return status == "QUEUED" || status == "SENTR";
}

std::string_view ShownStatus(std::string_view status) {
    return status == "SENTR" ? std::string_view("SENT") : status;
}

std::vector<std::string> PendingIds(const DataList& log) {
    std::vector<std::string> ids;
    std::vector<std::string> fields;
    for (std::size_t i = log.Count(); i-- > 0 && ids.size() < kPendingIdLimit;) {
        SplitCommaText(log[i], kLogStatus + 1, fields);
        if (fields.size() > kLogStatus && IsPendingStatus(fields[kLogStatus]))
            ids.push_back(fields[kLogId]);
    }
    return ids;
}

std::string BuildClogLine(const std::vector<std::string>& ids) {
    return "CLOG " + JoinCommaText(ids);
}

std::optional<std::string> FormatDayNumber(std::string_view token) {
    if (token.empty() || token.size() > kTokenLimit)
        return std::nullopt;
    if (token.front() == '+')
        token.remove_prefix(1);
    double days = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), days);
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(days))
        return std::nullopt;
    if (days < 0 || days >= double(kLastDayNumber + 1))
        return std::nullopt;
    // Rounded to the millisecond as a whole, so a time a hair before midnight
    // becomes midnight of the next day rather than a 24th hour.
    const auto ms = static_cast<std::int64_t>(std::llround(days * double(kMsPerDay)));
    const std::int64_t day = ms / kMsPerDay;
    if (day > kLastDayNumber)
        return std::nullopt;
    const QDate date = QDate(1899, 12, 30).addDays(day);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms % kMsPerDay));
    // A time of no time zone: the text shows the day and time exactly as sent,
    // whatever the local clock's changes to and from summer time.
    return FormatLogTime(QDateTime(date, time, Qt::UTC));
}

std::optional<ClogAnswer> ParseClogAnswer(int code, std::string_view line) {
    const char* status = nullptr;
    bool timed = false;
    switch (code) {
        case kClogSent:
            status = "SENT";
            timed = true;
            break;
        case kClogReceived:
            status = "RECEIVED";
            timed = true;
            break;
        case kClogSentAwaitingReport:
            status = "SENTR";
            break;
        case kClogFailed:
            status = "FAILED";
            break;
        default:
            return std::nullopt;
    }
    const std::vector<std::string_view> tokens = Tokens(line);
    if (tokens.size() < 2)
        return std::nullopt;
    const std::optional<int> id = WholeInt(tokens[1]);
    if (!id)
        return std::nullopt;
    ClogAnswer answer{std::to_string(*id), status, std::nullopt};
    if (timed) {
        if (tokens.size() < 3)
            return std::nullopt;
        answer.Time = FormatDayNumber(tokens[2]);
        if (!answer.Time)
            return std::nullopt;
    }
    return answer;
}

ApplyResult ApplyClogAnswer(DataList& log, const ClogAnswer& answer) {
    return ApplyToEntry(log, FindLatest(log, answer.Id), answer);
}

LogRefreshOutcome UpdateLogStates(ServerChannel& channel, DataList& log, bool& logChanged) {
    LogRefreshOutcome outcome;
    const std::vector<std::string> ids = PendingIds(log);
    if (ids.empty())
        return outcome;
    SessionOutcome session = channel.OpenSession();
    outcome.Told = std::move(session.Told);
    if (!session.Open()) {
        outcome.Status = LogRefreshStatus::LoginFailed;
        outcome.Session = session.Failure;
        return outcome;
    }
    outcome.Status = LogRefreshStatus::Asked;
    channel.DiscardUnread();
    channel.SendLine(BuildClogLine(ids));

    LatestEntryById latest(log, ids);
    for (;;) {
        const int code = ReplyCodeOf(channel.ReadReplyWhileConnected(kLogReplySeconds));
        if (code == kClogEnd || code == 0)
            break;
        const std::optional<ClogAnswer> answer = ParseClogAnswer(code, channel.LastReply());
        if (!answer)
            continue;
        const ApplyResult result = ApplyToEntry(log, latest.Find(answer->Id), *answer);
        if (result == ApplyResult::TooFewFields)
            break;
        if (result == ApplyResult::Applied) {
            logChanged = true;
            ++outcome.Applied;
        }
    }
    AddNotices(outcome.Told, channel.TakeNotices());
    return outcome;
}

}  // namespace corvane
