// The password against a real Secret Service: GNOME Keyring in a D-Bus session of
// the test's own (tests/support/keyring-session.sh, under which ctest runs every
// test of this program, each in a fresh keyring). What the keyring holds is read
// back with secret-tool; logins go to the gateway simulator on 127.0.0.1.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <QFile>
#include <optional>

#include "gateway/gateway_server.h"
#include "platform/registry_file.h"
#include "platform/support.h"
#include "platform/win1252.h"
#include "session/server_channel.h"
#include "settings/password_store.h"
#include "settings/settings_store.h"
#include "tests/support/box_recorder.h"
#include "tests/support/environment_guard.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/keyring_tools.h"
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

}  // namespace
}  // namespace corvane
