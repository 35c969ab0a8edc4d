/*
 * Tests how DataList entries are loaded from and saved to real files in a QTemporaryDir that the
 * DataFiles fixture owns for each test. A test writes raw bytes with WriteRaw, runs LoadDataFile
 * or test::SaveShown, then compares the file's bytes with Expected, the CR LF text a full rewrite
 * gives. StatOf reads the file's mode and inode; an unchanged inode means the save appended in
 * place, and a new one means it replaced the file. test::BoxRecorder catches the boxes a save
 * shows, TakeWriteError checks a save failure's box, and test::FileSizeLimit makes a write stop
 * part way so the tests can check that the old file survives.
 */
#include "storage/data_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>

#include "tests/support/box_recorder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/shown.h"

namespace corvane {
namespace {

using Entries = std::vector<std::string>;
using test::ReadFileBytes;

// Every save-failure box starts with this text; TakeWriteError strips it to leave only the
// description.
const char* const kErrorPrefix = "Error writing to data file: ";

void WriteRaw(const std::string& path, const std::string& bytes) {
    // binary keeps CR and LF bytes exactly as given, and trunc removes any earlier content so each
    // case sees only its own bytes; operator<< writes the string's full size, so embedded NUL
    // bytes reach the file too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // An ASSERT in a void helper returns only from the helper, but the test is still marked
    // failed.
    ASSERT_TRUE(out.good()) << path;
}

struct stat StatOf(const std::string& path) {
    // Zero-initialised, so a failed stat gives zero fields rather than indeterminate ones; EXPECT
    // is used because ASSERT cannot be used in a function that returns a value.
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// What a full rewrite of `entries` gives.
std::string Expected(const Entries& entries) {
    // For example, {"a", ""} gives "a\r\n\r\n", and an empty list gives "".
    std::string text;
    for (const std::string& entry : entries)
        text += entry + "\r\n";
    return text;
}

class DataFiles : public ::testing::Test {
  protected:
    // Every path below lies inside this directory, so a test cannot go on without it;
    // QTemporaryDir removes the directory when the fixture is destroyed.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    std::string Folder() const { return dir_.path().toStdString(); }
    // For example, a Log list in the temporary folder gives "<folder>/Log.dat".
    std::string PathOf(const DataList& list) const { return Folder() + "/" + list.FileName(); }
    // The folder's files, but for the lock files that stay beside the data files.
    QStringList FolderContents() const {
        // Hidden is included so that dot-files, such as a temporary left by a failed save, still
        // show up in the listing.
        QStringList names =
            QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        names.removeIf([](const QString& name) { return name.endsWith(QStringLiteral(".lock")); });
        return names;
    }

    // Checks the one box a failed save shows and gives its description.
    static std::string TakeWriteError(test::BoxRecorder& boxes) {
        // Only the boxes recorded since the recorder was created or last taken are checked here.
        const std::vector<BoxRequest> shown = boxes.Take();
        // Any count but one records a failure and returns an empty description, which callers that
        // expect a non-empty description also catch.
        if (shown.size() != 1) {
            ADD_FAILURE() << shown.size() << " boxes shown";
            return {};
        }
        const BoxRequest& box = shown.front();
        EXPECT_EQ(box.kind, BoxKind::Message);
        EXPECT_EQ(box.title, "Corvane");
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
        EXPECT_EQ(box.icon, BoxIcon::None);
        // rfind with position 0 can only match at the start, so the result is 0 exactly when the
        // text begins with the prefix.
        EXPECT_EQ(box.text.rfind(kErrorPrefix, 0), 0u) << box.text;
        // std::min keeps substr in range when the text is shorter than the prefix, where substr
        // would throw std::out_of_range; the result is then "".
        return box.text.substr(std::min(box.text.size(), std::strlen(kErrorPrefix)));
    }

    QTemporaryDir dir_;
};

TEST_F(DataFiles, ListsAreNamedAfterTheirFiles) {
    EXPECT_EQ(DataList(kLogFileName).FileName(), "Log.dat");
    EXPECT_EQ(DataList(kAddressFileName).FileName(), "Addbook.dat");
    EXPECT_EQ(DataList(kGroupFileName).FileName(), "Groups.dat");
    // DataFilePath joins the folder and the file name with a single slash.
    EXPECT_EQ(DataFilePath(DataList(kLogFileName), "/data"), "/data/Log.dat");
}

TEST_F(DataFiles, FolderNamesAreTheFileSystemsOwnBytes) {
    // A home folder with an accented name, as the settings store records it.
    const std::string folder = Folder() +
                               "/Donn\xC3\xA9"
                               "es";
    // The folder is new inside a fresh temporary directory, so create_directory must return true.
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    DataList saved(kAddressFileName);
    saved.Append("Ann,447700900001");
    test::SaveShown(saved, folder);
    EXPECT_TRUE(std::filesystem::exists(folder + "/Addbook.dat"));

    DataList loaded(kAddressFileName);
    LoadDataFile(loaded, folder);
    // The round trip passes only if save and load reach the same folder from the same bytes.
    EXPECT_EQ(loaded.Entries(), saved.Entries());
}

TEST_F(DataFiles, LoadSplitsTheFileIntoEntries) {
    struct Case {
        const char* name;
        std::string bytes;
        Entries expected;
    };
    // In the mixed and CR cases, a CR followed by LF ends one line, but a CR followed by anything
    // else ends a line by itself. So "a\r\r\nb" gives "a", then "" ended by the CR LF, then "b";
    // and "a\n\rb" gives "a", then "" ended by the lone CR. An explicit length keeps the NUL in
    // the strings that contain one.
    const Case cases[] = {
        {"CR LF", "a\r\nb,c\r\n", {"a", "b,c"}},
        {"LF", "a\nb,c\n", {"a", "b,c"}},
        {"CR", "a\rb,c\r", {"a", "b,c"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"empty lines", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"CR then CR LF", "a\r\r\nb\r\n", {"a", "", "b"}},
        {"LF then CR", "a\n\rb", {"a", "", "b"}},
        {"only a line end", "\r\n", {""}},
        // A line the loader cannot read costs that line alone.
        {"a NUL costs its own line", std::string("a\r\nb\0c\r\nd\r\n", 11), {"a", "d"}},
        {"NUL first", std::string("\0a\r\n", 4), {}},
        {"NUL in a last line without line end", std::string("a\r\nb\0", 5), {"a"}},
        {"a NUL before a lone CR", std::string("a\0\rb\n", 5), {"b"}},
        {"empty file", "", {}},
        {"8-bit text kept",
         "caf\xE9,\xA3"
         "5\r\n",
         {"caf\xE9,\xA3"
          "5"}},
    };
    for (const Case& c : cases) {
        DataList list(kGroupFileName);
        // The expected lists never contain this entry, so every case shows that a successful load
        // replaces the list, even when the file is empty and the result is {}.
        list.Append("held before");
        WriteRaw(PathOf(list), c.bytes);
        LoadDataFile(list, Folder());
        EXPECT_EQ(list.Entries(), c.expected) << c.name;
        // DataFileEntries parses bytes directly; the file load must give the same list.
        EXPECT_EQ(DataFileEntries(c.bytes), c.expected) << c.name;
    }
}

// A missing file, a missing folder and a folder in the file's place all leave the list as it was,
// in contrast to the empty file above, which clears it.
TEST_F(DataFiles, LoadOfAMissingOrUnreadableFileKeepsTheListSilently) {
    DataList list(kAddressFileName);
    list.Append("Ann,1");
    LoadDataFile(list, Folder());  // no file yet
    EXPECT_EQ(list.Entries(), Entries{"Ann,1"});

    LoadDataFile(list, Folder() + "/no such folder");
    EXPECT_EQ(list.Entries(), Entries{"Ann,1"});

    // A directory with the data file's name makes reading it as a file fail.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Addbook.dat"));  // a folder in the file's place
    LoadDataFile(list, Folder());
    EXPECT_EQ(list.Entries(), Entries{"Ann,1"});
}

TEST_F(DataFiles, SaveWritesEveryEntryWithCrLf) {
    DataList list(kLogFileName);
    const Entries entries = {
        "1042,\"05 May 2008 14:03:09\",QUEUED,,\"Front Desk\",\"Meeting moved to 3pm\"", "",
        "caf\xE9"};
    list.Assign(entries);
    test::SaveShown(list, Folder());
    EXPECT_EQ(ReadFileBytes(PathOf(list)), Expected(entries));
    // Saving leaves the entries in memory unchanged.
    EXPECT_EQ(list.Entries(), entries);

    DataList reread(kLogFileName);
    LoadDataFile(reread, Folder());
    EXPECT_EQ(reread.Entries(), entries);
}

TEST_F(DataFiles, EmptyListGivesAnEmptyFile) {
    DataList list(kGroupFileName);
    // An empty list still creates the file, with zero bytes.
    test::SaveShown(list, Folder());
    ASSERT_TRUE(QFile::exists(QString::fromStdString(PathOf(list))));
    EXPECT_EQ(ReadFileBytes(PathOf(list)), "");

    list.Assign({"Team,Ann"});
    test::SaveShown(list, Folder());
    // After a non-empty save, Clear must truncate the file to zero bytes, not leave the earlier
    // entry behind.
    list.Clear();
    test::SaveShown(list, Folder());
    EXPECT_EQ(ReadFileBytes(PathOf(list)), "");
}

TEST_F(DataFiles, FileWithOtherLineEndsIsWrittenBackWithCrLf) {
    DataList list(kAddressFileName);
    // An LF and a final lone CR split the text into two entries, and the save writes both back
    // with CR LF.
    WriteRaw(PathOf(list), "\"Front Desk\",447700900123\nStores,441632960000\r");
    LoadDataFile(list, Folder());
    test::SaveShown(list, Folder());
    EXPECT_EQ(ReadFileBytes(PathOf(list)),
              "\"Front Desk\",447700900123\r\nStores,441632960000\r\n");
}

TEST_F(DataFiles, EntryHoldingANulIsWrittenUpToIt) {
    // Written whole, the NUL would end the text on the next load and lose every later entry.
    DataList list(kLogFileName);
    // The explicit length keeps the NUL, so the entry holds 3 bytes; only "a" is written.
    list.Assign({std::string("a\0b", 3), "after"});
    test::SaveShown(list, Folder());
    EXPECT_EQ(ReadFileBytes(PathOf(list)), "a\r\nafter\r\n");
    DataList reread(kLogFileName);
    LoadDataFile(reread, Folder());
    EXPECT_EQ(reread.Entries(), (Entries{"a", "after"}));
}

TEST_F(DataFiles, EntryHoldingLineBreaksIsWrittenOnOneLine) {
    // However a line break got into an entry (a pasted number, a name), it must not
    // split the entry into two lines of the file.
    DataList list(kLogFileName);
    list.Assign({"1,a", "2,\"x\",07700\n900123,Hi", "3,a\r\nb\rc", "4,d"});
    test::SaveShown(list, Folder());
    // Each of LF, CR LF and lone CR becomes one space: "3,a\r\nb\rc" becomes "3,a b c", not "3,a
    // b c".
    EXPECT_EQ(ReadFileBytes(PathOf(list)), "1,a\r\n2,\"x\",07700 900123,Hi\r\n3,a b c\r\n4,d\r\n");
    // DataFileText gives the same bytes a full rewrite writes.
    EXPECT_EQ(DataFileText(list.Entries()), ReadFileBytes(PathOf(list)));
    list.Append("5,e\nf");
    test::SaveShown(list, Folder());  // the append path too
    DataList reread(kLogFileName);
    LoadDataFile(reread, Folder());
    EXPECT_EQ(reread.Count(), 5u);
    // The append path also replaces the break, so the file reads back as five entries, not six.
    EXPECT_EQ(reread[4], "5,e f");
}

// A line holding a zero byte cannot be read: it is set aside and every other
// line loads. It is not lost by the first save either: the file as it was is kept
// beside it, and the user is told where and how many lines were left out.
TEST_F(DataFiles, DamagedLineIsSetAsideAndKeptInACopyBeforeTheFileIsRewritten) {
    test::BoxRecorder boxes;
    DataList list(kLogFileName);
    // There are five lines: the second holds a NUL after its text, and the fourth is a NUL alone.
    // Two lines are therefore damaged, and that count appears in the note.
    const std::string damaged = std::string("1,first\r\n2,\"12 Dec 2026 23:1") + '\0' +
                                "junk\r\n3,third\r\n" + '\0' + "\r\n4,fourth\r\n";
    WriteRaw(PathOf(list), damaged);
    LoadDataFile(list, Folder());
    EXPECT_EQ(list.Entries(), (Entries{"1,first", "3,third", "4,fourth"}));
    // Loading shows no box, even though two lines were set aside.
    EXPECT_TRUE(boxes.Take().empty());  // nothing is said until something would be lost

    list.Append("5,fifth");
    test::SaveShown(list, Folder());
    const std::vector<std::string> shown = boxes.TakeTexts();
    ASSERT_EQ(shown.size(), 1u);
    const std::string prefix = "Log.dat could not be read in full. The original file was kept as ";
    // The note begins with a CR that separates it from the kept copy's path in the same box text.
    const std::string note =
        "\r2 damaged lines were left out of Log.dat; they are in the kept copy.";
    ASSERT_EQ(shown[0].substr(0, prefix.size()), prefix);
    ASSERT_GT(shown[0].size(), prefix.size() + note.size());
    EXPECT_EQ(shown[0].substr(shown[0].size() - note.size()), note);
    const std::string copy =
        shown[0].substr(prefix.size(), shown[0].size() - prefix.size() - note.size());
    // 9 is the length of ".damaged-"; whatever follows it in the name is not checked.
    EXPECT_EQ(copy.substr(0, PathOf(list).size() + 9), PathOf(list) + ".damaged-");
    // The copy holds the original bytes, NULs included.
    EXPECT_EQ(ReadFileBytes(copy), damaged);
    // The copy gets the same owner-only mode as the data files.
    EXPECT_EQ(StatOf(copy).st_mode & 0777, 0600u);
    // The rewritten file holds only the readable lines plus the new entry.
    EXPECT_EQ(ReadFileBytes(PathOf(list)), "1,first\r\n3,third\r\n4,fourth\r\n5,fifth\r\n");

    // Once kept, later saves say nothing more.
    list.Append("6,sixth");
    test::SaveShown(list, Folder());
    EXPECT_TRUE(boxes.Take().empty());
}

// A line far longer than any entry (a file that was never a list, text run
// together) is damaged as well; Groups.dat allows for a group of every contact.
TEST_F(DataFiles, LinesLongerThanAnEntryCanBeAreSetAside) {
    // longName + ",1" is kMaxEntryLength + 2 characters and is refused; longName.substr(2) + ",1"
    // is exactly kMaxEntryLength and loads, so the limit is inclusive. The Log case is a line of
    // about 10 MiB. Groups.dat accepts "Team," + longName but refuses a line five characters over
    // kMaxGroupEntryLength.
    const std::string longName(kMaxEntryLength, 'x');
    struct Case {
        const char* fileName;
        std::string line;
        bool loads;
    };
    const Case cases[] = {
        {kAddressFileName, longName + ",1", false},
        {kAddressFileName, longName.substr(2) + ",1", true},  // exactly the longest entry
        {kLogFileName, "1," + std::string(10 << 20, 'x'), false},
        {kGroupFileName, "Team," + longName, true},
        {kGroupFileName, "Team," + std::string(kMaxGroupEntryLength, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileName) + " " + std::to_string(c.line.size()));
        test::BoxRecorder boxes;
        DataList list(c.fileName);
        WriteRaw(PathOf(list), "first,1\r\n" + c.line + "\r\nlast,2\r\n");
        LoadDataFile(list, Folder());
        const Entries expected =
            c.loads ? Entries{"first,1", c.line, "last,2"} : Entries{"first,1", "last,2"};
        EXPECT_EQ(list.Count(), expected.size());
        // EXPECT_TRUE is used rather than EXPECT_EQ so that a failure does not print entries of
        // megabytes.
        EXPECT_TRUE(list.Entries() == expected);

        test::SaveShown(list, Folder());
        // One box shows exactly when a line was set aside: the notice about the kept copy.
        EXPECT_EQ(boxes.Take().size(), c.loads ? 0u : 1u);
        EXPECT_TRUE(ReadFileBytes(PathOf(list)) == Expected(expected));
        // The data file and any kept copy are removed, so the next case starts without them; lock
        // files are left, since FolderContents skips them.
        for (const QString& name : FolderContents())
            QFile::remove(dir_.filePath(name));
    }
}

// The loader reads a file a piece at a time: a line or a CR LF across the end of
// a piece loads as it does from the whole text at once.
TEST_F(DataFiles, FileReadInPiecesLoadsAsTheWholeText) {
    // 5 offsets times 4 line ends gives 20 runs. With offset kPiece - 1 and "\r\n", the CR is the
    // last byte of the first piece and the LF is the first byte of the second.
    constexpr std::size_t kPiece = 64 * 1024;
    const std::string ends[] = {"\r\n", "\r", "\n", std::string("\0", 1)};
    for (std::size_t offset = kPiece - 3; offset <= kPiece + 1; ++offset) {
        for (const std::string& end : ends) {
            // A first line that ends around the end of the first piece, then more lines.
            std::string text(offset, 'a');
            // The third line is longer than a piece, so it spans a piece boundary as well.
            text += end + "b\r\n" + std::string(kPiece + 10, 'c') + "\r\nd";
            SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(int(end[0])));
            DataList list(kAddressFileName);
            WriteRaw(PathOf(list), text);
            LoadDataFile(list, Folder());
            // ReadDataFileLines on the whole string is the reference that the piecewise file load
            // must match.
            const DataFileLines whole = ReadDataFileLines(text);
            EXPECT_TRUE(list.Entries() == whole.entries);
            // With a NUL end, the first line runs on into "b" and is set aside, leaving 1 set
            // aside plus 2 entries = 3; with any other end, there are 4 lines.
            EXPECT_EQ(whole.entries.size() + whole.setAside, end[0] == '\0' ? 3u : 4u);
        }
    }
}

TEST_F(DataFiles, FilesAreReadableByTheUserAlone) {
    // Under umask 022, a newly created file would usually get 0644, so this shows that the mode is
    // set explicitly. The test uses only EXPECTs, so the mask is always restored at the end.
    const mode_t previousMask = ::umask(022);
    DataList list(kAddressFileName);
    list.Append("Ann,1");
    test::SaveShown(list, Folder());
    EXPECT_EQ(StatOf(PathOf(list)).st_mode & 0777, 0600u);

    // A file someone left open to all is narrowed on the next rewrite.
    EXPECT_EQ(::chmod(PathOf(list).c_str(), 0666), 0);
    // Set forces a rewrite, and the rewrite narrows the 0666 file back to 0600.
    list.Set(0, "Ann,2");
    test::SaveShown(list, Folder());
    EXPECT_EQ(StatOf(PathOf(list)).st_mode & 0777, 0600u);
    ::umask(previousMask);
}

TEST_F(DataFiles, SaveIntoAFolderThatIsAFileShowsTheErrorAndKeepsTheList) {
    // A save into "<folder>/plain" cannot create a file there, because "plain" is a regular file.
    const std::string notAFolder = Folder() + "/plain";
    WriteRaw(notAFolder, "x");
    DataList list(kLogFileName);
    list.Assign({"1,a", "2,b"});

    test::BoxRecorder boxes;
    test::SaveShown(list, notAFolder);
    const std::string description = TakeWriteError(boxes);
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(list.Entries(), (Entries{"1,a", "2,b"}));
    // The failed save leaves the plain file's byte untouched.
    EXPECT_EQ(ReadFileBytes(notAFolder), "x");
}

TEST_F(DataFiles, SaveIntoAMissingFolderShowsTheError) {
    DataList list(kGroupFileName);
    list.Append("Team,Ann");
    test::BoxRecorder boxes;
    // The save does not create the missing folder; it shows the error box instead.
    test::SaveShown(list, Folder() + "/missing");
    EXPECT_FALSE(TakeWriteError(boxes).empty());
    EXPECT_EQ(list.Entries(), Entries{"Team,Ann"});
}

TEST_F(DataFiles, FailedRewriteLeavesThePreviousFileWhole) {
    DataList list(kAddressFileName);
    list.Assign({"Ann,1", "Bob,2"});
    test::SaveShown(list, Folder());
    const std::string before = ReadFileBytes(PathOf(list));

    // The new content cannot be written in full: the write stops part way.
    const Entries changed = {"Ann,1", "Bob,2", "Carol," + std::string(4000, '7')};
    list.Assign(changed);
    {
        test::BoxRecorder boxes;
        // The block ends the limit before the retry below, so the retry can succeed.
        test::FileSizeLimit limit(1024);
        test::SaveShown(list, Folder());
        const std::string description = TakeWriteError(boxes);
        // The description for a write stopped by the size limit mentions "large".
        EXPECT_NE(description.find("large"), std::string::npos) << description;
    }
    // The old file is whole, the list keeps its change, and no temporary is left in the folder.
    EXPECT_EQ(ReadFileBytes(PathOf(list)), before);
    EXPECT_EQ(list.Entries(), changed);
    EXPECT_EQ(FolderContents(), QStringList{"Addbook.dat"});  // no temporary left behind

    test::SaveShown(list, Folder());  // the data stayed in memory for the next save
    EXPECT_EQ(ReadFileBytes(PathOf(list)), Expected(changed));
}

TEST_F(DataFiles, AppendedEntriesAreAddedToTheFileInPlace) {
    DataList list(kLogFileName);
    list.Assign({"1,first", "2,second"});
    test::SaveShown(list, Folder());
    // An append in place keeps this inode; a rewrite that replaces the file gives a new one.
    const ino_t inode = StatOf(PathOf(list)).st_ino;

    list.Append("3,third");
    test::SaveShown(list, Folder());
    list.Append("4,\"fourth one\"");
    // An empty entry still adds its CR LF.
    list.Append("");
    test::SaveShown(list, Folder());

    // Same file, grown: appended, not replaced by a rewrite.
    EXPECT_EQ(StatOf(PathOf(list)).st_ino, inode);
    EXPECT_EQ(ReadFileBytes(PathOf(list)), Expected(list.Entries()));
    EXPECT_EQ(FolderContents(), QStringList{"Log.dat"});
}

TEST_F(DataFiles, ChangesOtherThanAppendingRewriteTheFile) {
    struct Case {
        const char* name;
        void (*change)(DataList&, const std::string& folder);
    };
    const Case cases[] = {
        {"Set", [](DataList& l, const std::string&) { l.Set(0, "1,changed"); }},
        {"Assign",
         [](DataList& l, const std::string&) {
             // Assigning the same two entries still counts as a change, so the next save rewrites
             // the file.
             l.Assign({"1,first", "2,second"});
         }},
        {"Clear", [](DataList& l, const std::string&) { l.Clear(); }},
    };
    for (const Case& c : cases) {
        DataList list(kLogFileName);
        list.Assign({"1,first", "2,second"});
        test::SaveShown(list, Folder());
        const ino_t inode = StatOf(PathOf(list)).st_ino;

        c.change(list, Folder());
        list.Append("3,third");
        test::SaveShown(list, Folder());
        // Even with an Append after the change, the save must rewrite the file rather than append.
        EXPECT_NE(StatOf(PathOf(list)).st_ino, inode) << c.name;
        EXPECT_EQ(ReadFileBytes(PathOf(list)), Expected(list.Entries())) << c.name;
    }
}

// Only a file already in the saved form, or an empty file, is appended to. LF-only endings, a
// missing final CR LF or a lone CR each force a rewrite into CR LF.
TEST_F(DataFiles, AfterLoadingOnlyAFileInTheSavedFormIsAppendedTo) {
    struct Case {
        const char* name;
        std::string bytes;
        bool appended;
    };
    const Case cases[] = {
        {"CR LF", "1,first\r\n2,second\r\n", true},
        {"empty", "", true},
        {"LF only", "1,first\n2,second\n", false},
        {"no final line end", "1,first\r\n2,second", false},
        {"lone CR", "1,first\r2,second\r\n", false},
    };
    for (const Case& c : cases) {
        DataList list(kLogFileName);
        std::ofstream(PathOf(list), std::ios::binary | std::ios::trunc) << c.bytes;
        ::chmod(PathOf(list).c_str(), 0600);
        const ino_t inode = StatOf(PathOf(list)).st_ino;

        LoadDataFile(list, Folder());
        list.Append("3,third");
        test::SaveShown(list, Folder());
        EXPECT_EQ(StatOf(PathOf(list)).st_ino == inode, c.appended) << c.name;
        EXPECT_EQ(ReadFileBytes(PathOf(list)), Expected(list.Entries())) << c.name;
    }
}

TEST_F(DataFiles, LoadedFileOthersCanReadIsMadePrivateByTheFirstSave) {
    DataList list(kLogFileName);
    std::ofstream(PathOf(list), std::ios::binary) << "1,first\r\n";
    ::chmod(PathOf(list).c_str(), 0644);

    // Loaded at 0644, the file is narrowed to 0600 by the first save that follows.
    LoadDataFile(list, Folder());
    list.Append("2,second");
    test::SaveShown(list, Folder());
    EXPECT_EQ(StatOf(PathOf(list)).st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFileBytes(PathOf(list)), Expected(list.Entries()));
}

TEST_F(DataFiles, FileChangedBySomeoneElseIsRewritten) {
    DataList list(kLogFileName);
    list.Assign({"1,first", "2,second"});

    // Grown by another program.
    test::SaveShown(list, Folder());
    {
        // Another program appends a line; the next save must bring the file back to the list,
        // dropping that line.
        std::ofstream out(PathOf(list), std::ios::binary | std::ios::app);
        out << "9,theirs\r\n";
    }
    list.Append("3,third");
    test::SaveShown(list, Folder());
    EXPECT_EQ(ReadFileBytes(PathOf(list)), Expected(list.Entries()));

    // Replaced by a file of exactly the same size.
    const std::string ours = ReadFileBytes(PathOf(list));
    std::string theirs = ours;
    // Same size but a different first byte, renamed into place under a new inode, so the file's
    // size alone cannot show the change.
    theirs[0] = '8';
    WriteRaw(Folder() + "/other", theirs);
    ASSERT_EQ(::rename((Folder() + "/other").c_str(), PathOf(list).c_str()), 0);
    list.Append("4,fourth");
    test::SaveShown(list, Folder());
    EXPECT_EQ(ReadFileBytes(PathOf(list)), Expected(list.Entries()));

    // Deleted: the next save writes the whole list again.
    ASSERT_EQ(::unlink(PathOf(list).c_str()), 0);
    list.Append("5,fifth");
    test::SaveShown(list, Folder());
    EXPECT_EQ(ReadFileBytes(PathOf(list)), Expected(list.Entries()));

    // Saved to another folder (the data folder was changed in the setup).
    QTemporaryDir other;
    list.Append("6,sixth");
    // A save to another folder writes the whole list there.
    test::SaveShown(list, other.path().toStdString());
    EXPECT_EQ(ReadFileBytes(other.path().toStdString() + "/Log.dat"), Expected(list.Entries()));
}

TEST_F(DataFiles, FailedAppendLeavesNoHalfLineAndFallsBackToARewrite) {
    DataList list(kLogFileName);
    list.Assign({"1,first", "2,second"});
    test::SaveShown(list, Folder());
    const std::string before = ReadFileBytes(PathOf(list));

    list.Append("3," + std::string(4000, 'x'));
    {
        test::BoxRecorder boxes;
        // The earlier file is 19 bytes, so the limit is 119, far below the 4002-byte entry.
        test::FileSizeLimit limit(before.size() + 100);
        test::SaveShown(list, Folder());
        EXPECT_FALSE(TakeWriteError(boxes).empty());
    }
    // The stopped append leaves the old bytes exactly, with no partial line.
    EXPECT_EQ(ReadFileBytes(PathOf(list)), before);
    EXPECT_EQ(FolderContents(), QStringList{"Log.dat"});

    // Without the limit, the next save writes every entry.
    test::SaveShown(list, Folder());
    EXPECT_EQ(ReadFileBytes(PathOf(list)), Expected(list.Entries()));
}

TEST_F(DataFiles, LongLogIsNotRewrittenForEveryMessage) {
    // A send to many recipients with a 100,000-entry log: each accepted message is saved
    // at once, and none of those saves may rewrite the whole log.
    Entries entries;
    for (int i = 0; i < 100000; ++i) {
        entries.push_back(std::to_string(i) +
                          ",\"05 May 2008 14:03:09\",SENT,\"05 May 2008 14:04:00\",Ann,Hello");
    }
    DataList list(kLogFileName);
    list.Assign(entries);
    test::SaveShown(list, Folder());
    const ino_t inode = StatOf(PathOf(list)).st_ino;

    // Each of the 200 saves must append; the unchanged inode below shows that none of them rewrote
    // the file.
    for (int i = 0; i < 200; ++i) {
        list.Append(std::to_string(100000 + i) + ",\"05 May 2008 14:05:00\",QUEUED,,Bob,Hi");
        test::SaveShown(list, Folder());
    }
    EXPECT_EQ(StatOf(PathOf(list)).st_ino, inode);
    EXPECT_EQ(ReadFileBytes(PathOf(list)), Expected(list.Entries()));
}

}  // namespace
}  // namespace corvane
