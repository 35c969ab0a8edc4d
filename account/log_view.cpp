/*
 * Decides which log entries the window shows and in what order. Update fingerprints each entry's
 * text and rereads only the entries that are new or changed; each entry gets its parsed ID, times
 * and state and one folded search text. Those texts are joined into one buffer with start offsets,
 * so FindAll scans every entry in a single pass. Refilter combines the search hits with the state
 * choice and the queued-date range, and walks either the log's order or ordered_, which Reorder
 * builds by a stable sort. lastSearch_ and found_ persist between calls, so a longer query only
 * rechecks the entries that matched before.
 */
#include "account/log_view.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "account/log_search.h"
#include "account/message_log.h"
#include "messaging/number_rules.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"

namespace corvane {

namespace {

// Separates the recipient, the number and the message in an entry's search
// text; a folded search never holds it, so no match runs across two of them.
constexpr char kFieldBreak = '\x1F';

// A fingerprint of an entry's text, to tell whether it changed since it was
// read: eight bytes a step, as a refresh looks at every entry of a long log.
std::uint64_t HashOf(std::string_view text) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    // The length goes into the seed because the tail is padded with zero bytes below: without it,
    // "ab" and "ab" followed by a zero byte would hash alike.
    std::uint64_t hash = text.size() * kMultiplier;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    std::uint64_t last = 0;
    // The last 0 to 7 bytes go into a zeroed word; an empty text copies nothing.
    std::memcpy(&last, text.data() + i, text.size() - i);
    hash = (hash ^ last) * kMultiplier;
    return hash ^ (hash >> 32);
}

// The digits of a number as people write it, without spaces or "+".
std::string Packed(std::string_view number) {
    // For example, "+12 345" becomes "12345".
    std::string packed;
    for (const char c : number) {
        if (c != ' ' && c != '+')
            packed.push_back(c);
    }
    return packed;
}

std::string_view Part(const std::string& text, std::size_t begin, std::size_t end) {
    return std::string_view(text).substr(begin, end - begin);
}

}  // namespace

bool StateMatches(StateChoice choice, ShownState state) {
    switch (choice) {
        case StateChoice::All:
            return true;
        case StateChoice::Pending:
            return state == ShownState::Pending;
        case StateChoice::Sent:
            return state == ShownState::Sent;
        case StateChoice::Received:
            return state == ShownState::Received;
        case StateChoice::Failed:
            return state == ShownState::Failed;
    }
    // Reached only for a value outside the enum's five.
    return false;
}

void LogView::ReadEntry(Entry& entry, const std::string& text, std::vector<std::string>& fields) {
    SplitCommaText(text, kLogFieldCount, fields);
    // Pads a short entry with empty fields, so every index below is valid.
    fields.resize(kLogFieldCount);

    const std::string& id = fields[kLogId];
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), entry.id);
    // The whole field must parse: "42" gives id 42, but "42a" stops early and is kept as idText
    // "42a".
    entry.numericId = error == std::errc() && end == id.data() + id.size() && !id.empty();
    entry.idText = entry.numericId ? std::string() : id;

    const std::optional<LogTime> queued = times_.Read(fields[kLogQueued]);
    // An unreadable time gets INT64_MIN, which sorts first when ascending, and a queuedDate of 0,
    // which any date limit excludes.
    entry.queued = queued ? queued->Key() : INT64_MIN;
    entry.queuedDate = queued ? queued->DateKey() : 0;
    const std::optional<LogTime> delivered = times_.Read(fields[kLogDelivered]);
    entry.delivered = delivered ? delivered->Key() : INT64_MIN;
    entry.state = ShownStateOf(fields[kLogStatus]);
    entry.status = std::string(ShownStatus(fields[kLogStatus]));

    std::string& search = entry.search;
    search.clear();
    AppendFoldedSearchText(fields[kLogRecipient], search);
    entry.recipientEnd = std::uint32_t(search.size());
    search.push_back(kFieldBreak);
    // numbers_ is sorted by name, so a binary search finds the recipient's contact.
    const auto number = std::lower_bound(numbers_.begin(), numbers_.end(), fields[kLogRecipient],
                                         [](const std::pair<std::string, std::string>& item,
                                            const std::string& name) { return item.first < name; });
    if (number != numbers_.end() && number->first == fields[kLogRecipient]) {
        AppendFoldedSearchText(number->second, search);
        const std::string packed = Packed(number->second);
        // The packed form is added only when it differs, so "12345" also finds a number stored as
        // "+12 345".
        if (packed != number->second) {
            search.push_back(kFieldBreak);
            AppendFoldedSearchText(packed, search);
        }
    }
    search.push_back(kFieldBreak);
    entry.messageStart = std::uint32_t(search.size());
    AppendFoldedSearchText(UnescapeMessageText(fields[kLogMessage]), search);
}

void LogView::Update(const DataList& log, const DataList& addressBook) {
    // Seeded with the contact count and mixed with each contact's hash in turn, so an edit or a
    // reordering changes it.
    std::uint64_t bookHash = addressBook.Count();
    for (const std::string& contact : addressBook.Entries())
        bookHash = bookHash * 1099511628211ULL ^ HashOf(contact);
    bool changed = false;
    // An empty numbers_ also forces a rebuild, so a book with no usable contacts is read again on
    // every call.
    if (bookHash != addressBookHash_ || numbers_.empty()) {
        addressBookHash_ = bookHash;
        // The first contact of each name, as the recipient list finds it.
        std::unordered_map<std::string, std::string> first;
        for (const std::string& contact : addressBook.Entries()) {
            std::vector<std::string> fields = SplitCommaText(contact, 2);
            if (fields.size() == 2)
                first.emplace(std::move(fields[0]), std::move(fields[1]));
        }
        std::vector<std::pair<std::string, std::string>> numbers(first.begin(), first.end());
        std::sort(numbers.begin(), numbers.end());
        // A hash of 0 makes the loop below reread every entry with the new numbers.
        if (numbers != numbers_) {
            numbers_ = std::move(numbers);
            // Every entry's number may have changed.
            for (Entry& entry : entries_)
                entry.hash = 0;
        }
    }

    const std::size_t count = log.Count();
    // A refresh changes states, not texts: the search texts stay as they are then.
    bool textsChanged = false;
    if (entries_.size() != count) {
        // New entries start with hash 0, so they are read below.
        entries_.resize(count);
        changed = true;
        textsChanged = true;
    }
    std::vector<std::string> fields;
    std::string before;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& text = log[i];
        // Zero marks an entry not read yet; a text that hashes to zero is read every time.
        const std::uint64_t hash = HashOf(text);
        if (hash != entries_[i].hash || hash == 0) {
            before.swap(entries_[i].search);
            ReadEntry(entries_[i], text, fields);
            entries_[i].hash = hash;
            changed = true;
            // A state-only change leaves the search text equal, so the joined buffer and
            // lastSearch_ stay valid.
            textsChanged = textsChanged || entries_[i].search != before;
        }
    }
    if (!changed)
        return;
    filterKeys_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        filterKeys_[i] = {entries_[i].queuedDate, entries_[i].state};
    // Rejoined only when some search text differs; found_ then describes old texts, so the next
    // search is a full one.
    if (textsChanged) {
        JoinSearchTexts();
        lastSearch_.reset();
    }
    // Reorder must come first, because Refilter walks ordered_.
    Reorder();
    Refilter();
}

void LogView::JoinSearchTexts() {
    std::size_t size = 0;
    for (const Entry& entry : entries_)
        size += entry.search.size() + 1;
    searchTexts_.clear();
    searchTexts_.reserve(size);
    searchStarts_.clear();
    searchStarts_.reserve(entries_.size() + 1);
    for (const Entry& entry : entries_) {
        // searchStarts_ ends with one extra offset: entry i's text runs from searchStarts_[i] to
        // the zero byte just before searchStarts_[i + 1].
        searchStarts_.push_back(std::uint32_t(searchTexts_.size()));
        searchTexts_ += entry.search;
        searchTexts_.push_back('\0');
    }
    searchStarts_.push_back(std::uint32_t(searchTexts_.size()));
}

void LogView::FindAll(const std::string& search) {
    found_.assign(entries_.size(), 0);
    foundCount_ = 0;
    const std::string_view texts = searchTexts_;
    std::size_t from = 0;
    std::size_t entry = 0;
    while (from < texts.size()) {
        const std::size_t hit = FindText(texts.substr(from), search);
        if (hit == std::string_view::npos)
            break;
        const std::size_t offset = from + hit;
        // Hit offsets only grow, so the entry index only moves forward. With starts {0, 10, 25}, a
        // hit at 12 maps to entry 1, and the scan resumes at 25.
        while (searchStarts_[entry + 1] <= offset)
            ++entry;
        found_[entry] = 1;
        ++foundCount_;
        // On from the next entry's text: one match is enough for this one.
        from = searchStarts_[entry + 1];
    }
}

void LogView::SetFilter(const LogFilter& filter) {
    filter_ = filter;
    Refilter();
}

void LogView::SetOrder(const LogOrder& order) {
    // An unchanged order skips the sort.
    if (order == order_)
        return;
    order_ = order;
    Reorder();
    Refilter();
}

bool LogView::ShowsEverything() const {
    return order_.column < 0 && filter_.search.isEmpty() && filter_.state == StateChoice::All &&
           !filter_.from && !filter_.to;
}

bool LogView::Less(std::uint32_t a, std::uint32_t b) const {
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    switch (order_.column) {
        case kLogId:
            // Numbers by their value, before IDs that are not numbers.
            if (x.numericId != y.numericId)
                return x.numericId;
            // Both numeric: by value. Neither numeric: by text, byte by byte.
            return x.numericId ? x.id < y.id : x.idText < y.idText;
        case kLogQueued:
            return x.queued < y.queued;
        case kLogStatus:
            return x.status < y.status;
        case kLogDelivered:
            return x.delivered < y.delivered;
        case kLogRecipient:
            // Recipient and message sort by their folded search text, not by the raw field.
            return Part(x.search, 0, x.recipientEnd) < Part(y.search, 0, y.recipientEnd);
        case kLogMessage:
            return Part(x.search, x.messageStart, x.search.size()) <
                   Part(y.search, y.messageStart, y.search.size());
        default:
            return a < b;
    }
}

void LogView::Reorder() {
    ordered_.clear();
    // An empty ordered_ means the log's own order to Refilter.
    if (order_.column < 0 || order_.column >= int(kLogFieldCount))
        return;
    ordered_.resize(entries_.size());
    std::iota(ordered_.begin(), ordered_.end(), 0u);
    // Swapping the arguments reverses the order; a stable sort keeps equal keys in log order in
    // both directions.
    if (order_.descending) {
        std::stable_sort(ordered_.begin(), ordered_.end(),
                         [this](std::uint32_t a, std::uint32_t b) { return Less(b, a); });
    } else {
        std::stable_sort(ordered_.begin(), ordered_.end(),
                         [this](std::uint32_t a, std::uint32_t b) { return Less(a, b); });
    }
}

void LogView::Refilter() {
    const std::size_t count = entries_.size();
    rows_.clear();
    const std::optional<std::string> search = FoldSearchQuery(filter_.search);
    // No rows; lastSearch_ is cleared so the next search makes a full pass.
    if (!search || filter_.RangeReversed()) {
        lastSearch_.reset();
        return;
    }
    const bool bySearch = !search->empty();
    if (bySearch) {
        // Typing on narrows the last search: only what it found can match.
        const bool narrowing = lastSearch_ && !lastSearch_->empty() &&
                               search->find(*lastSearch_) != std::string::npos &&
                               found_.size() == count;
        if (!narrowing) {
            FindAll(*search);
        } else if (*search != *lastSearch_) {
            // Looking into the few entries found so far beats a pass over all.
            if (foundCount_ > count / 8) {
                FindAll(*search);
            } else {
                foundCount_ = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    if (!found_[i])
                        continue;
                    const std::size_t start = searchStarts_[i];
                    found_[i] = FindText(std::string_view(searchTexts_)
                                             .substr(start, searchStarts_[i + 1] - start),
                                         *search) != std::string_view::npos;
                    foundCount_ += found_[i];
                }
            }
        }
    }
    // An empty query is stored too, but narrowing needs a non-empty last search, so the next real
    // query does a full pass.
    lastSearch_ = search;

    // A date becomes year*10000 + month*100 + day, compared against each entry's queuedDate key.
    const int from = filter_.from ? filter_.from->year() * 10000 + filter_.from->month() * 100 +
                                        filter_.from->day()
                                  : 0;
    const int to =
        filter_.to ? filter_.to->year() * 10000 + filter_.to->month() * 100 + filter_.to->day() : 0;
    const bool byDate = filter_.from || filter_.to;
    auto shown = [&](std::uint32_t i) {
        const FilterKeys& keys = filterKeys_[i];
        if (bySearch && !found_[i])
            return false;
        if (!StateMatches(filter_.state, keys.state))
            return false;
        // Entries without a readable queued date are hidden whenever either date limit is set.
        if (byDate && (keys.queuedDate == 0 || (filter_.from && keys.queuedDate < from) ||
                       (filter_.to && keys.queuedDate > to)))
            return false;
        return true;
    };
    rows_.reserve(count);
    // Walking ordered_ keeps the chosen column's order in the rows.
    if (ordered_.empty()) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (shown(i))
                rows_.push_back(i);
        }
    } else {
        for (const std::uint32_t i : ordered_) {
            if (shown(i))
                rows_.push_back(i);
        }
    }
}

}  // namespace corvane
