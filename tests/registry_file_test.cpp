/*
 * Tests Registry, which stores registry-style keys and values in a text file in the REGEDIT4
 * export format, in a folder under the config directory. Each test opens separate Registry objects
 * on a temporary folder, as the program does for each access. A key's values are read from the
 * file when the key is opened. Each write goes to the file at once without undoing writes made
 * through another Registry. The tests cover round trips, type and length errors, permissions,
 * failed writes, copies of files that are not understood, running time on large files, and the
 * default path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/registry_file.h"
#include "platform/ui/notices.h"
#include "tests/support/box_recorder.h"
#include "tests/support/environment_guard.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

using test::ReadFileBytes;

// The key path the settings tests use; in the file it appears under HKEY_CURRENT_USER.
constexpr const char* kSettingsKey = "\\Software\\Corvane\\SMSClient\\Settings";

// Keeps only the permission bits, so they can be compared with sets such as owner_read |
// owner_write.
fs::perms Mode(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::mask;
}

// Lists the file names in a folder, so tests can check that no temporary files or copies are left
// behind.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class RegistryFileTest : public ::testing::Test {
  protected:
    // The folder lies two levels below the temporary directory, so tests can check the permissions
    // of both folders the registry creates.
    fs::path Folder() const { return fs::path(dir_.path().toStdString()) / "config" / "Corvane"; }
    std::string FilePath() const { return (Folder() / "registry.reg").string(); }

    // Each step opens its own Registry, as each access of the program does.
    Registry OpenSettings() {
        // Opening with true creates the key if it is missing; the Registry is returned with that
        // key open.
        Registry registry(FilePath());
        EXPECT_TRUE(registry.OpenKey(kSettingsKey, true));
        return registry;
    }

    // Each test gets a fresh temporary directory, so it starts with no registry file.
    QTemporaryDir dir_;
};

TEST_F(RegistryFileTest, EveryTypeReadsBackThroughAnotherRegistry) {
    // Covers the empty string, quotes and backslashes that need escaping, bytes that are not valid
    // UTF-8, and a CR LF pair; each must read back byte for byte.
    const std::string strings[] = {"", "say \"hi\"", "C:\\dir\\", "caf\xe9 \x80\xff",
                                   "two\r\nlines"};
    // -1, INT32_MIN and INT32_MAX check that the dword form covers the full signed 32-bit range.
    const std::int32_t numbers[] = {0, 2708, -1, INT32_MIN, INT32_MAX};
    // The three-byte blob is built with an explicit length so its zero byte is kept; the 50 zero
    // bytes sit exactly at the limit the reads below pass.
    const std::string blobs[] = {"", std::string("\0\x01\xff", 3), std::string(50, '\0')};
    for (const std::string& text : strings) {
        OpenSettings().WriteString("Signature", text);
        EXPECT_EQ(OpenSettings().ReadString("Signature"), text);
    }
    for (std::int32_t number : numbers) {
        OpenSettings().WriteInteger("ServerIPPort", number);
        EXPECT_EQ(OpenSettings().ReadInteger("ServerIPPort"), number);
    }
    for (const std::string& bytes : blobs) {
        OpenSettings().WriteBinaryData("ServerPassword", bytes);
        EXPECT_EQ(OpenSettings().ReadBinaryData("ServerPassword", 50), bytes);
    }
}

TEST_F(RegistryFileTest, WritesTheExportFormat) {
    Registry registry = OpenSettings();
    registry.WriteString("ServerIPAddress", "127.0.0.1");
    registry.WriteInteger("ServerIPPort", 2708);
    registry.WriteBinaryData("ServerPassword", "\x35\x1f\xc2\x07");
    // The key is opened with a trailing backslash but written without one, and a key with no
    // values is still written as its header.
    ASSERT_TRUE(Registry(FilePath()).OpenKey("\\Software\\Corvane\\SMSClient\\WINDOW\\", true));
    // 2708 becomes dword:00000a94, eight lowercase hex digits; binary data becomes comma-separated
    // lowercase hex pairs; a blank line separates the keys.
    EXPECT_EQ(ReadFileBytes(FilePath()),
              "REGEDIT4\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Corvane\\SMSClient\\Settings]\n"
              "\"ServerIPAddress\"=\"127.0.0.1\"\n"
              "\"ServerIPPort\"=dword:00000a94\n"
              "\"ServerPassword\"=hex:35,1f,c2,07\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Corvane\\SMSClient\\WINDOW]\n");
}

TEST_F(RegistryFileTest, ReadingAnotherTypeNamesTheValue) {
    Registry writer = OpenSettings();
    writer.WriteString("ServerIPPort", "2708");
    writer.WriteInteger("Top", 5);
    writer.WriteBinaryData("ServerPassword", std::string(51, 'x'));
    Registry reader = OpenSettings();
    struct Case {
        const char* name;
        std::function<void()> read;
    };
    // Each case reads a value through a method of a different type and expects the message to name
    // the value. The last case, 51 stored bytes with a limit of 50, fails the same way, while the
    // final read with a limit of 51 succeeds.
    const Case cases[] = {
        {"ServerIPPort", [&] { reader.ReadInteger("ServerIPPort"); }},
        {"ServerIPPort", [&] { reader.ReadBinaryData("ServerIPPort", 50); }},
        {"Top", [&] { reader.ReadString("Top"); }},
        {"ServerPassword", [&] { reader.ReadString("ServerPassword"); }},
        // A stored value longer than the reader takes fails like a wrong type.
        {"ServerPassword", [&] { reader.ReadBinaryData("ServerPassword", 50); }},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const RegistryError& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("Invalid data type for '") + c.name + "'");
        }
    }
    EXPECT_EQ(reader.ReadBinaryData("ServerPassword", 51), std::string(51, 'x'));
}

TEST_F(RegistryFileTest, MissingValueIsReportedNotInvented) {
    Registry registry = OpenSettings();
    // A missing value makes ValueExists false, and reading it throws instead of returning a
    // default.
    EXPECT_FALSE(registry.ValueExists("Signature"));
    try {
        registry.ReadString("Signature");
        ADD_FAILURE() << "no error";
    } catch (const RegistryError& error) {
        EXPECT_STREQ(error.what(), "Failed to get data for 'Signature'");
    }
    // After CloseKey no key is open: ValueExists returns false and a write throws.
    registry.CloseKey();
    EXPECT_FALSE(registry.ValueExists("Signature"));
    EXPECT_THROW(registry.WriteString("Signature", "x"), RegistryError);
}

TEST_F(RegistryFileTest, OpeningWithoutCreateLeavesNoFile) {
    Registry registry(FilePath());
    // Opening without create fails on a missing key and creates neither the folder nor the file.
    EXPECT_FALSE(registry.OpenKey(kSettingsKey, false));
    EXPECT_FALSE(fs::exists(Folder()));
    EXPECT_TRUE(registry.OpenKey(kSettingsKey, true));
    EXPECT_TRUE(Registry(FilePath()).OpenKey(kSettingsKey, false));
    // Windows matches key names without regard to case.
    EXPECT_TRUE(Registry(FilePath()).OpenKey("\\SOFTWARE\\corvane\\SMSClient\\settings", false));
    // Only the full key path exists in the file, so a parent path is not a key of its own.
    EXPECT_FALSE(Registry(FilePath()).OpenKey("\\Software\\Corvane", false));
}

TEST_F(RegistryFileTest, KeyPathsTheFileCannotHoldAreRefused) {
    // An empty path, a lone backslash, an empty path segment or a newline cannot be written as a
    // header line, so each is refused and no file is created.
    for (const char* key : {"", "\\", "\\\\Software", "\\Software\\\\Corvane", "\\Soft\nware"}) {
        EXPECT_FALSE(Registry(FilePath()).OpenKey(key, true)) << key;
    }
    EXPECT_FALSE(fs::exists(FilePath()));
    Registry registry = OpenSettings();
    EXPECT_THROW(registry.WriteString("Bad\nName", "x"), RegistryError);
}

TEST_F(RegistryFileTest, OpeningSeesWritesOfAnotherRegistry) {
    Registry first = OpenSettings();
    Registry second = OpenSettings();
    second.WriteString("Signature", "Ann");
    // first read the file when its key was opened, so it sees second's write only after reopening
    // the key.
    EXPECT_FALSE(first.ValueExists("Signature"));  // read when the key was opened
    // The write is merged into the current file rather than writing first's older copy over it.
    first.WriteString("ServerLoginName", "ann");   // does not undo the other write
    first.CloseKey();
    ASSERT_TRUE(first.OpenKey(kSettingsKey, false));
    EXPECT_EQ(first.ReadString("Signature"), "Ann");
    EXPECT_EQ(first.ReadString("ServerLoginName"), "ann");
}

TEST_F(RegistryFileTest, DeletedValueLeavesTheFileAndTheOthersAsTheyWere) {
    {
        Registry registry = OpenSettings();
        registry.WriteString("ServerLoginName", "ann");
        registry.WriteBinaryData("ServerPassword", "\x35\x1f");
        registry.WriteString("Signature", "Ann");
    }
    Registry other = OpenSettings();
    Registry registry = OpenSettings();
    // other writes after registry has opened the key; the delete must keep that value, which ends
    // up last in the file.
    other.WriteString("DefaultCountryCode", "44");  // a write the delete must not undo
    registry.DeleteValue("ServerPassword");
    EXPECT_FALSE(registry.ValueExists("ServerPassword"));
    // Deleting a value that is already gone returns without an exception.
    registry.DeleteValue("ServerPassword");  // nothing there: no error
    EXPECT_EQ(ReadFileBytes(FilePath()),
              "REGEDIT4\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Corvane\\SMSClient\\Settings]\n"
              "\"ServerLoginName\"=\"ann\"\n"
              "\"Signature\"=\"Ann\"\n"
              "\"DefaultCountryCode\"=\"44\"\n");
    // The file is rewritten with mode 0600 (owner read and write).
    EXPECT_EQ(Mode(FilePath()), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RegistryFileTest, FolderAndFileArePrivate) {
    OpenSettings().WriteString("ServerPassword", "x");
    // Both folders the registry creates get mode 0700, and the file gets 0600.
    EXPECT_EQ(Mode(Folder()), fs::perms::owner_all);
    EXPECT_EQ(Mode(Folder().parent_path()), fs::perms::owner_all);
    EXPECT_EQ(Mode(FilePath()), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RegistryFileTest, AnOpenFileBecomesPrivateAtTheNextWrite) {
    fs::create_directories(Folder());
    std::ofstream(FilePath()) << "REGEDIT4\n";
    // The file starts with mode 0644; a single write must narrow it to 0600.
    fs::permissions(FilePath(), fs::perms(0644));
    OpenSettings().WriteInteger("ServerIPPort", 1);
    EXPECT_EQ(Mode(FilePath()), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RegistryFileTest, WritesLeaveNoTemporaryFiles) {
    for (int i = 0; i < 5; ++i)
        OpenSettings().WriteInteger("COL0", i);
    // Five writes, each replacing the file, must leave only registry.reg in the folder.
    EXPECT_EQ(FolderEntries(Folder()), std::vector<std::string>{"registry.reg"});
}

// A write that cannot finish (here: the file size limit is reached) must leave
// the previous file whole.
TEST_F(RegistryFileTest, FailedWriteKeepsTheOldFile) {
    OpenSettings().WriteString("Signature", "Ann");
    const std::string before = ReadFileBytes(FilePath());

    std::optional<std::string> error;
    {
        // While the limit is in scope, no file may grow beyond 4096 bytes, so the 100000-character
        // value cannot be written and the write throws.
        test::FileSizeLimit limit(4096);
        try {
            OpenSettings().WriteString("Signature", std::string(100000, 'x'));
        } catch (const RegistryError& e) {
            error = e.what();
        }
    }

    EXPECT_EQ(error, "Failed to set data for 'Signature'");
    // The old bytes are untouched, no partly written file remains, and the old value still reads
    // back.
    EXPECT_EQ(ReadFileBytes(FilePath()), before);
    EXPECT_EQ(FolderEntries(Folder()), std::vector<std::string>{"registry.reg"});
    EXPECT_EQ(OpenSettings().ReadString("Signature"), "Ann");
}

// A small write fails as a large one does: the whole text goes out in one write,
// never into a buffer whose failed flush would go unnoticed.
TEST_F(RegistryFileTest, FailedSmallWriteKeepsTheOldFile) {
    OpenSettings().WriteString("ServerIPAddress", "127.0.0.1");
    OpenSettings().WriteString("ServerLoginName", "ann");
    const std::string before = ReadFileBytes(FilePath());

    bool failed = false;
    {
        // The file already holds a header and two values, so even a three-letter value pushes the
        // new text past 16 bytes.
        test::FileSizeLimit limit(16);
        try {
            OpenSettings().WriteString("Signature", "Ann");
        } catch (const RegistryError&) {
            failed = true;
        }
    }

    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadFileBytes(FilePath()), before);
    EXPECT_EQ(OpenSettings().ReadString("ServerLoginName"), "ann");
}

TEST_F(RegistryFileTest, HandEditedFileIsRead) {
    fs::create_directories(Folder());
    // Lines end in CR LF, there is a comment line starting with ';' and a line that is no value,
    // yet the value is still read. The next test shows that such a file is copied before it is
    // written.
    std::ofstream(FilePath(), std::ios::binary)
        << "REGEDIT4\r\n\r\n; "
           "mine\r\n[HKEY_CURRENT_USER\\Software\\Corvane\\SMSClient\\Settings]\r\n"
           "what is this\r\n\"ServerIPPort\"=dword:00000a94\r\n";
    Registry registry = OpenSettings();
    EXPECT_EQ(registry.ReadInteger("ServerIPPort"), 2708);
}

// A file the reader cannot make full sense of is never written over as it is:
// the user's settings in it survive as a copy beside it.
TEST_F(RegistryFileTest, FileNotWhollyUnderstoodIsKeptBeforeItIsWritten) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string utf16;
    // Builds UTF-16LE text by following each ASCII byte with a zero byte, with no byte order mark.
    for (char c : std::string("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software]\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    const Case cases[] = {
        {"garbage", std::string("\x7f\x45LF\x02\x01\x01\0\0garbage", 17)},
        {"cut inside a key header",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Corvane\\SMSClient\\Sett"},
        {"UTF-16 without a byte order mark", utf16},
        {"a line that is no value", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\X]\nwhat is this\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so copies left by earlier cases do not count.
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        std::ofstream(FilePath(), std::ios::binary) << c.bytes;
        test::BoxRecorder boxes;

        Registry written = OpenSettings();
        written.WriteString("Signature", "Ann");
        // The write keeps its notice instead of showing it; ShowNotices hands it to the message
        // box that BoxRecorder records.
        ShowNotices(written.TakeNotices());

        const std::vector<std::string> shown = boxes.TakeTexts();
        ASSERT_EQ(shown.size(), 1u);
        const std::string prefix =
            "registry.reg could not be read in full. The original file was kept as ";
        ASSERT_EQ(shown[0].substr(0, prefix.size()), prefix);
        const std::string copy = shown[0].substr(prefix.size());
        // The copy's name is the file path followed by ".damaged-" (9 characters) and a suffix; it
        // must hold the original bytes with mode 0600.
        EXPECT_EQ(copy.substr(0, FilePath().size() + 9), FilePath() + ".damaged-");
        EXPECT_EQ(ReadFileBytes(copy), c.bytes);
        EXPECT_EQ(Mode(copy), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(OpenSettings().ReadString("Signature"), "Ann");
        // The new file is understood: the next write keeps nothing more.
        Registry again = OpenSettings();
        again.WriteString("Signature", "Bo");
        ShowNotices(again.TakeNotices());
        EXPECT_TRUE(boxes.Take().empty());
    }
}

TEST_F(RegistryFileTest, FileUnderstoodInFullIsWrittenWithoutACopy) {
    fs::create_directories(Folder());
    // A "[-" header and a "=-" value are deletions in the export format; they are understood, so
    // writing keeps no copy.
    std::ofstream(FilePath(), std::ios::binary)
        << "REGEDIT4\r\n\r\n; mine\r\n[-HKEY_CURRENT_USER\\Software\\Gone]\r\n"
           "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Old\"=-\r\n\"Kept\"=\"yes\"\r\n";
    test::BoxRecorder boxes;
    OpenSettings().WriteString("Signature", "Ann");
    EXPECT_TRUE(boxes.Take().empty());
    EXPECT_EQ(FolderEntries(Folder()), std::vector<std::string>{"registry.reg"});
}

// A carried-over export can hold a great many keys: opening a key, reading and
// writing take time in proportion to the file, not to its square (a file of
// 100,000 keys took minutes). Timed against a file a fifth the size.
TEST_F(RegistryFileTest, TimeGrowsInProportionToTheFileNotItsSquare) {
    // Writes a file with the given number of keys, each holding a dword and a string value.
    const auto writeFile = [&](int keys) {
        fs::create_directories(Folder());
        std::ofstream file(FilePath(), std::ios::binary | std::ios::trunc);
        file << "REGEDIT4\n";
        for (int i = 0; i < keys; ++i)
            file << "\n[HKEY_CURRENT_USER\\Software\\Vendor\\Key" << i << "]\n\"Value\"=dword:"
                 << "0000000" << (i % 10) << "\n\"Name\"=\"k" << i << "\"\n";
    };
    // Opens the last key, reads it and writes to it; the best of two rounds.
    const auto time = [&](int keys) {
        writeFile(keys);
        qint64 best = std::numeric_limits<qint64>::max();
        for (int round = 0; round < 2; ++round) {
            QElapsedTimer elapsed;
            elapsed.start();
            Registry registry(FilePath());
            // The last key is looked up, so the lookup must pass over every other key in the file.
            const std::string last = "\\Software\\Vendor\\Key" + std::to_string(keys - 1);
            EXPECT_TRUE(registry.OpenKey(last, false));
            EXPECT_EQ(registry.ReadString("Name"), "k" + std::to_string(keys - 1));
            registry.WriteString("Name", "k" + std::to_string(keys - 1));
            // Keeping the faster of two rounds cuts noise from a first, colder run.
            best = std::min(best, elapsed.nsecsElapsed());
        }
        return best;
    };
    // Five times the keys: a bound of 12 leaves room for noise above the linear ratio and stays
    // far below the quadratic one.
    const qint64 small = time(10'000);
    const qint64 large = time(50'000);
    // Linear: about five times; quadratic: about twenty-five.
    EXPECT_LT(large, 12 * small) << "10,000 keys: " << small / 1000000
                                 << " ms, 50,000 keys: " << large / 1000000 << " ms";
}

TEST(DefaultRegistryPath, FollowsTheConfigFolderOfTheDesktop) {
    test::EnvironmentGuard config("XDG_CONFIG_HOME");
    test::EnvironmentGuard home("HOME");
    setenv("HOME", "/home/ann", 1);
    setenv("XDG_CONFIG_HOME", "/srv/cfg", 1);
    // An absolute XDG_CONFIG_HOME is used directly, with Corvane/registry.reg added.
    EXPECT_EQ(DefaultRegistryPath(), "/srv/cfg/Corvane/registry.reg");
    unsetenv("XDG_CONFIG_HOME");
    // With the variable unset, the path falls back to HOME/.config.
    EXPECT_EQ(DefaultRegistryPath(), "/home/ann/.config/Corvane/registry.reg");
    setenv("XDG_CONFIG_HOME", "", 1);
    // An empty XDG_CONFIG_HOME is treated as if it were unset.
    EXPECT_EQ(DefaultRegistryPath(), "/home/ann/.config/Corvane/registry.reg");
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not absolute: ignored
    EXPECT_EQ(DefaultRegistryPath(), "/home/ann/.config/Corvane/registry.reg");
}

}  // namespace
}  // namespace corvane
