// One message handed to the gateway and recorded, without any window: the
// exchange Send runs for each recipient, end to end against the simulator.

#include "messaging/send_message.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <functional>

#include "storage/data_files.h"
#include "tests/support/box_recorder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/shown.h"

namespace corvane {
namespace {

using test::BoxRecorder;
using test::GatewayAndChannel;
using Texts = std::vector<std::string>;

const std::string kQueued = "\"05 May 2008 14:03:09\"";

class SendOneMessageTest : public ::testing::Test {
  protected:
    SendOneMessageTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~SendOneMessageTest() override { QLocale::setDefault(QLocale::system()); }

    static MessageRequest Request() {
        MessageRequest request;
        request.Recipient = "Ann";
        request.Number = "07700 900001";
        request.Text = "Pay 5$: now\nplease";
        request.SignatureSuffix = " <Bo>";
        request.Priority = 2;
        request.DefaultCountryCode = "44";
        request.SenderNumber = "447700900999";
        return request;
    }

    MessageOutcome Send(const MessageRequest& request = Request()) {
        return test::Shown(SendOneMessage(net.channel, log, request));
    }

    Texts MessLines() const {
        Texts lines;
        for (const std::string& command : net.server.ReceivedCommands()) {
            if (command.rfind("MESS ", 0) == 0)
                lines.push_back(command);
        }
        return lines;
    }

    std::string LogFile() const {
        return test::ReadFileBytes(folder.path().toStdString() + "/Log.dat");
    }

    test::ManualClockScope time;
    BoxRecorder boxes;
    GatewayAndChannel net;
    QTemporaryDir folder;
    DataList log{kLogFileName, folder.path().toStdString()};
};

const std::string kEscaped = "Pay 5$a$c now please <Bo>";
const std::string kMessLine = "MESS 0,V,2,447700900001,\"" + kEscaped + "\",447700900999";

TEST_F(SendOneMessageTest, AcceptedMessageIsRecordedAndSaved) {
    const MessageOutcome outcome = Send();

    EXPECT_EQ(outcome.Status, MessageStatus::Accepted);
    EXPECT_EQ(outcome.MessageId, 1);
    EXPECT_EQ(outcome.ResultLine, "Ann - Sent OK");
    EXPECT_EQ(MessLines(), Texts{kMessLine});
    const std::string entry = "1," + kQueued + ",QUEUED,,Ann,\"" + kEscaped + "\"";
    EXPECT_EQ(log.Entries(), Texts{entry});
    EXPECT_EQ(LogFile(), entry + "\r\n");
    // The connection stays open and logged in for the next recipient.
    EXPECT_TRUE(net.channel.IsLoggedIn());

    EXPECT_EQ(Send().MessageId, 2);
    EXPECT_EQ(net.server.ConnectionsAccepted(), 1);
    EXPECT_EQ(log.Count(), 2u);
}

// A line too many that comes a moment late is read as the next message's
// answer: no line protocol without correlation can tell. But the true answer it
// displaced is then waiting unread before the third message, which shows the
// connection out of step: it is given up, and the third logs in afresh and gets
// its own answer, instead of the one before's.
TEST_F(SendOneMessageTest, RepliesOutOfStepStopAtTheNextMessage) {
    net.server.ScriptReplyOnce("MESS", {"250 11"});
    net.server.ScriptReplyOnce("MESS", {"250 777", "250 12"});
    net.server.ScriptReplyOnce("MESS", {"250 13"});

    const MessageOutcome first = Send();
    const MessageOutcome second = Send();
    const MessageOutcome third = Send();

    EXPECT_FALSE(first.PreviousOutOfStep);
    EXPECT_FALSE(second.PreviousOutOfStep);
    EXPECT_EQ(second.MessageId, 777);  // taken for its answer, unavoidably
    EXPECT_TRUE(third.PreviousOutOfStep);
    EXPECT_EQ(third.MessageId, 13);
    EXPECT_EQ(net.server.ConnectionsAccepted(), 2);
    EXPECT_TRUE(net.channel.Unread().empty());
    // The window's line for the message before says so.
    EXPECT_EQ(OutOfStepResultLine(second.ResultLine, second.Status),
              "Ann - Sent OK (the server answered out of step: the message ID in the log may be "
              "wrong)");
    EXPECT_EQ(OutOfStepResultLine("Ann - Error: 550 Invalid number", MessageStatus::Refused),
              "Ann - Error: 550 Invalid number (the server answered out of step: this answer "
              "may be wrong)");
}

TEST_F(SendOneMessageTest, AnswersOtherThanAcceptanceRecordNothing) {
    struct Case {
        const char* name;
        std::function<void(GatewayAndChannel&, ManualClock&)> arrange;
        std::string resultLine;
    };
    const Case cases[] = {
        {"refused",
         [](GatewayAndChannel& n, ManualClock&) {
             n.server.ScriptReplyOnce("MESS", {"550 Invalid number"});
         },
         "Ann - Error: 550 Invalid number"},
        {"another code",
         [](GatewayAndChannel& n, ManualClock&) { n.server.ScriptReplyOnce("MESS", {"2501 odd"}); },
         "Ann - Error: 2501 odd"},
        // The server drops the line on MESS: no answer ever comes, and the wait
        // ends by its 30 seconds.
        {"connection lost",
         [](GatewayAndChannel& n, ManualClock&) {
             n.server.ScriptReplyOnce("MESS", {});
             n.server.Faults().close_after_command = "MESS";
         },
         "Ann - Error: no reply from the server; the message may still have been sent"},
        {"no answer in time",
         [](GatewayAndChannel& n, ManualClock&) { n.server.ScriptReplyOnce("MESS", {}); },
         "Ann - Error: no reply from the server; the message may still have been sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GatewayAndChannel fresh;
        ManualClock& clock = time.clock;
        c.arrange(fresh, clock);
        test::Later later;
        later.Repeat(
            [&] {
                if (!fresh.server.ReceivedCommands().empty() &&
                    fresh.server.ReceivedCommands().back().rfind("MESS", 0) == 0)
                    clock.Advance(1000);
            },
            5);
        DataList freshLog(kLogFileName, folder.path().toStdString());
        const MessageOutcome outcome =
            test::Shown(SendOneMessage(fresh.channel, freshLog, Request()));
        EXPECT_EQ(outcome.Status, MessageStatus::Refused);
        EXPECT_EQ(outcome.ResultLine, c.resultLine);
        EXPECT_EQ(freshLog.Count(), 0u);
        EXPECT_EQ(LogFile(), "");
        // A connection whose answer may still come is not used again.
        EXPECT_EQ(fresh.channel.IsConnected(),
                  outcome.ResultLine.find("no reply") == std::string::npos);
    }
}

TEST_F(SendOneMessageTest, FailedLoginSendsNothing) {
    net.settings.ServerPassword = "wrong";

    const MessageOutcome outcome = Send();

    EXPECT_EQ(outcome.Status, MessageStatus::LoginFailed);
    EXPECT_EQ(outcome.ResultLine, "");
    EXPECT_TRUE(MessLines().empty());
    EXPECT_EQ(log.Count(), 0u);
    // The channel showed the server's refusal itself.
    const Texts shown = boxes.TakeTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, 3), "530");
}

TEST_F(SendOneMessageTest, RefusedConnectionSendsNothing) {
    net.channel.SetTarget({SocketTarget::Kind::Address, "127.0.0.1", test::UnusedLoopbackPort()});

    EXPECT_EQ(Send().Status, MessageStatus::LoginFailed);
    EXPECT_EQ(boxes.TakeTexts(),
              (Texts{"Error connecting to Server", "Can't open connection to the server"}));
    EXPECT_EQ(log.Count(), 0u);
}

}  // namespace
}  // namespace corvane
