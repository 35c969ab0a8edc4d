/*
 * Keeps the address book's comma-text entries sorted by name and ties each grid row to an entry
 * position. Fill sorts the entries and builds the rows. Add, Edit and Delete change the DataList
 * and the row together, and Delete shifts later positions so that every row keeps pointing at its
 * own entry. filled_ counts the rows given a contact since Fill, which lets Add reuse the blank
 * placeholder row of an empty book.
 */
#include "contacts/address_book.h"

#include <algorithm>
#include <numeric>

#include "storage/comma_text.h"

namespace corvane {

namespace {

std::string NameOf(std::string_view entry) {
    // Full quoting rules apply, so the entry "\"Smith, J\",123" has the name Smith, J.
    std::vector<std::string> fields = SplitCommaText(entry);
    return fields.empty() ? std::string() : std::move(fields.front());
}

}  // namespace

int CompareEntryNames(std::string_view a, std::string_view b) {
    // std::string compares its bytes as unsigned values.
    const int order = NameOf(a).compare(NameOf(b));
    // Clamped to -1, 0 or 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void SortAddressList(DataList& addressList) {
    // Each name split once, not once per comparison.
    const std::vector<std::string>& entries = addressList.Entries();
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const std::string& entry : entries)
        names.push_back(NameOf(entry));
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // operator< on std::string uses the same unsigned byte order as CompareEntryNames. stable_sort
    // keeps entries with equal names in their file order.
    std::stable_sort(order.begin(), order.end(),
                     [&names](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    // An identity order means the book is already sorted; returning here avoids reassigning the
    // list.
    if (std::is_sorted(order.begin(), order.end()))
        return;
    std::vector<std::string> sorted;
    sorted.reserve(entries.size());
    for (std::size_t index : order)
        sorted.push_back(entries[index]);
    addressList.Assign(std::move(sorted));
}

AddressBookRows::AddressBookRows(DataList& addressList) : list_(addressList) {}

void AddressBookRows::Fill() {
    SortAddressList(list_);
    rows_.clear();
    // Room for at least one row, since an empty book still gets its blank row.
    rows_.reserve(std::max<std::size_t>(1, list_.Count()));
    for (std::size_t i = 0; i < list_.Count(); ++i) {
        std::vector<std::string> fields = SplitCommaText(list_[i]);
        // Padding to two fields gives a name-only entry an empty number. An entry without fields
        // still gets a row tied to it, with an empty name and an empty number.
        fields.resize(std::max<std::size_t>(fields.size(), 2));
        rows_.push_back({std::move(fields[0]), std::move(fields[1]), i, false});
    }
    // Taken before the placeholder is pushed, so an empty book has Count 1 and EntryRowCount 0.
    filled_ = rows_.size();
    if (rows_.empty())
        rows_.push_back({});
}

std::string AddressBookRows::NameText(std::size_t row) const {
    const Row& shown = rows_.at(row);
    return shown.deleted ? kDeletedMarker : shown.name;
}

std::string AddressBookRows::NumberText(std::size_t row) const {
    const Row& shown = rows_.at(row);
    return shown.deleted ? kDeletedMarker : shown.number;
}

std::size_t AddressBookRows::Add(const std::string& name, const std::string& number) {
    list_.Append(JoinCommaText({name, number}));
    ++filled_;
    // The vector grows only when no unused row is left. In an empty book filled_ becomes 1 while
    // rows_ already holds 1, so row 0 is reused.
    if (rows_.size() < filled_)
        rows_.resize(filled_);
    const std::size_t row = filled_ - 1;
    // Append puts the entry last; the book is not re-sorted until the next Fill.
    rows_[row] = {name, number, list_.Count() - 1, false};
    return row;
}

RowChange AddressBookRows::Edit(std::size_t row, const std::string& name,
                                const std::string& number) {
    Row& shown = rows_.at(row);
    if (!shown.entry)
        return RowChange::NoContact;
    std::vector<std::string> fields = SplitCommaText(list_[*shown.entry]);
    if (fields.empty())
        return RowChange::EntryWithoutFields;
    fields.resize(std::max<std::size_t>(fields.size(), 2));
    fields[0] = name;
    fields[1] = number;
    list_.Set(*shown.entry, JoinCommaText(fields));
    shown.name = name;
    shown.number = number;
    return RowChange::Done;
}

RowChange AddressBookRows::Delete(std::size_t row) {
    Row& shown = rows_.at(row);
    if (!shown.entry) {
        shown.deleted = true;
        return RowChange::NoContact;
    }
    const std::size_t removed = *shown.entry;
    // An entry without fields is neither removed nor marked.
    if (SplitCommaText(list_[removed]).empty())
        return RowChange::EntryWithoutFields;
    list_.Remove(removed);
    shown.entry.reset();
    shown.deleted = true;
    // Positions after the removed one move down by one: removing entry 2 turns rows pointing at 3
    // and 5 into 2 and 4.
    for (Row& other : rows_) {
        if (other.entry && *other.entry > removed)
            --*other.entry;
    }
    return RowChange::Done;
}

}  // namespace corvane
