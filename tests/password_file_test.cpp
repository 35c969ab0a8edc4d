// The password file of CORVANE_PASSWORD_FILE: taken only when private to the
// user, its first line the password; and the login's order of places.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTemporaryDir>
#include <fstream>

#include "settings/password_store.h"
#include "tests/support/environment_guard.h"

namespace corvane {
namespace {

class PasswordFileTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& bytes, mode_t mode, const char* name = "password") {
        const std::string path = dir_.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }

    QTemporaryDir dir_;
};

TEST_F(PasswordFileTest, ThePrivateFilesFirstLineIsThePassword) {
    struct Case {
        const char* bytes;
        mode_t mode;
        const char* password;
    };
    const Case cases[] = {
        {"s3cret\n", 0600, "s3cret"},
        {"s3cret", 0400, "s3cret"},
        {"s3cret\r\nsecond line\n", 0600, "s3cret"},
        {"\n", 0600, ""},
        {"", 0600, ""},
        {" spaced out \n", 0600, " spaced out "},
        {"\xC3\xA9t\xC3\xA9\n", 0600, "\xE9t\xE9"},  // UTF-8, as typed in a terminal
        {"\xE9t\xE9\n", 0600, "\xE9t\xE9"},          // not UTF-8: the bytes as they are
        {"pass\xC3\n", 0600, "pass\xC3"},            // a UTF-8 sequence cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const PasswordLookup read = ReadPasswordFile(Write(c.bytes, c.mode));
        EXPECT_EQ(read.problem, "");
        EXPECT_EQ(read.password, c.password);
    }
}

TEST_F(PasswordFileTest, AFileOthersMayReadOrChangeIsRefused) {
    for (const mode_t mode : {0644, 0640, 0604, 0620, 0602, 0660}) {
        SCOPED_TRACE(mode);
        const std::string path = Write("s3cret\n", mode);
        const PasswordLookup read = ReadPasswordFile(path);
        EXPECT_EQ(read.password, "");
        char octal[8];
        std::snprintf(octal, sizeof octal, "%04o", unsigned(mode));
        EXPECT_EQ(read.problem, "CORVANE_PASSWORD_FILE: " + path +
                                    ": others may read or change it (mode " + octal +
                                    "); refused: make it private with chmod 600");
    }
}

TEST_F(PasswordFileTest, WhatIsNoPasswordFileIsRefusedByName) {
    const std::string folder = dir_.path().toStdString();
    const std::string missing = folder + "/missing";
    EXPECT_EQ(ReadPasswordFile(missing).problem,
              "CORVANE_PASSWORD_FILE: " + missing + ": No such file or directory");
    EXPECT_EQ(ReadPasswordFile(folder).problem,
              "CORVANE_PASSWORD_FILE: " + folder + ": not a regular file");
    const std::string foreign = Write("\xE2\x82\xAC \xE4\xB8\xAD\n", 0600);  // "€ 中"
    EXPECT_EQ(ReadPasswordFile(foreign).problem,
              "CORVANE_PASSWORD_FILE: " + foreign +
                  ": holds characters a password cannot have (outside Windows-1252)");
}

// Where a login's password comes from, no keyring being at hand in the tests.
TEST_F(PasswordFileTest, TheLoginTakesTheFileOnlyWhereHonoured) {
    test::EnvironmentGuard variable(kPasswordFileVariable);
    AppSettings settings;
    settings.ServerPassword = "from settings";
    const std::string path = Write("from file\n", 0600);
    setenv(kPasswordFileVariable, path.c_str(), 1);
    EXPECT_EQ(PasswordForLogin(settings, "", PasswordFileUse::Honour).password, "from file");
    EXPECT_EQ(PasswordForLogin(settings, "", PasswordFileUse::Ignore).password, "from settings");

    // Refused, it is not quietly passed over for another password.
    chmod(path.c_str(), 0644);
    const PasswordLookup refused = PasswordForLogin(settings, "", PasswordFileUse::Honour);
    EXPECT_EQ(refused.password, "");
    EXPECT_NE(refused.problem, "");

    unsetenv(kPasswordFileVariable);
    EXPECT_EQ(PasswordForLogin(settings, "", PasswordFileUse::Honour).password, "from settings");

    // Kept in a keyring there is no bus to reach: known from earlier in the run,
    // that password; never known, no password at all but a reason.
    settings.PasswordInKeyring = true;
    EXPECT_EQ(PasswordForLogin(settings, "", PasswordFileUse::Honour).password, "from settings");
    settings.PasswordUnread = true;
    settings.ServerPassword.clear();
    const PasswordLookup unread = PasswordForLogin(settings, "", PasswordFileUse::Honour);
    EXPECT_EQ(unread.password, "");
    EXPECT_EQ(unread.problem,
              "The password cannot be read from the keyring: there is no D-Bus session bus");
}

}  // namespace
}  // namespace corvane
