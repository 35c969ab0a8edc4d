/*
 * Checks how the settings load picks its values: built-in defaults on the first run, overridden by
 * an INI file beside the program or in a system configuration folder, and only the registry file
 * on later starts. The fixture builds every path inside a temporary profile. Its Load resets the
 * settings, runs LoadSettings and shows the notices that load gathered, so a BoxRecorder in the
 * test catches them, and it returns whether the load saw a first run. Later tests cover scrambled
 * binary values and their size limit, where the password is kept, how SettingsEnvironment is read
 * from the process environment, the signature suffix and editor limit, and how an address is
 * classed for the socket.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "messaging/editor_rules.h"
#include "platform/registry_file.h"
#include "platform/support.h"
#include "platform/ui/notices.h"
#include "settings/settings_store.h"
#include "tests/support/box_recorder.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_profile.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Every folder the load looks at lies in a temporary folder of the test.
class SettingsStoreTest : public ::testing::Test {
  protected:
    // The data folder the profile expects when no DBName points elsewhere; tests compare both
    // DataFolder and the stored DBName against it.
    std::string DefaultFolder() const { return profile_.DataFolder(); }

    void WriteIni(const std::string& text) {
        // The opt folder under the root is made first, because std::ofstream creates no folders,
        // and a failed open writes nothing without any error.
        fs::create_directories(root_ + "/opt");
        std::ofstream(env_.iniPath) << text;
    }

    template <typename Access>
    void WithSettings(Access access) {
        // Hands access the settings key of the profile's registry file, so a test can write values
        // before a load or check what a load stored.
        profile_.WithSettings(access);
    }

    bool Load() {
        // A fresh AppSettings for each load, so a value missing from the registry shows as the
        // type's default instead of lingering from an earlier load in the same test.
        settings_ = AppSettings();
        const SettingsLoad loaded = LoadSettings(settings_, env_);
        // Shown here so that a BoxRecorder alive in the test catches each notice the load
        // gathered, in the order they were told.
        ShowNotices(loaded.Told);
        return loaded.FirstRun;
    }

    test::TempProfile profile_;
    // These references point into profile_ and are valid only because profile_ is declared above
    // them and so is constructed first.
    const std::string& root_ = profile_.Root();
    SettingsEnvironment& env_ = profile_.Environment();
    AppSettings settings_;
};

TEST_F(SettingsStoreTest, FirstRunWithoutIniTakesTheBuiltInDefaults) {
    // With no INI, 2708 and "44" are the built-in defaults. The first run makes the data folder
    // and records it as DBName, which the lambda below reads back.
    EXPECT_TRUE(Load());
    EXPECT_TRUE(fs::is_directory(DefaultFolder()));
    EXPECT_EQ(settings_.DataFolder, DefaultFolder());
    EXPECT_EQ(settings_.ServerIPAddress, "");
    EXPECT_EQ(settings_.ServerIPPort, 2708);
    EXPECT_EQ(settings_.DefaultCountryCode, "44");
    EXPECT_EQ(settings_.Signature, "");
    EXPECT_EQ(settings_.ServerPassword, "");
    WithSettings([&](Registry& r) { EXPECT_EQ(r.ReadString("DBName"), DefaultFolder()); });
}

TEST_F(SettingsStoreTest, FirstRunTakesTheIniDefaults) {
    // Only the DefaultSetup section is read; each key present replaces the matching built-in
    // default.
    WriteIni("[DefaultSetup]\nIPAddress=sms.example.net\nIPPort=2709\nDefaultCountryCode=353\n");
    EXPECT_TRUE(Load());
    EXPECT_EQ(settings_.ServerIPAddress, "sms.example.net");
    EXPECT_EQ(settings_.ServerIPPort, 2709);
    // No country code is stored yet, and the INI file's one is the one the user asked for.
    EXPECT_EQ(settings_.DefaultCountryCode, "353");
}

TEST_F(SettingsStoreTest, StoredValuesOutrankTheIniOnTheFirstRun) {
    WriteIni("[DefaultSetup]\nIPAddress=ini.example.net\nIPPort=1\nDefaultCountryCode=353\n");
    // A value already in the registry wins over the INI even on a first run, while the address,
    // absent from the registry, still comes from the INI.
    WithSettings([](Registry& r) {
        r.WriteInteger("ServerIPPort", 4000);
        r.WriteString("DefaultCountryCode", "49");
    });
    EXPECT_TRUE(Load());
    EXPECT_EQ(settings_.ServerIPAddress, "ini.example.net");
    EXPECT_EQ(settings_.ServerIPPort, 4000);
    EXPECT_EQ(settings_.DefaultCountryCode, "49");
}

// An installed program has no INI file beside it; the operator's defaults then
// come from the system configuration folders.
TEST_F(SettingsStoreTest, FirstRunIniIsTheOneBesideTheProgramElseASystemOne) {
    const auto writeSystemIni = [&](const std::string& folder, const std::string& port) {
        fs::create_directories(root_ + folder + "/Corvane");
        std::ofstream(root_ + folder + "/Corvane/Corvane.INI") << "[DefaultSetup]\nIPPort=" << port;
    };
    // configFolders are tried in order. The second ends with a slash, which the path join does not
    // double, as the expected path shows.
    env_.configFolders = {root_ + "/xdg-a", root_ + "/xdg-b/"};
    // No folder holds an INI yet, so the result is empty and the built-in defaults apply.
    EXPECT_EQ(FirstRunIniPath(env_), "");
    writeSystemIni("/xdg-b", "2002");
    EXPECT_EQ(FirstRunIniPath(env_), root_ + "/xdg-b/Corvane/Corvane.INI");
    // Once both folders hold one, the earlier folder in configFolders is chosen.
    writeSystemIni("/xdg-a", "2001");
    EXPECT_EQ(FirstRunIniPath(env_), root_ + "/xdg-a/Corvane/Corvane.INI");
    EXPECT_TRUE(Load());
    EXPECT_EQ(settings_.ServerIPPort, 2001);

    // The INI beside the program outranks every system one.
    WriteIni("[DefaultSetup]\nIPPort=2000\n");
    EXPECT_EQ(FirstRunIniPath(env_), env_.iniPath);
    // Removing the data folder makes the next load a first run again, and the INI is read only on
    // a first run.
    fs::remove_all(DefaultFolder());
    EXPECT_TRUE(Load());
    EXPECT_EQ(settings_.ServerIPPort, 2000);
}

TEST_F(SettingsStoreTest, LaterStartReadsOnlyTheRegistry) {
    WriteIni("[DefaultSetup]\nIPAddress=sms.example.net\nIPPort=2709\nDefaultCountryCode=353\n");
    ASSERT_TRUE(Load());
    // The first load copied none of the INI values into the registry. The second load, no longer a
    // first run, therefore sees no address, no port, and the built-in country code instead of 353.
    EXPECT_FALSE(Load());
    EXPECT_EQ(settings_.ServerIPAddress, "");
    EXPECT_EQ(settings_.ServerIPPort, 0);  // the setup dialog then asks for it
    EXPECT_EQ(settings_.DefaultCountryCode, "44");
    EXPECT_EQ(settings_.DataFolder, DefaultFolder());
}

TEST_F(SettingsStoreTest, LaterStartReadsEveryStoredValue) {
    ASSERT_TRUE(Load());
    WithSettings([](Registry& r) {
        r.WriteString("ServerIPAddress", "10.1.2.3");
        r.WriteInteger("ServerIPPort", 2708);
        r.WriteString("Signature", "Ann");
        // Scrambled values are stored as binary and must come back unscrambled, just as the plain
        // strings come back as written.
        WriteScrambledValue(r, "SenderNumber", "447700900123");
        r.WriteString("ServerLoginName", "ann");
        WriteScrambledValue(r, "ServerPassword", "s3cret");
        r.WriteString("DefaultCountryCode", "1");
    });
    EXPECT_FALSE(Load());
    EXPECT_EQ(settings_.ServerIPAddress, "10.1.2.3");
    EXPECT_EQ(settings_.ServerIPPort, 2708);
    EXPECT_EQ(settings_.Signature, "Ann");
    EXPECT_EQ(settings_.SenderNumber, "447700900123");
    EXPECT_EQ(settings_.ServerLoginName, "ann");
    EXPECT_EQ(settings_.ServerPassword, "s3cret");
    EXPECT_EQ(settings_.DefaultCountryCode, "1");
}

TEST_F(SettingsStoreTest, DBNameElsewhereMovesTheDataFolder) {
    ASSERT_TRUE(Load());
    WithSettings([&](Registry& r) { r.WriteString("DBName", root_ + "/elsewhere"); });
    EXPECT_FALSE(Load());
    EXPECT_EQ(settings_.DataFolder, root_ + "/elsewhere");
    // Only DataFolder moves; the default is still computed from env_, not from DBName.
    EXPECT_EQ(DataFolderDefault(env_), DefaultFolder());
}

TEST_F(SettingsStoreTest, DataFolderFallsBackUnderTheHomeFolder) {
    struct Case {
        std::string dataHome;
        std::string expected;
    };
    // A dataHome that is empty or names a missing folder falls back under the home folder, and a
    // trailing slash is not doubled.
    const Case cases[] = {
        {root_ + "/share", root_ + "/share/Corvane/Data"},
        {root_ + "/share/", root_ + "/share/Corvane/Data"},
        {root_ + "/no-such-folder", root_ + "/home/Corvane/Data"},
        {"", root_ + "/home/Corvane/Data"},
    };
    for (const Case& c : cases) {
        env_.dataHome = c.dataHome;
        EXPECT_EQ(DataFolderDefault(env_), c.expected) << c.dataHome;
    }
    EXPECT_TRUE(Load());  // the missing home folder is made along with the data folder
    EXPECT_TRUE(fs::is_directory(root_ + "/home/Corvane/Data"));
}

TEST_F(SettingsStoreTest, DataFolderIsMadePrivateWhateverTheUmask) {
    // Under umask(0) a folder made with default modes would be open to everyone. The test expects
    // exactly owner_all, so the load must set the modes itself.
    const mode_t previous = ::umask(0);
    const bool firstRun = Load();
    ::umask(previous);
    ASSERT_TRUE(firstRun);
    for (const std::string& folder : {root_ + "/share/Corvane", root_ + "/share/Corvane/Data"}) {
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::mask, fs::perms::owner_all)
            << folder;
    }
}

// With no $XDG_DATA_HOME the desktop's default data home is made when missing,
// private like every folder made on the way to it; folders that exist keep
// their modes.
TEST_F(SettingsStoreTest, MissingDefaultDataHomeIsMadePrivate) {
    // Under umask 022 a folder made with default modes would get 0755, so the 0700 checks below
    // show that the load sets the mode itself.
    const mode_t savedMask = umask(022);
    fs::create_directories(root_ + "/home");
    // The home folder already exists at 0755, and the load must leave that mode as it is.
    fs::permissions(root_ + "/home", fs::perms(0755));
    env_.dataHome = root_ + "/home/.local/share";
    // makeDataHome lets the load create the data home itself, as FromProcess sets when no usable
    // XDG_DATA_HOME was given.
    env_.makeDataHome = true;
    EXPECT_TRUE(Load());
    umask(savedMask);
    EXPECT_EQ(settings_.DataFolder, root_ + "/home/.local/share/Corvane/Data");
    EXPECT_TRUE(fs::is_directory(settings_.DataFolder));
    const auto mode = [](const std::string& path) {
        return fs::status(path).permissions() & fs::perms::all;
    };
    EXPECT_EQ(mode(root_ + "/home"), fs::perms(0755));
    EXPECT_EQ(mode(root_ + "/home/.local"), fs::perms(0700));
    EXPECT_EQ(mode(root_ + "/home/.local/share"), fs::perms(0700));
    WithSettings([&](Registry& r) { EXPECT_EQ(r.ReadString("DBName"), settings_.DataFolder); });
}

TEST_F(SettingsStoreTest, FolderThatCannotBeMadeIsNoError) {
    // A plain file standing where the data folder's parent belongs makes creating the data folder
    // fail.
    std::ofstream(root_ + "/share/Corvane") << "a file in the way";
    EXPECT_TRUE(Load());
    // The failure raises nothing: the defaults are still taken and the folder path is still
    // reported.
    EXPECT_EQ(settings_.DataFolder, DefaultFolder());
    EXPECT_EQ(settings_.ServerIPPort, 2708);
    EXPECT_TRUE(Load());  // still no folder: still a first run
}

TEST_F(SettingsStoreTest, WrongTypedValueIsShownAndTheRestIsRead) {
    ASSERT_TRUE(Load());
    WithSettings([](Registry& r) {
        r.WriteString("ServerIPAddress", "10.1.2.3");
        // This value and the integer login below are written with the wrong type for their fields.
        r.WriteString("ServerIPPort", "2708");
        r.WriteString("Signature", "Ann");
        r.WriteInteger("ServerLoginName", 7);
        WriteScrambledValue(r, "ServerPassword", "pw");
        r.WriteString("DefaultCountryCode", "353");
    });
    test::BoxRecorder boxes;
    EXPECT_FALSE(Load());
    const std::vector<BoxRequest> shown = boxes.Take();
    // One Exception box per wrong value, in the order the load reads them. Each such field keeps
    // its empty or zero default, and the other values are read as stored.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, BoxKind::Exception);
    EXPECT_EQ(shown[0].title, "Corvane");
    EXPECT_EQ(shown[0].text, "Invalid data type for 'ServerIPPort'");
    EXPECT_EQ(shown[1].text, "Invalid data type for 'ServerLoginName'");
    EXPECT_EQ(settings_.ServerIPAddress, "10.1.2.3");
    EXPECT_EQ(settings_.ServerIPPort, 0);
    EXPECT_EQ(settings_.Signature, "Ann");
    EXPECT_EQ(settings_.ServerLoginName, "");
    EXPECT_EQ(settings_.ServerPassword, "pw");
    EXPECT_EQ(settings_.DefaultCountryCode, "353");
}

TEST_F(SettingsStoreTest, WrongTypedCountryCodeFallsBackToTheDefault) {
    ASSERT_TRUE(Load());
    // An integer where the country-code string is expected makes the field fall back to the
    // built-in 44 rather than staying empty.
    WithSettings([](Registry& r) { r.WriteInteger("DefaultCountryCode", 44); });
    test::BoxRecorder boxes;
    EXPECT_FALSE(Load());
    EXPECT_EQ(boxes.TakeTexts(),
              std::vector<std::string>{"Invalid data type for 'DefaultCountryCode'"});
    EXPECT_EQ(settings_.DefaultCountryCode, "44");
}

TEST_F(SettingsStoreTest, TwentyCharacterPasswordIsStoredAsTwentyBytes) {
    const std::string password = "abcdefghij0123456789";
    ASSERT_TRUE(Load());
    WithSettings([&](Registry& r) { WriteScrambledValue(r, "ServerPassword", password); });
    WithSettings([&](Registry& r) {
        // 50 is the read limit. The 20 stored bytes fit, carry no terminator, and differ from the
        // plain text because they are scrambled.
        const std::string stored = r.ReadBinaryData("ServerPassword", 50);
        EXPECT_EQ(stored.size(), 20u);
        EXPECT_NE(stored, password);
    });
    EXPECT_FALSE(Load());
    EXPECT_EQ(settings_.ServerPassword, password);
}

// "R" is the first key byte of TRIGOLDEX, so this password scrambles to a leading
// zero byte; read as a zero-terminated text it would come back empty.
TEST_F(SettingsStoreTest, PasswordScramblingToAZeroByteReadsBackWhole) {
    const std::string password = "Rover2708";
    ASSERT_TRUE(Load());
    WithSettings([&](Registry& r) { WriteScrambledValue(r, "ServerPassword", password); });
    WithSettings([&](Registry& r) {
        const std::string stored = r.ReadBinaryData("ServerPassword", 50);
        ASSERT_EQ(stored.size(), password.size());
        EXPECT_EQ(stored[0], '\0');
    });
    // The load must take the value's stored length and not stop at the first zero byte.
    EXPECT_FALSE(Load());
    EXPECT_EQ(settings_.ServerPassword, password);
}

// Bytes as earlier versions stored "secret" (ScrambleText with TRIGOLDEX, one byte
// per character), written into the file by hand.
TEST_F(SettingsStoreTest, ValuesStoredByEarlierVersionsReadBack) {
    ASSERT_TRUE(Load());
    // Appended straight into the registry file's text form, bypassing WriteScrambledValue, so the
    // load is checked against bytes it did not write itself.
    std::ofstream(env_.registryPath, std::ios::app)
        << "\"ServerPassword\"=hex:21,f7,b6,4e,19,ec\n"
           "\"SenderNumber\"=hex:66,a6,e2,0b,4c,a8,da,f0,62,a3\n";
    EXPECT_FALSE(Load());
    EXPECT_EQ(settings_.ServerPassword, "secret");
    EXPECT_EQ(settings_.SenderNumber, "4477009001");
}

TEST_F(SettingsStoreTest, ScrambledValueOverFiftyBytesIsShown) {
    ASSERT_TRUE(Load());
    WithSettings([](Registry& r) {
        // 51 raw bytes go past the 50-byte limit and are refused with a notice, leaving the
        // password empty. The exactly-50-byte value still reads in full, and the values after the
        // refused one are still read.
        r.WriteBinaryData("ServerPassword", std::string(51, 'x'));
        WriteScrambledValue(r, "SenderNumber", std::string(50, '7'));
        r.WriteString("DefaultCountryCode", "353");
    });
    test::BoxRecorder boxes;
    EXPECT_FALSE(Load());
    EXPECT_EQ(boxes.TakeTexts(),
              std::vector<std::string>{"Invalid data type for 'ServerPassword'"});
    EXPECT_EQ(settings_.ServerPassword, "");
    EXPECT_EQ(settings_.SenderNumber, std::string(50, '7'));
    EXPECT_EQ(settings_.DefaultCountryCode, "353");
}

// The password is the keyring's only where the file says so and holds none
// itself; a value the load cannot read still marks the file as its place, so
// nothing reads past it into the keyring.
TEST_F(SettingsStoreTest, ThePasswordIsTheFilesWhileTheFileHoldsOne) {
    struct Case {
        const char* name;
        std::function<void(Registry&)> store;
        bool inKeyring;
    };
    auto inKeyring = [](Registry& r) { r.WriteInteger("PasswordInKeyring", 1); };
    const Case cases[] = {
        {"stored", [](Registry& r) { WriteScrambledValue(r, "ServerPassword", "pw"); }, false},
        {"empty", [](Registry& r) { WriteScrambledValue(r, "ServerPassword", ""); }, false},
        {"unreadable", [](Registry& r) { r.WriteString("ServerPassword", "pw"); }, false},
        {"none", [](Registry& r) { r.WriteString("ServerLoginName", "ann"); }, false},
        {"in the keyring", inKeyring, true},
        {"in the keyring, said 0", [](Registry& r) { r.WriteInteger("PasswordInKeyring", 0); },
         false},
        {"in both",
         [&](Registry& r) {
             inKeyring(r);
             WriteScrambledValue(r, "ServerPassword", "pw");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty registry file, so no value from an earlier case remains.
        fs::remove(env_.registryPath);
        WithSettings(c.store);
        test::BoxRecorder boxes;
        // The return value is ignored because only the first case runs as a first run.
        Load();
        // In every case PasswordUnread equals PasswordInKeyring: the load leaves the password
        // unread only when it belongs to the keyring.
        EXPECT_EQ(settings_.PasswordInKeyring, c.inKeyring);
        EXPECT_EQ(settings_.PasswordUnread, c.inKeyring);
        boxes.TakeTexts();  // the unreadable value is shown, as any other
    }
}

TEST_F(SettingsStoreTest, SavingWritesThePasswordOnlyWhereTheFileKeepsIt) {
    AppSettings settings;
    settings.ServerPassword = "s3cret";
    // The order false, true, false checks that each save also removes the value that the other
    // choice left behind.
    for (const bool inKeyring : {false, true, false}) {
        settings.PasswordInKeyring = inKeyring;
        // SaveSettings writes to the registry path directly, with no data folder or earlier load
        // needed.
        ASSERT_TRUE(SaveSettings(settings, env_.registryPath).Saved);
        WithSettings([&](Registry& r) {
            EXPECT_EQ(r.ValueExists("ServerPassword"), !inKeyring) << inKeyring;
            EXPECT_EQ(r.ValueExists("PasswordInKeyring"), inKeyring) << inKeyring;
            EXPECT_EQ(r.ValueExists("ServerLoginName"), true);
        });
        AppSettings read;
        // Reading back what was just saved raises no notice.
        EXPECT_EQ(LoadSettings(read, env_).Told, Notices{});
        EXPECT_EQ(read.PasswordInKeyring, inKeyring);
    }
}

TEST(SettingsEnvironment, TakesTheFoldersOfTheDesktopAndTheProgramFile) {
    test::EnvironmentGuard home("HOME");
    test::EnvironmentGuard data("XDG_DATA_HOME");
    test::EnvironmentGuard config("XDG_CONFIG_HOME");
    setenv("HOME", "/home/ann", 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    // With XDG_DATA_HOME and XDG_CONFIG_HOME unset, both fall back under HOME: .local/share for
    // data and .config for the registry file.
    SettingsEnvironment env = SettingsEnvironment::FromProcess();
    EXPECT_EQ(env.homeDir, "/home/ann");
    EXPECT_EQ(env.dataHome, "/home/ann/.local/share");
    EXPECT_EQ(env.registryPath, "/home/ann/.config/Corvane/registry.reg");
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    EXPECT_EQ(env.iniPath, program + ".INI");  // the test program's name has no extension
    // makeDataHome is true only when dataHome was derived from HOME rather than taken from
    // XDG_DATA_HOME.
    EXPECT_TRUE(env.makeDataHome);
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(SettingsEnvironment::FromProcess().dataHome, "/srv/data");
    EXPECT_FALSE(SettingsEnvironment::FromProcess().makeDataHome);
    setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: as if unset
    EXPECT_EQ(SettingsEnvironment::FromProcess().dataHome, "/home/ann/.local/share");
    EXPECT_TRUE(SettingsEnvironment::FromProcess().makeDataHome);
}

TEST(SettingsEnvironment, SystemConfigFoldersComeFromXdgConfigDirs) {
    test::EnvironmentGuard dirs("XDG_CONFIG_DIRS");
    using Folders = std::vector<std::string>;
    // XDG_CONFIG_DIRS is split on colons, and empty and relative entries are dropped. When no
    // entry remains, or the variable is unset or empty, /etc/xdg is used alone.
    const std::pair<const char*, Folders> cases[] = {
        {nullptr, {"/etc/xdg"}},
        {"", {"/etc/xdg"}},
        {"/etc/xdg/xdg-plasma:/etc/xdg", {"/etc/xdg/xdg-plasma", "/etc/xdg"}},
        {"relative::/opt/conf:", {"/opt/conf"}},
        {"relative", {"/etc/xdg"}},
    };
    for (const auto& [value, folders] : cases) {
        if (value == nullptr) {
            unsetenv("XDG_CONFIG_DIRS");
        } else {
            setenv("XDG_CONFIG_DIRS", value, 1);
        }
        EXPECT_EQ(SettingsEnvironment::FromProcess().configFolders, folders)
            << (value ? value : "(unset)");
    }
}

TEST(SignatureSuffix, SuffixAndEditorLimit) {
    struct Case {
        std::size_t signatureLength;
        std::size_t suffixLength;
        int memoLimit;
    };
    // The suffix is the signature plus three characters, a blank and two angle brackets. The limit
    // is 804 minus the suffix size, never below zero: a 3-character signature gives 6 and 798, 801
    // gives 804 and 0, and 5000 stays at 0. An empty signature adds nothing.
    const Case cases[] = {{0, 0, 804}, {3, 6, 798}, {800, 803, 1}, {801, 804, 0}, {5000, 5003, 0}};
    for (const Case& c : cases) {
        AppSettings settings;
        settings.Signature = std::string(c.signatureLength, 'a');
        const std::string suffix = SignatureSuffix(settings);
        EXPECT_EQ(suffix.size(), c.suffixLength) << c.signatureLength;
        EXPECT_EQ(MemoLimit(suffix), c.memoLimit) << c.signatureLength;
    }
    AppSettings settings;
    settings.Signature = "Ann";
    EXPECT_EQ(SignatureSuffix(settings), " <Ann>");
}

TEST(ApplySettingsToSocket, NumericAddressOrHostName) {
    using Kind = SocketTarget::Kind;
    // As these cases show, an address made only of digits and dots, or an empty one, is used as an
    // address. A letter, hyphen or leading blank makes it a host name.
    const std::pair<const char*, Kind> cases[] = {
        {"192.168.1.20", Kind::Address},
        {"127.0.0.1", Kind::Address},
        {"", Kind::Address},
        {"192.168.1.20a", Kind::Host},
        {"sms-gw.example.net", Kind::Host},
        {"10-0-0-1", Kind::Host},
        {"localhost", Kind::Host},
        {" 10.0.0.1", Kind::Host},
    };
    for (const auto& [address, kind] : cases) {
        AppSettings settings;
        settings.ServerIPAddress = address;
        settings.ServerIPPort = 2708;
        // The port passes through unchanged whichever kind is chosen.
        EXPECT_EQ(ApplySettingsToSocket(settings), (SocketTarget{kind, address, 2708})) << address;
    }
}

}  // namespace
}  // namespace corvane
