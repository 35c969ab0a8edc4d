// corvane-cli's other commands and its command line: help, version, usage
// errors, the lists, the usage figures and the settings.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>
#include <filesystem>

#include "platform/registry_file.h"
#include "settings/password_store.h"
#include "settings/settings_store.h"
#include "storage/data_files.h"
#include "tests/cli_support/cli_user.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_profile.h"

namespace corvane {
namespace {

using test::CliResult;
using test::CliUser;
using Lines = std::vector<std::string>;

// True when part occurs anywhere in text; the output checks below look for pieces rather than
// whole texts.
bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The main help lists all commands and ends with the manual page name; each command's own help is
// reached both as "send --help" and as "help send", and the two outputs must match.
TEST(CliCommandLine, HelpListsEveryCommandAndEachCommandHasItsOwn) {
    CliUser user;
    const CliResult help = user.Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* line : {"Usage: corvane-cli COMMAND [OPTIONS]", "  config ",
                             "  contacts export ", "  contacts import ", "  contacts list ",
                             "  groups list ", "  send ", "  usage ", "corvane-cli(1)"})
        EXPECT_TRUE(Holds(help.out, line)) << line << " not in:\n" << help.out;

    const CliResult send = user.Run({"send", "--help"});
    EXPECT_EQ(send.status, 0);
    // The "77 login\nrefused" piece checks that send's help names status 77 for a refused login,
    // wrapped onto the next line.
    for (const char* line : {"Usage: corvane-cli send --to RECIPIENT", "--dry-run", "--json",
                             "--no-signature", "--replace", "-q, --quiet", "--message-file <FILE>",
                             "-m, --message <TEXT>", "77 login\nrefused"})
        EXPECT_TRUE(Holds(send.out, line)) << line << " not in:\n" << send.out;
    EXPECT_EQ(user.Run({"help", "send"}).out, send.out);

    const CliResult version = user.Run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version text comes from the CORVANE_FILE_VERSION macro, pasted into the literal at
    // compile time.
    EXPECT_EQ(version.out, "corvane-cli " CORVANE_FILE_VERSION "\n");
}

TEST(CliCommandLine, BadUsageEndsWith64AndSaysWhatWasMeant) {
    CliUser user;
    user.SetUp();
    // Each case pairs arguments with a piece of the expected message: unknown words, partial
    // commands listing their completions, extra or missing values, conflicting options and config
    // values out of range.
    const std::vector<std::pair<QStringList, std::string>> cases{
        {{}, "no command given; run 'corvane-cli --help' for help"},
        {{"sned"}, "unknown command 'sned'"},
        {{"--verbose"}, "unknown option '--verbose'"},
        {{"contacts"},
         "'contacts' needs more: did you mean 'contacts export', 'contacts import', "
         "'contacts list'?"},
        {{"contacts", "show"},
         "unknown command 'contacts show': did you mean 'contacts export', 'contacts import', "
         "'contacts list'?"},
        {{"contacts", "list", "extra"}, "contacts list: unexpected argument 'extra'"},
        {{"groups", "list", "--to", "x"}, "groups list: Unknown option 'to'"},
        {{"send", "--to"}, "send: Missing value after '--to'"},
        {{"send", "--to", "Ann", "-m", "x", "--message-file", "f"}, "not both"},
        {{"usage", "--json", "--csv"}, "usage: Unknown option 'csv'"},
        {{"config", "--port", "70000"}, "the port must be a number from 1 to 65535"},
        {{"config", "--country-code", "+44"}, "the country code must be its digits alone"},
        {{"config", "--server", ""}, "the server is empty"},
        {{"config", "--login", "a\nb"}, "the login name must be one line"},
        {{"config", "--json", "--port", "1"}, "--json goes with showing the settings"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliResult result = user.RunHere(args);
        EXPECT_EQ(result.status, 64);
        EXPECT_TRUE(Holds(result.err, message)) << result.err;
        // Usage errors write only to stderr; nothing reaches stdout.
        EXPECT_EQ(result.out, "");
    }
}

// Gives every list test an address file with a contact lacking a number and a name holding quotes,
// a comma and a byte above ASCII, and a group file where Staff appears on two rows.
class CliListTest : public ::testing::Test {
  protected:
    CliListTest() {
        user.SetUp();
        user.WriteDataFile(kAddressFileName, {{"Ann Smith", "447700900123"},
                                              {"Zo\xeb \"Z\", Jr", "07700 900456"},
                                              {"No Number", ""}});
        // The second Staff row adds its member to the first group, so groups list shows one Staff
        // line with three members in file order.
        user.WriteDataFile(kGroupFileName, {{"Staff", "Ann Smith", "Zo\xeb \"Z\", Jr"},
                                            {"Nights", "No Number"},
                                            {"Staff", "Later Member"}});
    }
    CliUser user;
};

TEST_F(CliListTest, ContactsAsTextAndAsJson) {
    CliResult result = user.Run({"contacts", "list"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The contact without a number still gets its tab, leaving an empty second field; the name's
    // byte above ASCII comes out as a different UTF-8 sequence.
    EXPECT_EQ(result.out,
              "Ann Smith\t447700900123\n"
              "Zo\xc3\xab \"Z\", Jr\t07700 900456\n"
              "No Number\t\n");
    result = user.Run({"contacts", "list", "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Json gives one object per output line, so three contacts give three objects.
    const std::vector<QJsonObject> lines = result.Json();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["name"].toString(), QString::fromUtf8("Zo\xc3\xab \"Z\", Jr"));
    EXPECT_EQ(lines[1]["number"].toString(), "07700 900456");
    EXPECT_EQ(lines[2]["number"].toString(), "");
}

TEST_F(CliListTest, GroupsWithTheirMembersAsASendTakesThem) {
    CliResult result = user.Run({"groups", "list"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Staff\tAnn Smith\tZo\xc3\xab \"Z\", Jr\tLater Member\n"
              "Nights\tNo Number\n");
    result = user.Run({"groups", "list", "--json"});
    const std::vector<QJsonObject> lines = result.Json();
    ASSERT_EQ(lines.size(), 2u);
    // Groups keep the order of their first appearance, Staff before Nights.
    EXPECT_EQ(lines[0]["name"].toString(), "Staff");
    EXPECT_EQ(lines[0]["members"].toArray().size(), 3);
    EXPECT_EQ(lines[1]["members"].toArray().first().toString(), "No Number");
}

TEST_F(CliListTest, UsageFiguresOfTheAccount) {
    // One send to a contact name and one to a bare number count as two messages in this month's
    // figure and in the total.
    ASSERT_EQ(user.Run({"send", "--to", "Ann Smith", "--to", "0770 0900 999", "-m", "Hi"}).status,
              0);
    CliResult result = user.Run({"usage", "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<QJsonObject> lines = result.Json();
    ASSERT_EQ(lines.size(), 1u);
    // QJsonObject keeps its keys sorted, so this list is alphabetical, not the order of the text
    // output.
    EXPECT_EQ(lines[0].keys(),
              QStringList({"last_month", "this_month", "total", "two_months_ago"}));
    EXPECT_EQ(lines[0]["this_month"].toInt(), 2);
    EXPECT_EQ(lines[0]["total"].toInt(), 2);
    EXPECT_EQ(lines[0]["last_month"].toInt(), 0);

    result = user.Run({"usage"});
    // The text form prints four labelled lines, newest month first, with a tab before each figure.
    EXPECT_EQ(result.OutLines(), (Lines{"Sent This Month:\t2", "Sent Last Month:\t0",
                                        "Sent 2 Months Ago:\t0", "Total Sent:\t2"}));
    // The last command the test server saw is QUIT, so usage ends its session.
    EXPECT_TRUE(user.Server().ReceivedCommands().back() == "QUIT");
}

TEST_F(CliListTest, UsageFailuresHaveTheSendsStatuses) {
    // SetUp with a wrong password makes the server refuse the login, giving the same 77 as a send.
    user.SetUp("ann", "wrong");
    EXPECT_EQ(user.Run({"usage"}).status, 77);
    user.SetUp();
    // A 500 reply scripted for USAGE makes the command fail with 76 and quote the server's reply.
    user.Server().ScriptReply("USAGE", {"500 Unknown command"});
    const CliResult result = user.Run({"usage"});
    EXPECT_EQ(result.status, 76);
    EXPECT_TRUE(Holds(result.err, "did not answer USAGE: 500 Unknown command")) << result.err;
}

// The registry file with the user's folder written as ROOT, to compare two users.
std::string RegistryText(const std::string& root, const std::string& path) {
    // Each pass searches from the start again and replaces one occurrence, so files from two
    // profiles in different folders can be compared byte for byte.
    std::string text = test::ReadFileBytes(path);
    for (std::size_t at; (at = text.find(root)) != std::string::npos;)
        text.replace(at, root.size(), "ROOT");
    return text;
}

TEST(CliConfig, WritesWhatTheSetupDialogWritesTheSameWay) {
    CliUser user;
    // The password comes on stdin as UTF-8 with a trailing newline, while the desktop side below
    // sets different bytes; equal registry files show both end up stored alike.
    const CliResult set =
        user.Run({"config", "--server", "gw.example.net", "--port", "2710", "--login", "ann",
                  "--password-stdin", "--country-code", "353", "--signature", "Ann \"A\""},
                 "s3cr\xc3\xa9t\n");
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "");

    // The desktop program's first start, then its setup dialog with the same values.
    test::TempProfile desktop;
    desktop.Environment().iniPath.clear();
    AppSettings settings;
    // With the ini path cleared, the load reports a first run, as the assert checks.
    ASSERT_TRUE(LoadSettings(settings, desktop.Environment()).FirstRun);
    settings.ServerIPAddress = "gw.example.net";
    settings.ServerIPPort = 2710;
    settings.ServerLoginName = "ann";
    settings.ServerPassword = "s3cr\xe9t";
    settings.DefaultCountryCode = "353";
    settings.Signature = "Ann \"A\"";
    const SettingsSave saved = SaveSetup(settings, desktop.Environment().registryPath, true);
    ASSERT_TRUE(saved.Saved);
    // Both registry files must match once each user's folder is written as ROOT.
    EXPECT_EQ(RegistryText(user.Root(), user.Profile().Environment().registryPath),
              RegistryText(desktop.Root(), desktop.Environment().registryPath));
    // Config also creates the data folder.
    EXPECT_TRUE(std::filesystem::is_directory(user.DataFolder()));

    // Shown back, the password only as set.
    const CliResult shown = user.Run({"config"});
    EXPECT_EQ(shown.status, 0);
    // The password shows only as set, and the lines end with the data folder and the settings file
    // paths.
    EXPECT_EQ(shown.OutLines(),
              (Lines{"server=gw.example.net", "port=2710", "login=ann", "password=set",
                     "password-kept=settings file", "country-code=353", "signature=Ann \"A\"",
                     "sender-number=", "data-folder=" + user.DataFolder(),
                     "settings-file=" + user.Profile().Environment().registryPath}));
    // No piece of the password may appear on stdout or stderr.
    EXPECT_FALSE(Holds(shown.out + shown.err, "s3cr"));
    const std::vector<QJsonObject> json = user.Run({"config", "--json"}).Json();
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["password_set"].toBool(), true);
    EXPECT_EQ(json[0]["port"].toInt(), 2710);
}

TEST(CliConfig, ChangesOneValueAndKeepsTheOthers) {
    CliUser user;
    user.SetUp();
    user.StoreString("Signature", "Ops");
    // Changing one value keeps the signature stored just before and the server and password that
    // SetUp wrote.
    ASSERT_EQ(user.Run({"config", "--port", "9"}).status, 0);
    AppSettings settings;
    // An empty Told means loading raised no notices about the saved values.
    EXPECT_TRUE(LoadSettings(settings, user.Profile().Environment()).Told.empty());
    EXPECT_EQ(settings.ServerIPPort, 9);
    EXPECT_EQ(settings.ServerIPAddress, "127.0.0.1");
    EXPECT_EQ(settings.ServerPassword, "s3cret");
    EXPECT_EQ(settings.Signature, "Ops");

    // An unset server gets the setup dialog's defaults, as the dialog shows them.
    CliUser fresh;
    // A user without SetUp gets the dialog's default server and port, and an unset password shows
    // as not set.
    ASSERT_EQ(fresh.Run({"config", "--login", "kiosk"}).status, 0);
    const CliResult shown = fresh.Run({"config"});
    EXPECT_TRUE(Holds(shown.out,
                      "server=gateway.corvane.net\nport=2708\nlogin=kiosk\n"
                      "password=not set\n"))
        << shown.out;
}

TEST(CliConfig, APasswordThatCannotBeStoredIsRefused) {
    CliUser user;
    user.SetUp();
    const std::string before = test::ReadFileBytes(user.Profile().Environment().registryPath);
    // Three inputs must each give 65: 51 characters, two lines, and bytes above ASCII.
    for (const std::string& input : {std::string(51, 'p') + "\n", std::string("two\nlines\n"),
                                     std::string("\xe2\x9c\x93\n")}) {
        const CliResult result = user.Run({"config", "--password-stdin"}, input);
        EXPECT_EQ(result.status, 65) << result.err;
    }
    // The registry file is byte for byte as before, so a refused password writes nothing.
    EXPECT_EQ(test::ReadFileBytes(user.Profile().Environment().registryPath), before);
    // A password never comes from the command line itself.
    EXPECT_EQ(user.Run({"config", "--password", "x"}).status, 64);
}

}  // namespace
}  // namespace corvane
