// Importing and exporting contacts without a window: the file reader and its
// refusals, the plan's ticks and choices, carrying a plan out on the address
// book and the groups, the two export formats, and an export that reads back
// as nothing new.

#include "contacts/contact_import.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "contacts/contact_export.h"
#include "contacts/contact_text.h"
#include "contacts/import_preview_model.h"
#include "platform/win1252.h"
#include "storage/comma_text.h"
#include "tests/support/file_bytes.h"

namespace corvane {
namespace {

using Entries = std::vector<std::string>;

// The fixture gives each test a fresh temporary folder, and QTemporaryDir removes it when the
// fixture is destroyed. Write puts raw bytes there and returns the full path, so a test can build
// a file and name it in one expression.
class ContactFiles : public ::testing::Test {
  protected:
    QString PathOf(const std::string& name) const {
        return dir_.path() + u'/' + QString::fromStdString(name);
    }
    QString Write(const std::string& name, const std::string& bytes) {
        const QString path = PathOf(name);
        // Binary mode keeps CR LF pairs and zero bytes exactly. The temporary stream is flushed
        // and closed at the end of the statement, before the path is returned.
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }
    std::string Folder() const { return dir_.path().toStdString(); }

    // Reads the whole file the way a window does, a piece at a time.
    static std::vector<ImportedContact> ReadAll(ContactFileReader& reader, int* calls = nullptr) {
        std::vector<ImportedContact> contacts;
        ContactFileReader::Progress progress;
        int count = 0;
        double fraction = 0;
        // Calls ReadSome until it stops returning More, checking after each call that Fraction
        // never goes backwards. The last result must be Done with Fraction exactly 1.0. When calls
        // is given, it receives the number of calls, so a test can show the file came in several
        // pieces.
        do {
            progress = reader.ReadSome(contacts);
            EXPECT_GE(reader.Fraction(), fraction);
            fraction = reader.Fraction();
            ++count;
        } while (progress == ContactFileReader::Progress::More);
        EXPECT_EQ(progress, ContactFileReader::Progress::Done);
        EXPECT_EQ(reader.Fraction(), 1.0);
        if (calls != nullptr)
            *calls = count;
        return contacts;
    }

    QTemporaryDir dir_;
};

// ---------------------------------------------------------------------------
// Reading a file

TEST_F(ContactFiles, BadFilesAreRefusedWithAClearMessage) {
    // The explicit length of 20 keeps the zero bytes that a plain literal would cut off. The 2000
    // zero bytes appended give the reader a body of non-text bytes after the header.
    std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20);
    png += std::string(2000, '\0');
    const QString big = PathOf("big.csv");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The size is one byte over kImportSizeLimit, so the size check is met at its exact
        // boundary. The expected message gives that limit as 64 MB.
        ASSERT_TRUE(file.resize(kImportSizeLimit + 1));  // sparse: no disk used
    }
    // A folder whose name ends in .csv makes the reader judge by what the path is, not by its
    // name.
    QDir(dir_.path()).mkdir(QStringLiteral("folder.csv"));
    struct Case {
        QString path;
        ImportProblem::Kind kind;
        std::string text;
    };
    // Every bad file must be refused by Open itself, before any ReadSome. The bom case shows that
    // leading bytes followed only by a blank and line ends count as empty. The controls case shows
    // that a run of control bytes counts as binary even when valid rows follow.
    const Case cases[] = {
        {PathOf("missing.csv"), ImportProblem::Kind::Missing,
         "Cannot find the file \"missing.csv\"."},
        {PathOf("folder.csv"), ImportProblem::Kind::Unreadable,
         "Cannot read \"folder.csv\": it is a folder."},
        {big, ImportProblem::Kind::TooLarge,
         "The file \"big.csv\" is larger than 64 MB, more than any contacts file holds. Nothing "
         "was imported."},
        {Write("empty.csv", ""), ImportProblem::Kind::Empty,
         "The file \"empty.csv\" is empty. Nothing was imported."},
        {Write("bom.csv", "\xEF\xBB\xBF \r\n\r\n"), ImportProblem::Kind::Empty,
         "The file \"bom.csv\" is empty. Nothing was imported."},
        {Write("photo.vcf", png), ImportProblem::Kind::Binary,
         "The file \"photo.vcf\" is not a contacts file (CSV or vCard text). Nothing was "
         "imported."},
        {Write("controls.txt", std::string(100, '\x01') + "Ann,1\r\n"), ImportProblem::Kind::Binary,
         "The file \"controls.txt\" is not a contacts file (CSV or vCard text). Nothing was "
         "imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ContactFileReader reader;
        const std::optional<ImportProblem> problem = reader.Open(c.path);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->kind, c.kind);
        EXPECT_EQ(problem->text, c.text);
    }
}

TEST_F(ContactFiles, AZeroBytePastTheStartStopsTheReading) {
    // A zero well past the look at the file's start (a long note before it).
    std::string text = "Name,Mobile,Notes\r\nAnn,1,\"" + std::string(300'000, 'n') + "\"\r\n";
    text += std::string("\0\0\0", 3) + "Bob,2\r\n";
    ContactFileReader reader;
    ASSERT_FALSE(reader.Open(Write("late.csv", text)));
    std::vector<ImportedContact> contacts;
    ContactFileReader::Progress progress;
    // ReadAll is not used here: it requires the reading to end in Done, while this reading must
    // end in Failed with a Binary problem.
    do
        progress = reader.ReadSome(contacts);
    while (progress == ContactFileReader::Progress::More);
    EXPECT_EQ(progress, ContactFileReader::Progress::Failed);
    ASSERT_TRUE(reader.Problem());
    EXPECT_EQ(reader.Problem()->kind, ImportProblem::Kind::Binary);
}

TEST_F(ContactFiles, ALargeFileIsReadInPiecesAndItsEncodingCheckedWhole) {
    // 50,000 rows of UTF-8, and the last one Windows-1252 after all: the whole
    // file is then Windows-1252, the first rows included.
    std::string text = "Name,Mobile,Group\r\n";
    // Each of the 50,000 rows has a valid UTF-8 name. The row added after the copy holds a single
    // high byte that is not valid UTF-8.
    for (int i = 0; i < 50'000; ++i)
        text +=
            "Ren\xC3\xA9"
            "e " +
            std::to_string(i) + ",07700 " + std::to_string(100000 + i) + ",Team\r\n";
    // A copy is taken before the last row, so the same 50,000 rows can be read again as a file
    // that is valid UTF-8 throughout.
    const std::string utf8 = text;
    text += "Fran\xE7ois,0123,Work\r\n";

    ContactFileReader reader;
    ASSERT_FALSE(reader.Open(Write("large.csv", text)));
    int calls = 0;
    const std::vector<ImportedContact> contacts = ReadAll(reader, &calls);
    ASSERT_EQ(contacts.size(), 50'001u);
    // More than five calls show that the reader returns in pieces rather than reading everything
    // at once.
    EXPECT_GT(calls, 5);
    // The first row was read long before the byte that decided the encoding, yet it is decoded as
    // Windows-1252, each UTF-8 byte becoming its own character. The encoding is therefore applied
    // to the whole file, not from the deciding row on.
    EXPECT_EQ(contacts.front().name, "RenÃ©e 0");
    EXPECT_EQ(contacts.back().name, "François");
    EXPECT_EQ(reader.Format(), ContactFileFormat::Csv);

    ContactFileReader utf8Reader;
    ASSERT_FALSE(utf8Reader.Open(Write("large-utf8.csv", utf8)));
    const std::vector<ImportedContact> utf8Contacts = ReadAll(utf8Reader);
    ASSERT_EQ(utf8Contacts.size(), 50'000u);
    EXPECT_EQ(utf8Contacts[49'999].name, "Renée 49999");
    EXPECT_EQ(utf8Contacts[49'999].number, "07700 149999");
    EXPECT_EQ(utf8Contacts[49'999].groups, QStringList{"Team"});
}

TEST_F(ContactFiles, FixturesReadFromDiskAsFromMemory) {
    for (const char* name : {"google.csv", "outlook_utf16.csv", "libreoffice_semicolon.csv",
                             "vcard21_quoted_printable.vcf", "vcard40.vcf", "duplicates.vcf"}) {
        SCOPED_TRACE(name);
        // Read in pieces from disk, each fixture must give the same contacts as ReadContactsText
        // gives for the whole file's bytes at once, so nothing is lost or changed where one piece
        // ends and the next begins.
        const QString path = QStringLiteral(CORVANE_FIXTURES "/contacts/") + QLatin1String(name);
        ContactFileReader reader;
        ASSERT_FALSE(reader.Open(path));
        EXPECT_EQ(ReadAll(reader),
                  ReadContactsText(test::ReadFileBytes(path.toStdString())).contacts);
    }
}

// ---------------------------------------------------------------------------
// The plan

ImportedContact Contact(const char* name, const char* number, QStringList groups = {}) {
    // Builds an ImportedContact from UTF-8 literals, so tests can write accented names directly.
    return {QString::fromUtf8(name), QString::fromUtf8(number), std::move(groups)};
}

TEST(ImportPlans, CountWhatOkWouldDo) {
    DataList addresses(kAddressFileName);
    addresses.Assign({"Ann,111", "Bob,222"});
    ImportPlan plan(addresses, DataList(kGroupFileName), "44");
    plan.Add(Contact("Ann", "111"));  // present
    plan.Add(Contact("Bob", "999"));  // other number
    plan.Add(Contact("Cy", "333"));   // new
    plan.Add(Contact("Łu", "444"));   // new, converted
    plan.Add(Contact("Dee", ""));     // no number
    // Field by field, the values fit five rows: 2 new, 1 present, 1 with another number, 1 without
    // a number, 1 converted, then 2 to add and 0 to replace, as the edits below show for the last
    // two. The other-number row starts on keep, so at first it neither adds nor replaces.
    ImportCounts expected{5, 2, 1, 1, 1, 1, 2, 0};
    EXPECT_EQ(plan.Counts(), expected);
    EXPECT_TRUE(plan.HasUsableRow());

    // Replace counts the other-number row in toReplace. Switching it to AddSecond moves it out of
    // toReplace and into toAdd (2 becomes 3), so a row counts in only one of the two.
    plan.SetChoice(1, RowChoice::Replace);
    expected.toReplace = 1;
    EXPECT_EQ(plan.Counts(), expected);
    plan.SetChoice(1, RowChoice::AddSecond);
    expected.toReplace = 0;
    expected.toAdd = 3;
    EXPECT_EQ(plan.Counts(), expected);
    // Unticking one of the new rows drops toAdd from 3 to 2.
    plan.SetTicked(2, false);
    expected.toAdd = 2;
    EXPECT_EQ(plan.Counts(), expected);
    // Present and numberless rows cannot be ticked; a choice means nothing to them.
    plan.SetTicked(0, true);
    plan.SetTicked(4, true);
    plan.SetChoice(0, RowChoice::Replace);
    EXPECT_EQ(plan.Counts(), expected);
    EXPECT_FALSE(plan[0].ticked);
    EXPECT_FALSE(plan[4].ticked);
}

TEST(ImportPlans, AFileWithoutNumbersHasNoUsableRow) {
    ImportPlan plan(DataList(kAddressFileName), DataList(kGroupFileName), "44");
    EXPECT_FALSE(plan.HasUsableRow());
    plan.Add(Contact("Ann", ""));
    // A number field that holds no digits counts as no number, so the plan still has no usable
    // row.
    plan.Add(Contact("Bob", "n/a"));
    EXPECT_FALSE(plan.HasUsableRow());
    // The message names only the file, not its folder.
    EXPECT_EQ(NoUsableRowProblem(QStringLiteral("/x/c.vcf")).text,
              "The file \"c.vcf\" holds no contact with a mobile number. Nothing was imported.");
}

TEST(ImportPlans, ANumberWithoutANameIsNamedByItsNumber) {
    ImportPlan plan(DataList(kAddressFileName), DataList(kGroupFileName), "44");
    // With an empty name, the row takes the number as its name and is marked as converted, but it
    // still counts as New.
    const ImportRow& row = plan.Add(Contact("", "+44 7700 900123"));
    EXPECT_EQ(row.name, "+44 7700 900123");
    EXPECT_TRUE(row.nameConverted);
    EXPECT_EQ(row.state, RowState::New);
}

TEST(ImportPreviewModels, ShowThePlanAndTakeTicks) {
    DataList addresses(kAddressFileName);
    addresses.Assign({"Ann,111"});
    ImportPlan plan(addresses, DataList(kGroupFileName), "44");
    ImportPreviewModel model(plan);
    // The tester checks the model's consistency after every change, and in Fatal mode it aborts on
    // the first breach.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy counts(&model, &ImportPreviewModel::CountsChanged);
    plan.Add(Contact("Ann", "111"));
    plan.Add(Contact("Ann", "222", {"Team", "Book club"}));
    // Rows added to the plan reach the model only when ShowNewRows is called. Two calls give two
    // CountsChanged signals, one for each batch.
    model.ShowNewRows();
    plan.Add(Contact("Łu", "0123 ext 4"));
    plan.Add(Contact("Dee", ""));
    model.ShowNewRows();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(counts.count(), 2);
    const auto text = [&model](int row, int column) {
        return FromQString(model.data(model.index(row, column)).toString());
    };
    // The third row shows its converted name and number: the letter Windows-1252 lacks is replaced
    // and the text after the digits is dropped. The last column lists which of the two changed,
    // and the tooltip keeps the file's original text.
    const std::vector<std::vector<std::string>> expected = {
        {"Ann", "111", "", "Already present (skipped)", ""},
        {"Ann", "222", "Team; Book club", "Other number (stored: 111): keep", ""},
        {"Lu", "0123", "", "New", "name, number"},
        {"Dee", "", "", "No number (skipped)", ""},
    };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < ImportPreviewModel::Columns; ++column)
            EXPECT_EQ(text(row, column), expected[row][column]) << row << "," << column;
    }
    EXPECT_EQ(model.headerData(ImportPreviewModel::NumberColumn, Qt::Horizontal), "Mobile Number");
    EXPECT_EQ(model.data(model.index(2, 3), Qt::ToolTipRole), "In the file: Łu, 0123 ext 4");
    EXPECT_FALSE(model.data(model.index(0, 3), Qt::ToolTipRole).isValid());

    // Only new and other-number rows carry a tick.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::CheckStateRole).isValid());
    EXPECT_FALSE(model.flags(model.index(3, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model.flags(model.index(2, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(model.data(model.index(2, 0), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_EQ(plan.Counts().toAdd, 0u);
    // A choice applied to a mixed selection changes only the other-number row, and the present row
    // keeps its text. With the new row unticked, AddSecond makes OK add exactly 1 contact.
    model.SetChoice({0, 1, 3}, RowChoice::AddSecond);
    EXPECT_EQ(text(1, 3), "Other number (stored: 111): add as second contact");
    EXPECT_EQ(text(0, 3), "Already present (skipped)");
    EXPECT_EQ(ImportCountsText(plan.Counts()),
              "4 rows: 1 new, 1 already present, 1 with another number, 1 without a number; 1 "
              "converted. OK adds 1 contact.");
}

// ---------------------------------------------------------------------------
// Carrying it out

TEST(ImportApplication, AddsReplacesAndJoinsGroupsAsTicked) {
    DataList addresses(kAddressFileName);
    addresses.Assign({"Ann,111", "Bob,222", "Bob,333", "Cy,444"});
    DataList groups(kGroupFileName);
    groups.Assign({"Team,Ann", "\"Old friends\",Cy"});
    ImportPlan plan(addresses, groups, "44");
    plan.Add(Contact("Ann", "555", {"Team", "New group"}));  // other number: replace
    plan.Add(Contact("Bob", "666", {"Team"}));               // other number: keep
    plan.Add(Contact("Cy", "777", {"Old friends"}));         // other number: second contact
    plan.Add(Contact("Dee", "888", {"Team", "New group"}));  // new
    plan.Add(Contact("Eve", "999", {"Team"}));               // new, unticked
    plan.Add(Contact("Ann", "111", {"Ignored"}));            // present: nothing at all
    plan.SetChoice(0, RowChoice::Replace);
    plan.SetChoice(2, RowChoice::AddSecond);
    plan.SetTicked(4, false);

    // Two contacts are added (row 2 as a second contact, row 3 as new), and row 0 replaces a
    // number. Three memberships are joined: a group that already holds the name gains nothing, so
    // row 0 joins only the new group and row 3 joins two groups. Row 1 on keep, the unticked row 4
    // and the present row 5 join no group.
    const ImportResult result = ApplyImport(plan.Rows(), addresses, groups);
    EXPECT_EQ(result.added, 2u);
    EXPECT_EQ(result.replaced, 1u);
    EXPECT_EQ(result.memberships, 3u);
    EXPECT_TRUE(result.addressesChanged);
    EXPECT_TRUE(result.groupsChanged);
    // The replaced number stays in its place, new contacts come after the existing entries, and a
    // group new to the list is added after the existing groups.
    EXPECT_EQ(addresses.Entries(),
              Entries({"Ann,555", "Bob,222", "Bob,333", "Cy,444", "Cy,777", "Dee,888"}));
    EXPECT_EQ(groups.Entries(),
              Entries({"Team,Ann,Dee", "\"Old friends\",Cy", "\"New group\",Ann,Dee"}));
}

TEST(ImportApplication, NothingTickedChangesNothing) {
    DataList addresses(kAddressFileName);
    addresses.Assign({"Ann,111"});
    DataList groups(kGroupFileName);
    ImportPlan plan(addresses, groups, "44");
    plan.Add(Contact("Bob", "222", {"Team"}));
    plan.Add(Contact("Ann", "333"));
    // With the only new row unticked and the other-number row left on keep, the plan has nothing
    // to apply. Neither change flag is set, so a caller has nothing to save.
    plan.SetTicked(0, false);
    const ImportResult result = ApplyImport(plan.Rows(), addresses, groups);
    EXPECT_FALSE(result.addressesChanged);
    EXPECT_FALSE(result.groupsChanged);
    EXPECT_EQ(addresses.Entries(), Entries({"Ann,111"}));
    EXPECT_TRUE(groups.Entries().empty());
}

TEST_F(ContactFiles, ASaveAfterAnImportKeepsWhatAnotherProgramWroteMeanwhile) {
    DataList addresses(kAddressFileName);
    DataList groups(kGroupFileName);
    Write(kAddressFileName, "Ann,111\r\n");
    Write(kGroupFileName, "Team,Ann\r\n");
    // Both lists are loaded from files in the temporary folder, so the later saves merge against
    // what is then on disk.
    LoadDataFile(addresses, Folder());
    LoadDataFile(groups, Folder());
    ImportPlan plan(addresses, groups, "44");
    plan.Add(Contact("Ann", "999"));
    plan.Add(Contact("Bob", "222", {"Team"}));
    plan.SetChoice(0, RowChoice::Replace);
    ApplyImport(plan.Rows(), addresses, groups);

    // Another program adds a contact and a group member before the save.
    std::ofstream(PathOf(kAddressFileName).toStdString(), std::ios::app) << "Zed,000\r\n";
    std::ofstream(PathOf(kGroupFileName).toStdString(), std::ios::trunc) << "Team,Ann,Zed\r\n";
    // The address save keeps the entry the other program appended and puts the import's new
    // contact after it. The replaced entry is written in its original place.
    EXPECT_TRUE(SaveDataFile(addresses).Saved());
    EXPECT_TRUE(SaveDataFile(groups).Saved());
    EXPECT_EQ(test::ReadFileBytes(PathOf(kAddressFileName).toStdString()),
              "Ann,999\r\nZed,000\r\nBob,222\r\n");
    // The group entry changed in place on both sides: the import's version,
    // found by its old text, is the one kept.
    EXPECT_EQ(test::ReadFileBytes(PathOf(kGroupFileName).toStdString()), "Team,Ann,Bob\r\n");
}

// ---------------------------------------------------------------------------
// Export

std::vector<ContactRecord> SomeContacts() {
    // Three records test the escaping. The first has a group holding a semicolon. The second has a
    // name with a high byte, quotes and a comma. The third has no number and no groups.
    return {
        {"Ann Lee", "07700 900001", {"Team", "Book; club"}},
        {"Ren\xE9"
         "e \"the\" boss, Jr",
         "+33 6 12 34 56 78",
         {}},
        {"Stores", "", {}},
    };
}

// The single-byte name comes out as two UTF-8 bytes. Groups are joined with ';', after a backslash
// escapes any ';' inside a group. The field with quotes and a comma is quoted, with its quotes
// doubled, and an empty number leaves an empty field.
TEST(ContactExport, CsvIsUtf8WithItsMarkAndQuotedAsRfc4180Says) {
    EXPECT_EQ(CsvContactsText(SomeContacts()).toStdString(),
              "\xEF\xBB\xBFName,Mobile,Groups\r\n"
              "Ann Lee,07700 900001,Team;Book\\; club\r\n"
              "\"Ren\xC3\xA9"
              "e \"\"the\"\" boss, Jr\",+33 6 12 34 56 78,\r\n"
              "Stores,,\r\n");
}

// N puts the last blank-separated word as the family name and the rest as the given name, while a
// single word becomes the given name. Commas in text are escaped with a backslash, and a record
// without a number or groups has no TEL or CATEGORIES line.
TEST(ContactExport, VCardIsVersion3WithCrLfAndFoldedLines) {
    EXPECT_EQ(VCardContactsText(SomeContacts()).toStdString(),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
              "TEL;TYPE=CELL:07700 900001\r\nCATEGORIES:Team,Book\\; club\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ren\xC3\xA9"
              "e \"the\" boss\\, Jr\r\n"
              "N:Jr;Ren\xC3\xA9"
              "e \"the\" boss\\,;;;\r\n"
              "TEL;TYPE=CELL:+33 6 12 34 56 78\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Stores\r\nN:;Stores;;;\r\nEND:VCARD\r\n");

    // Long lines fold at 75 octets, never inside a character.
    const std::vector<ContactRecord> longGroups = {
        {"A", "1", {std::string(40, '\xE9'), std::string(60, 'g'), "x"}}};
    // Forty two-byte letters, sixty ASCII letters and one more group make a CATEGORIES line far
    // over 75 octets, so it must fold twice.
    const std::string text = VCardContactsText(longGroups).toStdString();
    std::size_t start = 0;
    int folded = 0;
    // Walks the text one CRLF line at a time. Each line must fit in 75 octets and survive a UTF-8
    // round trip, which fails if a fold split a two-byte character. A line starting with a blank
    // is a continuation.
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(start, end - start);
        EXPECT_LE(line.size(), 75u);
        EXPECT_TRUE(QString::fromUtf8(line.data(), qsizetype(line.size())).toUtf8().toStdString() ==
                    line)
            << "a character cut: " << line;
        folded += line.starts_with(' ');
        start = end + 2;
    }
    EXPECT_EQ(folded, 2);
    // Reading the folded text back must unfold it into the same three groups.
    const ContactsText read = ReadContactsText(text);
    ASSERT_EQ(read.contacts.size(), 1u);
    EXPECT_EQ(read.contacts[0].groups,
              QStringList({QString(40, u'é'), QString(60, u'g'), QStringLiteral("x")}));
}

TEST(ContactExport, TheAddressBookWithItsGroups) {
    DataList addresses(kAddressFileName);
    // The expected records drop the empty entry and keep the others in order. The entry without a
    // number gets an empty number, and the quoted name keeps its leading blank.
    addresses.Assign({"Ann,1", "", "Bob", "Ann,2", "\" Cy\",3"});
    DataList groups(kGroupFileName);
    // A contact gets each group once, even when a group names it twice or appears in two entries.
    // Both contacts sharing a name get the same groups. A group without members adds nothing, and
    // the lowercase member matches no one, so names match exactly.
    groups.Assign({"Team,Ann,Bob,ann", "Empty", "Other,Ann,Ann", "Team,Ann"});
    const std::vector<ContactRecord> expected = {
        {"Ann", "1", {"Team", "Other"}},
        {"Bob", "", {"Team"}},
        {"Ann", "2", {"Team", "Other"}},
        {" Cy", "3", {}},
    };
    EXPECT_EQ(ContactRecords(addresses, groups), expected);
}

TEST(ContactExport, ExportedThenImportedAddsNothingAndChangesNothing) {
    DataList addresses(kAddressFileName);
    addresses.Assign({
        "\"Ann Lee\",\"07700 900001\"",
        "\"Ann Lee\",447700900002",  // two of one name
        "\"Ren\xE9"
        "e, \"\"the\"\" boss\",+33612345678",
        "\" Leading  spaces \",123",  // typed so in the editor
        "\"A name longer than thirty characters, by hand\",456",
        "\x80uro\x81,789",  // a byte 1252 leaves undefined
        "\"\",0123",        // a name left empty by hand
        "Stores",           // no number
        "Tabs,\"1\t2\"",
        "Dashes,555-1234",
    });
    DataList groups(kGroupFileName);
    groups.Assign({"Team,\"Ann Lee\",Stores", "\" Spaced\",Dashes", "\"a;b\\c\",Tabs"});
    const Entries addressesBefore = addresses.Entries();
    const Entries groupsBefore = groups.Entries();

    // For each format, the book is exported, read back and planned. Every row must come out
    // present or without a number, none new or with another number. Applying the plan must then
    // leave both lists unchanged, entry for entry.
    for (const ContactFileFormat format : {ContactFileFormat::Csv, ContactFileFormat::VCard}) {
        SCOPED_TRACE(format == ContactFileFormat::Csv ? "CSV" : "vCard");
        const QByteArray bytes = ContactsFileBytes(ContactRecords(addresses, groups), format);
        const ContactsText read = ReadContactsText(bytes.toStdString());
        EXPECT_EQ(read.format, format);
        ImportPlan plan(addresses, groups, "44");
        for (const ImportedContact& contact : read.contacts)
            plan.Add(contact);
        // There are ten rows, one for each address entry, the numberless one included.
        EXPECT_EQ(plan.Counts().rows, 10u);
        EXPECT_EQ(plan.Counts().newRows, 0u);
        EXPECT_EQ(plan.Counts().otherNumber, 0u);
        EXPECT_EQ(plan.Counts().toAdd + plan.Counts().toReplace, 0u);
        const ImportResult result = ApplyImport(plan.Rows(), addresses, groups);
        EXPECT_FALSE(result.addressesChanged);
        EXPECT_FALSE(result.groupsChanged);
        EXPECT_EQ(addresses.Entries(), addressesBefore);
        EXPECT_EQ(groups.Entries(), groupsBefore);
    }
}

TEST_F(ContactFiles, AnExportIsWrittenWholeAndPrivate) {
    const QString path = Write("contacts.csv", "old contents");
    // Starting from 0644 shows that the write sets mode 0600 itself instead of keeping the
    // existing file's mode.
    ASSERT_EQ(::chmod(path.toStdString().c_str(), 0644), 0);
    EXPECT_EQ(WriteContactsFile(path, "new contents"), std::nullopt);
    EXPECT_EQ(test::ReadFileBytes(path.toStdString()), "new contents");
    struct stat info {};
    ASSERT_EQ(::stat(path.toStdString().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Only the target file is left in the folder, so the write leaves no other file behind.
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files) == QStringList{"contacts.csv"});

    // A path into a folder that does not exist must fail with a text naming only the file,
    // followed by a reason the test does not fix.
    const std::optional<std::string> failure =
        WriteContactsFile(PathOf("no such folder/x.vcf"), "text");
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->starts_with("Cannot write the file \"x.vcf\": ")) << *failure;
}

// The extension is matched without regard to case, and both .vcf and .vcard mean vCard. An unknown
// extension gives no format.
TEST(ContactExport, TheFileNameTellsTheFormat) {
    EXPECT_EQ(FormatOfFileName(QStringLiteral("a/b.VCF")), ContactFileFormat::VCard);
    EXPECT_EQ(FormatOfFileName(QStringLiteral("b.vcard")), ContactFileFormat::VCard);
    EXPECT_EQ(FormatOfFileName(QStringLiteral("b.csv")), ContactFileFormat::Csv);
    EXPECT_EQ(FormatOfFileName(QStringLiteral("b.txt")), std::nullopt);
}

}  // namespace
}  // namespace corvane
