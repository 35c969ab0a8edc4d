// A front end without widgets does the whole exchange: this program links the
// core library (Qt Core and Network) and the gateway simulator only, no Qt Gui or
// Widgets, and installs no box presenter (a box would throw). It logs in to the
// simulator on 127.0.0.1, sends a message and appends it to Log.dat, as a
// command-line sender would, and learns every failure from the outcomes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gateway/gateway_config.h"
#include "gateway/gateway_server.h"
#include "messaging/send_message.h"
#include "session/server_channel.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"
#include "storage/log_entry.h"

namespace corvane {
namespace {

using Texts = std::vector<std::string>;

gateway::GatewayConfig OneAccount() {
    gateway::GatewayConfig config;
    gateway::Account ann;
    ann.login = "ann";
    ann.password = "s3cret";
    config.accounts = {ann};
    return config;
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class WidgetFreeExchange : public ::testing::Test {
  protected:
    WidgetFreeExchange() : server(OneAccount()), channel([this] { return login; }) {
        server.SetOutput([](const std::string&) {}, [](const std::string&) {});
        EXPECT_TRUE(server.Listen()) << server.ErrorText();
        channel.SetTarget({SocketTarget::Kind::Address, "127.0.0.1", server.Port()});
    }

    static MessageRequest Request(const std::string& recipient, const std::string& number) {
        MessageRequest request;
        request.Recipient = recipient;
        request.Number = number;
        request.Text = "Meet at 10";
        request.DefaultCountryCode = "44";
        return request;
    }

    std::string LogPath() const { return folder.path().toStdString() + "/" + kLogFileName; }

    gateway::GatewayServer server;
    LoginValues login{"ann", "s3cret", {}};
    ServerChannel channel;
    QTemporaryDir folder;
};

TEST_F(WidgetFreeExchange, SendsAMessageAndAppendsItToTheLog) {
    // A log another program wrote before: the new entries go after its entry.
    const std::string earlier = "7,\"01 Jan 2008 09:00:00\",SENT,,Bo,Hello";
    std::ofstream(LogPath(), std::ios::binary) << earlier << "\r\n";

    DataList log(kLogFileName);
    ASSERT_EQ(LoadDataFile(log, folder.path().toStdString()).Status, LoadStatus::Loaded);
    ASSERT_EQ(log.Count(), 1u);

    const MessageOutcome first = SendOneMessage(channel, log, Request("Ann", "07700 900001"));
    const MessageOutcome second =
        SendOneMessage(channel, log, Request("447700900002", "447700900002"));
    channel.Quit();

    EXPECT_EQ(first.Status, MessageStatus::Accepted);
    EXPECT_EQ(first.ResultLine, "Ann - Sent OK");
    EXPECT_TRUE(first.Told.empty());
    EXPECT_FALSE(first.LogNotSaved);
    EXPECT_EQ(second.Status, MessageStatus::Accepted);
    EXPECT_NE(second.MessageId, first.MessageId);
    EXPECT_TRUE(channel.TakeNotices().empty());
    EXPECT_FALSE(channel.IsConnected());

    // The gateway got both messages, in international form, on one login.
    const Texts commands = server.ReceivedCommands();
    Texts mess;
    for (const std::string& command : commands) {
        if (command.rfind("MESS ", 0) == 0)
            mess.push_back(SplitCommaText(command.substr(5))[3]);
    }
    EXPECT_EQ(mess, (Texts{"447700900001", "447700900002"}));
    EXPECT_EQ(server.ConnectionsAccepted(), 1);

    // Log.dat holds the earlier entry and a QUEUED entry for each message, as
    // any other front end reads it back.
    DataList reread(kLogFileName);
    ASSERT_EQ(LoadDataFile(reread, folder.path().toStdString()).Status, LoadStatus::Loaded);
    ASSERT_EQ(reread.Count(), 3u);
    EXPECT_EQ(reread[0], earlier);
    const Texts entry = SplitCommaText(reread[1]);
    ASSERT_EQ(entry.size(), std::size_t(kLogFieldCount));
    EXPECT_EQ(entry[kLogId], std::to_string(first.MessageId));
    EXPECT_EQ(entry[kLogStatus], "QUEUED");
    EXPECT_EQ(entry[kLogRecipient], "Ann");
    EXPECT_EQ(entry[kLogMessage], "Meet at 10");
    EXPECT_EQ(SplitCommaText(reread[2])[kLogRecipient], "447700900002");
    EXPECT_EQ(FileBytes(LogPath()).substr(0, earlier.size() + 2), earlier + "\r\n");
}

TEST_F(WidgetFreeExchange, ARefusedLoginIsReportedInTheOutcome) {
    login.Password = "wrong";
    DataList log(kLogFileName, folder.path().toStdString());

    const MessageOutcome outcome = SendOneMessage(channel, log, Request("Ann", "07700 900001"));

    EXPECT_EQ(outcome.Status, MessageStatus::LoginFailed);
    ASSERT_EQ(outcome.Told.size(), 1u);
    EXPECT_EQ(outcome.Told[0].Text.substr(0, 3), "530");
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(FileBytes(LogPath()), "");
}

TEST_F(WidgetFreeExchange, NoServerIsReportedInTheOutcome) {
    QTcpServer probe;  // a loopback port nobody listens on
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    probe.close();
    channel.SetTarget({SocketTarget::Kind::Address, "127.0.0.1", port});

    const SessionOutcome session = channel.OpenSession();

    EXPECT_EQ(session.Failure, SessionFailure::NoConnection);
    EXPECT_EQ(session.Told, (Notices{{Notice::Shown::Simple, "Error connecting to Server"},
                                     {Notice::Shown::Box, "Can't open connection to the server"}}));
}

TEST_F(WidgetFreeExchange, ALogThatCannotBeSavedIsReportedInTheOutcome) {
    // The data folder is a plain file: the message is accepted, its entry kept in
    // memory for the next save, and the failure told.
    const std::string notAFolder = folder.path().toStdString() + "/plain";
    std::ofstream(notAFolder) << "x";
    DataList log(kLogFileName, notAFolder);

    const MessageOutcome outcome = SendOneMessage(channel, log, Request("Ann", "07700 900001"));
    channel.Quit();

    EXPECT_EQ(outcome.Status, MessageStatus::Accepted);
    EXPECT_TRUE(outcome.LogNotSaved);
    ASSERT_EQ(outcome.Told.size(), 1u);
    EXPECT_EQ(outcome.Told[0].Text.rfind("Error writing to data file: ", 0), 0u);
    EXPECT_EQ(log.Count(), 1u);
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
