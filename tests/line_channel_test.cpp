// The line channel end to end against the gateway simulator on 127.0.0.1:
// framing, reply codes, timeouts, connecting, socket errors and the faults a
// broken or vanishing server brings.

#include <gtest/gtest.h>
#include <time.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include "session/socket_errors.h"
#include "tests/support/box_recorder.h"
#include "tests/support/channel_access.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/shown.h"

namespace corvane::test {
namespace {

// Each test gets its own simulator and connected-to-be channel in net. boxes records the message
// boxes shown, and later schedules callbacks that run while a channel read is waiting. boxes is
// declared first, so it is built before the channel and destroyed after it.
class LineChannel : public ::testing::Test {
  protected:
    explicit LineChannel(gateway::GatewayConfig config = TestGatewayConfig()) : net(config) {}

    // Sends raw bytes from the simulator and waits until the channel holds them.
    void ServerSends(const std::string& bytes) {
        net.server.SendRaw(bytes);
        ASSERT_TRUE(RunUntil([&] { return channel.Unread().find(bytes) != std::string::npos; }));
    }

    // A wait on a clock that stands still ends only when the test moves it: should
    // the awaited text never come, this ends the wait (and fails the test) instead
    // of hanging.
    void GiveUpLater(ManualClock& clock) {
        // A million milliseconds passes every timeout these tests use, so a stuck read returns and
        // its expectation fails.
        later.Run([&clock] { clock.Advance(1'000'000); }, 3000);
    }

    BoxRecorder boxes;
    GatewayAndChannel net;
    // Bound to the channel inside net, which is declared just above and so already built.
    ServerChannel& channel = net.channel;
    Later later;
};

TEST_F(LineChannel, ConnectServerReadsTheGreeting) {
    EXPECT_TRUE(test::ShownOpen(channel.ConnectServer()));
    EXPECT_TRUE(channel.IsConnected());
    EXPECT_FALSE(channel.Failed());
    EXPECT_EQ(channel.LastReply(), "220 Corvane SMS gateway ready");
    // The greeting line is consumed, not left among the unread bytes.
    EXPECT_TRUE(channel.Unread().empty());
}

TEST_F(LineChannel, TwoLinesInOneReadAreTakenOneAtATime) {
    net.Connect();
    ServerSends("250 one\r\n  251 two \t\r\n");
    // The line ends at the first LF and is trimmed at both ends. The bytes after it stay in Unread
    // unchanged, leading spaces included.
    EXPECT_EQ(channel.ReadReplyLine(20), "250 one");
    EXPECT_EQ(channel.Unread(), "  251 two \t\r\n");
    // Already there: found in the first pass, so even a wait of 0 seconds gets it.
    EXPECT_EQ(channel.ReadReplyLine(0), "251 two");
    EXPECT_EQ(channel.LastReply(), "251 two");
    EXPECT_TRUE(channel.Unread().empty());
}

// The code is the run of digits at the start of the trimmed line: "250-more follows" gives 250 and
// "2251" gives 2251. Fewer than three digits or none gives 0, while LastReply still holds the
// trimmed line.
TEST_F(LineChannel, ReplyCodesAreReadFromTheStartOfEachLine) {
    struct Case {
        std::string line;
        std::string last_reply;
        int code;
    };
    const Case cases[] = {
        {"25", "25", 0},    // two characters
        {"abc", "abc", 0},  // letters
        {"250-more follows", "250-more follows", 250},
        {"2251", "2251", 2251},  // four digits are read whole
        {"  220 hello \r", "220 hello", 220},
        {"", "", 0},  // an empty line is a line all the same
    };
    net.Connect();
    std::string bytes;
    for (const Case& c : cases)
        bytes += c.line + "\n";
    // All six lines arrive in one batch and are then read back one per call.
    ServerSends(bytes);
    for (const Case& c : cases) {
        EXPECT_EQ(channel.ReadReplyCode(5), c.code) << c.line;
        EXPECT_EQ(channel.LastReply(), c.last_reply);
    }
}

// A timed-out read returns "" and clears LastReply but keeps the partial bytes, which the next
// arrival completes.
TEST_F(LineChannel, PartialLineStaysAtTheFrontAfterATimeout) {
    ManualClockScope time;
    net.Connect();
    ServerSends("250 part");
    // 21,000 ms passes the 20-second wait, so the read gives up.
    later.Run([&] { time.clock.Advance(21'000); });
    EXPECT_EQ(channel.ReadReplyLine(20), "");
    EXPECT_EQ(channel.LastReply(), "");
    EXPECT_EQ(channel.Unread(), "250 part");

    net.server.SendRaw("ial\n");
    GiveUpLater(time.clock);
    EXPECT_EQ(channel.ReadReplyLine(20), "250 partial");
}

// A wait of 20 seconds is still waiting at 20,999 ms and returns only once the clock reaches
// 21,000 ms. The nested callback checks this and then supplies the last millisecond.
TEST_F(LineChannel, TwentySecondWaitGivesUpOnlyAfterTwentyOne) {
    ManualClockScope time;
    net.Connect();
    bool returned = false;
    bool waiting_at_20_999 = false;
    later.Run([&] {
        time.clock.Advance(20'999);
        later.Run(
            [&] {
                waiting_at_20_999 = !returned;
                time.clock.Advance(1);
            },
            50);
    });
    EXPECT_EQ(channel.ReadReplyCode(20), 0);
    returned = true;
    EXPECT_TRUE(waiting_at_20_999);
    // Both advances add up to exactly 21,000 ms, so the read ended on the first tick past the
    // limit.
    EXPECT_EQ(time.clock.ElapsedMs(), 21'000);
    EXPECT_EQ(channel.LastReply(), "");
}

TEST_F(LineChannel, ReplyArrivingInTheTwentyFirstSecondIsTaken) {
    ManualClockScope time;
    net.Connect();
    later.Run([&] {
        // At 20,900 ms the read is still within its 21,000 ms limit, so a line sent then is still
        // taken.
        time.clock.Advance(20'900);
        later.Run([&] { net.server.SendRaw("250 late\n"); }, 20);
    });
    EXPECT_EQ(channel.ReadReplyCode(20), 250);
}

// On the real clock, CPU time below a fifth of the wall time shows that the wait sleeps rather
// than polls.
TEST_F(LineChannel, WaitWithTheSystemClockBlocksInsteadOfSpinning) {
    net.Connect();
    const auto cpu_ms = [] {
        timespec now{};
        // Process CPU time, converted from seconds and nanoseconds to milliseconds.
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    };
    const double cpu_before = cpu_ms();
    const std::int64_t wall_before = CurrentClock().ElapsedMs();
    // The awaited text never comes, so this gives 0 after the wait has run out.
    EXPECT_EQ(channel.WaitForText("\n", 1), 0);
    const double wall = double(CurrentClock().ElapsedMs() - wall_before);
    const double cpu = cpu_ms() - cpu_before;
    EXPECT_GE(wall, 2000.0);  // a wait of 1 second gives up once 2 whole seconds passed
    EXPECT_LT(wall, 3000.0);
    EXPECT_LT(cpu, 0.2 * wall) << "cpu " << cpu << " ms over " << wall << " ms";
}

TEST_F(LineChannel, ConnectServerOnAnOpenSocketReadsNothing) {
    net.Connect();
    ServerSends("999 not read\n");
    // With the socket already open, no second connection is made and the buffer is left untouched.
    EXPECT_TRUE(test::ShownOpen(channel.ConnectServer()));
    EXPECT_EQ(channel.Unread(), "999 not read\n");
    EXPECT_EQ(net.server.ConnectionsAccepted(), 1);
}

// A server that greets with anything but 220, or not at all, has refused the
// session or never said who it is: the connection is closed at once, and the
// next ConnectServer connects afresh and reads a greeting again.
TEST_F(LineChannel, OtherGreetingFailsAndClosesTheConnection) {
    net.server.Faults().refuse_greeting = true;
    EXPECT_FALSE(test::ShownOpen(channel.ConnectServer()));
    // The refusal line the server sent stays readable as the last reply.
    EXPECT_EQ(channel.LastReply(), "421 Service not available, closing");
    EXPECT_FALSE(channel.IsConnected());
    EXPECT_EQ(channel.SocketState(), QAbstractSocket::UnconnectedState);
    // The server sees the connection close as well.
    EXPECT_TRUE(RunUntil([&] { return net.server.OpenConnections() == 0; }));
    EXPECT_FALSE(test::ShownOpen(channel.ConnectServer()));  // afresh, and refused again
    EXPECT_EQ(net.server.ConnectionsAccepted(), 2);

    net.server.Faults().refuse_greeting = false;
    EXPECT_TRUE(test::ShownOpen(channel.ConnectServer()));
    EXPECT_EQ(net.server.ConnectionsAccepted(), 3);
    EXPECT_EQ(channel.LastReply(), "220 Corvane SMS gateway ready");
}

TEST_F(LineChannel, SilentServerGreetingTimesOut) {
    ManualClockScope time;
    net.server.Faults().silent = true;
    // Adds 1000 ms to the clock every tick, so the greeting wait runs out without the test
    // stalling.
    later.Repeat([&] { time.clock.Advance(1000); }, 1);
    EXPECT_FALSE(test::ShownOpen(channel.ConnectServer()));
    // At least 21,000 ms passed, as a 20-second wait needs.
    EXPECT_GE(time.clock.ElapsedMs(), 21'000);
    EXPECT_EQ(channel.LastReply(), "");
    EXPECT_FALSE(channel.IsConnected());  // closed, never to be used
    EXPECT_TRUE(RunUntil([&] { return net.server.OpenConnections() == 0; }));
    // Nothing was ever sent on it.
    EXPECT_TRUE(net.server.Received().empty());
}

TEST_F(LineChannel, UnresolvableHostGivesNoBox) {
    // A failed name lookup marks the failure but shows no box.
    channel.SetTarget({SocketTarget::Kind::Host, "no-such-gateway.invalid", 2708});
    EXPECT_FALSE(test::ShownOpen(channel.ConnectServer()));
    EXPECT_TRUE(boxes.Take().empty());
    EXPECT_TRUE(channel.Failed());
    EXPECT_FALSE(channel.IsConnected());
    EXPECT_EQ(channel.SocketState(), QAbstractSocket::UnconnectedState);
}

TEST_F(LineChannel, RefusedConnectionShowsTheConnectError) {
    // A port nothing listens on, so the connection is refused.
    channel.SetTarget({SocketTarget::Kind::Address, "127.0.0.1", UnusedLoopbackPort()});
    EXPECT_FALSE(test::ShownOpen(channel.ConnectServer()));
    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, BoxKind::ShowMessage);
    EXPECT_EQ(shown[0].title, "Corvane");
    // ShowMessage with "connecting" in lower case; the targets below give a Message box with
    // "Connecting" instead.
    EXPECT_EQ(shown[0].text, "Error connecting to Server");
    EXPECT_TRUE(channel.Failed());
    EXPECT_EQ(channel.SocketState(), QAbstractSocket::UnconnectedState);
}

TEST_F(LineChannel, TargetThatCannotBeOpenedFailsAtOnce) {
    // Each target is turned down before any connection is tried: a name where an address is
    // wanted, port 0, a port above 65535, or an empty host.
    const SocketTarget targets[] = {
        {SocketTarget::Kind::Address, "gateway.example", 2708},  // not a numeric address
        {SocketTarget::Kind::Address, "127.0.0.1", 0},
        {SocketTarget::Kind::Address, "127.0.0.1", 70000},
        {SocketTarget::Kind::Host, "", 2708},
    };
    for (const SocketTarget& target : targets) {
        channel.SetTarget(target);
        EXPECT_FALSE(test::ShownOpen(channel.ConnectServer())) << target.name << ":" << target.port;
        const std::vector<BoxRequest> shown = boxes.Take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, BoxKind::Message);
        EXPECT_EQ(shown[0].title, "Corvane");
        EXPECT_EQ(shown[0].text, "Error Connecting to Server");
        EXPECT_TRUE(channel.Failed());
    }
    // The server never saw a connection from any of them.
    EXPECT_EQ(net.server.ConnectionsAccepted(), 0);
}

TEST_F(LineChannel, SendLineTurnsLineBreaksIntoSpaces) {
    struct Case {
        std::string text;
        std::string on_wire;  // what the server receives before the LF
    };
    // CR LF counts as one break and becomes one space, while LF then CR counts as two. Every line
    // goes out ending in CR, then the LF that raw leaves out.
    const Case cases[] = {
        {"user ann", "user ann\r"}, {"a\r\nb", "a b\r"},  {"a\rb", "a b\r"},     {"a\nb", "a b\r"},
        {"a\r\n\r\nb", "a  b\r"},   {"a\n\rb", "a  b\r"}, {"end\r\n", "end \r"}, {"", "\r"},
    };
    net.Connect();
    for (const Case& c : cases)
        channel.SendLine(c.text);
    // Waits for every line first, then checks that no extra line came.
    ASSERT_TRUE(RunUntil([&] { return net.server.Received().size() >= std::size(cases); }));
    ASSERT_EQ(net.server.Received().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(net.server.Received()[i].raw, cases[i].on_wire) << i;
    }
}

TEST_F(LineChannel, SendingWithoutAConnectionReturnsAtOnce) {
    QElapsedTimer timer;
    timer.start();
    // A 1 MiB line with no connection still returns at once.
    channel.SendLine(std::string(1 << 20, 'x'));
    channel.SendText("QUIT\r\n");
    net.Connect();
    channel.CloseSocket();
    channel.SendLine("QUIT");
    EXPECT_LT(timer.elapsed(), 2000);
    RunUntil([&] { return net.server.OpenConnections() == 0; });
    // The line sent after CloseSocket never reached the server.
    EXPECT_TRUE(net.server.Received().empty());
}

TEST_F(LineChannel, ConnectionLostWhileWritingEndsTheWrite) {
    net.Connect();
    net.server.CloseConnections();
    // No events run here, so the channel learns of the close only from a write
    // the system refuses.
    QElapsedTimer timer;
    timer.start();
    const std::string block(64 * 1024, 'x');
    // Writes 64 KiB blocks, at most 200 of them, until a refused write takes the socket out of the
    // connected state.
    for (int i = 0; i < 200 && channel.SocketState() == QAbstractSocket::ConnectedState; ++i) {
        channel.SendLine(block);
        QThread::msleep(2);
    }
    EXPECT_NE(channel.SocketState(), QAbstractSocket::ConnectedState);
    channel.SendLine("QUIT");
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_FALSE(channel.IsConnected());
    EXPECT_TRUE(boxes.Take().empty());  // the server closing is no error
}

TEST_F(LineChannel, ReplyFollowedAtOnceByTheCloseIsStillRead) {
    ManualClockScope time;
    net.server.ScriptReply("MESS", {"250 1234"});
    net.server.Faults().close_after_command = "MESS";
    net.Connect();
    channel.SendLine("MESS 0,V,1,447700900123,hi,");
    ASSERT_TRUE(RunUntil([&] { return !channel.IsConnected(); }));
    GiveUpLater(time.clock);
    // The reply that arrived with the close is still read, with no time passing, as the clock's 0
    // ms shows.
    EXPECT_EQ(channel.ReadReplyCode(30), 250);
    EXPECT_EQ(channel.LastReply(), "250 1234");
    EXPECT_EQ(time.clock.ElapsedMs(), 0);
}

TEST_F(LineChannel, ServerCloseKeepsCompleteLinesAndDropsAPartialOne) {
    net.Connect();
    // Set by hand so the test can see a server close clear them.
    ChannelTestAccess::LoggedIn(channel) = true;
    ChannelTestAccess::SessionKey(channel)[0] = 'K';
    ServerSends("250 1234\n251 cut sh");
    net.server.CloseConnections();
    ASSERT_TRUE(RunUntil([&] { return !channel.IsConnected(); }));
    // The complete line stays; the partial "251 cut sh" is dropped.
    EXPECT_EQ(channel.Unread(), "250 1234\n");
    EXPECT_FALSE(channel.IsLoggedIn());
    EXPECT_EQ(ChannelTestAccess::SessionKey(channel)[0], '\0');
    EXPECT_TRUE(boxes.Take().empty());
}

TEST_F(LineChannel, ClosingTheSocketDropsEverythingReceived) {
    net.Connect();
    ChannelTestAccess::LoggedIn(channel) = true;
    ChannelTestAccess::SessionKey(channel)[0] = 'K';
    ServerSends("250 unread\n");
    // Unlike a server close, CloseSocket drops complete lines too.
    channel.CloseSocket();
    EXPECT_TRUE(channel.Unread().empty());
    EXPECT_FALSE(channel.IsConnected());
    EXPECT_FALSE(channel.IsLoggedIn());
    EXPECT_EQ(ChannelTestAccess::SessionKey(channel)[0], '\0');
    EXPECT_EQ(channel.SocketState(), QAbstractSocket::UnconnectedState);
}

TEST_F(LineChannel, EndlessLineIsTreatedAsABrokenConnection) {
    ManualClockScope time;
    net.Connect();
    ServerSends("250 ok\n");
    // From here the server sends bytes with no LF, so the channel closes the connection and keeps
    // the earlier complete line.
    net.server.Faults().endless_line = true;
    channel.SendLine("MESS 0,V,1,447700900123,hi,");
    ASSERT_TRUE(RunUntil([&] { return !channel.IsConnected(); }));
    EXPECT_EQ(channel.Unread(), "250 ok\n");
    GiveUpLater(time.clock);
    EXPECT_EQ(channel.ReadReplyLine(30), "250 ok");
    // Nothing more can come; the read ends empty by its timeout.
    later.Run([&] { time.clock.Advance(31'000); });
    EXPECT_EQ(channel.ReadReplyLine(30), "");
    EXPECT_TRUE(channel.Unread().empty());
    EXPECT_TRUE(RunUntil([&] { return net.server.OpenConnections() == 0; }));
    EXPECT_TRUE(boxes.Take().empty());
}

// A server that streams complete lines without end fills no memory: past the
// unread limit the connection goes, and what came within the limit stays readable.
TEST_F(LineChannel, FloodOfCompleteLinesIsTreatedAsABrokenConnection) {
    ManualClockScope time;
    net.Connect();
    net.server.Faults().flood_lines = true;
    channel.SendLine("CREDIT");
    ASSERT_TRUE(RunUntil([&] { return !channel.IsConnected(); }));
    // The buffer stays within kMaxUnread and ends on a whole line, so at most one line's worth
    // fewer bytes than the limit remains.
    EXPECT_LE(channel.Unread().size(), ServerChannel::kMaxUnread);
    EXPECT_GT(channel.Unread().size(), ServerChannel::kMaxUnread - 10);
    EXPECT_EQ(channel.Unread().back(), '\n');
    EXPECT_EQ(channel.ReadReplyLine(30), "299 flood");
    EXPECT_TRUE(RunUntil([&] { return net.server.OpenConnections() == 0; }));
    EXPECT_TRUE(boxes.Take().empty());
}

TEST_F(LineChannel, LongestPartialLineIsStillKept) {
    net.Connect();
    const std::string first = "250 ok\n";
    // The 7 bytes of first plus this line make kMaxUnread - 1, and its LF brings the total to
    // exactly kMaxUnread, which is still kept.
    const std::string longest(ServerChannel::kMaxUnread - first.size() - 1, 'y');  // and its LF
    ServerSends(first + longest);
    EXPECT_TRUE(channel.IsConnected());
    net.server.SendRaw("\n");
    EXPECT_EQ(channel.ReadReplyLine(5), "250 ok");
    EXPECT_EQ(channel.ReadReplyLine(5), longest);
}

struct ErrorCase {
    QAbstractSocket::SocketError error;
    SocketPhase phase;
    // The text expected from SocketErrorMessage for the kind that ClassifySocketError gives this
    // error in this phase.
    const char* message;  // nullptr: no box
};

TEST(SocketErrors, EachErrorShowsTheMessageOfWhatItSpoiled) {
    using E = QAbstractSocket::SocketError;
    using P = SocketPhase;
    // NetworkError's text depends on the phase. HostNotFoundError and RemoteHostClosedError give
    // no box, and resource, unknown and operation errors share the general text.
    const ErrorCase cases[] = {
        {E::ConnectionRefusedError, P::Connecting, "Error connecting to Server"},
        {E::NetworkError, P::Connecting, "Error connecting to Server"},
        {E::SocketTimeoutError, P::Connecting, "Error connecting to Server"},
        {E::ProxyConnectionRefusedError, P::Connecting, "Error connecting to Server"},
        {E::NetworkError, P::Idle, "Error Receiving from Socket"},
        {E::NetworkError, P::Writing, "Error writing to Socket"},
        {E::NetworkError, P::Closing, "Error disconnecting from Server"},
        {E::SocketResourceError, P::Connecting, "General Socket Error"},
        {E::UnknownSocketError, P::Idle, "General Socket Error"},
        {E::OperationError, P::Writing, "General Socket Error"},
        {E::HostNotFoundError, P::Connecting, nullptr},
        {E::RemoteHostClosedError, P::Idle, nullptr},
        {E::RemoteHostClosedError, P::Writing, nullptr},
    };
    for (const ErrorCase& c : cases) {
        const char* message = SocketErrorMessage(ClassifySocketError(c.error, c.phase));
        if (c.message == nullptr) {
            EXPECT_EQ(message, nullptr) << int(c.error);
        } else {
            ASSERT_NE(message, nullptr) << int(c.error);
            EXPECT_STREQ(message, c.message);
        }
    }
    // Accept is a kind that none of the cases above classify to.
    EXPECT_STREQ(SocketErrorMessage(SocketErrorKind::Accept), "Accept Socket Error");
    EXPECT_EQ(ClassifySocketError(E::RemoteHostClosedError, P::Idle), SocketErrorKind::PeerClosed);
}

TEST_F(LineChannel, ErrorEventShowsItsMessageAndMarksTheFailure) {
    net.Connect();
    // Called directly on a connected socket; NetworkError there gives the receiving text, as the
    // table gives it for the idle phase.
    channel.ClientSocket1Error(QAbstractSocket::NetworkError);
    test::ShowChannelNotices(channel);
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"Error Receiving from Socket"});
    EXPECT_TRUE(channel.Failed());

    // Cleared so the next check sees only what the close does.
    channel.ResetFailure();
    channel.ClientSocket1Error(QAbstractSocket::RemoteHostClosedError);
    test::ShowChannelNotices(channel);
    EXPECT_TRUE(boxes.Take().empty());
    EXPECT_FALSE(channel.Failed());  // a close is the disconnect event's business
}

}  // namespace
}  // namespace corvane::test
