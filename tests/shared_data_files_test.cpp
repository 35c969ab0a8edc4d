// Data files written by more than one program at a time: every save is a
// read-modify-write under the file's lock, so nothing another writer added or
// changed is lost, and no entry is torn or written twice.

#include "storage/data_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "storage/comma_text.h"
#include "tests/support/box_recorder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/shown.h"

namespace corvane {
namespace {

using Entries = std::vector<std::string>;

class SharedDataFiles : public ::testing::Test {
  protected:
    // In memory where the machine has it: the test is about locking, not disks.
    SharedDataFiles()
        : dir_(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/corvane-XXXXXX")
                                         : QDir::tempPath() + "/corvane-XXXXXX") {}

    std::string Folder() const { return dir_.path().toStdString(); }
    std::string PathOf(const DataList& list) const { return Folder() + "/" + list.FileName(); }

    // Another program writes the file: a whole new file renamed into place.
    void WriteOutside(const DataList& list, const std::string& text) {
        const std::string temporary = Folder() + "/outside.tmp";
        std::ofstream(temporary, std::ios::binary) << text;
        ASSERT_EQ(std::rename(temporary.c_str(), PathOf(list).c_str()), 0);
    }
    void AppendOutside(const DataList& list, const std::string& line) {
        std::ofstream(PathOf(list), std::ios::binary | std::ios::app) << line << "\r\n";
    }
    Entries OnDisk(const DataList& list) const {
        DataList reread(list.FileName());
        LoadDataFile(reread, Folder());
        return reread.Entries();
    }

    QTemporaryDir dir_;
};

TEST_F(SharedDataFiles, TwoWritersAppendingAtOnceLoseNothing) {
    constexpr int kEach = 1000;
    const auto writer = [this](char who) {
        DataList log(kLogFileName);
        LoadDataFile(log, Folder());
        for (int i = 0; i < kEach; ++i) {
            log.Append(std::string(1, who) + std::to_string(i) +
                       ",\"05 May 2008 14:03:09\",QUEUED,," +
                       "\"Front Desk\",\"a message long enough to be written in pieces\"");
            test::SaveShown(log, Folder());
        }
        return log.Entries();
    };
    Entries first;
    Entries second;
    std::thread a([&] { first = writer('a'); });
    std::thread b([&] { second = writer('b'); });
    a.join();
    b.join();

    const Entries file = OnDisk(DataList(kLogFileName));
    ASSERT_EQ(file.size(), 2u * kEach);
    std::set<std::string> ids;
    for (const std::string& entry : file) {
        const Entries fields = SplitCommaText(entry);
        ASSERT_EQ(fields.size(), 6u) << entry;  // none torn
        ids.insert(fields[0]);
    }
    EXPECT_EQ(ids.size(), 2u * kEach);  // none twice
    // The writer that saved last holds in memory exactly what the file holds.
    EXPECT_TRUE(first == file || second == file);
}

TEST_F(SharedDataFiles, EntryAppendedOutsideBetweenTwoSavesStays) {
    DataList log(kLogFileName);
    LoadDataFile(log, Folder());
    log.Append("1,a");
    test::SaveShown(log, Folder());
    AppendOutside(log, "90,theirs");
    log.Append("2,b");
    test::SaveShown(log, Folder());
    EXPECT_EQ(OnDisk(log), (Entries{"1,a", "90,theirs", "2,b"}));
    EXPECT_EQ(log.Entries(), OnDisk(log));
}

TEST_F(SharedDataFiles, ChangesInPlaceOnBothSidesAreAllKept) {
    DataList log(kLogFileName);
    WriteOutside(log, "1,QUEUED\r\n2,QUEUED\r\n3,QUEUED\r\n");
    LoadDataFile(log, Folder());
    // Another writer marks 1 sent, adds 4 and moves 3 up front.
    WriteOutside(log, "3,QUEUED\r\n1,SENT\r\n2,QUEUED\r\n4,QUEUED\r\n");
    // Meanwhile this list marks 2 and 3 received, and adds 5.
    log.Set(1, "2,RECEIVED");
    log.Set(2, "3,RECEIVED");
    log.Append("5,QUEUED");
    test::SaveShown(log, Folder());
    const Entries expected = {"3,RECEIVED", "1,SENT", "2,RECEIVED", "4,QUEUED", "5,QUEUED"};
    EXPECT_EQ(OnDisk(log), expected);
    EXPECT_EQ(log.Entries(), expected);

    // Both sides changed the same entry: this list's change is applied on top.
    WriteOutside(log, "3,FAILED\r\n1,SENT\r\n2,RECEIVED\r\n4,QUEUED\r\n5,QUEUED\r\n");
    log.Set(0, "3,SENTR");
    test::SaveShown(log, Folder());
    EXPECT_EQ(OnDisk(log), (Entries{"3,SENTR", "1,SENT", "2,RECEIVED", "4,QUEUED", "5,QUEUED"}));
}

TEST_F(SharedDataFiles, AppendingStaysAnAppendAfterAnotherWriterAppended) {
    DataList log(kLogFileName);
    LoadDataFile(log, Folder());
    log.Append("1,a");
    test::SaveShown(log, Folder());
    AppendOutside(log, "2,theirs");
    const std::string path = PathOf(log);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    log.Append("3,b");
    test::SaveShown(log, Folder());
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // appended, not rewritten
    EXPECT_EQ(test::ReadFileBytes(path), "1,a\r\n2,theirs\r\n3,b\r\n");
}

// A list saved whole (the address book, the groups) does not merge: the other
// version is kept as a copy beside the file and the user is told where.
TEST_F(SharedDataFiles, ListReplacedWholeKeepsTheOtherVersionAsACopy) {
    test::BoxRecorder boxes;
    DataList book(kAddressFileName);
    WriteOutside(book, "Ann,1\r\n");
    LoadDataFile(book, Folder());
    EXPECT_FALSE(book.ChangedOnDisk());
    WriteOutside(book, "Ann,1\r\nBob,2\r\n");
    EXPECT_TRUE(book.ChangedOnDisk());

    book.Assign({"Ann,1", "Cy,3"});
    test::SaveShown(book, Folder());

    EXPECT_EQ(OnDisk(book), (Entries{"Ann,1", "Cy,3"}));
    const Entries shown = boxes.TakeTexts();
    ASSERT_EQ(shown.size(), 1u);
    const std::string prefix =
        "Addbook.dat was changed by another program while you were editing it. That version was "
        "kept as ";
    ASSERT_EQ(shown[0].substr(0, prefix.size()), prefix);
    EXPECT_EQ(test::ReadFileBytes(shown[0].substr(prefix.size())), "Ann,1\r\nBob,2\r\n");
    EXPECT_FALSE(book.ChangedOnDisk());

    // Unchanged outside: saved without a word.
    book.Assign({"Ann,1"});
    test::SaveShown(book, Folder());
    EXPECT_TRUE(boxes.Take().empty());
}

TEST_F(SharedDataFiles, RemovedEntryStaysRemovedAndTheOtherVersionIsKept) {
    test::BoxRecorder boxes;
    DataList book(kAddressFileName);
    WriteOutside(book, "Ann,1\r\nBob,2\r\nCy,3\r\n");
    LoadDataFile(book, Folder());
    book.Remove(0);
    AppendOutside(book, "Dee,4");

    test::SaveShown(book, Folder());

    // The entries after the removed one moved up: no entry is matched by its place.
    EXPECT_EQ(OnDisk(book), (Entries{"Bob,2", "Cy,3"}));
    const Entries shown = boxes.TakeTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("was kept as "), std::string::npos) << shown[0];
}

TEST_F(SharedDataFiles, FileThatAppearsBeforeTheFirstSaveIsKept) {
    DataList log(kLogFileName);
    LoadDataFile(log, Folder());  // no file yet
    AppendOutside(log, "7,theirs");
    log.Append("1,ours");
    test::SaveShown(log, Folder());
    EXPECT_EQ(OnDisk(log), (Entries{"7,theirs", "1,ours"}));
}

}  // namespace
}  // namespace corvane
