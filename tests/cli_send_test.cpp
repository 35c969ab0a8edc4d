// corvane-cli send, end to end: the program as a process (or, where a timeout
// is waited out on the test clock, in the test's process) against the gateway
// simulator on 127.0.0.1, judged by its output, its exit status, what the
// simulator received and what Log.dat holds.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QProcess>
#include <functional>
#include <map>
#include <set>

#include "platform/clock.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"
#include "storage/log_entry.h"
#include "tests/cli_support/cli_user.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gateway_fixture.h"

namespace corvane {
namespace {

using test::CliResult;
using test::CliUser;
using Lines = std::vector<std::string>;

// A user with a few contacts and the group Staff.
class CliSendTest : public ::testing::Test {
  protected:
    // Runs corvane-cli send, mostly as a child process, against the gateway simulator. Each run is
    // judged by standard output, standard error, the exit status, the commands and messages the
    // simulator recorded, and the lines of Log.dat. The fixture seeds three contacts with numbers,
    // one without, and the group Staff holding the three. MessLines and FilesUnder turn the
    // simulator's commands and the user's folder into values a test can compare. The timeout and
    // progress tests use RunHere, so the program runs in the test's process.
    CliSendTest() {
        user.SetUp();
        user.WriteDataFile(kAddressFileName, {{"Ann Smith", "447700900123"},
                                              {"Bob Jones", "07700 900456"},
                                              {"Front Desk", "447700900789"},
                                              {"No Number", ""}});
        user.WriteDataFile(kGroupFileName, {{"Staff", "Ann Smith", "Bob Jones", "Front Desk"}});
    }

    // Keeps only the commands that start with "MESS ", in the order received; rfind at position 0
    // works as a starts-with test.
    Lines MessLines() const {
        Lines lines;
        for (const std::string& command : user.Server().ReceivedCommands()) {
            if (command.rfind("MESS ", 0) == 0)
                lines.push_back(command);
        }
        return lines;
    }

    CliUser user;
};

// Plain substring test, used for the checks on standard error.
bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Maps every file under root to its bytes, hidden and system files included and through all
// subfolders, so comparing two snapshots catches any file created, removed or changed.
std::map<std::string, std::string> FilesUnder(const std::string& root) {
    std::map<std::string, std::string> files;
    QDirIterator it(QString::fromStdString(root), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const std::string path = it.next().toStdString();
        files[path] = test::ReadFileBytes(path);
    }
    return files;
}

TEST_F(CliSendTest, GroupFromStandardInputAsJsonOneAcceptedLinePerMember) {
    // The text comes on standard input with a trailing newline, which is not sent.
    const CliResult result =
        user.Run({"send", "--to", "@Staff", "--json"}, "Office closed Friday\n");
    ASSERT_EQ(result.status, 0) << result.err;

    const std::vector<QJsonObject> lines = result.Json();
    // Messages() holds what the simulator accepted, in the same order as the output lines and
    // Staff's stored members.
    const auto& stored = user.Server().Messages();
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(stored.size(), 3u);
    const Lines names{"Ann Smith", "Bob Jones", "Front Desk"};
    const Lines numbers{"447700900123", "447700900456", "447700900789"};
    // Collects the reported IDs to show that each message got its own.
    std::set<qint64> ids;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QJsonObject& line = lines[i];
        EXPECT_EQ(line.keys(), QStringList({"id", "number", "recipient", "reply", "status"}));
        EXPECT_EQ(line["recipient"].toString().toStdString(), names[i]);
        EXPECT_EQ(line["number"].toString().toStdString(), numbers[i]);
        EXPECT_EQ(line["status"].toString(), "accepted");
        // The reported ID is the simulator's ID for the same message, and reply is the gateway's
        // full reply line that carries it.
        EXPECT_EQ(line["id"].toInteger(), stored[i].id);
        EXPECT_EQ(line["reply"].toString().toStdString(), "250 " + std::to_string(stored[i].id));
        ids.insert(line["id"].toInteger());
        // Standard input without its last line break, to the member's number.
        EXPECT_EQ(stored[i].Number(), numbers[i]);
        EXPECT_EQ(stored[i].Text(), "Office closed Friday");
    }
    EXPECT_EQ(ids.size(), 3u);

    // Each accepted message in the log as the desktop program writes it.
    const Lines log = user.LogLines();
    ASSERT_EQ(log.size(), 3u);
    for (std::size_t i = 0; i < log.size(); ++i) {
        // Each log line has six comma-text fields: the gateway's ID, a sent time as long as the
        // sample, QUEUED, an empty status time, the contact's name and the text.
        const Lines fields = SplitCommaText(log[i]);
        ASSERT_EQ(fields.size(), 6u) << log[i];
        EXPECT_EQ(fields[0], std::to_string(stored[i].id));
        EXPECT_EQ(fields[1].size(), std::string("05 May 2008 14:03:09").size());
        EXPECT_EQ(fields[2], "QUEUED");
        EXPECT_EQ(fields[3], "");
        EXPECT_EQ(fields[4], names[i]);
        EXPECT_EQ(fields[5], "Office closed Friday");
    }
    // The session is closed with QUIT.
    EXPECT_EQ(user.Server().ReceivedCommands().back(), "QUIT");
}

TEST_F(CliSendTest, ANumberSeveralRecipientsComeToIsSentOnce) {
    // A stored signature is appended to the text on the wire as " <Ops>".
    user.StoreString("Signature", "Ops");
    const CliResult result =
        user.Run({"send", "--to", "@Staff", "--to", "bob jones", "--to", "+44 7700 900123", "--to",
                  "07700 900111", "-m", "Fire drill: 3pm"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto& stored = user.Server().Messages();
    // Text lines give status, number, ID and recipient. "bob jones" and "+44 7700 900123" reach
    // numbers already sent to, so both are listed as duplicate with "-" for the ID: the first
    // under the stored name, the second under its number. "07700 900111" is new and gets its own
    // message.
    EXPECT_EQ(
        result.OutLines(),
        (Lines{"accepted\t447700900123\t" + std::to_string(stored.at(0).id) + "\tAnn Smith",
               "accepted\t447700900456\t" + std::to_string(stored.at(1).id) + "\tBob Jones",
               "accepted\t447700900789\t" + std::to_string(stored.at(2).id) + "\tFront Desk",
               "duplicate\t447700900456\t-\tBob Jones", "duplicate\t447700900123\t-\t447700900123",
               "accepted\t447700900111\t" + std::to_string(stored.at(3).id) + "\t447700900111"}));
    ASSERT_EQ(stored.size(), 4u);
    // The desktop program's MESS line, the signature appended and the text escaped.
    EXPECT_EQ(MessLines().front(), "MESS 0,V,1,447700900123,\"Fire drill$c 3pm <Ops>\",");
    // The summary on standard error counts the accepted messages and the duplicates left out.
    EXPECT_NE(result.err.find("4 messages accepted, 2 duplicates left out"), std::string::npos)
        << result.err;
}

TEST_F(CliSendTest, MessageFileLosesItsLastLineBreakOnly) {
    QTemporaryDir folder;
    const QString path = folder.path() + "/message.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // UTF-8 text with one line break inside and two at the end. Only the last break is dropped, so
    // the break that stays at the end turns into a trailing space.
    file.write("Caf\xc3\xa9 closed\nall day\n\n");
    file.close();
    const CliResult result =
        user.Run({"send", "--to", "Ann Smith", "--message-file", path, "--no-signature"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(user.Server().Messages().size(), 1u);
    // Windows-1252 on the wire; a line break inside goes as a space, as the desktop sends it.
    EXPECT_EQ(user.Server().Messages()[0].Text(), "Caf\xe9 closed all day ");
}

TEST_F(CliSendTest, DryRunConnectsToNothingAndLeavesEveryFileAsItWas) {
    user.StoreString("Signature", "Ops");
    const auto before = FilesUnder(user.Root());
    const CliResult result = user.Run(
        {"send", "--dry-run", "--json", "--to", "@Staff", "--to", "07700 900123", "-m", "Hi: $5"});
    ASSERT_EQ(result.status, 0) << result.err;
    // No file under the user's root changed, and the simulator received nothing at all.
    EXPECT_EQ(FilesUnder(user.Root()), before);
    EXPECT_TRUE(user.Server().Received().empty());

    const std::vector<QJsonObject> lines = result.Json();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["status"].toString(), "would-send");
    // "Hi: $5 <Ops>" is 12 characters with the signature included, and goes in one part.
    EXPECT_EQ(lines[0]["characters"].toInt(), 12);
    EXPECT_EQ(lines[0]["parts"].toInt(), 1);
    EXPECT_EQ(lines[0]["text"].toString(), "Hi: $5 <Ops>");
    EXPECT_EQ(lines[3]["status"].toString(), "duplicate");
    EXPECT_EQ(lines[3]["number"].toString(), "447700900123");
}

TEST_F(CliSendTest, AFreshUserIsLookedAtWithoutAnyFileWritten) {
    // A CliUser with no SetUp has no settings file or data folder yet.
    CliUser fresh;
    for (const QStringList& args :
         {QStringList{"contacts", "list"}, QStringList{"groups", "list"}, QStringList{"config"},
          QStringList{"send", "--dry-run", "--to", "07700 900123", "-m", "x"}}) {
        // Each command must succeed while reading only defaults.
        const CliResult result = fresh.Run(args);
        EXPECT_EQ(result.status, 0) << args.join(' ').toStdString() << ": " << result.err;
    }
    // Not even the settings file or the data folder: the desktop program's
    // first start still finds a first run.
    EXPECT_EQ(FilesUnder(fresh.Root()), (std::map<std::string, std::string>{}));
    EXPECT_FALSE(QDir(QString::fromStdString(fresh.DataFolder())).exists());
}

TEST_F(CliSendTest, RunsWithNoDisplayAtAll) {
    // Removes the display-related variables from the child's environment, so the send has to work
    // with no display at all.
    QProcessEnvironment env = user.Environment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        env.remove(name);
    const CliResult result = user.Run({"send", "--to", "Front Desk", "-m", "no screen"}, {}, env);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(user.Server().Messages().size(), 1u);
}

TEST(CliProgram, LinksNeitherQtGuiNorWidgets) {
    QProcess readelf;
    // readelf -d prints the dynamic section, whose NEEDED entries name the shared libraries the
    // program links; Core must be there, and neither Gui nor Widgets.
    readelf.start("readelf", {"-d", QStringLiteral(CORVANE_CLI_PROGRAM)});
    ASSERT_TRUE(readelf.waitForFinished());
    const QString dynamic = QString::fromLocal8Bit(readelf.readAllStandardOutput());
    ASSERT_TRUE(dynamic.contains("libQt6Core")) << dynamic.toStdString();
    EXPECT_FALSE(dynamic.contains("libQt6Gui")) << dynamic.toStdString();
    EXPECT_FALSE(dynamic.contains("libQt6Widgets")) << dynamic.toStdString();
}

// Each way a send can fail, with its exit status; `sent` is how many messages
// the simulator accepted.
struct FailureCase {
    const char* name;
    // Prepares the fresh user before the run, for example by scripting simulator replies, setting
    // faults or changing settings; it is empty when the arguments alone cause the failure.
    std::function<void(CliUser&)> arrange;
    QStringList args;
    int status;
    std::string message;  // a part of what standard error says
    // Also the number of Log.dat lines expected, since only accepted messages are logged.
    std::size_t sent;
    bool connected;  // whether the program connected at all
};

TEST_F(CliSendTest, EachFailureEndsWithItsExitStatus) {
    // Staff has three members, so partial results such as 2 accepted and 1 refused can be checked.
    const QStringList toStaff{"send", "--to", "@Staff", "-m", "Hello"};
    // ScriptReplyOnce refuses only the first MESS, while ScriptReply refuses every one; both cases
    // end with 1. The cases that fail on arguments, text, recipients or settings end before any
    // connection.
    const std::vector<FailureCase> cases{
        {"1: one refused, the others accepted",
         [](CliUser& u) { u.Server().ScriptReplyOnce("MESS", {"550 Invalid number"}); }, toStaff, 1,
         "2 messages accepted, 1 refused", 2, true},
        {"1: every message refused",
         [](CliUser& u) { u.Server().ScriptReply("MESS", {"552 Insufficient credit"}); }, toStaff,
         1, "0 messages accepted, 3 refused", 0, true},
        {"64: an option the command does not have",
         {},
         {"send", "--to", "Ann Smith", "--shout"},
         64,
         "Unknown option 'shout'",
         0,
         false},
        {"64: no recipient",
         {},
         {"send", "-m", "Hello"},
         64,
         "give at least one recipient",
         0,
         false},
        {"65: empty text",
         {},
         {"send", "--to", "@Staff", "-m", ""},
         65,
         "the message is empty",
         0,
         false},
        {"65: a character an SMS cannot carry",
         {},
         {"send", "--to", "@Staff", "-m", "\xe2\x9c\x93"},
         65,
         "U+2713",
         0,
         false},
        {"66: message file unreadable",
         {},
         {"send", "--to", "@Staff", "--message-file", "/nonexistent/message.txt"},
         66,
         "cannot read the message file /nonexistent/message.txt",
         0,
         false},
        {"67: unknown recipient and one without a number",
         {},
         {"send", "--to", "Nobody", "--to", "No Number", "-m", "Hello"},
         67,
         "unknown recipient 'Nobody'",
         0,
         false},
        {"69: nobody listening",
         [](CliUser& u) { u.StoreInteger("ServerIPPort", test::UnusedLoopbackPort()); }, toStaff,
         69, "cannot connect to the gateway", 0, false},
        {"69: a greeting that is no gateway's",
         [](CliUser& u) { u.Server().Faults().refuse_greeting = true; }, toStaff, 69,
         "did not greet as a gateway does: 421 Service not available, closing", 0, true},
        {"74: no data folder to keep the log in",
         [](CliUser& u) { u.StoreString("DBName", u.Root() + "/gone/Data"); },
         {"send", "--to", "07700 900123", "-m", "Hello"},
         74,
         "cannot be written",
         0,
         false},
        {"76: a reply without a code",
         [](CliUser& u) { u.Server().ScriptReply("MESS", {"hello there"}); }, toStaff, 76,
         "makes no sense: hello there", 0, true},
        {"77: login refused", [](CliUser& u) { u.SetUp("ann", "wrong"); }, toStaff, 77,
         "refused the login: 530 Login incorrect", 0, true},
        {"78: no server set up",
         [](CliUser& u) {
             // An empty server address and port 0 leave no server set up, and the message points
             // to the config command.
             u.StoreString("ServerIPAddress", "");
             u.StoreInteger("ServerIPPort", 0);
         },
         toStaff, 78, "corvane-cli config --server HOST", 0, false},
    };
    // A data folder that does not exist ends with 74 before any connection, and an unused loopback
    // port ends with 69 without one. A greeting or reply the program cannot use ends it after it
    // has connected.
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh user and simulator for each case, so no scripted reply or fault carries over
        // into the next.
        CliUser fresh;
        fresh.SetUp();
        fresh.WriteDataFile(kAddressFileName, {{"Ann Smith", "447700900123"},
                                               {"Bob Jones", "07700 900456"},
                                               {"Front Desk", "447700900789"},
                                               {"No Number", ""}});
        fresh.WriteDataFile(kGroupFileName, {{"Staff", "Ann Smith", "Bob Jones", "Front Desk"}});
        if (c.arrange)
            c.arrange(fresh);
        const CliResult result = fresh.Run(c.args);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(fresh.Server().Messages().size(), c.sent);
        EXPECT_EQ(fresh.LogLines().size(), c.sent);
        // connected is judged by whether the simulator received anything at all.
        EXPECT_EQ(!fresh.Server().Received().empty(), c.connected);
    }
}

// CORVANE_PASSWORD_FILE names the password on a machine without a keyring; a
// file others may read is refused and nothing is sent.
TEST_F(CliSendTest, ThePasswordFileGivesThePassword) {
    // The stored password is wrong, so only the password file can make the login succeed.
    user.SetUp("ann", "not the password");
    const QString file = QString::fromStdString(user.Root()) + "/password";
    QFile password(file);
    ASSERT_TRUE(password.open(QIODevice::WriteOnly));
    password.write("s3cret\n");
    password.close();
    // Owner-only permissions: the file is accepted and one message goes out.
    ASSERT_TRUE(password.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QProcessEnvironment env = user.Environment();
    env.insert("CORVANE_PASSWORD_FILE", file);
    CliResult result = user.Run({"send", "--to", "Ann Smith", "-m", "Hi"}, {}, env);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(user.Server().Messages().size(), 1u);

    // Adding read permission for others makes the program refuse the file: it ends with 77, gives
    // a chmod 600 hint, never prints the password and sends no message.
    ASSERT_TRUE(password.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadOther));
    result = user.Run({"send", "--to", "Ann Smith", "-m", "Hi"}, {}, env);
    EXPECT_EQ(result.status, 77);
    EXPECT_TRUE(Holds(result.err, "cannot log in: no password to send")) << result.err;
    EXPECT_TRUE(Holds(result.err, "chmod 600")) << result.err;
    EXPECT_FALSE(Holds(result.out + result.err, "s3cret"));
    EXPECT_EQ(user.Server().Messages().size(), 1u);
}

TEST_F(CliSendTest, ProblemsAreAllNamedBeforeAnythingIsSent) {
    // Every problem is printed, each prefixed with the program name, followed by a count. "Ann
    // Smith" resolves, yet nothing is sent and the simulator receives nothing; the run ends with
    // 67.
    const CliResult result = user.Run({"send", "--to", "Nobody", "--to", "No Number", "--to",
                                       "@Nowhere", "--to", "Ann Smith", "-m", "Hello"});
    EXPECT_EQ(result.status, 67);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "corvane-cli: unknown recipient 'Nobody': no contact of that name, and not a number "
              "(a group is @NAME)\n"
              "corvane-cli: contact 'No Number' has no number\n"
              "corvane-cli: unknown group 'Nowhere'\n"
              "corvane-cli: nothing sent: 3 problems\n");
    EXPECT_TRUE(user.Server().Received().empty());
}

// No reply in time, waited out on the test clock: the program runs in the
// test's process.
TEST_F(CliSendTest, NoReplyInTimeEndsWith75) {
    const std::vector<std::pair<const char*, std::function<void()>>> silences{
        {"after MESS", [&] { user.Server().ScriptReply("MESS", {}); }},
        {"after the greeting", [&] { user.Server().Faults().silent_after_greeting = true; }},
    };
    for (const auto& [name, silence] : silences) {
        SCOPED_TRACE(name);
        // The manual clock applies to the program because RunHere runs it in this process.
        test::ManualClockScope time;
        test::Later later;
        // The repeated callback moves the manual clock on by 1000 each time, so the reply timeout
        // passes without any real waiting.
        later.Repeat([&] { time.clock.Advance(1000); }, 1);
        silence();
        // Either silence must end with 75, and nothing is logged.
        const CliResult result = user.RunHere({"send", "--to", "Ann Smith", "-m", "Hello"});
        EXPECT_EQ(result.status, 75) << result.err;
        EXPECT_NE(result.err.find("no reply from the gateway in time"), std::string::npos)
            << result.err;
        EXPECT_TRUE(user.LogLines().empty());
        // Clears the faults set for this case before the next one.
        user.Server().Faults() = {};
    }
}

TEST_F(CliSendTest, ALogThatCannotBeWrittenStopsBeforeTheNextMessage) {
    // One earlier entry gives the log a known size to set the limit from.
    user.WriteDataFile(kLogFileName, {{"7", "04 May 2008 10:00:00", "RECEIVED",
                                       "04 May 2008 10:01:00", "Ann Smith", "earlier"}});
    const std::string logBefore = test::ReadFileBytes(user.DataFolder() + "/Log.dat");
    // The disk is full: no file of the program may grow past a few bytes more.
    const rlim_t limit = logBefore.size() + 8;
    // The callback lowers RLIMIT_FSIZE for the run to 8 bytes past the log's size, too little for
    // a new entry. The first log append therefore fails after the gateway has already accepted the
    // first message.
    const CliResult result =
        user.Run({"send", "--to", "@Staff", "-m", "Hello"}, {}, user.Environment(), [limit] {
            const rlimit lowered{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &lowered);
        });
    // The run ends with 74. Output holds Ann Smith's acceptance with its ID, followed by an error
    // line for each member not sent, starting with Bob Jones.
    EXPECT_EQ(result.status, 74) << result.err;
    ASSERT_EQ(user.Server().Messages().size(), 1u);
    const long id = user.Server().Messages()[0].id;
    // The accepted message is still reported with its ID; the others were not sent.
    const Lines out = result.OutLines();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], "accepted\t447700900123\t" + std::to_string(id) + "\tAnn Smith");
    EXPECT_EQ(out[1].rfind("error\t447700900456\t-\tBob Jones\tnot sent: Log.dat", 0), 0u)
        << out[1];
    EXPECT_NE(
        result.err.find("message " + std::to_string(id) + " was accepted but is not in the log"),
        std::string::npos)
        << result.err;
    // The log keeps its earlier bytes exactly; no part of the accepted message's entry was left in
    // it.
    EXPECT_EQ(test::ReadFileBytes(user.DataFolder() + "/Log.dat"), logBefore);
}

TEST_F(CliSendTest, ASignalStopsTheSendAfterTheMessageInProgress) {
    std::vector<std::vector<std::string>> contacts;
    std::vector<std::string> group{"Many"};
    // 40 members with distinct 12-digit numbers, 4477009 followed by 10000 to 10039.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Contact " + std::to_string(i);
        contacts.push_back({name, "4477009" + std::to_string(10000 + i)});
        group.push_back(name);
    }
    user.WriteDataFile(kAddressFileName, contacts);
    user.WriteDataFile(kGroupFileName, {group});
    // Each reply is delayed 30 ms, so the send is still running when the signal arrives.
    user.Server().Faults().reply_delay_ms = 30;

    // SIGINT must end with 130 and SIGTERM with 143. Messages from the first round stay in the
    // simulator and the log, so counts are taken as differences.
    for (const auto& [signal, status, name] :
         {std::tuple{SIGINT, 130, "SIGINT"}, std::tuple{SIGTERM, 143, "SIGTERM"}}) {
        SCOPED_TRACE(name);
        const std::size_t before = user.Server().Messages().size();
        const std::size_t logBefore = user.LogLines().size();
        const auto process =
            user.Start({"send", "--to", "@Many", "--json", "-m", "Hello"}, {}, user.Environment());
        ASSERT_TRUE(
            test::RunUntil([&] { return user.Server().Messages().size() >= before + 3; }, 60'000));
        ::kill(pid_t(process->processId()), signal);
        const CliResult result = user.Finish(*process);
        EXPECT_EQ(result.status, status) << result.err;

        std::size_t accepted = 0;
        std::size_t notSent = 0;
        // Counts the accepted lines and the lines whose error names the signal; together they must
        // account for all 40 members.
        for (const QJsonObject& line : result.Json()) {
            if (line["status"] == "accepted")
                ++accepted;
            else if (line["error"].toString() == QString("not sent: stopped by ") + name)
                ++notSent;
        }
        // What the gateway accepted is reported and logged; nothing else went.
        EXPECT_EQ(accepted, user.Server().Messages().size() - before);
        EXPECT_EQ(user.LogLines().size() - logBefore, accepted);
        EXPECT_LT(accepted, 40u);
        EXPECT_EQ(accepted + notSent, 40u);
        // Even when stopped, the program closes the session with QUIT.
        EXPECT_EQ(user.Server().ReceivedCommands().back(), "QUIT");
    }
}

// The program sends 500 messages while another writer of the log, as the
// desktop program writes it, appends 500 entries of its own.
TEST_F(CliSendTest, TwoProgramsAppendingToTheLogAtOnceLoseAndTearNothing) {
    // 500 contacts with distinct numbers, 4477 followed by 10000000 to 10000499, all in one group.
    constexpr int kEach = 500;
    std::vector<std::vector<std::string>> contacts;
    std::vector<std::string> group{"Everyone"};
    for (int i = 0; i < kEach; ++i) {
        const std::string name = "Person " + std::to_string(i);
        contacts.push_back({name, "4477" + std::to_string(10'000'000 + i)});
        group.push_back(name);
    }
    user.WriteDataFile(kAddressFileName, contacts);
    user.WriteDataFile(kGroupFileName, {group});

    const auto process =
        user.Start({"send", "--to", "@Everyone", "-q", "-m", "Shift swap: see the board"}, {},
                   user.Environment());
    // The desktop-style writer starts only after the program has sent a message, so the two
    // writers overlap.
    ASSERT_TRUE(test::RunUntil([&] { return !user.Server().Messages().empty(); }, 60'000));

    // Loaded once, then appended to and saved after each entry, as the desktop program writes the
    // log.
    DataList desktopLog(kLogFileName, user.DataFolder());
    LoadDataFile(desktopLog, user.DataFolder());
    int written = 0;
    test::Later later;
    // Each call adds one entry, with IDs from 1 000 000 and a matching name, until 500 are
    // written; every save must succeed.
    later.Repeat(
        [&] {
            if (written == kEach)
                return;
            desktopLog.Append(BuildLogEntry(1'000'000 + written, CurrentClock().LocalNow(),
                                            "Desk " + std::to_string(written), "desk message"));
            EXPECT_TRUE(SaveDataFile(desktopLog).Saved());
            ++written;
        },
        2);
    // Waits for the program to end, then for the desktop writer to finish its 500 entries.
    const CliResult result = user.Finish(*process);
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_TRUE(test::RunUntil([&] { return written == kEach; }, 60'000));

    std::set<long> sentIds;
    for (const auto& message : user.Server().Messages())
        sentIds.insert(message.id);
    ASSERT_EQ(sentIds.size(), std::size_t(kEach));
    std::set<long> cliIds;
    std::set<long> deskIds;
    const Lines log = user.LogLines();
    // Entries from both writers must all be there: 500 + 500 lines.
    EXPECT_EQ(log.size(), std::size_t(2 * kEach));
    for (const std::string& entry : log) {
        const Lines fields = SplitCommaText(entry);
        // A line that is not six comma-text fields means one write interleaved with another.
        ASSERT_EQ(fields.size(), 6u) << "torn entry: " << entry;
        const long id = std::stol(fields[0]);
        // The two writers' entries are told apart by their text. A desktop entry's name must match
        // its ID, and the program's text is stored escaped.
        if (fields[5] == "desk message") {
            EXPECT_TRUE(deskIds.insert(id).second) << "twice: " << entry;
            EXPECT_EQ(fields[4], "Desk " + std::to_string(id - 1'000'000));
        } else {
            EXPECT_EQ(fields[5], "Shift swap$c see the board");
            EXPECT_TRUE(cliIds.insert(id).second) << "twice: " << entry;
        }
    }
    // Every message the gateway accepted is logged exactly once, and there is no other program
    // entry.
    EXPECT_EQ(cliIds, sentIds);
    EXPECT_EQ(deskIds.size(), std::size_t(kEach));
}

TEST_F(CliSendTest, ProgressOnATerminalAndNoneWhenQuiet) {
    CliResult result = user.RunHere({"send", "--to", "@Staff", "-m", "Hi"}, {}, false, true);
    ASSERT_EQ(result.status, 0) << result.err;
    // Each progress update starts with a carriage return, so it overwrites the one before, and the
    // final one ends the line; the summary follows it.
    EXPECT_NE(result.err.find("\r1/3 sent\x1b[K"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("\r3/3 sent\x1b[K\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("3 messages accepted"), std::string::npos) << result.err;

    // With -q standard error stays empty, while standard output still lists the three results.
    result = user.RunHere({"send", "--to", "@Staff", "-q", "-m", "Hi"}, {}, false, true);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.OutLines().size(), 3u);
}

TEST_F(CliSendTest, NoMessageFromATerminal) {
    // With no -m and no message file, the run ends with 64 and a hint to pipe the text in.
    const CliResult result = user.RunHere({"send", "--to", "@Staff"}, {}, true);
    EXPECT_EQ(result.status, 64);
    EXPECT_NE(result.err.find("pipe the text in"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace corvane
