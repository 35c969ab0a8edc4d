// The message log's delivery states without a window: the pending IDs, the
// reading of CLOG answers and delivery times, and the exchange end to end
// against the gateway simulator on 127.0.0.1.

#include "account/message_log.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>

#include "storage/data_files.h"
#include "tests/support/box_recorder.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/shown.h"

namespace corvane {
namespace {

using test::BoxRecorder;
using test::GatewayAndChannel;
using Texts = std::vector<std::string>;

// Sets English (UK) as the default locale for as long as the object lives, and puts back the
// system locale when it is destroyed. This keeps month names such as "May" fixed within each test.
class EnglishLocale {
  public:
    EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~EnglishLocale() { QLocale::setDefault(QLocale::system()); }
};

DataList LogOf(Texts entries) {
    DataList log(kLogFileName);
    log.Assign(std::move(entries));
    return log;
}

// Builds a log line: ID, quoted send time, status, the delivery time quoted or left empty, then
// "Ann,Hi". For example, Entry(7, "SENT") gives 7,"05 May 2008 14:03:09",SENT,,Ann,Hi.
std::string Entry(int id, const std::string& status, const std::string& delivered = "") {
    return std::to_string(id) + ",\"05 May 2008 14:03:09\"," + status + "," +
           (delivered.empty() ? "" : "\"" + delivered + "\"") + ",Ann,Hi";
}

// Day numbers count days from 30 Dec 1899, and the fraction is the time of day: 0.5 is noon, and
// 0.25 is 06:00. 0.5855208333 × 86400 ≈ 50589 s, which is 14:03:09. 2958465 is 31 Dec 9999;
// anything reaching 2958466 falls in the year 10000 and gives no date, as do negatives. The token
// must be a plain decimal number, with an optional sign and exponent.
TEST(DayNumber, FormatsAsTheLogShowsTimes) {
    EnglishLocale english;
    struct Case {
        std::string token;
        std::optional<std::string> shown;
    };
    const Case cases[] = {
        {"39573.5855208333", "05 May 2008 14:03:09"},
        {"39573", "05 May 2008 00:00:00"},
        {"39573.0", "05 May 2008 00:00:00"},
        {"0", "30 Dec 1899 00:00:00"},
        {"0.5", "30 Dec 1899 12:00:00"},
        {"2", "01 Jan 1900 00:00:00"},
        {"3.9573e4", "05 May 2008 00:00:00"},
        {"+39573.25", "05 May 2008 06:00:00"},
        // A hair before midnight: 23:59:59.136 is shown to the second.
        {"39573.99999", "05 May 2008 23:59:59"},
        // Closer still it rounds to the millisecond of midnight: the next day,
        // never a 24th hour.
        {"39573.9999999999", "06 May 2008 00:00:00"},
        {"2958465.5", "31 Dec 9999 12:00:00"},
        // Nothing a date can be made of: no entry may change.
        {"", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"1e400", std::nullopt},  // beyond a double
        {"1e300", std::nullopt},
        {"2958466", std::nullopt},  // the year 10000
        {"2958465.99999999999", std::nullopt},
        {"-1", std::nullopt},
        {"-0.5", std::nullopt},
        {"39573,5", std::nullopt},  // a comma is no decimal point
        {"39573.5x", std::nullopt},
        {"x39573", std::nullopt},
        {"0x10", std::nullopt},
        {".", std::nullopt},
        {"++1", std::nullopt},
        {"39573." + std::string(1100, '5'), std::nullopt},  // longer than the line buffer
    };
    for (const Case& c : cases) {
        // Only the token's first 40 characters go into a failure message, which keeps the
        // 1100-digit case readable.
        EXPECT_EQ(FormatDayNumber(c.token), c.shown) << "token <" << c.token.substr(0, 40) << ">";
    }
}

// Parsing takes "." as the decimal point even under a German default locale, where "," is the
// separator.
TEST(DayNumber, ReadsTheDecimalPointWhateverTheLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::optional<std::string> shown = FormatDayNumber("39573.5855208333");
    QLocale::setDefault(QLocale::system());
    // The month's short name is the locale's own.
    EXPECT_EQ(shown, "05 Mai 2008 14:03:09");
}

// 260 gives SENT and 268 gives RECEIVED, and both need a time that reads as a date. 269 gives
// SENTR and 261 gives FAILED, and both ignore what follows the ID. The ID is normalised, so "0017"
// and "+17" both become "17". An ID too large for an integer gives no answer.
TEST(ClogAnswer, LinesAreReadByTheirCode) {
    EnglishLocale english;
    const std::string time = "05 May 2008 14:03:09";
    struct Case {
        int code;
        std::string line;
        std::optional<ClogAnswer> answer;
    };
    const Case cases[] = {
        {260, "260 17 39573.5855208333", ClogAnswer{"17", "SENT", time}},
        {268, "268 17 39573.5855208333", ClogAnswer{"17", "RECEIVED", time}},
        {269, "269 17 39573.5855208333", ClogAnswer{"17", "SENTR", std::nullopt}},
        {269, "269 17", ClogAnswer{"17", "SENTR", std::nullopt}},  // its token is not used
        {269, "269 17 whatever", ClogAnswer{"17", "SENTR", std::nullopt}},
        {261, "261 17", ClogAnswer{"17", "FAILED", std::nullopt}},
        {261, "261 17 trailing words", ClogAnswer{"17", "FAILED", std::nullopt}},
        // The ID is compared as a plain decimal integer.
        {260, "260  0017\t39573.5855208333 more", ClogAnswer{"17", "SENT", time}},
        {261, "261 +17", ClogAnswer{"17", "FAILED", std::nullopt}},
        // An ID that does not read changes nothing.
        {261, "261", std::nullopt},
        {261, "261 abc", std::nullopt},
        {261, "261 17x", std::nullopt},
        {261, "261 99999999999999999999", std::nullopt},
        {260, "260 x 39573.5", std::nullopt},
        // Nor does a time that does not read or is no date.
        {260, "260 17", std::nullopt},
        {260, "260 17 nan", std::nullopt},
        {268, "268 17 inf", std::nullopt},
        {268, "268 17 -3", std::nullopt},
        {268, "268 17 1e308", std::nullopt},
        // Other codes are no answers.
        {250, "250 17 39573.5", std::nullopt},
        {265, "265 End of log", std::nullopt},
        {0, "", std::nullopt},
    };
    for (const Case& c : cases) {
        // The code is passed apart from the line, so a line whose leading digits disagree with the
        // code is still read by the code.
        EXPECT_EQ(ParseClogAnswer(c.code, c.line), c.answer) << c.line;
    }
}

// 60 entries, with every sixth SENT, leave 50 pending. Only the 36 newest are asked, counting down
// from 60. Between 17 and 60 there are 44 IDs, and 8 of them are multiples of 6, which leaves 36,
// so the list ends at "17".
TEST(PendingIds, TheMostRecentPendingEntriesNewestFirst) {
    Texts entries;
    for (int id = 1; id <= 60; ++id)
        entries.push_back(Entry(id, id % 6 == 0 ? "SENT" : id % 6 == 1 ? "SENTR" : "QUEUED"));
    const DataList log = LogOf(entries);

    const Texts ids = PendingIds(log);

    // 50 of the 60 are pending; the 36 newest are asked about.
    Texts expected;
    for (int id = 60; expected.size() < 36; --id) {
        if (id % 6 != 0)
            expected.push_back(std::to_string(id));
    }
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(ids.back(), "17");
    // The line is "CLOG " followed by the IDs joined by commas, in the given order.
    EXPECT_EQ(BuildClogLine({"60", "59", "58"}), "CLOG 60,59,58");
}

TEST(PendingIds, OnlyQueuedAndSentrArePending) {
    // Status words are compared case-sensitively, so "queued" is not pending. A line too short to
    // hold a status is skipped, and an empty log gives no IDs. SENTR counts as pending but is
    // shown as SENT.
    const DataList log = LogOf({
        Entry(1, "QUEUED"),
        Entry(2, "SENT"),
        Entry(3, "RECEIVED"),
        Entry(4, "FAILED"),
        Entry(5, "SENTR"),
        Entry(6, "queued"),   // the words are compared as they are
        "7,\"05 May 2008\"",  // too few fields: passed over
        "",
        Entry(8, "QUEUED"),
    });
    EXPECT_EQ(PendingIds(log), (Texts{"8", "5", "1"}));
    EXPECT_TRUE(PendingIds(LogOf({})).empty());
    EXPECT_EQ(ShownStatus("SENTR"), "SENT");
    EXPECT_EQ(ShownStatus("SENT"), "SENT");
    EXPECT_EQ(ShownStatus("QUEUED"), "QUEUED");
}

TEST(ApplyClogAnswer, TheLatestEntryOfTheIdTakesIt) {
    // ID 7 appears twice, so only its later entry takes the answer. An answer with a time fills
    // the delivery field. SENTR without a time leaves that field empty. An ID in no entry gives
    // NoSuchEntry and changes nothing.
    DataList log = LogOf({Entry(7, "QUEUED"), Entry(8, "QUEUED"), Entry(7, "SENTR", "earlier")});

    EXPECT_EQ(ApplyClogAnswer(log, {"7", "RECEIVED", "06 May 2008 10:00:00"}),
              ApplyResult::Applied);
    EXPECT_EQ(ApplyClogAnswer(log, {"8", "SENTR", std::nullopt}), ApplyResult::Applied);
    EXPECT_EQ(ApplyClogAnswer(log, {"9", "FAILED", std::nullopt}), ApplyResult::NoSuchEntry);

    EXPECT_EQ(log.Entries(), (Texts{Entry(7, "QUEUED"), Entry(8, "SENTR"),
                                    Entry(7, "RECEIVED", "06 May 2008 10:00:00")}));
}

TEST(ApplyClogAnswer, AnEntryWithoutTheFieldsChangesNothing) {
    // An answer with a time needs the fourth field, and any answer needs the third. The
    // three-field entry 7 therefore refuses SENT with a time but takes FAILED. The two-field entry
    // 8 takes neither. FAILED rewrites only the status, and the line stays three fields long.
    DataList log = LogOf({"7,\"05 May 2008 14:03:09\",QUEUED", "8,\"05 May\""});

    EXPECT_EQ(ApplyClogAnswer(log, {"7", "SENT", "06 May 2008 10:00:00"}),
              ApplyResult::TooFewFields);
    EXPECT_EQ(ApplyClogAnswer(log, {"8", "FAILED", std::nullopt}), ApplyResult::TooFewFields);
    // Three fields are enough for an answer without a time.
    EXPECT_EQ(ApplyClogAnswer(log, {"7", "FAILED", std::nullopt}), ApplyResult::Applied);

    EXPECT_EQ(log.Entries(), (Texts{"7,\"05 May 2008 14:03:09\",FAILED", "8,\"05 May\""}));
}

// The exchange end to end: the simulator answers as a test scripts it.
class LogExchange : public ::testing::Test {
  protected:
    // Runs a whole refresh over the simulator's channel and returns its outcome. `changed` is set
    // when any entry changes.
    LogRefreshOutcome Refresh() { return test::Shown(UpdateLogStates(net.channel, log, changed)); }

    Texts ClogLines() const {
        Texts lines;
        // Keeps only the commands the simulator received that begin with "CLOG".
        for (const std::string& command : net.server.ReceivedCommands()) {
            if (command.rfind("CLOG", 0) == 0)
                lines.push_back(command);
        }
        return lines;
    }

    // Members are built in declaration order, so the locale, the clock and the box recorder are in
    // place before the gateway and channel exist. They are destroyed in reverse order.
    EnglishLocale english;
    test::ManualClockScope time;
    BoxRecorder boxes;
    GatewayAndChannel net;
    DataList log{kLogFileName};
    bool changed = false;
};

TEST_F(LogExchange, NothingPendingMakesNoConnection) {
    // An empty log, and one holding only SENT and FAILED, both report NothingPending, accept no
    // connection and leave `changed` false.
    for (const Texts& entries : {Texts{}, Texts{Entry(1, "SENT"), Entry(2, "FAILED")}}) {
        log.Assign(entries);
        const LogRefreshOutcome outcome = Refresh();
        EXPECT_EQ(outcome.Status, LogRefreshStatus::NothingPending);
        EXPECT_EQ(log.Entries(), entries);
    }
    EXPECT_EQ(net.server.ConnectionsAccepted(), 0);
    EXPECT_FALSE(changed);
}

TEST_F(LogExchange, AnswersInAnyOrderReachTheirEntries) {
    log.Assign({Entry(14, "SENT", "05 May 2008 14:03:19"), Entry(15, "QUEUED"), Entry(16, "QUEUED"),
                Entry(17, "SENTR"), Entry(17, "QUEUED"), Entry(18, "QUEUED"), Entry(19, "QUEUED")});
    // Eight answers apply: the lines for 19, 18, 17 and 16, three for 15, and one for 14. 250 is
    // read past and 99 matches no entry, and neither is counted. For 15, the 269 after 260 sets
    // SENTR but keeps the 18:00 time (39573.75), while its own time 39575.5 is ignored. 14 was not
    // pending, yet it still turns FAILED and keeps its delivery time.
    net.server.ScriptReply("CLOG", {
                                       "260 19 39573.5855208333",
                                       "250 17 39573.5",  // another code: read past
                                       "261 18",
                                       "268 17 39574.25",  // two entries of 17: the later
                                       "269 16 39573.5",
                                       "269 15 39573.5",
                                       "260 15 39573.75",  // 269 after 260 leaves the time
                                       "269 15 39575.5",
                                       "261 99",  // no such entry
                                       "261 14",  // not asked about, taken all the same
                                       "265 End of log",
                                   });

    const LogRefreshOutcome outcome = Refresh();

    EXPECT_EQ(outcome.Status, LogRefreshStatus::Asked);
    EXPECT_EQ(outcome.Applied, 8);
    EXPECT_TRUE(changed);
    // Each pending entry is asked about, so 17 twice.
    EXPECT_EQ(ClogLines(), Texts{"CLOG 19,18,17,17,16,15"});
    EXPECT_EQ(log.Entries(), (Texts{
                                 Entry(14, "FAILED", "05 May 2008 14:03:19"),
                                 Entry(15, "SENTR", "05 May 2008 18:00:00"),
                                 Entry(16, "SENTR"),
                                 Entry(17, "SENTR"),
                                 Entry(17, "RECEIVED", "06 May 2008 06:00:00"),
                                 Entry(18, "FAILED"),
                                 Entry(19, "SENT", "05 May 2008 14:03:09"),
                             }));
    // The refresh closes the connection itself, without QUIT.
    EXPECT_NE(net.server.ReceivedCommands().back(), "QUIT");
}

TEST_F(LogExchange, UnreadableAnswersAreSkippedAndTheRestStillApplies) {
    // "nan", a negative day, "x", 1e999 and "inf" are each skipped without ending the exchange.
    // Only "261 3" applies, and that is enough to set `changed`.
    log.Assign({Entry(1, "QUEUED"), Entry(2, "QUEUED"), Entry(3, "QUEUED")});
    net.server.ScriptReply("CLOG", {"260 1 nan", "268 2 -40000", "261 x", "260 3 1e999",
                                    "268 1 inf", "261 3", "265 End of log"});

    Refresh();

    EXPECT_EQ(log.Entries(), (Texts{Entry(1, "QUEUED"), Entry(2, "QUEUED"), Entry(3, "FAILED")}));
    EXPECT_TRUE(changed);
}

TEST_F(LogExchange, AnEntryTooShortForItsAnswerEndsTheExchange) {
    // Entry 2 has only three fields, so the timed 260 answer for it gives TooFewFields. That ends
    // the exchange: "261 3" is already applied, but "261 1" after it is never read, so Applied is
    // 1.
    log.Assign({Entry(1, "QUEUED"), "2,\"05 May 2008 14:03:09\",QUEUED", Entry(3, "QUEUED")});
    net.server.ScriptReply("CLOG", {"261 3", "260 2 39573.5", "261 1", "265 End of log"});

    const LogRefreshOutcome outcome = Refresh();

    EXPECT_EQ(outcome.Applied, 1);
    EXPECT_EQ(log.Entries(),
              (Texts{Entry(1, "QUEUED"), "2,\"05 May 2008 14:03:09\",QUEUED", Entry(3, "FAILED")}));
}

TEST_F(LogExchange, ALineWithNoCodeOrNoLineAtAllEndsTheExchange) {
    struct Case {
        const char* name;
        Texts lines;
        bool silentAfter;  // the server says nothing more after the lines
    };
    // A line too short for a code, a line with no code, and no line at all each end the exchange.
    // "261 1" before them stays applied, and "261 2" is never read.
    const Case cases[] = {
        {"short line", {"261 1", "26", "261 2", "265 End of log"}, false},
        {"no code", {"261 1", "hello", "261 2", "265 End of log"}, false},
        {"silence", {"261 1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own simulator, log and flag, so scripts and results from one case do
        // not reach the next.
        GatewayAndChannel fresh;
        fresh.server.ScriptReply("CLOG", c.lines);
        DataList freshLog(kLogFileName);
        freshLog.Assign({Entry(1, "QUEUED"), Entry(2, "QUEUED")});
        bool freshChanged = false;
        test::Later later;
        // The clock runs on only while the exchange waits for a line that never comes.
        later.Repeat(
            [&] {
                const Texts commands = fresh.server.ReceivedCommands();
                if (!commands.empty() && commands.back().rfind("CLOG", 0) == 0)
                    time.clock.Advance(1000);
            },
            5);

        const LogRefreshOutcome outcome =
            test::Shown(UpdateLogStates(fresh.channel, freshLog, freshChanged));

        EXPECT_EQ(outcome.Status, LogRefreshStatus::Asked);
        EXPECT_EQ(freshLog.Entries(), (Texts{Entry(1, "FAILED"), Entry(2, "QUEUED")}));
        EXPECT_TRUE(freshChanged);
    }
}

TEST_F(LogExchange, ALostConnectionEndsTheExchange) {
    log.Assign({Entry(1, "QUEUED"), Entry(2, "QUEUED")});
    net.server.ScriptReply("CLOG", {"261 2"});
    // The simulator sends "261 2" and then closes the connection. The lost connection ends the
    // exchange, and the answer already read stays applied. The clock moves on by 1000 up to 20
    // times, so any wait for more lines can end.
    net.server.Faults().close_after_command = "CLOG";
    test::Later later;
    later.Repeat([&] { time.clock.Advance(1000); }, 20);

    const LogRefreshOutcome outcome = Refresh();

    EXPECT_EQ(outcome.Applied, 1);
    EXPECT_EQ(log.Entries(), (Texts{Entry(1, "QUEUED"), Entry(2, "FAILED")}));
}

TEST_F(LogExchange, AFailedLoginAsksNothing) {
    // With the wrong password, the refresh reports LoginFailed, sends no CLOG and leaves the log
    // as it was. It shows one box whose text starts with the server's 530 reply.
    net.settings.ServerPassword = "wrong";
    log.Assign({Entry(1, "QUEUED")});

    EXPECT_EQ(Refresh().Status, LogRefreshStatus::LoginFailed);

    EXPECT_TRUE(ClogLines().empty());
    EXPECT_FALSE(changed);
    const Texts shown = boxes.TakeTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, 3), "530");
}

TEST_F(LogExchange, MessagesMoveOnAsTheGatewayDeliversThem) {
    // Two messages the simulator accepted; it sends them after 5 seconds and
    // reports them delivered after 20.
    net.Connect();
    ASSERT_TRUE(test::ShownOpen(net.channel.OpenSession()));
    // Each MESS line must be accepted with reply 250 before the next is sent.
    for (const char* number : {"447700900001", "447700900002"}) {
        net.channel.SendLine(std::string("MESS 0,V,1,") + number + ",Hi,");
        ASSERT_EQ(net.channel.ReadReplyCode(30), 250);
    }
    // The channel is closed before each refresh, so each refresh opens its own connection.
    net.channel.CloseSocket();
    log.Assign({Entry(1, "QUEUED"), Entry(2, "QUEUED")});

    // At the start, neither message is sent, so both stay QUEUED and `changed` stays false.
    Refresh();
    EXPECT_EQ(log.Entries(), (Texts{Entry(1, "QUEUED"), Entry(2, "QUEUED")}));
    EXPECT_FALSE(changed);

    net.channel.CloseSocket();
    // After 6 s both have been sent and are answered with 269, so they become SENTR and are still
    // pending.
    time.clock.Advance(6'000);
    Refresh();
    EXPECT_EQ(log.Entries(), (Texts{Entry(1, "SENTR"), Entry(2, "SENTR")}));

    net.channel.CloseSocket();
    net.server.SetDelivery(2, gateway::Delivery::Failed);
    // At 21 s, message 2 has failed and message 1 is delivered; its time is read back as 14:03:29.
    // Both stayed pending through the first two refreshes, so each of the three refreshes asks
    // "CLOG 2,1", newest first.
    time.clock.Advance(15'000);
    Refresh();
    EXPECT_EQ(log.Entries(),
              (Texts{Entry(1, "RECEIVED", "05 May 2008 14:03:29"), Entry(2, "FAILED")}));
    EXPECT_EQ(ClogLines(), (Texts{"CLOG 2,1", "CLOG 2,1", "CLOG 2,1"}));
}

}  // namespace
}  // namespace corvane
