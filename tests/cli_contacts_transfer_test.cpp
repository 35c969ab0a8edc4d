// corvane-cli contacts import and export as processes: the preview's rows on
// standard output, nothing changed without --yes, the new contacts added with
// it, the exit statuses of files that cannot be imported, and an export that
// imports again as nothing new.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>
#include <fstream>

#include "contacts/contact_export.h"
#include "storage/data_files.h"
#include "tests/cli_support/cli_user.h"
#include "tests/support/file_bytes.h"

namespace corvane {
namespace {

using test::CliResult;
using test::CliUser;
using Lines = std::vector<std::string>;

// Runs corvane-cli's contacts commands as a child process against a data folder seeded with two
// contacts and one group, and checks standard output, standard error, the exit status and the
// exact bytes of the data files. Imports are first checked as a preview, then with --yes. Inputs
// that cannot be imported are checked for their status and message. The export is compared with
// the text that CsvContactsText and VCardContactsText build from the same files, and is then
// imported again to show that it adds nothing.
QString Fixture(const char* name) {
    return QStringLiteral(CORVANE_FIXTURES "/contacts/") + QLatin1String(name);
}

class CliContactsTransfer : public ::testing::Test {
  protected:
    // Ann Lee is stored with a spaced national number and Bob Smith with a bare international one,
    // and Team holds Bob Smith, so imported numbers are matched against both stored forms.
    CliContactsTransfer() {
        user.SetUp();
        user.WriteDataFile(kAddressFileName,
                           {{"Ann Lee", "07700 900001"}, {"Bob Smith", "447700900111"}});
        user.WriteDataFile(kGroupFileName, {{"Team", "Bob Smith"}});
    }
    // Returns the raw bytes of a data file, so a comparison catches any rewrite, even one that
    // keeps the same contacts.
    std::string File(const char* name) const {
        return test::ReadFileBytes(user.DataFolder() + "/" + name);
    }
    // Paths inside a temporary folder that goes away with the fixture; nothing exists there until
    // a test writes it.
    QString Temp(const char* name) const { return temp.path() + u'/' + QLatin1String(name); }

    CliUser user;
    QTemporaryDir temp;
};

TEST_F(CliContactsTransfer, ThePreviewChangesNothing) {
    const std::string addresses = File(kAddressFileName);
    const std::string groups = File(kGroupFileName);
    const CliResult result = user.Run({"contacts", "import", Fixture("duplicates.vcf")});
    EXPECT_EQ(result.status, 0) << result.err;
    // Rows are tab-separated: name, number, state, an empty column, then groups. The same number
    // written three ways is present each time, and a different number is other-number. The second
    // Eve New is present because the first already counts as new, which is why the summary says 1.
    EXPECT_EQ(
        result.OutLines(),
        Lines({"Ann Lee\t07700 900001\tpresent\t\t", "Ann Lee\t07700 900001\tpresent\t\t",
               "Ann Lee\t+44 7700 900001\tpresent\t\t", "Ann Lee\t07700 900999\tother-number\t\t",
               "Carl Numberless\t\tno-number\t\t", "Dora Empty\t\tno-number\t\t",
               "Eve New\t07700 900555\tnew\t\tTeam", "Eve New\t07700 900555\tpresent\t\t"}));
    EXPECT_EQ(result.err, "corvane-cli: nothing changed; --yes adds the 1 new contacts\n");
    // Byte equality of both files shows the preview wrote nothing.
    EXPECT_EQ(File(kAddressFileName), addresses);
    EXPECT_EQ(File(kGroupFileName), groups);
}

TEST_F(CliContactsTransfer, JsonRowsSayWhatWillBeStored) {
    const CliResult result = user.Run({"contacts", "import", "--json", Fixture("vcard40.vcf")});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<QJsonObject> rows = result.Json();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]["name"].toString(), "Åsa Lindqvist");
    EXPECT_EQ(rows[0]["number"].toString(), "+46 70 123 45 67");
    EXPECT_EQ(rows[0]["state"].toString(), "new");
    EXPECT_EQ(rows[0]["converted"].toBool(), false);
    EXPECT_EQ(rows[0]["groups"].toArray(), QJsonArray({"Friends", "Book club"}));
    EXPECT_EQ(rows[1]["name"].toString(), "Thi Minh Nguyen");
    EXPECT_EQ(rows[1]["converted"].toBool(), true);
    EXPECT_EQ(rows[3]["name"].toString(), "Mum ?");
}

TEST_F(CliContactsTransfer, YesAddsTheNewOnesAndReplacesNoNumber) {
    const CliResult result = user.Run({"contacts", "import", "--yes", Fixture("duplicates.vcf")});
    EXPECT_EQ(result.status, 0) << result.err;
    // With --yes only Eve New is appended, and neither contact without a number is stored. A field
    // with a blank is quoted and a bare number is not; each line ends in CR LF.
    EXPECT_EQ(File(kAddressFileName),
              "\"Ann Lee\",\"07700 900001\"\r\n\"Bob Smith\",447700900111\r\n"
              "\"Eve New\",\"07700 900555\"\r\n");
    // Eve New joins Team, the group named in her preview row.
    EXPECT_EQ(File(kGroupFileName), "Team,\"Bob Smith\",\"Eve New\"\r\n");
}

TEST_F(CliContactsTransfer, FilesThatCannotBeImportedEndWithTheirStatus) {
    // Eleven bytes, NULs included, with no contact text in them, so the import has to refuse the
    // file by its content and not by its extension.
    std::ofstream(Temp("photo.vcf").toStdString(), std::ios::binary)
        << std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11);
    std::ofstream(Temp("empty.csv").toStdString(), std::ios::binary);
    std::ofstream(Temp("names.csv").toStdString(), std::ios::binary) << "Name\r\nAnn\r\n";
    const std::string addresses = File(kAddressFileName);
    struct Case {
        QString file;
        int status;
        std::string message;
    };
    // A file that does not exist ends with 66, and a file that exists but holds nothing usable
    // ends with 65; in every case standard output stays empty.
    const Case cases[] = {
        {Temp("gone.csv"), 66, "Cannot find the file \"gone.csv\"."},
        {Temp("photo.vcf"), 65, "is not a contacts file"},
        {Temp("empty.csv"), 65, "is empty"},
        {Temp("names.csv"), 65, "holds no contact with a mobile number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const CliResult result = user.Run({"contacts", "import", "--yes", c.file});
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(File(kAddressFileName), addresses);
    // An import with no file argument at all ends with 64.
    EXPECT_EQ(user.Run({"contacts", "import"}).status, 64);
}

TEST_F(CliContactsTransfer, ExportedThenImportedAddsNothing) {
    // The expected export is built in this process by loading the same data files through the
    // storage library, so the program's output must equal the library's to the byte.
    DataList addresses(kAddressFileName);
    DataList groups(kGroupFileName);
    ASSERT_EQ(LoadDataFile(addresses, user.DataFolder()).Status, LoadStatus::Loaded);
    ASSERT_EQ(LoadDataFile(groups, user.DataFolder()).Status, LoadStatus::Loaded);
    const std::vector<ContactRecord> records = ContactRecords(addresses, groups);

    const CliResult csv = user.Run({"contacts", "export", "--format", "csv"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, CsvContactsText(records).toStdString());

    const CliResult vcard =
        user.Run({"contacts", "export", "--format", "vcard", "-o", Temp("all.vcf")});
    EXPECT_EQ(vcard.status, 0) << vcard.err;
    EXPECT_EQ(vcard.out, "");
    EXPECT_EQ(test::ReadFileBytes(Temp("all.vcf").toStdString()),
              VCardContactsText(records).toStdString());
    // The vCard file written with -o must be readable and writable by its owner only.
    struct stat info {};
    ASSERT_EQ(::stat(Temp("all.vcf").toStdString().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Importing the program's own export with --yes must leave both data files unchanged, byte for
    // byte.
    const std::string before = File(kAddressFileName) + File(kGroupFileName);
    const CliResult again = user.Run({"contacts", "import", "--yes", Temp("all.vcf")});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(File(kAddressFileName) + File(kGroupFileName), before);

    // An unknown format ends with 64, -o without --format succeeds, and an output path in a folder
    // that does not exist ends with 74.
    EXPECT_EQ(user.Run({"contacts", "export", "--format", "pdf"}).status, 64);
    EXPECT_EQ(user.Run({"contacts", "export", "-o", Temp("x.vcf")}).status, 0);
    EXPECT_EQ(user.Run({"contacts", "export", "--format", "csv", "-o", Temp("no/x.csv")}).status,
              74);
}

}  // namespace
}  // namespace corvane
