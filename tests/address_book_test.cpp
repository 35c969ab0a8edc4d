// The address book without its window: the name order, the grid's rows and the
// contact each row stands for, and the table model the grid shows.

#include "contacts/address_book.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "contacts/address_grid_model.h"
#include "platform/win1252.h"

namespace corvane {
namespace {

using Entries = std::vector<std::string>;

// An address list under the address book's file name, filled from the given entries by Assign.
DataList Book(const Entries& entries) {
    DataList list(kAddressFileName);
    list.Assign(entries);
    return list;
}

// What the grid shows, row by row: "name|number".
std::vector<std::string> Shown(const AddressBookRows& rows) {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < rows.Count(); ++i)
        shown.push_back(rows.NameText(i) + "|" + rows.NumberText(i));
    return shown;
}

TEST(CompareEntryNames, ComparesTheNamesByteForByte) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // The order is negative, zero or positive like strcmp, and the loop checks each pair both ways
    // round.
    const Case cases[] = {
        {"Stores,1", "depot,2", -1},         // capitals before small letters
        {"Ann,1", "Anne,2", -1},             // a name that starts another comes first
        {"Ann,1", "Ann,2", 0},               // the numbers play no part
        {"\"Front Desk\",1", "Front,2", 1},  // the name is field 1, unquoted
        {"Zoe,1", "\xC9mile,2", -1},         // bytes compare as unsigned values
        {"", "Ann,1", -1},                   // no field: the empty name
        {"Ann", "Ann,1", 0},                 // a name alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(CompareEntryNames(c.a, c.b), c.order);
        EXPECT_EQ(CompareEntryNames(c.b, c.a), -c.order);
    }
}

TEST(SortAddressList, SortsByNameAndKeepsEntriesOfOneNameInOrder) {
    // The empty entry sorts first as the empty name. The two Ann entries keep their input order, 3
    // before 4, so entries of one name are not reordered.
    DataList book = Book({"depot,1", "Stores,2", "Ann,3", "", "Ann,4", "\"Front Desk\",5", "Bob"});
    SortAddressList(book);
    EXPECT_EQ(book.Entries(),
              (Entries{"", "Ann,3", "Ann,4", "Bob", "\"Front Desk\",5", "Stores,2", "depot,1"}));
}

TEST(AddressBookRows, FillSortsAndShowsEveryEntryWithABlankRowForAnEmptyBook) {
    // The name-only entry shows an empty number, and the third field of the Stores entry is not
    // shown.
    DataList book = Book({"depot,07700", "Stores,447700900123,extra", "Bob", ""});
    AddressBookRows rows(book);
    rows.Fill();
    EXPECT_EQ(Shown(rows), (Entries{"|", "Bob|", "Stores|447700900123", "depot|07700"}));
    EXPECT_EQ(rows.EntryRowCount(), 4u);
    // Fill sorts the book itself, not just the rows: the empty entry is now its first entry.
    EXPECT_EQ(book[0], "");

    // An empty book still shows one blank row, but EntryRowCount stays 0 and that row has no
    // entry.
    DataList empty = Book({});
    AddressBookRows none(empty);
    none.Fill();
    EXPECT_EQ(Shown(none), Entries{"|"});
    EXPECT_EQ(none.EntryRowCount(), 0u);
    EXPECT_FALSE(none[0].entry);
}

TEST(AddressBookRows, AddFillsTheBlankRowFirstThenAppendsRows) {
    DataList book = Book({});
    AddressBookRows rows(book);
    rows.Fill();
    // The first Add takes the blank row 0 instead of appending; the second appends at row 1.
    EXPECT_EQ(rows.Add("depot", "07700 900123"), 0u);
    EXPECT_EQ(rows.Add("Stores", "+44 7700"), 1u);
    EXPECT_EQ(Shown(rows), (Entries{"depot|07700 900123", "Stores|+44 7700"}));
    // As typed, in the order added, until the next sort.
    EXPECT_EQ(book.Entries(), (Entries{"depot,\"07700 900123\"", "Stores,\"+44 7700\""}));
}

// Rows are tied to entries, not to names, so row 1 edits and deletes the second Ann entry.
TEST(AddressBookRows, EditAndDeleteActOnTheContactOfTheRowEvenWithTwoOfOneName) {
    DataList book = Book({"Ann,111", "Ann,222", "Bob,333"});
    AddressBookRows rows(book);
    rows.Fill();

    EXPECT_EQ(rows.Edit(1, "Ann", "444"), RowChange::Done);
    EXPECT_EQ(book.Entries(), (Entries{"Ann,111", "Ann,444", "Bob,333"}));

    EXPECT_EQ(rows.Delete(1), RowChange::Done);
    EXPECT_EQ(book.Entries(), (Entries{"Ann,111", "Bob,333"}));
    // A deleted row stays in the grid as a marker, so the row numbers after it do not shift.
    EXPECT_EQ(Shown(rows), (Entries{"Ann|111", "##Deleted|##Deleted", "Bob|333"}));

    // The rows after the deleted one still find their own contacts.
    EXPECT_EQ(rows.Edit(2, "Bob", "555"), RowChange::Done);
    EXPECT_EQ(rows.Delete(0), RowChange::Done);
    EXPECT_EQ(book.Entries(), (Entries{"Bob,555"}));
    // Add after two deletes still appends at row 3, after the three rows on show, making four rows
    // in all.
    EXPECT_EQ(rows.Add("Carol", "666"), 3u);
    EXPECT_EQ(rows.Edit(3, "Carol", "777"), RowChange::Done);
    EXPECT_EQ(book.Entries(), (Entries{"Bob,555", "Carol,777"}));
    EXPECT_EQ(rows.EntryRowCount(), 4u);
}

TEST(AddressBookRows, RowsWithoutAContactChangeNothingInTheBook) {
    DataList book = Book({"", "Ann,111"});
    AddressBookRows rows(book);
    rows.Fill();

    // An empty line of the file: neither edited nor deleted, and still shown.
    EXPECT_EQ(rows.Edit(0, "", "1"), RowChange::EntryWithoutFields);
    EXPECT_EQ(rows.Delete(0), RowChange::EntryWithoutFields);
    EXPECT_FALSE(rows[0].deleted);

    // A deleted row: deleting it again only asks; editing finds no contact.
    ASSERT_EQ(rows.Delete(1), RowChange::Done);
    // A row already deleted has no contact left, so a second delete reports NoContact.
    EXPECT_EQ(rows.Delete(1), RowChange::NoContact);
    EXPECT_EQ(rows.Edit(1, "##Deleted", "1"), RowChange::NoContact);
    EXPECT_EQ(book.Entries(), Entries{""});

    // The blank row of an empty book.
    DataList empty = Book({});
    AddressBookRows blank(empty);
    blank.Fill();
    // The blank row of an empty book has no entry behind it.
    EXPECT_EQ(blank.Edit(0, "", "1"), RowChange::NoContact);
    EXPECT_EQ(blank.Delete(0), RowChange::NoContact);
    // Although Delete reported NoContact, the blank row now shows the deleted marker, and the book
    // stays empty.
    EXPECT_EQ(Shown(blank), Entries{"##Deleted|##Deleted"});
    EXPECT_EQ(empty.Count(), 0u);
}

TEST(AddressBookRows, EditKeepsFieldsBeyondTheNumberAndGivesANameAloneItsNumber) {
    DataList book = Book({"Ann,111,note", "Bob"});
    AddressBookRows rows(book);
    rows.Fill();
    EXPECT_EQ(rows.Edit(0, "Ann", "447700"), RowChange::Done);
    EXPECT_EQ(rows.Edit(1, "Bob", "448800"), RowChange::Done);
    // Fields after the number survive an edit, and a name alone gains the number as its second
    // field.
    EXPECT_EQ(book.Entries(), (Entries{"Ann,447700,note", "Bob,448800"}));
}

// The tester checks every change of the model against Qt's item model rules and aborts the test on
// a breach.
class AddressGridModelTest : public ::testing::Test {
  protected:
    // The book holds Windows-1252 bytes, and the model shows them as Unicode text.
    DataList book = Book({"depot,07700", "Stores,447700900123", "\xC9mile,1"});
    AddressGridModel model{book};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};

    QString Cell(int row, int column) const {
        return model.data(model.index(row, column)).toString();
    }
};

TEST_F(AddressGridModelTest, ShowsTheRowsUnderTheTwoHeadings) {
    model.Fill();
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Mobile Number");
    ASSERT_EQ(model.rowCount(), 3);
    // Fill sorts by byte, so capital S comes before lower-case d, and the 0xC9 byte comes last.
    EXPECT_EQ(Cell(0, 0), "Stores");
    EXPECT_EQ(Cell(0, 1), "447700900123");
    EXPECT_EQ(Cell(1, 0), "depot");
    EXPECT_EQ(Cell(2, 0), QString::fromUtf8("\xC3\x89mile"));
    // Cells are read-only; changes go through Edit, Add and Delete.
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_F(AddressGridModelTest, TellsTheViewOfEveryChange) {
    model.Fill();
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Add appends after the three rows and reports one insertion.
    EXPECT_EQ(model.Add("Ann", "123"), 3u);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(Cell(3, 0), "Ann");

    model.Edit(1, "depot", "447700");
    model.Delete(0);
    // Edit and Delete change rows in place: each sends dataChanged for its own row and removes no
    // row.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[1][0].toModelIndex().row(), 0);
    EXPECT_EQ(Cell(0, 0), "##Deleted");
    EXPECT_EQ(Cell(0, 1), "##Deleted");
    EXPECT_EQ(Cell(1, 1), "447700");
}

TEST(AddressGridModel, AnEmptyBookGivesOneBlankRowThatTheFirstContactTakes) {
    DataList book = Book({});
    AddressGridModel model(book);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.Fill();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "");
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.Add("Ann", "1");
    model.Add("Bob", "2");
    // Taking the blank row is not an insertion; only the second Add inserts a row.
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Ann");
}

}  // namespace
}  // namespace corvane
