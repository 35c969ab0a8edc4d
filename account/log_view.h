#pragma once

// Which log entries the log window shows, and in what order: a search over the
// recipient, the contact's number and the message text, a status choice, a range
// of sent dates, and the order of a column. Each entry's search text and sort
// keys are read once, when the entry is new or has changed, so that a search
// as the user types looks at each entry's text once and nothing more.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "account/log_records.h"

namespace corvane {

class DataList;

// The status box's choices, in its order.
enum class StateChoice { All, Pending, Sent, Received, Failed };
inline constexpr const char* kStateChoiceNames[] = {"All", "Pending", "Sent", "Received", "Failed"};

bool StateMatches(StateChoice choice, ShownState state);

struct LogFilter {
    QString search;  // as typed; empty: every entry
    StateChoice state = StateChoice::All;
    // Sent dates, both days included; nothing: no limit on that side.
    std::optional<QDate> from;
    std::optional<QDate> to;

    // From is after To: no entry can be in the range.
    bool RangeReversed() const { return from && to && *from > *to; }
    bool operator==(const LogFilter&) const = default;
};

// A column of the grid and its direction; column -1 is the log's own order,
// oldest first. Entries with equal keys keep the log's order either way.
struct LogOrder {
    int column = -1;
    bool descending = false;
    bool operator==(const LogOrder&) const = default;
};

class LogView {
  public:
    // Takes the log as it is now: entries added or changed since the last call
    // are read, the others kept; the contacts' numbers come from the address
    // book. The filter and the order stay; the rows follow.
    void Update(const DataList& log, const DataList& addressBook);

    void SetFilter(const LogFilter& filter);
    void SetOrder(const LogOrder& order);
    const LogFilter& Filter() const { return filter_; }
    const LogOrder& Order() const { return order_; }

    // The entries shown, as indexes into the log, in the order shown.
    const std::vector<std::uint32_t>& Rows() const { return rows_; }
    // Every entry of the log as last taken.
    std::size_t Total() const { return entries_.size(); }
    // No filter and the log's own order: the rows are the whole log as it is.
    bool ShowsEverything() const;

  private:
    struct Entry {
        std::uint64_t hash = 0;
        // Folded recipient, 0x1F, folded number, 0x1F, folded message.
        std::string search;
        std::uint32_t recipientEnd = 0;
        std::uint32_t messageStart = 0;
        std::int64_t id = 0;
        bool numericId = false;
        std::string idText;  // for IDs that are not numbers
        std::int64_t queued = INT64_MIN;
        int queuedDate = 0;
        std::int64_t delivered = INT64_MIN;
        ShownState state = ShownState::Other;
        std::string status;
    };

    void ReadEntry(Entry& entry, const std::string& text, std::vector<std::string>& fields);
    bool Less(std::uint32_t a, std::uint32_t b) const;
    void Reorder();
    void Refilter();

    // Every entry's search text one after the other, each followed by a zero
    // byte that no search holds, and where each begins (one more for the end):
    // a search is one pass over this text.
    void JoinSearchTexts();
    void FindAll(const std::string& search);

    // What the status choice and the date range look at, apart from the rest of
    // an entry, so that filtering walks a small array.
    struct FilterKeys {
        int queuedDate = 0;
        ShownState state = ShownState::Other;
    };

    LogTimeReader times_;
    std::vector<Entry> entries_;
    std::vector<FilterKeys> filterKeys_;
    std::string searchTexts_;
    std::vector<std::uint32_t> searchStarts_;
    std::uint64_t addressBookHash_ = 0;
    std::vector<std::pair<std::string, std::string>> numbers_;  // sorted by name

    LogFilter filter_;
    LogOrder order_;
    // Every entry in the current order (empty for the log's own order).
    std::vector<std::uint32_t> ordered_;
    // The last search and which entries it found, so that typing on narrows it.
    std::optional<std::string> lastSearch_;
    std::vector<std::uint8_t> found_;
    std::size_t foundCount_ = 0;
    std::vector<std::uint32_t> rows_;
};

}  // namespace corvane
