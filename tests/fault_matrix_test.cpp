// Sending against a gateway that misbehaves in every way we know of, end to end
// through the widget-free send exchange: whatever the server does, the user is
// told the outcome, every message the gateway accepted is logged exactly once,
// memory stays bounded and no wait outlasts its timeout. Then the same through
// the program's windows where the user's own moves matter: a greeting that went
// wrong at start-up followed by a send, and Exit while a message is in flight.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "account/update_check.h"
#include "app/ui/tform1.h"
#include "messaging/send_message.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"
#include "tests/support/box_recorder.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/program_fixture.h"
#include "tests/support/shown.h"

namespace corvane {
namespace {

using test::GatewayAndChannel;
using Status = MessageStatus;

// The longest a message's exchange may take on the test clock when every wait
// runs to its end: the greeting, five login attempts of up to five waits each
// (three key requests, "user", the password) of 20 seconds, and the 30-second
// answer to MESS, each wait giving up once one second more has passed.
constexpr std::int64_t kLongestExchangeMs = (1 + 5 * 5) * 21'000 + 31'000;

std::int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return std::int64_t(resident) * ::sysconf(_SC_PAGESIZE);
}

struct Fault {
    const char* name;
    std::function<void(GatewayAndChannel&)> arrange;
    std::vector<Status> expected;  // one per message, in order
    // Called on each tick while the messages go out, for faults that act late.
    std::function<void(GatewayAndChannel&, ManualClock&)> onTick = nullptr;
    // Real milliseconds per second of the test clock.
    int tickMs = 2;
    // When set, the start-up update check runs first (its connection says
    // nothing about what follows), then this, before the messages go out.
    std::function<void(GatewayAndChannel&)> afterStartUp = nullptr;
    // Whether that check got its greeting; a connection that got none is never used.
    bool startUpGreeted = true;
};

gateway::GatewayConfig FixedKeyConfig() {
    gateway::GatewayConfig config = test::TestGatewayConfig();
    // One key for every login, so the replies of a login can be counted.
    config.session_keys_hex = {"0102030405060708090A"};
    return config;
}

TEST(FaultMatrix, EveryAcceptedMessageIsLoggedOnceWhateverTheServerDoes) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const std::vector<Status> none(3, Status::LoginFailed);
    const std::vector<Status> all(3, Status::Accepted);
    bool lateSent = false;
    const Fault faults[] = {
        {"refused",
         [](GatewayAndChannel& n) {
             n.channel.SetTarget(
                 {SocketTarget::Kind::Address, "127.0.0.1", test::UnusedLoopbackPort()});
         },
         none},
        {"silent", [](GatewayAndChannel& n) { n.server.Faults().silent = true; }, none},
        {"silent after the greeting",
         [](GatewayAndChannel& n) { n.server.Faults().silent_after_greeting = true; }, none},
        // A byte every millisecond: the test clock goes slowly enough for a
        // reply of a few dozen bytes to be a slow reply, not a missing one.
        {"drip", [](GatewayAndChannel& n) { n.server.Faults().drip_ms = 1; }, all, nullptr, 25},
        {"close after the first reply",
         [](GatewayAndChannel& n) { n.server.Faults().close_after_replies = 1; }, none},
        // CRYP, user, pase and MESS: each message accepted as the line goes down.
        {"close after four replies",
         [](GatewayAndChannel& n) { n.server.Faults().close_after_replies = 4; }, all},
        {"close right after the answer to MESS",
         [](GatewayAndChannel& n) { n.server.Faults().close_after_command = "MESS"; }, all},
        {"garbage", [](GatewayAndChannel& n) { n.server.Faults().garbage = true; }, none},
        {"a line of 10 MB", [](GatewayAndChannel& n) { n.server.Faults().endless_line = true; },
         none},
        {"a flood of complete lines",
         [](GatewayAndChannel& n) { n.server.Faults().flood_lines = true; }, none},
        // The first MESS is answered, but only after its wait has given up.
        {"a late reply",
         [&lateSent](GatewayAndChannel& n) {
             lateSent = false;
             n.server.ScriptReplyOnce("MESS", {});
         },
         {Status::Refused, Status::Accepted, Status::Accepted},
         [&lateSent](GatewayAndChannel& n, ManualClock& clock) {
             if (!lateSent && n.server.ConnectionsAccepted() == 1 && clock.ElapsedMs() >= 31'000) {
                 n.server.SendRaw("250 77\n");
                 lateSent = true;
             }
         }},
        // Every answer to MESS followed by a line answering nothing: the next
        // message would take it for its own.
        {"one line too many after each answer to MESS",
         [](GatewayAndChannel& n) {
             n.server.Faults().extra_line_after = "MESS";
             n.server.Faults().extra_line_delay_ms = 0;
         },
         all},
        // The start-up update check first, then the messages.
        {"greeted at the start-up check", [](GatewayAndChannel&) {}, all, nullptr, 2,
         [](GatewayAndChannel&) {}},
        {"421 at the start-up check only",
         [](GatewayAndChannel& n) { n.server.Faults().refuse_first_greetings = 1; }, all, nullptr,
         2, [](GatewayAndChannel&) {}, false},
        {"silent at the start-up check only",
         [](GatewayAndChannel& n) { n.server.Faults().silent = true; }, all, nullptr, 2,
         [](GatewayAndChannel& n) { n.server.Faults().silent = false; }, false},
        {"421 at every greeting",
         [](GatewayAndChannel& n) { n.server.Faults().refuse_greeting = true; }, none, nullptr, 2,
         [](GatewayAndChannel&) {}, false},
    };

    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        test::ManualClockScope time;
        test::BoxRecorder boxes;
        GatewayAndChannel net(FixedKeyConfig());
        fault.arrange(net);
        QTemporaryDir folder;
        DataList log(kLogFileName, folder.path().toStdString());
        const std::int64_t residentBefore = ResidentBytes();

        // The test clock runs a second on every few milliseconds of real time, so
        // each wait that is not answered ends by its timeout soon; meanwhile the
        // unread text the channel holds is watched.
        std::size_t mostUnread = 0;
        test::Later ticker;
        ticker.Repeat(
            [&] {
                mostUnread = std::max(mostUnread, net.channel.Unread().size());
                if (fault.onTick)
                    fault.onTick(net, time.clock);
                time.clock.Advance(1000);
            },
            fault.tickMs);

        QElapsedTimer realTime;
        realTime.start();
        if (fault.afterStartUp) {
            const VersionAnswer answer = QueryNewestVersion(net.channel);
            EXPECT_EQ(answer.Connected, fault.startUpGreeted);
            fault.afterStartUp(net);
        }
        std::vector<Status> statuses;
        const char* const names[] = {"Ann", "Bob", "Carol"};
        for (const char* name : names) {
            MessageRequest request;
            request.Recipient = name;
            request.Number = "07700900001";
            request.Text = "Hi";
            request.DefaultCountryCode = "44";
            const std::int64_t start = time.clock.ElapsedMs();
            const MessageOutcome outcome = test::Shown(SendOneMessage(net.channel, log, request));
            statuses.push_back(outcome.Status);
            EXPECT_LE(time.clock.ElapsedMs() - start, kLongestExchangeMs) << name;
            mostUnread = std::max(mostUnread, net.channel.Unread().size());
            if (outcome.Status == Status::Refused) {
                EXPECT_NE(outcome.ResultLine.find(" - Error: "), std::string::npos);
            }
        }
        net.channel.CloseSocket();

        EXPECT_EQ(statuses, fault.expected);
        // A connection that was not greeted carried nothing at all.
        if (!fault.startUpGreeted) {
            for (const gateway::ReceivedLine& line : net.server.Received())
                EXPECT_NE(line.connection, 1) << line.raw;
        }
        // What the channel showed on its own (socket errors, a refused login) is
        // beside the point here; the window adds its own line for each outcome.
        boxes.Take();
        EXPECT_LE(mostUnread, ServerChannel::kMaxUnread);
        EXPECT_LT(ResidentBytes() - residentBefore, 64 << 20);
        EXPECT_LT(realTime.elapsed(), 60'000);

        // Every message the gateway accepted is in the log once, and nothing else is.
        std::map<long, int> logged;
        for (const std::string& entry : log.Entries())
            ++logged[std::stol(SplitCommaText(entry).at(0))];
        std::map<long, int> accepted;
        for (const gateway::StoredMessage& message : net.server.Messages())
            accepted[message.id] = 1;
        EXPECT_EQ(logged, accepted);
        DataList onDisk(kLogFileName);
        LoadDataFile(onDisk, folder.path().toStdString());
        EXPECT_EQ(onDisk.Entries(), log.Entries());
    }
    QLocale::setDefault(QLocale::system());
}

// Exit while a message waits for its answer, whatever the gateway then does:
// nothing more is sent, the program ends only once that message's fate is known
// (at most its own 30 seconds), and it is in the log exactly when the gateway
// accepted it.
TEST(FaultMatrix, ExitWithAMessageInFlight) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    struct Case {
        const char* name;
        // What the gateway does once the program has been asked to end.
        std::function<void(gateway::GatewayServer&)> then;
        bool logged;
    };
    const Case cases[] = {
        {"accepted", [](gateway::GatewayServer& s) { s.SendRaw("250 6\n"); }, true},
        {"accepted in pieces",
         [](gateway::GatewayServer& s) {
             s.SendRaw("25");
             s.SendRaw("0 6\n");
         },
         true},
        {"refused", [](gateway::GatewayServer& s) { s.SendRaw("550 Invalid number\n"); }, false},
        {"no answer within its time", [](gateway::GatewayServer&) {}, false},
        {"hangs up", [](gateway::GatewayServer& s) { s.CloseConnections(); }, false},
        {"accepted, then hangs up",
         [](gateway::GatewayServer& s) {
             s.SendRaw("250 6\n");
             s.CloseConnections();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ManualClockScope time;
        test::BoxRecorder boxes;
        test::ProgramFixture program;
        program.WriteDataFile("Addbook.dat",
                              {"Ann,447700900001", "Bob,447700900002", "Carol,447700900003"});
        TForm1& form = program.Start();
        program.Server().ScriptReplyOnce("MESS", {"250 5"});
        program.Server().ScriptReplyOnce("MESS", {});
        program.Select({"Ann", "Bob", "Carol"});
        program.SetMemoText("Hi");
        bool asked = false;
        std::int64_t askedAt = 0;
        test::Later later;
        later.Repeat(
            [&] {
                if (!asked && program.MessLines().size() == 2) {
                    asked = true;
                    askedAt = time.clock.ElapsedMs();
                    form.Exit1->trigger();
                    c.then(program.Server());
                }
                // The test clock runs on, so an answer that never comes is given up.
                if (asked)
                    time.clock.Advance(1000);
            },
            2);

        form.btnSend->click();

        EXPECT_TRUE(asked);
        EXPECT_FALSE(form.isVisible());
        EXPECT_LE(time.clock.ElapsedMs() - askedAt, 31'000 + 1'000);
        EXPECT_TRUE(boxes.Take().empty());
        EXPECT_EQ(program.MessLines().size(), 2u);
        std::vector<std::string> expected = {"5,\"05 May 2008 14:03:09\",QUEUED,,Ann,Hi"};
        if (c.logged)
            expected.push_back("6,\"05 May 2008 14:03:09\",QUEUED,,Bob,Hi");
        std::vector<std::string> logged = program.LogFileLines();
        // The queued time is the test clock's, which ran on for a late answer.
        for (std::string& line : logged)
            line.replace(2, 22, "\"05 May 2008 14:03:09\"");
        EXPECT_EQ(logged, expected);
    }
    QLocale::setDefault(QLocale::system());
}

}  // namespace
}  // namespace corvane
