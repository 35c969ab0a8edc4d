// The log as CSV and JSON Lines: read back by a CSV reader to the same rows,
// whatever the texts hold, and written whole or not at all.

#include "account/log_export.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <filesystem>

#include "account/log_records.h"
#include "storage/data_files.h"
#include "tests/support/csv_reader.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"

namespace corvane {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const LogTimeReader& English() {
    static const LogTimeReader reader(QLocale(QLocale::English, QLocale::UnitedKingdom));
    return reader;
}

DataList LogOf(std::vector<std::string> entries) {
    DataList log(kLogFileName);
    log.Assign(std::move(entries));
    return log;
}

const std::string kBom = "\xEF\xBB\xBF";

TEST(LogCsv, ReadsBackToTheSameRows) {
    // Windows-1252: e acute \xE9, euro \x80, curly quotes \x93 \x94, Y diaeresis \x9F.
    const DataList log = LogOf({
        "1042,\"05 May 2008 14:03:09\",RECEIVED,\"05 May 2008 14:03:29\",\"Smith, Ann\","
        "\"Meeting moved$c 3pm, room $b4$b\"",
        "1043,\"30 Apr 2008 23:59:59\",SENTR,,447700900123,\"Caf\xE9 \x80"
        "5 \x93ok\x94 \x9F\"",
        // A line break inside a field (only in memory: the file cannot hold one).
        "1044,\"01 Jun 2008 08:00:00\",FAILED,,\"Front \"\"Desk\"\"\",\"line one\r\nline two\"",
        // A damaged line and a time that does not read: written as they stand.
        "77",
        "1045,yesterday,QUEUED,,Bob,\"a,b\"",
    });
    const std::string csv = LogCsv(log, {2, 0, 1, 3, 4}, English());

    ASSERT_EQ(csv.substr(0, 3), kBom);
    const std::optional<test::CsvRecords> records = test::ReadCsv(csv.substr(3));
    ASSERT_TRUE(records.has_value()) << csv;
    const Rows expected = {
        {"ID", "Sent", "Status", "Status time", "Recipient", "Message"},
        {"1044", "2008-06-01T08:00:00", "FAILED", "", "Front \"Desk\"", "line one\r\nline two"},
        {"1042", "2008-05-05T14:03:09", "RECEIVED", "2008-05-05T14:03:29", "Smith, Ann",
         "Meeting moved: 3pm, room \"4\""},
        {"1043", "2008-04-30T23:59:59", "SENT", "", "447700900123",
         "Caf\xC3\xA9 \xE2\x82\xAC"
         "5 \xE2\x80\x9Cok\xE2\x80\x9D \xC5\xB8"},
        {"77", "", "", "", "", ""},
        {"1045", "yesterday", "QUEUED", "", "Bob", "a,b"},
    };
    EXPECT_EQ(*records, expected);
}

TEST(LogCsv, AnEmptySelectionIsTheHeadingAlone) {
    const DataList log = LogOf({"1,a,SENT,,Ann,Hi"});
    EXPECT_EQ(LogCsv(log, {}, English()),
              kBom + "ID,Sent,Status,Status time,Recipient,Message\r\n");
}

TEST(LogJson, OneObjectPerEntry) {
    const LogRecord record = ReadLogRecord(
        "7,\"05 May 2008 14:03:09\",SENTR,,\"Zo\xEB \"\"Z\"\"\",\"Tab\there$c \\ done\"",
        English());
    EXPECT_EQ(LogJsonLine(record),
              "{\"id\":\"7\",\"sent\":\"2008-05-05T14:03:09\",\"status\":\"SENT\","
              "\"status_time\":null,\"recipient\":\"Zo\xC3\xAB \\\"Z\\\"\","
              "\"message\":\"Tab\\there: \\\\ done\"}");
}

class AtomicWriteTest : public ::testing::Test {
  protected:
    QString PathIn(const QString& name) const { return folder.filePath(name); }
    QStringList FilesInFolder() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    }
    QTemporaryDir folder;
};

TEST_F(AtomicWriteTest, WritesAPrivateFileWhole) {
    const QString path = PathIn("report.csv");
    ASSERT_EQ(WriteFileAtomically(path, "old"), std::nullopt);
    ASSERT_EQ(WriteFileAtomically(path, "new,text\r\n"), std::nullopt);
    EXPECT_EQ(test::ReadFileBytes(path.toStdString()), "new,text\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(FilesInFolder(), QStringList{"report.csv"});
}

TEST_F(AtomicWriteTest, AFailedWriteLeavesTheOldFileAndNoHalfFile) {
    const QString path = PathIn("report.csv");
    ASSERT_EQ(WriteFileAtomically(path, "the old report"), std::nullopt);
    {
        // The disk takes 1,000 bytes of the 100,000.
        test::FileSizeLimit limit(1000);
        const std::optional<QString> error = WriteFileAtomically(path, std::string(100'000, 'x'));
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(error->isEmpty());
    }
    EXPECT_EQ(test::ReadFileBytes(path.toStdString()), "the old report");
    EXPECT_EQ(FilesInFolder(), QStringList{"report.csv"});
}

TEST_F(AtomicWriteTest, AFolderThatCannotBeWrittenIsToldAndNothingIsMade) {
    // A file where the folder should be: no user, root included, can write there.
    QFile blocker(PathIn("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::optional<QString> error =
        WriteFileAtomically(PathIn("not-a-folder/report.csv"), "text");
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    EXPECT_EQ(FilesInFolder(), QStringList{"not-a-folder"});
    EXPECT_EQ(WriteFileAtomically(PathIn("missing/report.csv"), "text").has_value(), true);
}

}  // namespace
}  // namespace corvane
