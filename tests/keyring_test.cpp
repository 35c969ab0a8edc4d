// The password against a real Secret Service: GNOME Keyring in a D-Bus session of
// the test's own (tests/support/keyring-session.sh, under which ctest runs every
// test of this program, each in a fresh keyring). What the keyring holds is read
// back with secret-tool; logins go to the gateway simulator on 127.0.0.1.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "gateway/gateway_server.h"
#include "platform/registry_file.h"
#include "platform/support.h"
#include "platform/win1252.h"
#include "session/server_channel.h"
#include "settings/password_store.h"
#include "settings/settings_store.h"
#include "settings/ui/tsetup_dlg.h"
#include "tests/support/box_recorder.h"
#include "tests/support/environment_guard.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/keyring_tools.h"
#include "tests/support/modal_script.h"
#include "tests/support/temp_profile.h"

namespace corvane {
namespace {

using test::KeyringEntry;
using Commands = std::vector<std::string>;

// The session key the simulator hands out, so the "pase" line can be compared.
constexpr const char* kKeyHex = "0102030405060708090A";
const std::string kKey = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A";

std::string PaseLine(std::string password) {
    ScrambleText(password, kKey);
    return "pase " + HexEncode(password);
}

std::string Utf8(const std::string& windows1252) {
    return ToQString(windows1252).toUtf8().toStdString();
}

class KeyringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::InKeyringSession())
            << "run under tests/support/keyring-session.sh (ctest does)";
        ASSERT_TRUE(SessionBusPresent());
        ASSERT_FALSE(test::KeyringLocked())
            << "an earlier test locked this session's keyring: run each test in a session "
               "of its own (ctest does)";
    }

    const std::string& SettingsFile() const { return profile.Environment().registryPath; }

    // Logs in to the simulator with the password the program would send; the
    // lines the simulator received.
    static Commands LogIn(AppSettings& settings, const std::string& settingsFile,
                          PasswordFileUse use = PasswordFileUse::Ignore) {
        gateway::GatewayConfig config = test::TestGatewayConfig();
        config.session_keys_hex = {kKeyHex};
        gateway::GatewayServer server(config);
        server.SetOutput([](const std::string&) {}, [](const std::string&) {});
        EXPECT_TRUE(server.Listen()) << server.ErrorText();
        std::string problem;
        ServerChannel channel([&] {
            PasswordLookup password = PasswordForLogin(settings, settingsFile, use);
            problem = password.problem;
            return LoginValues{"ann", password.password, {}};
        });
        channel.SetTarget({SocketTarget::Kind::Address, "127.0.0.1", server.Port()});
        EXPECT_TRUE(channel.OpenSession().Open());
        EXPECT_EQ(problem, "");
        channel.CloseSocket();
        return server.ReceivedCommands();
    }

    test::TempProfile profile;
};

TEST_F(KeyringTest, KeepsOnePasswordForEachSettingsFile) {
    const std::string other = profile.Root() + "/other/registry.reg";
    for (const std::string& password :
         {std::string("s3cret"), std::string(50, 'x'), std::string("\xE9t\xE9 \x80")}) {
        SCOPED_TRACE(password);
        const KeyringOutcome written = WriteKeyringPassword(SettingsFile(), password);
        EXPECT_EQ(written.answer, KeyringAnswer::Done) << written.reason;
        EXPECT_EQ(KeyringEntry(SettingsFile()), Utf8(password));
        const KeyringOutcome read = ReadKeyringPassword(SettingsFile());
        EXPECT_EQ(read.answer, KeyringAnswer::Done);
        EXPECT_EQ(read.password, password);
        EXPECT_EQ(ReadKeyringPassword(other).answer, KeyringAnswer::NotFound);
    }
    EXPECT_EQ(DeleteKeyringPassword(SettingsFile()).answer, KeyringAnswer::Done);
    EXPECT_EQ(KeyringEntry(SettingsFile()), std::nullopt);
    EXPECT_EQ(ReadKeyringPassword(SettingsFile()).answer, KeyringAnswer::NotFound);
    // Nothing left to delete is no failure.
    EXPECT_EQ(DeleteKeyringPassword(SettingsFile()).answer, KeyringAnswer::Done);
}

TEST_F(KeyringTest, AnEmptyPasswordIsKeptToo) {
    const KeyringOutcome written = WriteKeyringPassword(SettingsFile(), "");
    EXPECT_EQ(written.answer, KeyringAnswer::Done) << written.reason;
    const KeyringOutcome read = ReadKeyringPassword(SettingsFile());
    EXPECT_EQ(read.answer, KeyringAnswer::Done);
    EXPECT_EQ(read.password, "");
}

TEST_F(KeyringTest, ALockedKeyringRefusesToStore) {
    test::LockKeyring();
    const KeyringOutcome written = WriteKeyringPassword(SettingsFile(), "s3cret");
    EXPECT_EQ(written.answer, KeyringAnswer::Unavailable);
    EXPECT_NE(written.reason, "");
    EXPECT_EQ(written.reason.find("s3cret"), std::string::npos);
}

TEST_F(KeyringTest, AKeyringThatDoesNotAnswerCountsAsAbsentForThatAttempt) {
    ASSERT_EQ(WriteKeyringPassword(SettingsFile(), "s3cret").answer, KeyringAnswer::Done);
    const long daemon = test::KeyringDaemonPid();
    ASSERT_GT(daemon, 0);
    ASSERT_EQ(kill(pid_t(daemon), SIGSTOP), 0);
    {
        test::ManualClockScope time;
        test::Later later;
        bool returned = false;
        bool waitingAtTheLastMoment = false;
        // The wait runs the event loop: these run while the read is waiting.
        later.Run([&] { time.clock.Advance(kKeyringAnswerSeconds * 1000 - 1); }, 50);
        later.Run([&] { waitingAtTheLastMoment = !returned; }, 150);
        later.Run([&] { time.clock.Advance(1); }, 200);
        const KeyringOutcome read = ReadKeyringPassword(SettingsFile());
        returned = true;
        EXPECT_TRUE(waitingAtTheLastMoment);
        EXPECT_EQ(read.answer, KeyringAnswer::Unavailable);
        EXPECT_EQ(read.reason, "the keyring did not answer within 5 seconds");
    }
    ASSERT_EQ(kill(pid_t(daemon), SIGCONT), 0);
    // Answering again, the keyring counts again.
    const KeyringOutcome read = ReadKeyringPassword(SettingsFile());
    EXPECT_EQ(read.answer, KeyringAnswer::Done);
    EXPECT_EQ(read.password, "s3cret");
}

TEST_F(KeyringTest, WithoutASessionBusTheKeyringIsNeverAsked) {
    {
        test::NoSessionBus noBus;
        EXPECT_FALSE(SessionBusPresent());
        const KeyringOutcome written = WriteKeyringPassword(SettingsFile(), "s3cret");
        EXPECT_EQ(written.answer, KeyringAnswer::Unavailable);
        EXPECT_EQ(written.reason, "there is no D-Bus session bus");
        EXPECT_EQ(ReadKeyringPassword(SettingsFile()).answer, KeyringAnswer::Unavailable);
    }
    EXPECT_EQ(KeyringEntry(SettingsFile()), std::nullopt);
}

// An old profile at start, the keyring as each case has it: the password moves
// into the keyring only once the keyring has confirmed it, and the login sends it
// either way.
TEST_F(KeyringTest, StartMovesThePasswordOutOfTheFileOnlyWhenTheKeyringTakesIt) {
    enum class Keyring { Open, NoSessionBus, Locked };  // locked last: it stays so
    struct Case {
        const char* name;
        Keyring keyring;
        bool moved;
    };
    for (const Case& c :
         {Case{"open", Keyring::Open, true}, Case{"no session bus", Keyring::NoSessionBus, false},
          Case{"locked", Keyring::Locked, false}}) {
        SCOPED_TRACE(c.name);
        test::TempProfile own;
        const std::string& file = own.Environment().registryPath;
        own.WithSettings([](Registry& registry) {
            registry.WriteString("ServerLoginName", "ann");
            WriteScrambledValue(registry, "ServerPassword", "s3cret");
        });
        std::optional<test::NoSessionBus> noBus;
        if (c.keyring == Keyring::NoSessionBus)
            noBus.emplace();
        if (c.keyring == Keyring::Locked)
            test::LockKeyring();

        AppSettings settings;
        EXPECT_EQ(LoadSettings(settings, own.Environment()).Told, Notices{});
        EXPECT_FALSE(settings.PasswordInKeyring);
        const std::string before = test::ReadFileBytes(file);
        EXPECT_EQ(PreparePassword(settings, file), Notices{});
        EXPECT_EQ(settings.PasswordInKeyring, c.moved);
        EXPECT_EQ(settings.ServerPassword, "s3cret");
        const std::string after = test::ReadFileBytes(file);
        if (c.moved) {
            EXPECT_EQ(after.find("ServerPassword"), std::string::npos) << after;
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(LogIn(settings, file), (Commands{"CRYP", "user ann", PaseLine("s3cret")}));

        noBus.reset();
        EXPECT_EQ(KeyringEntry(file),
                  c.moved ? std::optional<std::string>("s3cret") : std::nullopt);
        if (!c.moved)
            continue;
        // The next start finds it in the keyring, and so does the login.
        AppSettings next;
        EXPECT_EQ(LoadSettings(next, own.Environment()).Told, Notices{});
        EXPECT_TRUE(next.PasswordInKeyring);
        EXPECT_TRUE(next.PasswordUnread);
        EXPECT_EQ(next.ServerPassword, "");
        EXPECT_EQ(PreparePassword(next, file), Notices{});
        EXPECT_FALSE(next.PasswordUnread);
        EXPECT_EQ(next.ServerPassword, "s3cret");
        AppSettings atLogin;
        EXPECT_EQ(LoadSettings(atLogin, own.Environment()).Told, Notices{});
        EXPECT_EQ(LogIn(atLogin, file), (Commands{"CRYP", "user ann", PaseLine("s3cret")}));
    }
}

// A settings file that holds no password (a first run, a profile never set up)
// has nothing to move: the keyring is left alone and the file says nothing of it.
TEST_F(KeyringTest, NothingStoredIsNothingToMove) {
    profile.WithSettings(
        [](Registry& registry) { registry.WriteString("ServerLoginName", "ann"); });
    AppSettings settings;
    EXPECT_EQ(LoadSettings(settings, profile.Environment()).Told, Notices{});
    EXPECT_EQ(PreparePassword(settings, SettingsFile()), Notices{});
    EXPECT_FALSE(settings.PasswordInKeyring);
    EXPECT_EQ(KeyringEntry(SettingsFile()), std::nullopt);
    EXPECT_EQ(test::ReadFileBytes(SettingsFile()).find("Password"), std::string::npos);
}

// The password file a command-line login names outranks the keyring; refused,
// it stops the login before anything is sent.
TEST_F(KeyringTest, APrivatePasswordFileOutranksTheKeyringAndAnOpenOneIsRefused) {
    ASSERT_EQ(WriteKeyringPassword(SettingsFile(), "s3cret").answer, KeyringAnswer::Done);
    AppSettings settings;
    settings.PasswordInKeyring = true;
    settings.PasswordUnread = true;
    const std::string path = profile.Root() + "/password";
    std::ofstream(path) << "n3w\n";
    test::EnvironmentGuard variable(kPasswordFileVariable);
    setenv(kPasswordFileVariable, path.c_str(), 1);

    gateway::GatewayConfig config = test::TestGatewayConfig();
    config.accounts[0].password = "n3w";
    config.session_keys_hex = {kKeyHex};
    gateway::GatewayServer server(config);
    server.SetOutput([](const std::string&) {}, [](const std::string&) {});
    ASSERT_TRUE(server.Listen()) << server.ErrorText();
    ServerChannel channel([&] {
        PasswordLookup password =
            PasswordForLogin(settings, SettingsFile(), PasswordFileUse::Honour);
        return LoginValues{"ann", password.password, password.problem};
    });
    channel.SetTarget({SocketTarget::Kind::Address, "127.0.0.1", server.Port()});

    chmod(path.c_str(), 0600);
    EXPECT_TRUE(channel.OpenSession().Open());
    channel.CloseSocket();
    EXPECT_EQ(server.ReceivedCommands(), (Commands{"CRYP", "user ann", PaseLine("n3w")}));

    chmod(path.c_str(), 0644);
    const SessionOutcome refused = channel.OpenSession();
    EXPECT_EQ(refused.Failure, SessionFailure::NoPassword);
    ASSERT_EQ(refused.Told.size(), 1u);
    EXPECT_EQ(refused.Told[0].Text, "CORVANE_PASSWORD_FILE: " + path +
                                        ": others may read or change it (mode 0644); refused: "
                                        "make it private with chmod 600");
    EXPECT_EQ(server.ConnectionsAccepted(), 1);
}

// The program itself, as a user starts it, against the simulator: the account
// "ann" with the password `kPassword`.
class ProgramKeyringTest : public KeyringTest {
  protected:
    static constexpr const char* kPassword = "n3w";

    ProgramKeyringTest() {
        server.SetOutput([](const std::string&) {}, [](const std::string&) {});
        EXPECT_TRUE(server.Listen()) << server.ErrorText();
    }

    static gateway::GatewayConfig Config() {
        gateway::GatewayConfig config = test::TestGatewayConfig();
        config.accounts[0].password = kPassword;
        config.session_keys_hex = {kKeyHex};
        return config;
    }

    // A user of an earlier version: the server set up, the password in the file.
    void StoreOldProfile(const std::string& password) {
        std::filesystem::create_directories(DataFolderDefault(profile.Environment()));
        profile.WithSettings([&](Registry& registry) {
            registry.WriteString("ServerIPAddress", "127.0.0.1");
            registry.WriteInteger("ServerIPPort", server.Port());
            registry.WriteString("ServerLoginName", "ann");
            WriteScrambledValue(registry, "ServerPassword", password);
        });
    }

    TForm1& Start(std::function<void(TSetupDlg&)> setup = {}) {
        if (setup)
            modal.ThenShown<TSetupDlg>(std::move(setup));
        windows = CreateProgramWindows(profile.Environment());
        windows->Form1->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(windows->Form1));
        return *windows->Form1;
    }

    void Stop() {
        windows->Form1->close();
        windows.reset();
    }

    void OpenSetup(std::function<void(TSetupDlg&)> setup) {
        modal.ThenShown<TSetupDlg>(std::move(setup));
        windows->Form1->Setup1->trigger();
    }

    static void Retype(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // Logs in as every server operation of the program does; the lines the
    // simulator received for it.
    Commands LogIn() {
        const std::size_t before = server.ReceivedCommands().size();
        ServerChannel& channel = windows->State.Channel;
        const SessionOutcome session = channel.OpenSession();
        EXPECT_TRUE(session.Open()) << (session.Told.empty() ? "" : session.Told.back().Text);
        channel.CloseSocket();
        const Commands all = server.ReceivedCommands();
        return Commands(all.begin() + std::ptrdiff_t(before), all.end());
    }

    const Commands kLogin{"CRYP", "user ann", PaseLine(kPassword)};

    gateway::GatewayServer server{Config()};
    test::BoxRecorder boxes;
    test::ModalScript modal;
    std::unique_ptr<ProgramWindows> windows;
};

TEST_F(ProgramKeyringTest, SetupOkPutsThePasswordIntoTheKeyringAndOutOfTheFile) {
    const std::int32_t port = server.Port();
    Start([port](TSetupDlg& dialog) {
        Retype(dialog.edIPAddress, "127.0.0.1");
        Retype(dialog.edIPPort, QString::number(port));
        QTest::keyClicks(dialog.edLogin, "ann");
        QTest::keyClicks(dialog.edPassword, kPassword);
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{});
    EXPECT_EQ(KeyringEntry(SettingsFile()), kPassword);
    const std::string file = test::ReadFileBytes(SettingsFile());
    EXPECT_EQ(file.find("ServerPassword"), std::string::npos) << file;
    EXPECT_NE(file.find("\"PasswordInKeyring\"=dword:00000001"), std::string::npos) << file;
    EXPECT_EQ(LogIn(), kLogin);
    Stop();

    // The next start reads it from the keyring: the dialog shows it, the login sends it.
    Start();
    OpenSetup([](TSetupDlg& dialog) {
        EXPECT_EQ(dialog.edPassword->text(), kPassword);
        QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    });
    EXPECT_EQ(LogIn(), kLogin);
}

TEST_F(ProgramKeyringTest, AnOldProfilesPasswordMovesIntoTheKeyringAtStart) {
    StoreOldProfile(kPassword);
    Start();
    EXPECT_EQ(KeyringEntry(SettingsFile()), kPassword);
    const std::string file = test::ReadFileBytes(SettingsFile());
    EXPECT_EQ(file.find("ServerPassword"), std::string::npos) << file;
    EXPECT_EQ(LogIn(), kLogin);
}

// No keyring to take it: the password stays in the file, the user is told once,
// and the login sends what the user typed.
TEST_F(ProgramKeyringTest, WithoutAKeyringThePasswordStaysInTheFileAndTheUserIsToldOnce) {
    enum class Keyring { NoSessionBus, Locked };  // locked last: it stays so
    for (const Keyring keyring : {Keyring::NoSessionBus, Keyring::Locked}) {
        SCOPED_TRACE(keyring == Keyring::Locked ? "locked" : "no session bus");
        test::TempProfile own;
        std::swap(profile.Environment(), own.Environment());
        StoreOldProfile("old");
        std::optional<test::NoSessionBus> noBus;
        if (keyring == Keyring::NoSessionBus)
            noBus.emplace();
        else
            test::LockKeyring();
        const std::string before = test::ReadFileBytes(SettingsFile());

        Start();
        // The settings as they were (the main window's place is added after them).
        EXPECT_TRUE(test::ReadFileBytes(SettingsFile()).starts_with(before));
        for (int time = 0; time < 2; ++time) {
            OpenSetup([](TSetupDlg& dialog) {
                Retype(dialog.edPassword, kPassword);
                QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
            });
            EXPECT_EQ(boxes.TakeTexts(), time == 0 ? std::vector<std::string>{kNoKeyringNotice}
                                                   : std::vector<std::string>{});
        }
        Registry registry(SettingsFile());
        ASSERT_TRUE(registry.OpenKey(kSettingsKey, false));
        std::string stored = registry.ReadBinaryData("ServerPassword", kScrambledValueLimit);
        ScrambleBytes(stored, TRIGOLDEX);
        EXPECT_EQ(stored, kPassword);
        EXPECT_EQ(LogIn(), kLogin);
        Stop();

        noBus.reset();
        EXPECT_EQ(KeyringEntry(SettingsFile()), std::nullopt);
        std::swap(profile.Environment(), own.Environment());
    }
}

// The keyring stops answering: OK waits with the event loop running and the
// dialog closed to input, gives up after five seconds by the program's clock,
// and keeps the password in the file. The next start moves it.
TEST_F(ProgramKeyringTest, OkGivesUpOnAKeyringThatDoesNotAnswer) {
    StoreOldProfile("old");
    Start();
    ASSERT_EQ(KeyringEntry(SettingsFile()), "old");
    const long daemon = test::KeyringDaemonPid();
    ASSERT_GT(daemon, 0);
    ASSERT_EQ(kill(pid_t(daemon), SIGSTOP), 0);
    {
        test::ManualClockScope time;
        test::Later later;
        bool waited = false;
        OpenSetup([&](TSetupDlg& dialog) {
            Retype(dialog.edPassword, kPassword);
            later.Run(
                [&] {
                    waited = true;
                    EXPECT_FALSE(dialog.isEnabled());
                    dialog.reject();  // as Escape or the close box would
                    EXPECT_TRUE(dialog.isVisible());
                    time.clock.Advance(kKeyringAnswerSeconds * 1000);
                },
                100);
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        EXPECT_TRUE(waited);
    }
    ASSERT_EQ(kill(pid_t(daemon), SIGCONT), 0);
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{kNoKeyringNotice});
    EXPECT_NE(test::ReadFileBytes(SettingsFile()).find("ServerPassword"), std::string::npos);
    EXPECT_EQ(LogIn(), kLogin);
    Stop();

    Start();
    EXPECT_EQ(test::ReadFileBytes(SettingsFile()).find("ServerPassword"), std::string::npos);
    EXPECT_EQ(KeyringEntry(SettingsFile()), kPassword);
    EXPECT_EQ(LogIn(), kLogin);
}

// A keyring that keeps the password but is locked when the program starts (and
// the user declines to unlock it): the password is not known, so OK without a
// new one leaves it where it is, and a login says why it cannot go ahead rather
// than send an empty password.
TEST_F(ProgramKeyringTest, APasswordTheKeyringWithholdsIsNeitherSentNorOverwritten) {
    StoreOldProfile(kPassword);
    Start();
    Stop();
    ASSERT_EQ(KeyringEntry(SettingsFile()), kPassword);
    test::LockKeyring();

    Start();
    OpenSetup([](TSetupDlg& dialog) {
        EXPECT_EQ(dialog.edPassword->text(), "");
        Retype(dialog.edSignature, "Ann");
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{});
    const std::string file = test::ReadFileBytes(SettingsFile());
    EXPECT_EQ(file.find("ServerPassword"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Signature\"=\"Ann\""), std::string::npos) << file;

    const int connections = server.ConnectionsAccepted();
    const SessionOutcome session = windows->State.Channel.OpenSession();
    EXPECT_EQ(session.Failure, SessionFailure::NoPassword);
    ASSERT_EQ(session.Told.size(), 1u);
    EXPECT_EQ(session.Told[0].Text,
              "The keyring gives no password for this account: it may be locked");
    EXPECT_EQ(server.ConnectionsAccepted(), connections);
}

}  // namespace
}  // namespace corvane
