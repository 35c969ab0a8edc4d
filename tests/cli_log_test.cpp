// corvane-cli's log commands as a process against the gateway simulator on
// 127.0.0.1: the log listed and narrowed as the log window narrows it, its
// pending states asked about and recorded, and its figures counted.

#include <gtest/gtest.h>

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <array>
#include <map>

#include "storage/log_entry.h"
#include "tests/cli_support/cli_user.h"
#include "tests/support/csv_reader.h"

namespace corvane {
namespace {

using test::CliResult;
using test::CliUser;
using Ids = std::vector<std::string>;
using Entry = std::vector<std::string>;

// Windows-1252: e diaeresis \xEB, u diaeresis \xFC, e acute \xE9.
const std::vector<Entry> kLog = {
    {"1", "05 May 2008 14:03:09", "QUEUED", "", "Ann", "Meeting moved to 3pm"},
    {"2", "06 May 2008 09:00:00", "SENT", "06 May 2008 09:00:20", "Zo\xEB M\xFCller",
     "Caf\xE9 at noon"},
    {"3", "30 Apr 2008 23:59:59", "RECEIVED", "01 May 2008 00:00:10", "447700900123",
     "Price$c $a5, \"net\""},
    {"4", "01 Jun 2007 08:00:00", "FAILED", "", "Front Desk", "Re$c report"},
    {"5", "15 Dec 2007 12:00:00", "SENTR", "", "Ann", "Old text"},
};

// Runs corvane-cli's log and stats commands as a child process over a seeded Log.dat. It checks
// which entries each filter keeps, how text, JSON lines and CSV print them, which options are
// refused, and how refresh queries the gateway simulator and rewrites entry states. FirstColumn
// keeps each output line up to its first tab, or the whole line when it has none, so results
// compare as lists of entry IDs. The fixture writes an address book and the five entries of kLog
// before each test; the stats test builds its own log and counts the expected figures while
// writing it.
Ids FirstColumn(const CliResult& result) {
    Ids ids;
    for (const std::string& line : result.OutLines())
        ids.push_back(line.substr(0, line.find('\t')));
    return ids;
}

class CliLogTest : public ::testing::Test {
  protected:
    // Front Desk's number is stored with a blank, which the number search case relies on; entries
    // 1 and 5 share the recipient Ann.
    CliLogTest() {
        user.SetUp();
        user.WriteDataFile("Addbook.dat",
                           {{"Ann", "447700900111"}, {"Front Desk", "07700 900222"}});
        user.WriteDataFile("Log.dat", kLog);
    }
    CliUser user;
};

TEST_F(CliLogTest, LogListNarrowsAsTheLogWindowDoes) {
    struct Case {
        QStringList args;
        Ids ids;
    };
    // Each case lists the IDs expected, in output order. --since and --until both take in their
    // whole day, so entry 3, at the last second of its day, is kept by --until. --search ignores
    // case and the marks on letters. It also finds a contact's number with its blank left out,
    // matches the message as shown and not as escaped in the file, and takes ".*" literally.
    const Case cases[] = {
        {{}, {"1", "2", "3", "4", "5"}},
        {{"--status", "pending"}, {"1"}},
        {{"--status", "sent"}, {"2", "5"}},  // SENTR shows as SENT
        {{"--status", "received"}, {"3"}},
        {{"--status", "failed"}, {"4"}},
        {{"--since", "2008-05-01"}, {"1", "2"}},
        {{"--until", "2008-04-30"}, {"3", "4", "5"}},
        {{"--since", "2008-05-05", "--until", "2008-05-05"}, {"1"}},
        {{"--search", "ZOE"}, {"2"}},
        {{"--search", QString::fromUtf8("café")}, {"2"}},
        {{"--search", "900222"}, {"4"}},  // the contact's number, without its space
        {{"--search", "price: $"}, {"3"}},
        {{"--search", ".*"}, {}},
        {{"--search", "ann", "--status", "sent"}, {"5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult result = user.Run(QStringList{"log", "list"} + c.args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(FirstColumn(result), c.ids);
    }
    // Text output is tab-separated, with times in ISO form and the message shown with its stored
    // escapes undone.
    const CliResult text = user.Run({"log", "list", "--status", "received"});
    EXPECT_EQ(text.out,
              "3\t2008-04-30T23:59:59\tRECEIVED\t2008-05-01T00:00:10\t447700900123\t"
              "Price: $5, \"net\"\n");
}

TEST_F(CliLogTest, LogListAsJsonLinesAndAsCsv) {
    const CliResult json = user.Run({"log", "list", "--json", "--search", "zoe"});
    ASSERT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(json.Json().size(), 1u);
    // QJsonObject::keys returns the keys sorted, which is why the expected list is alphabetical
    // and not in column order.
    const QJsonObject object = json.Json()[0];
    EXPECT_EQ(object.keys(),
              (QStringList{"id", "message", "recipient", "sent", "status", "status_time"}));
    EXPECT_EQ(object["id"].toString(), "2");
    EXPECT_EQ(object["sent"].toString(), "2008-05-06T09:00:00");
    EXPECT_EQ(object["status"].toString(), "SENT");
    EXPECT_EQ(object["status_time"].toString(), "2008-05-06T09:00:20");
    EXPECT_EQ(object["recipient"].toString(), QString::fromUtf8("Zoë Müller"));
    EXPECT_EQ(object["message"].toString(), QString::fromUtf8("Café at noon"));
    const CliResult pending = user.Run({"log", "list", "--json", "--status", "pending"});
    // A pending entry has no status time, so the field is JSON null and not an empty string.
    EXPECT_TRUE(pending.Json().at(0)["status_time"].isNull());

    const CliResult csv = user.Run({"log", "list", "--csv", "--status", "received"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The CSV output must begin with these three bytes; they are cut off before parsing, so
    // ReadCsv sees only records.
    ASSERT_EQ(csv.out.substr(0, 3), "\xEF\xBB\xBF");
    const std::optional<test::CsvRecords> records = test::ReadCsv(csv.out.substr(3));
    ASSERT_TRUE(records.has_value()) << csv.out;
    // A header row comes first, and the message keeps its comma and quotes through CSV quoting.
    EXPECT_EQ(*records,
              (test::CsvRecords{{"ID", "Sent", "Status", "Status time", "Recipient", "Message"},
                                {"3", "2008-04-30T23:59:59", "RECEIVED", "2008-05-01T00:00:10",
                                 "447700900123", "Price: $5, \"net\""}}));
}

TEST_F(CliLogTest, BadOptionsEndWith64AndSaySo) {
    // Every case is a usage error: it ends with 64, standard error names the option, and nothing
    // reaches standard output. --months is checked both as a range and as a number.
    const std::vector<std::pair<QStringList, std::string>> cases{
        {{"log", "list", "--status", "lost"}, "--status must be pending, sent, received or failed"},
        {{"log", "list", "--since", "2008-13-01"}, "--since must be a date as YYYY-MM-DD"},
        {{"log", "list", "--until", "yesterday"}, "--until must be a date as YYYY-MM-DD"},
        {{"log", "list", "--since", "2008-06-01", "--until", "2008-05-01"},
         "--since is after --until"},
        {{"log", "list", "--json", "--csv"}, "--json or --csv, not both"},
        {{"stats", "--months", "0"}, "--months must be a number from 1 to 1200"},
        {{"stats", "--months", "x"}, "--months must be a number from 1 to 1200"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliResult result = user.Run(args);
        EXPECT_EQ(result.status, 64);
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(CliLogTest, LogRefreshAsksAsTheWindowDoesAndRecordsTheAnswers) {
    // The simulator answers the next CLOG with three lines. Judging by the rewritten log, the line
    // naming entry 1 gives it RECEIVED with a status time, and the one naming 5 gives it FAILED
    // with none.
    user.Server().ScriptReply("CLOG", {"268 1 39573.75", "261 5", "265 End of log"});
    const CliResult result = user.Run({"log", "refresh"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "2 messages with a new state.\n");
    const std::vector<std::string> commands = user.Server().ReceivedCommands();
    ASSERT_FALSE(commands.empty());
    // The query names only the entries still QUEUED or SENTR, which are 5 and 1.
    EXPECT_EQ(commands.back(), "CLOG 5,1");
    const std::vector<std::string> lines = user.LogLines();
    // Entries are rewritten in place, so the line count stays the same and each entry keeps its
    // sent time and recipient.
    ASSERT_EQ(lines.size(), kLog.size());
    EXPECT_EQ(
        lines[0].rfind("1,\"05 May 2008 14:03:09\",RECEIVED,\"05 May 2008 18:00:00\",Ann,", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[4].rfind("5,\"15 Dec 2007 12:00:00\",FAILED,,Ann,", 0), 0u) << lines[4];

    // Nothing pending any more: nothing is asked.
    const std::size_t asked = user.Server().ReceivedCommands().size();
    // After the first refresh nothing is QUEUED or SENTR, so this run sends the simulator no
    // command at all, and its JSON reports asked as false.
    const CliResult again = user.Run({"log", "refresh", "--json"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "{\"asked\":false,\"changed\":0}\n");
    EXPECT_EQ(user.Server().ReceivedCommands().size(), asked);
}

TEST_F(CliLogTest, LogRefreshWithALoginRefusedEndsWith77AndChangesNothing) {
    // With a wrong password the login is refused; the run ends with 77 and the log lines must be
    // exactly as before.
    user.SetUp("ann", "wrong");
    const std::vector<std::string> before = user.LogLines();
    const CliResult result = user.Run({"log", "refresh"});
    EXPECT_EQ(result.status, 77) << result.err;
    EXPECT_EQ(user.LogLines(), before);
}

// Sixty entries spread over five months and five statuses. The expected figures are counted in the
// same loop that writes the log, so the test needs no fixed day.
TEST(CliStats, FiguresEqualTheTestsOwnCounts) {
    CliUser user;
    user.SetUp();
    const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* const kStatuses[] = {"QUEUED", "SENT", "SENTR", "RECEIVED", "FAILED"};
    const char* const kRecipients[] = {"Ann", "Bob", "Zo\xEB"};
    const QDate today = QDate::currentDate();
    std::vector<Entry> entries;
    // Each map takes a month (yyyy-MM) or a recipient to counts of pending, sent, received and
    // failed, in the order of keys below.
    std::map<std::string, std::array<int, 4>> months;
    std::map<std::string, std::array<int, 4>> recipients;
    for (int i = 0; i < 60; ++i) {
        // The first day of the month, i % 5 months back. For example, i = 7 gives two months back,
        // SENTR (state 1, sent) and recipient 49 % 3 = 1, Bob; it counts toward months because 7 %
        // 5 = 2 < 3.
        const QDate sent = QDate(today.year(), today.month(), 1).addMonths(-(i % 5));
        // By the order of the status words: SENTR counts as sent.
        const int state = std::array{0, 1, 1, 2, 3}[std::size_t(i % 5)];
        const std::string status = kStatuses[i % 5];
        // Since 7 % 3 is 1, this cycles Ann, Bob, Zoë, giving each recipient 20 entries.
        const std::string recipient = kRecipients[(i * 7) % 3];
        char time[32];
        // The day is always 1, printed as 01, in the log's own time format with an English month
        // abbreviation.
        std::snprintf(time, sizeof time, "%02d %s %04d 10:00:00", sent.day(),
                      kMonths[sent.month() - 1], sent.year());
        entries.push_back({std::to_string(i), time, status, "", recipient, "x"});
        if (i % 5 < 3)  // the last three months
            ++months[sent.toString("yyyy-MM").toStdString()][std::size_t(state)];
        ++recipients[recipient][std::size_t(state)];
    }
    user.WriteDataFile("Log.dat", entries);

    // Three months are asked for, so only offsets 0 to 2 may be reported, and the last of them is
    // the current month.
    const CliResult result = user.Run({"stats", "--months", "3", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(result.Json().size(), 1u);
    const QJsonObject figures = result.Json()[0];
    const QStringList keys{"pending", "sent", "received", "failed"};
    ASSERT_EQ(figures["months"].toArray().size(), 3);
    for (const QJsonValue& value : figures["months"].toArray()) {
        const QJsonObject month = value.toObject();
        // operator[] adds a row of zeros for a month the test never counted, so an unexpected
        // month fails on its figures.
        const auto& expected = months[month["month"].toString().toStdString()];
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(month[keys[k]].toInt(), expected[std::size_t(k)]) << k;
    }
    EXPECT_EQ(figures["months"].toArray().last().toObject()["month"].toString(),
              today.toString("yyyy-MM"));
    const QJsonArray shown = figures["recipients"].toArray();
    ASSERT_EQ(shown.size(), 3);
    // Starts above any possible total so that the first recipient passes the order check. Here all
    // three totals are 20, so the check only needs ties to be allowed.
    int previous = 1 << 30;
    for (const QJsonValue& value : shown) {
        const QJsonObject recipient = value.toObject();
        // toLatin1 turns the name back into single bytes, so it matches the map key written as
        // "Zo\xEB".
        const std::string name = recipient["recipient"].toString().toLatin1().toStdString();
        int total = 0;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(recipient[keys[k]].toInt(), recipients[name][std::size_t(k)]) << name;
            total += recipient[keys[k]].toInt();
        }
        EXPECT_LE(total, previous);  // most messages first
        previous = total;
    }

    const CliResult text = user.Run({"stats", "--months", "3"});
    EXPECT_EQ(text.status, 0);
    // The text form begins with a header row that adds a Total column.
    EXPECT_EQ(text.OutLines().front(), "Month\tPending\tSent\tReceived\tFailed\tTotal");
}

}  // namespace
}  // namespace corvane
