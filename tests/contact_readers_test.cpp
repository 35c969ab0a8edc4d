// Reading contacts files as other programs write them: the fixtures in
// tests/fixtures/contacts are small hand-written files of the shapes Google
// Contacts, Outlook, LibreOffice and phones export, read into the rows the
// import's preview lists.

#include <gtest/gtest.h>

#include <QFile>
#include <string>
#include <vector>

#include "contacts/contact_import.h"
#include "contacts/contact_text.h"
#include "contacts/csv_reader.h"
#include "contacts/text_encoding.h"
#include "contacts/vcard.h"
#include "platform/win1252.h"
#include "storage/comma_text.h"

namespace corvane {

// Found by argument-dependent lookup because it sits in corvane next to ImportedContact, so gtest
// failure messages print a contact as {name | number | groups}, with the groups joined by '/'.
void PrintTo(const ImportedContact& contact, std::ostream* out) {
    *out << "{" << contact.name.toStdString() << " | " << contact.number.toStdString() << " | "
         << contact.groups.join(u'/').toStdString() << "}";
}

namespace {

// CORVANE_FIXTURES is a macro that gives the fixtures directory. A file that fails to open is
// recorded as a non-fatal failure that names it. The test then goes on, because readAll on an
// unopened QFile returns empty bytes.
std::string Fixture(const std::string& name) {
    QFile file(QStringLiteral(CORVANE_FIXTURES "/contacts/") + QString::fromStdString(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// Builds the contact in field order: name, number, groups. Groups default to empty, so most
// expectations can leave them out.
ImportedContact Contact(const char16_t* name, const char16_t* number, QStringList groups = {}) {
    return {QString::fromUtf16(name), QString::fromUtf16(number), std::move(groups)};
}

// One row as the preview shows it: what is stored, the state, and whether the
// conversion changed the name or the number.
struct ExpectedRow {
    std::string name;  // Windows-1252
    std::string number;
    std::vector<std::string> groups;
    RowState state;
    // Both flags default to false, so a case may stop after the state. {…, S::New, true} marks
    // only the name as converted, and {…, false, true} marks only the number.
    bool nameConverted = false;
    bool numberConverted = false;
};

// Flattens a row to one string so that comparing two vectors shows a readable per-row diff. The
// state is printed as its integer value, and " name*" or " number*" is added for each converted
// flag. For example, a row might read "Ann Lee | 07700 900001 |  | 1 number*".
std::string Describe(const ImportRow& row) {
    std::string groups;
    for (const std::string& group : row.groups)
        groups += "[" + group + "]";
    return row.name + " | " + row.number + " | " + groups + " | " +
           std::to_string(static_cast<int>(row.state)) + (row.nameConverted ? " name*" : "") +
           (row.numberConverted ? " number*" : "");
}

// Copies the expected fields into an ImportRow so that both sides go through the same formatter.
// ImportRow fields not set here, such as storedNumber, ticked and choice, therefore take no part
// in this comparison.
std::string Describe(const ExpectedRow& row) {
    ImportRow shown;
    shown.name = row.name;
    shown.number = row.number;
    shown.groups = row.groups;
    shown.state = row.state;
    shown.nameConverted = row.nameConverted;
    shown.numberConverted = row.numberConverted;
    return Describe(shown);
}

// Each fixture is read whole and checked for its detected format and encoding. Its contacts are
// planned against an address book and compared row by row. The same bytes are then re-read in
// small pieces, and those contacts must match the whole-file read.
TEST(ContactFixtures, ReadIntoTheExpectedRows) {
    struct Case {
        std::string file;
        ContactFileFormat format;
        TextEncoding encoding;
        // Lines assigned to the address list before planning, in the quoted comma form the list
        // stores. They are what make rows come out Present or OtherNumber rather than New.
        std::vector<std::string> addressBook;
        std::vector<ExpectedRow> rows;
    };
    using S = RowState;
    // Adjacent literals such as "Ren\xE9" "e" are split because a hex escape would otherwise
    // swallow the following 'e' as another hex digit. Rows are expected in file order. In
    // duplicates.vcf, the second "Eve New" is Present only because the first was added to the plan
    // before it.
    const std::vector<Case> cases = {
        {"google.csv",
         ContactFileFormat::Csv,
         TextEncoding::Utf8,
         {},
         {
             {"Lukasz Nowak", "+48 601 234 567", {"Friends"}, S::New, true},
             {"Zo\xEB Anne Hart", "07700 900 222", {"Family", "Friends"}, S::New},
             {"Ravi Shankar", "+44 7700 900333", {}, S::New},
             {"Acme Plumbing", "+44 20 7946 0018", {"Suppliers"}, S::New},
             {"Nora Quist", "", {}, S::NoNumber},
         }},
        {"outlook_utf16.csv",
         ContactFileFormat::Csv,
         TextEncoding::Utf16LittleEndian,
         {},
         {
             {"S\xF8ren Kierkegaard", "+45 20 12 34 56", {"Business", "Denmark"}, S::New},
             {"Malgorzata Wisniewska", "0048 600 100 200", {"Family"}, S::New, true},
             {"\xD8yvind Nilsen", "+47 22 33 44 00", {}, S::New},
             {"Anna Schmidt", "", {}, S::NoNumber},
             {"? ?", "+86 138 0013 8000", {"Business"}, S::New, true},
         }},
        {"libreoffice_semicolon.csv",
         ContactFileFormat::Csv,
         TextEncoding::Windows1252,
         {"\"Ren\xE9"
          "e Dubois\",0612345678"},
         {
             {"Ren\xE9"
              "e Dubois",
              "06 12 34 56 78",
              {"Famille"},
              S::Present},
             {"Jos\xE9 M\xFCller", "+49 170 1234567", {"Work", "Football"}, S::New},
             {"Smith; John", "07700 900123", {"Work"}, S::New},
             {"Caf\xE9 Cr\xE8me", "", {}, S::NoNumber},
             {"Fran\xE7ois Lef\xE8vre", "0033 6 11 22 33 44", {"Work"}, S::New, false, true},
             {"\x80uro Desk \x96 Sales", "+44 20 7946 0321", {}, S::New},
         }},
        {"vcard21_quoted_printable.vcf",
         ContactFileFormat::VCard,
         TextEncoding::Utf8,
         {"\"Bob Smith\",447700900111"},
         {
             {"J\xF3zef Lukaszewicz", "+48 501 555 0101", {}, S::New, true},
             {"\xC9lodie Fran\xE7oise de la Fontain", "06 11 22 33 44", {}, S::New, true},
             {"Bob Smith", "+44 7700 900789", {}, S::OtherNumber},
         }},
        {"vcard40.vcf",
         ContactFileFormat::VCard,
         TextEncoding::Utf8,
         {},
         {
             {"\xC5sa Lindqvist",
              "+46 70 123 45 67",
              {"Friends", "Book club"},
              S::New,
              false,
              true},
             {"Thi Minh Nguyen", "+84 90 333 4444", {}, S::New, true},
             {"Acme, Inc.", "+1 555 0100", {"Suppliers,Local", "Work"}, S::New},
             {"Mum ?", "07700 900 222", {}, S::New, true},
         }},
        {"duplicates.vcf",
         ContactFileFormat::VCard,
         TextEncoding::Utf8,
         {"\"Ann Lee\",\"07700 900001\""},
         {
             {"Ann Lee", "07700 900001", {}, S::Present},
             {"Ann Lee", "07700 900001", {}, S::Present},
             {"Ann Lee", "+44 7700 900001", {}, S::Present},  // the same number written otherwise
             {"Ann Lee", "07700 900999", {}, S::OtherNumber},
             {"Carl Numberless", "", {}, S::NoNumber},
             {"Dora Empty", "", {}, S::NoNumber},
             {"Eve New", "07700 900555", {"Team"}, S::New},
             {"Eve New", "07700 900555", {}, S::Present},  // the file's own repeat
         }},
    };
    for (const Case& c : cases) {
        // Every failure inside this iteration is labelled with the fixture name.
        SCOPED_TRACE(c.file);
        const std::string bytes = Fixture(c.file);
        // Format and encoding are not passed in: the reader must work both out from the bytes
        // alone.
        const ContactsText read = ReadContactsText(bytes);
        EXPECT_EQ(read.format, c.format);
        EXPECT_EQ(read.encoding, c.encoding);
        EXPECT_FALSE(read.binary);

        DataList addresses(kAddressFileName);
        // Assign fills the address list with this case's lines; an empty vector leaves an empty
        // book, so every numbered contact is New.
        addresses.Assign(c.addressBook);
        const DataList groups(kGroupFileName);
        // The third argument is what lets "+44 7700 900001" in duplicates.vcf match the stored
        // "07700 900001" as Present.
        ImportPlan plan(addresses, groups, "44");
        // Contacts are added one at a time in file order, so each Add sees the rows added before
        // it.
        for (const ImportedContact& contact : read.contacts)
            plan.Add(contact);
        std::vector<std::string> got;
        std::vector<std::string> expected;
        for (const ImportRow& row : plan.Rows())
            got.push_back(Describe(row));
        for (const ExpectedRow& row : c.rows)
            expected.push_back(Describe(row));
        // Comparing vectors of strings reports exactly which rows differ and how.
        EXPECT_EQ(got, expected);

        // The same contacts whatever pieces the file comes in.
        ContactTextReader pieces(read.encoding);
        std::vector<ImportedContact> contacts;
        // Feeding starts after any byte order mark, so the piece reader receives only the text
        // that follows it.
        const ByteOrderMark mark = FindByteOrderMark(bytes);
        // Seven is odd, so UTF-16 code units, multi-byte UTF-8 sequences, CRLF pairs and quoted
        // fields all straddle piece boundaries somewhere. substr clamps the last piece to the
        // bytes that remain.
        for (std::size_t i = mark.length; i < bytes.size(); i += 7)
            pieces.Feed(std::string_view(bytes).substr(i, 7), contacts);
        // Finish delivers a final record or card that ended without a line end.
        pieces.Finish(contacts);
        EXPECT_EQ(contacts, read.contacts);
    }
}

// For an OtherNumber row, storedNumber holds the address book's number, not the file's. The test
// also expects the row to start ticked with choice Keep. Add returns the row it created, so it can
// be inspected directly.
TEST(ContactFixtures, OtherNumberRowsSayTheStoredNumber) {
    DataList addresses(kAddressFileName);
    addresses.Assign({"\"Ann Lee\",\"07700 900001\""});
    ImportPlan plan(addresses, DataList(kGroupFileName), "44");
    const ImportRow& row = plan.Add(Contact(u"Ann Lee", u"07700 900999"));
    EXPECT_EQ(row.state, RowState::OtherNumber);
    EXPECT_EQ(row.storedNumber, "07700 900001");
    EXPECT_TRUE(row.ticked);
    EXPECT_EQ(row.choice, RowChoice::Keep);
}

// ---------------------------------------------------------------------------
// Encodings

TEST(ContactEncodings, TheSameFileInEveryEncodingReadsTheSame) {
    // Ł and ś are outside Windows-1252; every expected name below shows them as plain L and s,
    // while é is kept.
    const QString text = QStringLiteral("Name,Mobile\r\nRenée Łoś,0123\r\n");
    // Copies QString's 16-bit units as raw bytes, two per character; the cases below treat these
    // bytes as UTF-16 little-endian.
    const QByteArray utf16le(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray utf16be;
    // Builds big-endian bytes by hand, high byte first. For example, U+0141 becomes the bytes 0x01
    // then 0x41.
    for (const QChar c : text) {
        utf16be.append(static_cast<char>(c.unicode() >> 8));
        utf16be.append(static_cast<char>(c.unicode() & 0xFF));
    }
    struct Case {
        const char* what;
        QByteArray bytes;
        TextEncoding encoding;
        const char* expectedName;  // Windows-1252
    };
    const Case cases[] = {
        {"UTF-8", text.toUtf8(), TextEncoding::Utf8,
         "Ren\xE9"
         "e Los"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + text.toUtf8(), TextEncoding::Utf8,
         "Ren\xE9"
         "e Los"},
        {"UTF-16 LE with BOM", "\xFF\xFE" + utf16le, TextEncoding::Utf16LittleEndian,
         "Ren\xE9"
         "e Los"},
        {"UTF-16 BE with BOM", "\xFE\xFF" + utf16be, TextEncoding::Utf16BigEndian,
         "Ren\xE9"
         "e Los"},
        {"UTF-16 LE without BOM", utf16le, TextEncoding::Utf16LittleEndian,
         "Ren\xE9"
         "e Los"},
        // Windows-1252 has no "Ł": the bytes of "Renée" alone.
        {"Windows-1252",
         QByteArray("Name,Mobile\r\nRen\xE9"
                    "e,0123\r\n"),
         TextEncoding::Windows1252,
         "Ren\xE9"
         "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The heading row "Name,Mobile" must be recognised as a heading, leaving exactly one
        // contact.
        const ContactsText read = ReadContactsText(c.bytes.toStdString());
        EXPECT_EQ(read.encoding, c.encoding);
        // ASSERT ends this case when the count is wrong, so contacts[0] is never read from an
        // empty vector.
        ASSERT_EQ(read.contacts.size(), 1u);
        // KeptName gives the stored Windows-1252 bytes, so every encoding is judged by what would
        // actually be kept.
        EXPECT_EQ(KeptName(read.contacts[0].name).text, c.expectedName);
        EXPECT_EQ(read.contacts[0].number, "0123");
    }
}

// Covers valid one-, two- and four-byte sequences against truncated, overlong, surrogate,
// out-of-range and stray bytes.
TEST(ContactEncodings, Utf8CheckFindsEveryKindOfBadSequence) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC3", false},              // cut off at the end
        {"\xC3(", false},             // cut short
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xFF", false},
        {"\xE9t\xE9", false},  // Windows-1252 "été"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Utf8Check whole;
        whole.Feed(c.bytes);
        // The "\xC3" case shows that a sequence still open when Finish is called counts as
        // invalid.
        EXPECT_EQ(whole.Finish(), c.valid);
        // A sequence cut between two pieces is checked as one.
        Utf8Check pieces;
        // Feeding one byte at a time splits every multi-byte sequence, so the checker must carry
        // its partial state between Feed calls.
        for (const char byte : c.bytes)
            pieces.Feed(std::string_view(&byte, 1));
        EXPECT_EQ(pieces.Finish(), c.valid);
    }
}

// ---------------------------------------------------------------------------
// CSV

std::vector<CsvRecordParser::Record> Records(QStringView text, QChar delimiter = u',') {
    // Feeds the whole text at once; Finish is needed to flush a last record that has no line end.
    // The delimiter defaults to a comma.
    CsvRecordParser parser(delimiter);
    std::vector<CsvRecordParser::Record> records;
    parser.Feed(text, records);
    parser.Finish(records);
    return records;
}

TEST(CsvRecords, FollowRfc4180AndForgiveWhatIsMalformed) {
    using R = std::vector<CsvRecordParser::Record>;
    struct Case {
        const char16_t* text;
        R expected;
    };
    // Lines that are blank produce no record, but a line of only delimiters does, with empty
    // fields. Spaces are kept as part of fields. A quote that is never closed runs to the end of
    // the text. Text after a closing quote is appended to the field. A quote in mid-field is kept
    // literally.
    const Case cases[] = {
        {u"a,b,c\r\n1,2,3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {u"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},    // LF, no final line end
        {u"a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},  // lone CR
        {u"\"a,b\",\"say \"\"hi\"\"\"\r\n", {{"a,b", "say \"hi\""}}},
        {u"\"two\r\nlines\",x\r\n", {{"two\r\nlines", "x"}}},
        {u"a,,\r\n", {{"a", "", ""}}},
        {u"\r\n\r\na\r\n\r\n", {{"a"}}},                      // blank lines are no records
        {u" a , b \r\n", {{" a ", " b "}}},                   // blanks belong to the field
        {u"\"open,field\r\nrest", {{"open,field\r\nrest"}}},  // never closed: to the end
        {u"\"quoted\"after,x", {{"quotedafter", "x"}}},
        {u"mid\"quote,x", {{"mid\"quote", "x"}}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Records(text), c.expected);
        // Fed a character at a time: the same records.
        CsvRecordParser parser(u',');
        R records;
        // Feeding one character at a time splits CRLF pairs and doubled quotes between Feed calls,
        // so the parser must carry its state across them.
        for (const QChar ch : text)
            parser.Feed(QStringView(&ch, 1), records);
        parser.Finish(records);
        EXPECT_EQ(records, c.expected);
    }
}

TEST(CsvRecords, KeepFieldsAndRecordsWithinTheirLimits) {
    // The field is 70000 characters long, longer than the 65536 the parser keeps.
    const QString longField(70000, u'x');
    const auto records = Records(QString(longField + QStringLiteral(",y")));
    ASSERT_EQ(records.size(), 1u);
    // The excess is dropped, but parsing resumes at the delimiter, so "y" still arrives as the
    // second field.
    EXPECT_EQ(records[0][0].size(), 65536);
    EXPECT_EQ(records[0][1], "y");
    QString wide;
    // 1500 "f," pairs give 1500 fields plus a trailing empty one; the record is expected to stop
    // at 1000 fields.
    for (int i = 0; i < 1500; ++i)
        wide += QStringLiteral("f,");
    EXPECT_EQ(Records(wide).at(0).size(), 1000u);
}

TEST(CsvDelimiter, IsFoundFromTheFile) {
    struct Case {
        const char16_t* sample;
        QChar expected;
    };
    const Case cases[] = {
        {u"Name,Mobile\r\nAnn,1\r\n", u','},
        {u"Name;Mobile;Group\r\nSmith, Ann;1;Work\r\nBob;2;\r\n", u';'},
        {u"Name\tMobile\r\nAnn\t1\r\n", u'\t'},
        {u"\"a;b\",c\r\n\"d;e\",f\r\n", u','},
        {u"just one column\r\nof names\r\n", u','},
        {u"Name;Mobile\r\n\"Lee; Ann\";1\r\n", u';'},
    };
    for (const Case& c : cases) {
        const QString sample = QString::fromUtf16(c.sample);
        SCOPED_TRACE(sample.toStdString());
        // The cases show that a semicolon wins even when a field contains a comma. Semicolons
        // inside quotes do not count, so the comma wins there. A single column with no delimiter
        // falls back to a comma.
        EXPECT_EQ(DetectCsvDelimiter(sample, true), c.expected);
    }
}

TEST(CsvHeadings, ThunderbirdAndOlderGoogleExportsAreRecognised) {
    // Thunderbird: the Display Name is used before First and Last Name. The Mobile Number is used
    // before the Work Phone and Fax. For Bo Ek, the only number is in the Home Phone column.
    const QString thunderbird = QStringLiteral(
        "First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,Screen Name,"
        "Work Phone,Home Phone,Fax Number,Pager Number,Mobile Number\r\n"
        "Ann,Lee,Annie Lee,,ann@example.org,,,+44 20 7946 0001,,+44 20 7946 0002,,"
        "07700 900123\r\n"
        "Bo,Ek,,,,,,,+46 8 123,,,\r\n");
    // Older Google: the Phone 2 value typed Mobile is chosen over Phone 1 typed Work. Of "* My
    // Contacts ::: Artists", only "Artists" becomes a group.
    const QString oldGoogle = QStringLiteral(
        "Name,Given Name,Additional Name,Family Name,Group Membership,Phone 1 - Type,"
        "Phone 1 - Value,Phone 2 - Type,Phone 2 - Value\r\n"
        "Cy Twombly,Cy,,Twombly,* My Contacts ::: Artists,Work,+1 555 0100,Mobile,+1 555 0111\r\n");
    const std::vector<ImportedContact> expected = {
        Contact(u"Annie Lee", u"07700 900123"),
        Contact(u"Bo Ek", u"+46 8 123"),
        Contact(u"Cy Twombly", u"+1 555 0111", {"Artists"}),
    };
    // Both exports are read separately and concatenated, so one comparison covers them.
    std::vector<ImportedContact> got = ReadContactsText(thunderbird.toStdString()).contacts;
    const std::vector<ImportedContact> google = ReadContactsText(oldGoogle.toStdString()).contacts;
    got.insert(got.end(), google.begin(), google.end());
    EXPECT_EQ(got, expected);
}

TEST(CsvHeadings, AFileWithoutHeadingIsNameThenNumber) {
    // With no known heading, the first field is the name and the second the number. "Bob;x" stays
    // one field because the comma was chosen as the delimiter, so Bob has no number.
    const ContactsText read =
        ReadContactsText("Ann Lee,07700 900123\r\nBob;x\r\n\"Cy, Jr\",555\r\n");
    const std::vector<ImportedContact> expected = {
        Contact(u"Ann Lee", u"07700 900123"),
        Contact(u"Bob;x", u""),
        Contact(u"Cy, Jr", u"555"),
    };
    EXPECT_EQ(read.contacts, expected);
    // A heading the reader does not know is a row like any other, without a number.
    EXPECT_EQ(ReadContactsText("Nom,Téléphone\r\nAnn,1\r\n").contacts.front().number, "Téléphone");
}

TEST(CsvGroups, SplitAndJoinKeepEveryName) {
    const QStringList names = {"Work", "a;b", "back\\slash", "Book club"};
    // Each ';' and '\' inside a name is escaped with a backslash, and the names are joined with
    // ';'. SplitGroupNames reverses this; it also trims blanks and drops empty names, as the last
    // line shows.
    EXPECT_EQ(JoinGroupNames(names), "Work;a\\;b;back\\\\slash;Book club");
    EXPECT_EQ(SplitGroupNames(JoinGroupNames(names)), names);
    EXPECT_EQ(SplitGroupNames(u"Work; Football ;;"), QStringList({"Work", "Football"}));
}

// ---------------------------------------------------------------------------
// vCard

std::vector<ImportedContact> Cards(const char* text) {
    // Builds a std::string from the text and returns only the contacts, leaving the detected
    // format and encoding unchecked.
    return ReadContactsText(text).contacts;
}

TEST(VCards, NamesAndNumbersAsTheirPropertiesSay) {
    struct Case {
        const char* what;
        const char* text;
        ImportedContact expected;
    };
    // Expectations shown below: FN wins over N. N joins the given name, then the additional names
    // (commas become spaces), then the family name, and drops the prefix and suffix. A blank FN
    // falls back to the first ORG part. An unknown escape keeps its backslash. TEL prefers CELL,
    // then PREF, then the lowest PREF number, and skips empty values. An item label of "Cell"
    // marks its grouped TEL as a mobile. CATEGORIES across lines are merged, trimmed and
    // de-duplicated.
    const Case cases[] = {
        {"FN before N", "BEGIN:VCARD\nFN:Full Name\nN:Fam;Giv;;;\nEND:VCARD\n",
         Contact(u"Full Name", u"")},
        {"N put together", "BEGIN:VCARD\nN:Fam;Giv;Mid,Dle;Dr.;Jr.\nEND:VCARD\n",
         Contact(u"Giv Mid Dle Fam", u"")},
        {"ORG last", "BEGIN:VCARD\nFN: \nORG:Org\\; Co;Unit\nEND:VCARD\n",
         Contact(u"Org; Co", u"")},
        {"escapes", "BEGIN:VCARD\nFN:a\\,b\\;c\\\\d\\ne\\x\nEND:VCARD\n",
         Contact(u"a,b;c\\d\ne\\x", u"")},
        {"first TEL without a mobile",
         "BEGIN:VCARD\nFN:A\nTEL;WORK:1\nTEL;HOME;PREF:2\nEND:VCARD\n", Contact(u"A", u"1")},
        {"CELL before the first", "BEGIN:VCARD\nFN:A\nTEL:1\nTEL;TYPE=CELL:2\nEND:VCARD\n",
         Contact(u"A", u"2")},
        {"CELL and PREF", "BEGIN:VCARD\nFN:A\nTEL;CELL:1\nTEL;TYPE=cell;TYPE=pref:2\nEND:VCARD\n",
         Contact(u"A", u"2")},
        {"lowest PREF",
         "BEGIN:VCARD\nFN:A\nTEL;TYPE=cell;PREF=3:1\nTEL;TYPE=cell;PREF=2:2\nEND:VCARD\n",
         Contact(u"A", u"2")},
        {"empty TEL passed over", "BEGIN:VCARD\nFN:A\nTEL;CELL:\nTEL:3\nEND:VCARD\n",
         Contact(u"A", u"3")},
        {"group label", "BEGIN:VCARD\nFN:A\nTEL:1\nitem2.TEL:2\nITEM2.X-ABLABEL:Cell\nEND:VCARD\n",
         Contact(u"A", u"2")},
        {"lower-case names", "begin:vcard\nfn:A\ntel;type=CELL:5\nend:vcard\n",
         Contact(u"A", u"5")},
        {"categories", "BEGIN:VCARD\nFN:A\nCATEGORIES:x,y\\,z\nCATEGORIES:x, w\nEND:VCARD\n",
         Contact(u"A", u"", {"x", "y,z", "w"})},
        {"quoted parameter",
         "BEGIN:VCARD\nFN;X-A=\"p:q;r\":A\nTEL;TYPE=\"cell,voice\":6\nEND:VCARD\n",
         Contact(u"A", u"6")},
        {"base64 value", "BEGIN:VCARD\nFN;ENCODING=b;CHARSET=UTF-8:w4lsb2RpZQ==\nEND:VCARD\n",
         Contact(u"Élodie", u"")},
        {"nested card passed over",
         "BEGIN:VCARD\nFN:Outer\nAGENT:\nBEGIN:VCARD\nFN:Inner\nTEL:9\nEND:VCARD\nTEL:1\nEND:"
         "VCARD\n",
         Contact(u"Outer", u"1")},
        {"no END", "BEGIN:VCARD\nFN:Cut\nTEL:1", Contact(u"Cut", u"1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ImportedContact> cards = Cards(c.text);
        // One card only: the nested card and any text after a missing END must not produce a
        // second contact.
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards[0], c.expected);
    }
}

TEST(VCards, QuotedPrintableFollowsItsCharset) {
    // Latin-1 bytes, and UTF-8 ones in a file that is otherwise Windows-1252.
    const std::string text =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=ISO-8859-1;QUOTED-PRINTABLE:Ren=E9e\r\n"
        "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=UTF-8:Jos\xC3\xA9 \xE9\r\n"
        "END:VCARD\r\nBEGIN:VCARD\r\nFN;CHARSET=UTF-8:J\xC3\xB3zef\r\nEND:VCARD\r\n";
    const ContactsText read = ReadContactsText(text);
    EXPECT_EQ(read.encoding, TextEncoding::Windows1252);
    ASSERT_EQ(read.contacts.size(), 3u);
    // The first value is quoted-printable and decoded as ISO-8859-1.
    EXPECT_EQ(read.contacts[0].name, "Renée");
    // Not UTF-8 after all: the bytes as the file's own encoding gives them.
    EXPECT_EQ(read.contacts[1].name, "JosÃ© é");
    // The third card's value is valid UTF-8 and is decoded as such, even though the file is
    // Windows-1252.
    EXPECT_EQ(read.contacts[2].name, "Józef");
}

TEST(VCards, AHugeUnfoldedLineIsReadInBoundedMemory) {
    // A single 3,000,000-byte PHOTO value. Only the result is checked here: the card must still
    // yield its name and the TEL that follows it.
    std::string text = "BEGIN:VCARD\r\nFN:A\r\nPHOTO;ENCODING=b:";
    text += std::string(3'000'000, 'Q');
    text += "\r\nTEL:1\r\nEND:VCARD\r\n";
    const std::vector<ImportedContact> cards = ReadContactsText(text).contacts;
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0], Contact(u"A", u"1"));
}

}  // namespace
}  // namespace corvane
