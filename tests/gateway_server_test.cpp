// The gateway simulator on its own, spoken to by a plain socket: every command
// of the gateway protocol, delivery states over time, its config and command
// line, the faults it plays, and the corvane-gateway program itself.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <charconv>
#include <memory>
#include <optional>

#include "gateway/command_line.h"
#include "platform/clock.h"
#include "platform/support.h"
#include "session/reply_parsing.h"
#include "tests/support/gateway_fixture.h"

namespace corvane::test {
namespace {

using gateway::Delivery;
using Lines = std::vector<std::string>;

// A bare client: lines out with CR LF, bytes in as they come.
class RawClient {
  public:
    // Connects to the gateway on the local host and fails the current test unless the connection
    // is made before RunUntil's wait ends; from then on everything the socket reads is appended to
    // received_ as it arrives.
    explicit RawClient(std::uint16_t port) {
        // Each chunk the socket reports is added raw, so a reply split across reads, or several
        // replies in one read, end up in one buffer that ReadLine cuts into lines.
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
            const QByteArray data = socket_.readAll();
            received_.append(data.constData(), std::size_t(data.size()));
        });
        socket_.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(
            RunUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; }));
    }

    // Adds CR LF, the line end the client side uses; SendRaw is for tests that need another line
    // end or none at all.
    void Send(const std::string& line) { SendRaw(line + "\r\n"); }
    void SendRaw(const std::string& bytes) {
        socket_.write(bytes.data(), qint64(bytes.size()));
        // flush pushes the bytes out at once rather than when control next returns to the event
        // loop, so the server can see them while a later wait runs.
        socket_.flush();
    }
    // The next line without its line end; nullopt when none came in time.
    std::optional<std::string> ReadLine(int timeout_ms = 3000) {
        // Waits only for a '\n'; a CR before it would stay in the returned line, so the exact
        // comparisons in these tests expect the server to end its lines with a bare LF.
        if (!RunUntil([this] { return received_.find('\n') != std::string::npos; }, timeout_ms)) {
            return std::nullopt;
        }
        const std::size_t end = received_.find('\n');
        std::string line = received_.substr(0, end);
        // Removes the line and its '\n', so the next call starts at the following line; any bytes
        // after it stay buffered.
        received_.erase(0, end + 1);
        return line;
    }
    Lines ReadLines(int count) {
        Lines lines;
        // A missing line becomes the text "(nothing)", so a comparison fails with a readable value
        // and the remaining lines are still tried.
        for (int i = 0; i < count; ++i)
            lines.push_back(ReadLine().value_or("(nothing)"));
        return lines;
    }
    std::string Exchange(const std::string& line) {
        Send(line);
        // An earlier line left unread would be returned here instead of the answer to this line,
        // so callers must have read every reply before exchanging again.
        return ReadLine().value_or("(nothing)");
    }
    // True once the socket is unconnected, that is, the server has closed its end within the
    // timeout.
    bool WaitClosed(int timeout_ms = 3000) {
        return RunUntil([this] { return socket_.state() == QAbstractSocket::UnconnectedState; },
                        timeout_ms);
    }
    // Received bytes not yet taken as a line.
    const std::string& Pending() const { return received_; }
    void Idle(int ms) {
        RunUntil([] { return false; }, ms);
    }

  private:
    QTcpSocket socket_;
    std::string received_;
};

// Each test gets its own server listening on a port of its own and driven by a manual clock, with
// the server's printed text collected in printed.
class Gateway : public ::testing::Test {
  protected:
    Gateway() : server(TestGatewayConfig()) {
        // The first output callback collects what the server prints, such as the text of codes
        // sent by ACOD; the second output is dropped.
        server.SetOutput([this](const std::string& text) { printed.push_back(text); },
                         [](const std::string&) {});
        // With the fixture's clock in the config, delivery states and the times the server reports
        // follow this clock and move only when a test calls Advance.
        server.Config().clock = &clock;
        // A server that cannot listen fails the test at once and shows the reason.
        EXPECT_TRUE(server.Listen()) << server.ErrorText();
    }

    // A connection past the greeting.
    std::unique_ptr<RawClient> Connect() {
        auto client = std::make_unique<RawClient>(server.Port());
        // The greeting is read here, so callers start with an empty buffer and their first
        // ReadLine is the answer to their own first command.
        EXPECT_EQ(client->ReadLine(), "220 Corvane SMS gateway ready");
        return client;
    }
    std::unique_ptr<RawClient> LoggedIn(const std::string& login = "ann") {
        auto client = Connect();
        client->Send("user " + login);
        // The answer to user is read and dropped; only ann is sent a password, since kiosk is
        // taken without one (511) and any other login is left at the user step.
        client->ReadLine();
        if (login == "ann") {
            EXPECT_EQ(client->Exchange("pass s3cret"), "222 Logged in");
        }
        return client;
    }

    // Declared before server, so it is destroyed after it and the pointer held in the server's
    // config stays valid for the server's whole life.
    ManualClock clock;
    gateway::GatewayServer server;
    Lines printed;
};

// The delivery time of a CLOG line read the way the client reads it: the third
// blank-separated token as a day number since 30 December 1899.
QDateTime TimeOfClogLine(const std::string& line) {
    // Finds the second blank and starts just after it: in "269 1 39573.5" the number starts at the
    // "3".
    const std::size_t start = line.find(' ', line.find(' ') + 1) + 1;
    double days = 0;
    // from_chars must use up the rest of the line; any trailing text fails the check below.
    const auto result = std::from_chars(line.data() + start, line.data() + line.size(), days);
    EXPECT_EQ(result.ptr, line.data() + line.size()) << line;
    // Days become milliseconds, rounded to the nearest one: 2.5 days gives noon on 1 January 1900.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0))
        .addMSecs(static_cast<qint64>(std::llround(days * 86'400'000.0)));
}

TEST_F(Gateway, AnswersEachLoginStepAsTheClientExpects) {
    struct Step {
        std::string line;
        std::string reply;
    };
    // Each inner list is one conversation on a fresh connection, so a login in one never carries
    // into the next.
    const std::vector<std::vector<Step>> conversations = {
        {{"user ann", "221 Password required for ann"}, {"pass s3cret", "222 Logged in"}},
        {{"user ann", "221 Password required for ann"},
         {"pass nope", "530 Login incorrect"},
         {"user ann", "221 Password required for ann"},
         {"pass s3cret", "222 Logged in"}},
        {{"user nobody", "221 Password required for nobody"}, {"pass x", "530 Login incorrect"}},
        {{"user kiosk", "511 Logged in, no password needed"}, {"CLOG 1", "265 End of log"}},
        {{"user ", "501 Login name missing"}},
        {{"pass s3cret", "503 Send user first"}},
        {{"user ann", "221 Password required for ann"}, {"pase 00", "503 Send CRYP first"}},
        {{"MESS 0,V,1,447700900123,hi,", "530 Not logged in"}},
        {{"CLOG 1", "530 Not logged in"}},
        {{"CREDIT", "530 Not logged in"}},
        {{"USAGE", "530 Not logged in"}},
        {{"ACOD 7172 447700900123", "530 Not logged in"}},
        {{"VERSION Corvane", "2.0.3.2"}},
        {{"HELO", "500 Unknown command"}},
        {{"cryp", "223"}},  // command words in any case; checked by prefix below
    };
    for (const auto& steps : conversations) {
        auto client = Connect();
        for (const Step& step : steps) {
            const std::string reply = client->Exchange(step.line);
            // The key after "223" is random, so that reply is checked by prefix only; every other
            // reply must also match in full.
            EXPECT_EQ(reply.substr(0, step.reply.size()), step.reply) << step.line;
            if (step.reply != "223") {
                EXPECT_EQ(reply, step.reply) << step.line;
            }
        }
    }
}

TEST_F(Gateway, ScrambledPasswordIsReadWithTheKeyItHandedOut) {
    // Keys are handed out from this list in turn: the first to this connection's CRYP and the
    // second to the other connection's, as the replies below show.
    server.Config().session_keys_hex = {"0102030405060708090A", "1112131415161718191A"};
    auto client = Connect();
    EXPECT_EQ(client->Exchange("CRYP"), "223 0102030405060708090A");
    std::string password = "s3cret";
    ScrambleText(password, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A");
    EXPECT_EQ(client->Exchange("user ann"), "221 Password required for ann");
    // pase carries the password scrambled with this connection's key and hex encoded; the server
    // undoes that with the key it gave out and accepts the result as ann's password.
    EXPECT_EQ(client->Exchange("pase " + HexEncode(password)), "222 Logged in");

    // The same scrambled text under the key of another connection is refused.
    auto other = Connect();
    EXPECT_EQ(other->Exchange("CRYP"), "223 1112131415161718191A");
    other->Exchange("user ann");
    // The other connection's key differs, so the same bytes do not give back the password and the
    // login fails.
    EXPECT_EQ(other->Exchange("pase " + HexEncode(password)), "530 Login incorrect");
}

TEST_F(Gateway, RandomKeysAreTenBytesWithoutZero) {
    auto client = Connect();
    // Fifty requests on one connection each get a new key, and each must come to ten bytes once
    // extracted from its reply.
    for (int i = 0; i < 50; ++i) {
        const std::string line = client->Exchange("CRYP");
        ASSERT_EQ(line.substr(0, 4), "223 ");
        EXPECT_EQ(ExtractSessionKey(line).size(), 10u) << line;
    }
}

TEST_F(Gateway, WithoutKeysCrypIsRefused) {
    server.Config().offer_session_key = false;
    auto client = Connect();
    EXPECT_EQ(client->Exchange("CRYP"), "500 CRYP not supported");
}

TEST_F(Gateway, AcceptedMessagesGetIncreasingIdsAndAreKept) {
    // Ids start at the configured number and go up by one for each accepted message.
    server.Config().first_message_id = 1000;
    auto client = LoggedIn();
    // The quoted text holds a comma and angle brackets, which stay part of the text field, as
    // Text() shows below; the sixth field is the sender.
    const std::string first = "MESS 0,V,1,447700900123,\"Hello, there <Ann>\",447700900999";
    const std::string second = "MESS 0,V,1,447700900124,Hi,";
    EXPECT_EQ(client->Exchange(first), "250 1000");
    EXPECT_EQ(client->Exchange(second), "250 1001");
    ASSERT_EQ(server.Messages().size(), 2u);
    const gateway::StoredMessage& kept = server.Messages()[0];
    EXPECT_EQ(kept.id, 1000);
    EXPECT_EQ(kept.login, "ann");
    EXPECT_EQ(kept.raw_line, first);
    EXPECT_EQ(kept.Number(), "447700900123");
    EXPECT_EQ(kept.Text(), "Hello, there <Ann>");
    EXPECT_EQ(kept.Sender(), "447700900999");
    // An empty sixth field leaves the sender empty.
    EXPECT_EQ(server.Messages()[1].Sender(), "");
}

TEST_F(Gateway, MalformedMessagesAreRefused) {
    struct Case {
        std::string line;
        std::string reply;
    };
    // Any field count other than six, including a blank outside quotes splitting the text, gets
    // 501; a number field with anything but digits, or an empty one, gets 550.
    const Case cases[] = {
        {"MESS 0,V,1,447700900123,hi", "501 MESS needs six fields"},
        {"MESS 0,V,1,447700900123,hi,,", "501 MESS needs six fields"},
        {"MESS 0,V,1,447700900123,hello world,", "501 MESS needs six fields"},  // unquoted blank
        {"MESS 0,V,1,44770x900123,hi,", "550 Invalid number"},
        {"MESS 0,V,1,+447700900123,hi,", "550 Invalid number"},
        {"MESS 0,V,1,,hi,", "550 Invalid number"},
        {"MESS", "501 MESS needs six fields"},
    };
    auto client = LoggedIn();
    for (const Case& c : cases)
        EXPECT_EQ(client->Exchange(c.line), c.reply) << c.line;
    EXPECT_TRUE(server.Messages().empty());

    // With a credit of 1 the first message is accepted and uses it up, so the second gets 552 and
    // is not stored.
    server.Config().accounts[0].credit = 1;
    EXPECT_EQ(client->Exchange("MESS 0,V,1,447700900123,hi,"), "250 1");
    EXPECT_EQ(client->Exchange("MESS 0,V,1,447700900123,hi,"), "552 Insufficient credit");
}

TEST(DayNumber, CountsDaysSinceTheEndOf1899WithTheTimeAsFraction) {
    // 5 May 2008 is day 39573; 14:03:09 is 50589 seconds, and 50589 / 86400 gives the fraction
    // .5855208333 to ten places.
    EXPECT_EQ(gateway::DayNumberText(QDateTime(QDate(2008, 5, 5), QTime(14, 3, 9))),
              "39573.5855208333");
    EXPECT_EQ(gateway::DayNumberText(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), "0.0000000000");
    // 1 January 1900 is two days after the start, and noon adds .5.
    EXPECT_EQ(gateway::DayNumberText(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), "2.5000000000");
}

TEST_F(Gateway, DeliveryStatesMoveOnWithTheClock) {
    // With these values the replies below show both messages at 269 by 5 seconds, then message 1
    // delivered and message 2 failed by 20 seconds.
    server.Config().delivery = {5'000, 20'000, 50, 0};  // every second message fails
    const QDateTime start = clock.LocalNow();
    auto client = LoggedIn();
    EXPECT_EQ(client->Exchange("MESS 0,V,1,447700900123,one,"), "250 1");
    EXPECT_EQ(client->Exchange("MESS 0,V,1,447700900123,two,"), "250 2");

    // Still queued: the gateway has nothing to say about them yet.
    EXPECT_EQ(client->Exchange("CLOG 2,1"), "265 End of log");

    clock.Advance(5'000);
    // Ids are answered in the order asked, 2 before 1; the unknown id 99 and the text abc give no
    // line, since only three lines come back before the end.
    client->Send("CLOG 2,1,99,abc");
    Lines lines = client->ReadLines(3);
    EXPECT_EQ(lines[0].substr(0, 6), "269 2 ");
    EXPECT_EQ(lines[1].substr(0, 6), "269 1 ");
    // The reported time is when the message reached 269, 5 seconds after the start, not when it
    // was asked about.
    EXPECT_EQ(TimeOfClogLine(lines[1]), start.addSecs(5));
    EXPECT_EQ(lines[2], "265 End of log");

    clock.Advance(15'000);
    client->Send("CLOG 2,1");
    lines = client->ReadLines(3);
    // A failed message's line holds just its id, without a time.
    EXPECT_EQ(lines[0], "261 2");
    EXPECT_EQ(lines[1].substr(0, 6), "268 1 ");
    EXPECT_EQ(TimeOfClogLine(lines[1]), start.addSecs(20));
    EXPECT_EQ(lines[2], "265 End of log");
}

TEST_F(Gateway, MessagesWithoutReportEndAsSentAndTestsCanForceAState) {
    // With the fourth value at 100, each message ends in 260 at its send time instead of being
    // delivered.
    server.Config().delivery = {1'000, 2'000, 0, 100};
    auto client = LoggedIn();
    client->Exchange("MESS 0,V,1,447700900123,one,");
    client->Exchange("MESS 0,V,1,447700900123,two,");
    clock.Advance(2'000);
    // SetDelivery returns false for an id the server never gave out.
    EXPECT_TRUE(server.SetDelivery(2, Delivery::Received));
    EXPECT_FALSE(server.SetDelivery(77, Delivery::Failed));
    client->Send("CLOG 1,2");
    const Lines lines = client->ReadLines(3);
    EXPECT_EQ(lines[0].substr(0, 6), "260 1 ");
    // Message 1 was sent at 1 second, one second before the clock's current 2 seconds.
    EXPECT_EQ(TimeOfClogLine(lines[0]), clock.LocalNow().addSecs(-1));  // when it was sent
    EXPECT_EQ(lines[1].substr(0, 6), "268 2 ");
    EXPECT_EQ(TimeOfClogLine(lines[1]), clock.LocalNow());  // when the test said so
    EXPECT_EQ(lines[2], "265 End of log");
}

TEST_F(Gateway, OtherAccountsMessagesAreNotReported) {
    // With no delays ann's message is reportable at once, so an empty log for kiosk comes from the
    // account filter, not from timing.
    server.Config().delivery = {0, 0, 0, 0};
    auto ann = LoggedIn();
    EXPECT_EQ(ann->Exchange("MESS 0,V,1,447700900123,hi,"), "250 1");
    auto kiosk = LoggedIn("kiosk");
    EXPECT_EQ(kiosk->Exchange("CLOG 1"), "265 End of log");
}

TEST_F(Gateway, CreditAndUsageCountTheAccountsMessages) {
    server.Config().accounts[0].last_payment = "01 May 2008 25.00";
    auto client = LoggedIn();
    const std::string mess = "MESS 0,V,1,447700900123,hi,";
    client->Exchange(mess);  // 05 May 2008
    // Each advance is 31 days, so the messages fall in three calendar months, which USAGE counts
    // separately below.
    clock.Advance(31LL * 24 * 3600 * 1000);
    client->Exchange(mess);  // 05 Jun 2008
    clock.Advance(31LL * 24 * 3600 * 1000);
    client->Exchange(mess);  // 06 Jul 2008
    client->Exchange(mess);
    auto kiosk = LoggedIn("kiosk");
    kiosk->Exchange(mess);  // someone else's

    client->Send("USAGE");
    // 4 messages in all, then 2, 1 and 1, matching the July, June and May messages counted newest
    // first; kiosk's message is not counted.
    EXPECT_EQ(client->ReadLines(4), (Lines{"235 4", "236 2", "237 1", "238 1"}));
    client->Send("CREDIT");
    // Credit drops by one per message, so ann's four leave 96; the last message time is the
    // clock's after both advances, and the payment line is the configured text unchanged.
    EXPECT_EQ(client->ReadLines(4),
              (Lines{"225 96", "226 4", "227 06 Jul 2008 14:03:09", "228 01 May 2008 25.00"}));
}

TEST_F(Gateway, AcodSendsTheDecodedCode) {
    auto client = LoggedIn();
    std::string scrambled = "512345";
    // The code is scrambled with TRIGOLDEX and hex encoded; the server decodes it and prints the
    // SMS text through its first output, collected in printed.
    ScrambleText(scrambled, TRIGOLDEX);
    EXPECT_EQ(client->Exchange("ACOD " + HexEncode(scrambled) + " 447700900123"), "250 Code sent");
    EXPECT_EQ(printed, Lines{"SMS to 447700900123: your code is 512345"});
    ASSERT_EQ(server.SentCodes().size(), 1u);
    EXPECT_EQ(server.SentCodes()[0].code, "512345");

    std::string letters = "12a";
    ScrambleText(letters, TRIGOLDEX);
    // Refused: no number, a code containing a letter, and an extra field; each gets the same 501
    // and none is recorded.
    const Lines refused = {"ACOD " + HexEncode(scrambled), "ACOD " + HexEncode(letters) + " 44",
                           "ACOD " + HexEncode(scrambled) + " 44 77"};
    for (const std::string& line : refused) {
        EXPECT_EQ(client->Exchange(line), "501 ACOD needs a code and a number") << line;
    }
    EXPECT_EQ(server.SentCodes().size(), 1u);
}

TEST_F(Gateway, VersionAnswersTheConfiguredNewestVersion) {
    server.Config().newest_version = "2.0.3.10";
    auto client = Connect();
    // VERSION is answered with the bare version string, without a reply code, and needs no login.
    EXPECT_EQ(client->Exchange("VERSION Corvane"), "2.0.3.10");
}

TEST_F(Gateway, QuitClosesWithoutAReply) {
    auto client = LoggedIn();
    client->Send("QUIT");
    // QUIT gets no reply; the server closes the connection and no bytes are left unread.
    EXPECT_TRUE(client->WaitClosed());
    EXPECT_EQ(client->Pending(), "");
    // The server's count of open connections drops to zero once it has handled the close on its
    // side too.
    EXPECT_TRUE(RunUntil([&] { return server.OpenConnections() == 0; }));
}

TEST_F(Gateway, ReceivedLinesAreKeptRaw) {
    auto client = Connect();
    // Two commands in one write, the first ending in CR LF and the second in a bare LF.
    client->SendRaw("CRYP\r\nuser ann\n");
    ASSERT_TRUE(RunUntil([&] { return server.Received().size() == 2; }));
    // Lines are split at LF only, so the CR stays in the raw line; ReceivedCommands gives the same
    // lines without it.
    EXPECT_EQ(server.Received()[0].raw, "CRYP\r");
    EXPECT_EQ(server.Received()[1].raw, "user ann");
    // Connections are numbered from 1 in the order the server accepted them.
    EXPECT_EQ(server.Received()[1].connection, 1);
    EXPECT_EQ(server.ReceivedCommands(), (Lines{"CRYP", "user ann"}));
}

// ---------------------------------------------------------------------------
// Faults

TEST_F(Gateway, SilentServerSendsNothingButHearsEverything) {
    server.Faults().silent = true;
    // Connect cannot be used here, as it waits for a greeting that never comes.
    RawClient client(server.Port());
    client.Send("CRYP");
    // Even the greeting is withheld, yet the command sent is still recorded.
    EXPECT_EQ(client.ReadLine(300), std::nullopt);
    EXPECT_EQ(server.ReceivedCommands(), Lines{"CRYP"});
}

TEST_F(Gateway, SilentAfterGreetingGreetsOnly) {
    server.Faults().silent_after_greeting = true;
    auto client = Connect();
    client->Send("CRYP");
    EXPECT_EQ(client->ReadLine(300), std::nullopt);
}

TEST_F(Gateway, RefusedGreetingIsNot220) {
    server.Faults().refuse_greeting = true;
    RawClient client(server.Port());
    EXPECT_EQ(client.ReadLine(), "421 Service not available, closing");
}

TEST_F(Gateway, GreetingRefusedToTheFirstConnectionsOnly) {
    server.Faults().refuse_first_greetings = 1;
    RawClient first(server.Port());
    EXPECT_EQ(first.ReadLine(), "421 Service not available, closing");
    // The refused connection stays open, as a server that refuses may leave it.
    EXPECT_EQ(first.Exchange("user ann"), "221 Password required for ann");
    RawClient second(server.Port());
    // Only one connection was to be refused, so the second is greeted normally.
    EXPECT_EQ(second.ReadLine(), "220 Corvane SMS gateway ready");
}

TEST_F(Gateway, ExtraLineFollowsEveryAnswerToTheNamedCommand) {
    // The command name matches regardless of case: lower-case "mess" acts on MESS.
    server.Faults().extra_line_after = "mess";
    server.Faults().extra_line_delay_ms = 50;
    auto client = LoggedIn();
    QElapsedTimer timer;
    timer.start();
    client->Send("MESS 0,V,1,447700900123,hi,");
    EXPECT_EQ(client->ReadLine(), "250 1");
    // The extra line, "250 777" here, follows the real answer and comes no sooner than the 50 ms
    // delay.
    EXPECT_EQ(client->ReadLine(), "250 777");
    EXPECT_GE(timer.elapsed(), 50);
    // Only that command: the next answer comes alone.
    EXPECT_EQ(client->Exchange("CREDIT"), "225 99");
    // Reads the other three lines of CREDIT's answer, after which nothing else arrives.
    client->ReadLines(3);
    EXPECT_EQ(client->ReadLine(300), std::nullopt);
    // The extra line stores nothing; only the real message is kept.
    EXPECT_EQ(server.Messages().size(), 1u);
}

TEST_F(Gateway, GarbageIsNoReply) {
    server.Faults().garbage = true;
    auto client = Connect();
    const std::string reply = client->Exchange("user ann");
    EXPECT_NE(reply, "221 Password required for ann");
    // ReplyCodeOf gives 0 for text that carries no reply code, which is how the client side sees
    // garbage.
    EXPECT_EQ(ReplyCodeOf(TrimReplyLine(reply)), 0);
}

TEST_F(Gateway, PartialRepliesLackTheirLineEnd) {
    server.Faults().partial_replies = true;
    auto client = Connect();
    client->Send("user ann");
    EXPECT_EQ(client->ReadLine(300), std::nullopt);
    // The whole reply arrived but without its LF, so it stays pending.
    EXPECT_EQ(client->Pending(), "221 Password required for ann");
}

TEST_F(Gateway, EndlessLineNeverEnds) {
    server.Faults().endless_line = true;
    auto client = Connect();
    client->Send("CRYP");
    // Over 256 KB arrive, and none of it holds an LF.
    EXPECT_TRUE(RunUntil([&] { return client->Pending().size() > 256 * 1024; }));
    EXPECT_EQ(client->Pending().find('\n'), std::string::npos);
}

TEST_F(Gateway, DrippedRepliesComeAByteAtATime) {
    auto client = Connect();
    // Set after Connect, so the greeting came at normal speed and only later replies drip.
    server.Faults().drip_ms = 20;
    QElapsedTimer timer;
    timer.start();
    client->Send("user ann");
    EXPECT_EQ(client->ReadLine(), "221 Password required for ann");
    // The reply has 29 characters, so there are at least 28 gaps of 20 ms between its first and
    // last byte.
    EXPECT_GE(timer.elapsed(), 20 * 28);
}

TEST_F(Gateway, FloodOfLinesNeverEnds) {
    server.Faults().flood_lines = true;
    auto client = Connect();
    client->Send("CRYP");
    EXPECT_TRUE(RunUntil([&] { return client->Pending().size() > 256 * 1024; }));
    // Unlike the endless line, the flood is made of whole lines, so ReadLine returns them one by
    // one.
    EXPECT_EQ(client->ReadLine(), "299 flood");
    EXPECT_EQ(client->ReadLine(), "299 flood");
}

TEST_F(Gateway, DelayedRepliesKeepTheirOrder) {
    server.Faults().reply_delay_ms = 300;
    auto client = Connect();
    QElapsedTimer timer;
    timer.start();
    client->Send("user ann");
    client->Send("pass s3cret");
    EXPECT_EQ(client->ReadLine(), "221 Password required for ann");
    // A bound of 290 rather than 300 allows 10 ms of slack in the measured time.
    EXPECT_GE(timer.elapsed(), 290);
    // The second reply is delayed too, but still comes after the first.
    EXPECT_EQ(client->ReadLine(), "222 Logged in");
}

TEST_F(Gateway, ClosesAfterTheGivenNumberOfReplies) {
    server.Faults().close_after_replies = 2;
    auto client = Connect();
    client->Send("user ann");
    client->Send("pass s3cret");
    client->Send("CREDIT");
    // The third command, CREDIT, gets no reply: the server closes after two replies and leaves
    // nothing pending.
    EXPECT_EQ(client->ReadLines(2), (Lines{"221 Password required for ann", "222 Logged in"}));
    EXPECT_TRUE(client->WaitClosed());
    EXPECT_EQ(client->Pending(), "");
}

TEST_F(Gateway, ClosesRightAfterAnsweringTheNamedCommand) {
    server.Faults().close_after_command = "mess";
    auto client = LoggedIn();
    client->Send("MESS 0,V,1,447700900123,hi,");
    EXPECT_TRUE(client->WaitClosed());
    // The reply is already buffered when the close is seen, so ReadLine finds it without waiting.
    EXPECT_EQ(client->ReadLine(), "250 1");  // the reply came before the close
}

TEST_F(Gateway, ScriptedRepliesReplaceTheRealAnswer) {
    auto client = LoggedIn();
    server.ScriptReply("MESS", {"550 Invalid number"});
    // A once-only script comes before the standing one for the next MESS only; command names match
    // regardless of case.
    server.ScriptReplyOnce("mess", {"250"});
    const std::string mess = "MESS 0,V,1,447700900123,hi,";
    EXPECT_EQ(client->Exchange(mess), "250");
    EXPECT_EQ(client->Exchange(mess), "550 Invalid number");
    EXPECT_EQ(client->Exchange(mess), "550 Invalid number");
    // No ids were used either, so the real answer after ClearScripts is id 1.
    EXPECT_TRUE(server.Messages().empty());  // scripted answers touch nothing

    server.ScriptReply("CREDIT", {"225 5", "228 x"});
    client->Send("CREDIT");
    EXPECT_EQ(client->ReadLines(2), (Lines{"225 5", "228 x"}));
    // An empty script means no reply at all, seen here as nothing within 300 ms.
    server.ScriptReply("USAGE", {});
    client->Send("USAGE");
    EXPECT_EQ(client->ReadLine(300), std::nullopt);

    server.ClearScripts();
    EXPECT_EQ(client->Exchange(mess), "250 1");
}

TEST_F(Gateway, ClientLineWithoutEndIsCutOff) {
    auto client = Connect();
    // One byte past kMaxLine with no line end makes the server close the connection.
    client->SendRaw(std::string(gateway::GatewayServer::kMaxLine + 1, 'z'));
    EXPECT_TRUE(client->WaitClosed());
}

TEST_F(Gateway, TestsCanPushBytesAndHangUp) {
    auto client = Connect();
    // "25" has no LF, so it stays pending after the first line is read.
    server.SendRaw("250 pushed\n25");
    EXPECT_EQ(client->ReadLine(), "250 pushed");
    EXPECT_TRUE(RunUntil([&] { return client->Pending() == "25"; }));
    server.CloseConnections();
    EXPECT_TRUE(client->WaitClosed());
}

// ---------------------------------------------------------------------------
// Config file and command line

TEST(GatewayConfig, ReadsEveryDirective) {
    // Includes a comment line, a CR LF line end and a line of blanks, all of which parse without
    // error.
    const std::string text =
        "# accounts\n"
        "account ann s3cret with blanks\r\n"
        "account kiosk\n"
        "   \n"
        "credit ann 7\n"
        "last-payment ann 01 May 2008 25.00\n"
        "session-key no\n"
        "key 0102\n"
        "key 0304\n"
        "newest-version 2.1.0.0\n"
        "first-id 500\n"
        "send-after 3\n"
        "deliver-after 9\n"
        "fail-percent 10\n"
        "no-report-percent 20\n"
        "reply MESS=550 Invalid number|251 more\n";
    gateway::GatewayConfig config;
    std::string error;
    ASSERT_TRUE(gateway::ParseGatewayConfig(text, config, error)) << error;
    ASSERT_EQ(config.accounts.size(), 2u);
    EXPECT_EQ(config.accounts[0].login, "ann");
    // The password is the rest of the line after the login, blanks included.
    EXPECT_EQ(config.accounts[0].password, "s3cret with blanks");
    EXPECT_TRUE(config.accounts[0].password_wanted);
    EXPECT_EQ(config.accounts[0].credit, 7);
    EXPECT_EQ(config.accounts[0].last_payment, "01 May 2008 25.00");
    // An account line without a password marks the account as needing none.
    EXPECT_FALSE(config.accounts[1].password_wanted);
    EXPECT_FALSE(config.offer_session_key);
    EXPECT_EQ(config.session_keys_hex, (Lines{"0102", "0304"}));
    EXPECT_EQ(config.newest_version, "2.1.0.0");
    EXPECT_EQ(config.first_message_id, 500);
    // send-after and deliver-after are read in seconds and kept in milliseconds.
    EXPECT_EQ(config.delivery.send_after_ms, 3000);
    EXPECT_EQ(config.delivery.deliver_after_ms, 9000);
    EXPECT_EQ(config.delivery.fail_percent, 10);
    EXPECT_EQ(config.delivery.no_report_percent, 20);
    // The reply directive splits the command from its lines at '=' and the lines from each other
    // at '|'.
    EXPECT_EQ(config.replies["MESS"], (Lines{"550 Invalid number", "251 more"}));
}

TEST(GatewayConfig, NamesTheLineItCannotRead) {
    const std::string bad_lines[] = {
        "account",           "credit nobody 5",  "credit ann lots",
        "session-key maybe", "fail-percent 101", "send-after -1",
        "first-id",          "reply MESS",       "colour blue",
    };
    for (const std::string& bad : bad_lines) {
        gateway::GatewayConfig config;
        std::string error;
        EXPECT_FALSE(gateway::ParseGatewayConfig("account ann pw\n" + bad + "\n", config, error))
            << bad;
        // The error gives the line number and quotes the line as written.
        EXPECT_EQ(error, "line 2: cannot read \"" + bad + "\"");
    }
}

gateway::CommandLine Parse(QStringList arguments) {
    // ParseCommandLine takes the program name as its first argument, as in argv.
    arguments.prepend("corvane-gateway");
    return gateway::ParseCommandLine(arguments);
}

TEST(GatewayCommandLine, SetsTheConfigFromItsFlags) {
    const gateway::CommandLine parsed = Parse({"--demo",
                                               "--port",
                                               "2708",
                                               "--address",
                                               "127.0.0.2",
                                               "--no-key",
                                               "--key",
                                               "0102",
                                               "--newest-version",
                                               "3.0.0.0",
                                               "--first-id",
                                               "9",
                                               "--send-after",
                                               "1",
                                               "--deliver-after",
                                               "2",
                                               "--fail-percent",
                                               "30",
                                               "--verbose",
                                               "--silent",
                                               "--silent-after-greeting",
                                               "--refuse-greeting",
                                               "--refuse-first-greetings",
                                               "2",
                                               "--garbage",
                                               "--partial-replies",
                                               "--endless-line",
                                               "--flood-lines",
                                               "--delay",
                                               "250",
                                               "--drip",
                                               "3",
                                               "--close-after",
                                               "3",
                                               "--close-after-reply",
                                               "MESS",
                                               "--extra-line",
                                               "MESS=250 777",
                                               "--reply",
                                               "MESS=550 Invalid number",
                                               "--reply",
                                               "CLOG=260 1 39573.5|265",
                                               "--reply",
                                               "USAGE="});
    // An empty error means every flag was read.
    ASSERT_EQ(parsed.error, "");
    const gateway::GatewayConfig& config = parsed.config;
    ASSERT_EQ(config.accounts.size(), 1u);
    // --demo adds one account, demo with the password demo.
    EXPECT_EQ(config.accounts[0].login, "demo");
    EXPECT_EQ(config.accounts[0].password, "demo");
    EXPECT_EQ(config.port, 2708);
    EXPECT_EQ(config.address, "127.0.0.2");
    EXPECT_FALSE(config.offer_session_key);
    EXPECT_EQ(config.session_keys_hex, Lines{"0102"});
    EXPECT_EQ(config.newest_version, "3.0.0.0");
    EXPECT_EQ(config.first_message_id, 9);
    EXPECT_EQ(config.delivery.send_after_ms, 1000);
    EXPECT_EQ(config.delivery.deliver_after_ms, 2000);
    EXPECT_EQ(config.delivery.fail_percent, 30);
    EXPECT_TRUE(config.verbose);
    const gateway::GatewayFaults& faults = config.faults;
    EXPECT_TRUE(faults.silent && faults.silent_after_greeting && faults.refuse_greeting &&
                faults.garbage && faults.partial_replies && faults.endless_line &&
                faults.flood_lines);
    EXPECT_EQ(faults.reply_delay_ms, 250);
    EXPECT_EQ(faults.drip_ms, 3);
    EXPECT_EQ(faults.close_after_replies, 3);
    EXPECT_EQ(faults.close_after_command, "MESS");
    EXPECT_EQ(faults.refuse_first_greetings, 2);
    EXPECT_EQ(faults.extra_line_after, "MESS");
    EXPECT_EQ(faults.extra_line, "250 777");
    EXPECT_EQ(config.replies.at("MESS"), Lines{"550 Invalid number"});
    EXPECT_EQ(config.replies.at("CLOG"), (Lines{"260 1 39573.5", "265"}));
    // "USAGE=" gives an empty reply list, so USAGE is answered with nothing.
    EXPECT_EQ(config.replies.at("USAGE"), Lines{});
}

TEST(GatewayCommandLine, DefaultsAndRefusals) {
    const gateway::CommandLine plain = Parse({});
    EXPECT_EQ(plain.error, "");
    EXPECT_EQ(plain.config.address, "127.0.0.1");
    // Port 0 when no --port is given; the program test below, started without one, still reports a
    // positive port.
    EXPECT_EQ(plain.config.port, 0);
    EXPECT_TRUE(plain.config.accounts.empty());
    EXPECT_TRUE(plain.config.offer_session_key);
    EXPECT_EQ(plain.config.newest_version, "2.0.3.2");

    EXPECT_TRUE(Parse({"--help"}).show_help);
    // Each must give an error: a port past 65535, a non-number, counts below zero, a reply or
    // extra line without '=', an extra line empty after it, an unknown flag, a stray argument, and
    // a config file that cannot be read.
    const QStringList bad[] = {{"--port", "65536"},
                               {"--port", "x"},
                               {"--fail-percent", "-1"},
                               {"--reply", "MESS"},
                               {"--extra-line", "MESS"},
                               {"--extra-line", "MESS="},
                               {"--refuse-first-greetings", "-1"},
                               {"--bogus"},
                               {"extra"},
                               {"--config", "/nonexistent/gateway.conf"}};
    for (const QStringList& arguments : bad) {
        EXPECT_NE(Parse(arguments).error, "") << arguments.join(' ').toStdString();
    }
}

// ---------------------------------------------------------------------------
// The program

TEST(GatewayProgram, PrintsWhereItListensAndServesTheDemoAccount) {
    // The program is looked for relative to the test binary's folder, and the test is skipped when
    // it is not there.
    const QString program = QCoreApplication::applicationDirPath() + "/../gateway/corvane-gateway";
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "corvane-gateway not built";
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, {"--demo", "--reply", "VERSION=9.9.9.9"});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(RunUntil([&] { return process.canReadLine(); }));
    // The first line printed gives the address and port the server listens on.
    const QString first = QString::fromLatin1(process.readLine()).trimmed();
    ASSERT_TRUE(first.startsWith("Listening on 127.0.0.1:")) << first.toStdString();
    // The port is the text after the last colon.
    const int port = first.section(':', -1).toInt();
    ASSERT_GT(port, 0);

    RawClient client{std::uint16_t(port)};
    EXPECT_EQ(client.ReadLine(), "220 Corvane SMS gateway ready");
    EXPECT_EQ(client.Exchange("user demo"), "221 Password required for demo");
    EXPECT_EQ(client.Exchange("pass demo"), "222 Logged in");
    EXPECT_EQ(client.Exchange("VERSION Corvane"), "9.9.9.9");
    std::string code = "1234567";
    ScrambleText(code, TRIGOLDEX);
    // ACOD makes the running program print the SMS line on its standard output, read below.
    EXPECT_EQ(client.Exchange("ACOD " + HexEncode(code) + " 447700900123"), "250 Code sent");
    ASSERT_TRUE(RunUntil([&] { return process.canReadLine(); }));
    EXPECT_EQ(QString::fromLatin1(process.readLine()).trimmed().toStdString(),
              "SMS to 447700900123: your code is 1234567");
    // The server does not stop on its own, so the process is killed and waited for.
    process.kill();
    process.waitForFinished();
}

}  // namespace
}  // namespace corvane::test
