#pragma once

// The address book without its window: the order the contacts are kept in, and
// the rows of the address book grid, each tied to the contact it shows, so that
// Edit and Delete change the contact of the row the user picked even when two
// contacts share a name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/data_files.h"

namespace corvane {

// What a row shows in both cells once its contact has been deleted. It exists
// in the grid only; the file never holds it.
inline constexpr const char* kDeletedMarker = "##Deleted";

// Compares the names (field 1) of two address book entries byte by byte as
// unsigned values, case-sensitive; a name that is the start of another comes
// first. An entry without fields has the empty name. Negative, 0 or positive.
int CompareEntryNames(std::string_view a, std::string_view b);

// Sorts the address book by name with CompareEntryNames. Entries of the same
// name keep their order; an entry without fields (an empty line) comes first.
void SortAddressList(DataList& addressList);

// What Edit or Delete did with the contact of a row.
enum class RowChange {
    Done,                // the contact was changed or removed
    NoContact,           // the row shows no contact (the blank first row, or a deleted one)
    EntryWithoutFields,  // the row's entry holds no field: nothing to change
};

// The data rows of the address book grid (the heading row is not one of them)
// over the address book in memory. Each row knows the entry it shows; the
// entries move up as others are deleted, and the rows follow them.
class AddressBookRows {
  public:
    struct Row {
        std::string name;
        std::string number;
        std::optional<std::size_t>
            entry;  // position in the address book; none when blank or deleted
        bool deleted = false;
    };

    explicit AddressBookRows(DataList& addressList);

    // Sorts the address book and gives every entry a row, in order: field 1 as
    // the name, field 2 as the number (blank where the entry has none). There is
    // always at least one row; with no contact it is blank.
    void Fill();

    std::size_t Count() const { return rows_.size(); }
    const Row& operator[](std::size_t row) const { return rows_.at(row); }
    // The texts the row's cells show: the name and the number, or the marker
    // in both once the row's contact was deleted.
    std::string NameText(std::size_t row) const;
    std::string NumberText(std::size_t row) const;
    // The number of rows filled since the last Fill; deletions do not lower it.
    std::size_t EntryRowCount() const { return filled_; }

    // Appends the contact, name then number exactly as given, to the address
    // book and shows it in the next row to fill (a new row at the bottom, or the
    // blank first row of an empty book). Returns that row.
    std::size_t Add(const std::string& name, const std::string& number);

    // Gives the row's contact this name and number (fields 1 and 2; any further
    // fields stay) and shows them in the row.
    RowChange Edit(std::size_t row, const std::string& name, const std::string& number);

    // Removes the row's contact from the address book and marks the row deleted.
    // A row without a contact is marked deleted as well; a row whose entry holds
    // no field is left as it is.
    RowChange Delete(std::size_t row);

  private:
    DataList& list_;
    std::vector<Row> rows_;
    std::size_t filled_ = 0;
};

}  // namespace corvane
