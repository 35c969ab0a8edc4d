// The Send button end to end: the real main window against the gateway
// simulator on 127.0.0.1, with boxes and the destination dialog answered by script.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/program_state.h"
#include "app/ui/tform1.h"
#include "messaging/ui/tdlg_enter_number.h"
#include "platform/ui/memo_edit.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/ui/windows1252_controls.h"
#include "tests/support/box_recorder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

using test::BoxRecorder;
using test::ModalScript;

const std::string kQueued = "\"05 May 2008 14:03:09\"";

class SendOperationTest : public ::testing::Test {
  protected:
    SendOperationTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~SendOperationTest() override { QLocale::setDefault(QLocale::system()); }

    // Contacts Ann .. Tom and the group Team of Bob and Carol.
    void WriteAddressBook(std::vector<std::string> extra = {}) {
        std::vector<std::string> contacts = {"Ann,447700900001", "Bob,447700900002",
                                             "Carol,07700900003"};
        contacts.insert(contacts.end(), extra.begin(), extra.end());
        program.WriteDataFile("Addbook.dat", contacts);
        program.WriteDataFile("Groups.dat", {"Team,Bob,Carol"});
    }

    void Send() { program.Form().btnSend->click(); }

    static void WriteAddressBookOf(test::ProgramFixture& other) {
        other.WriteDataFile("Addbook.dat",
                            {"Ann,447700900001", "Bob,447700900002", "Carol,07700900003"});
    }

    test::ManualClockScope time;  // the queued time of every log entry: 05 May 2008 14:03:09
    test::ProgramFixture program;
    BoxRecorder boxes;
};

TEST_F(SendOperationTest, TypedDestinationIsNormalisedAndSentWithTheSenderNumber) {
    program.StoreScrambled("SenderNumber", "447700900999");
    TForm1& form = program.Start();
    ModalScript modal;
    modal.ThenForm<TdlgEnterNumber>([](TdlgEnterNumber& dialog) {
        EXPECT_EQ(dialog.edMobileNumber->text(), "");
        dialog.edMobileNumber->setText(" 07700 900123 ");
        return int(QDialog::Accepted);
    });
    program.SetMemoText("Hello");

    Send();

    EXPECT_EQ(program.MessLines(),
              std::vector<std::string>{"MESS 0,V,1,447700900123,Hello,447700900999"});
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"447700900123 - Sent OK"});
    EXPECT_EQ(program.LogFileLines(),
              std::vector<std::string>{"1," + kQueued + ",QUEUED,,447700900123,Hello"});
    EXPECT_EQ(program.MemoText(), "");
    EXPECT_EQ(form.State().SavedMessage, "Hello");
    EXPECT_TRUE(form.RestoreMessage1->isEnabled());
    EXPECT_TRUE(
        test::RunUntil([&] { return program.Server().ReceivedCommands().back() == "QUIT"; }));
    EXPECT_TRUE(form.btnSend->isEnabled());
    EXPECT_TRUE(form.btnClose->isEnabled());
    EXPECT_EQ(form.StatusBar1->PanelText(1), "");
    EXPECT_EQ(form.StatusBar1->PanelText(0), "0/160");
}

TEST_F(SendOperationTest, ChecksEndTheSendBeforeAnyConnection) {
    struct Case {
        const char* name;
        std::string memo;
        std::string typed;  // empty: the dialog is not expected
        bool accept;
        std::vector<std::string> boxTexts;
    };
    const Case cases[] = {
        {"empty editor", "", "", true, {"No Message has been Entered"}},
        {"lone plus", "Hi", "+", true, {"No Names have been Selected"}},
        {"only blanks", "Hi", "   ", true, {"No Names have been Selected"}},
        {"cancelled", "Hi", "07700900123", false, {}},
    };
    TForm1& form = program.Start();
    const int connections = program.Server().ConnectionsAccepted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript modal;
        if (!c.typed.empty()) {
            modal.ThenForm<TdlgEnterNumber>([&c](TdlgEnterNumber& dialog) {
                dialog.edMobileNumber->setText(QString::fromStdString(c.typed));
                return int(c.accept ? QDialog::Accepted : QDialog::Rejected);
            });
        }
        program.SetMemoText(c.memo);
        Send();
        const std::vector<BoxRequest> shown = boxes.Take();
        ASSERT_EQ(shown.size(), c.boxTexts.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].text, c.boxTexts[i]);
            EXPECT_EQ(shown[i].title, "Corvane");
            EXPECT_EQ(shown[i].icon, BoxIcon::Exclamation);
        }
        EXPECT_EQ(program.MemoText(), c.memo);
        EXPECT_TRUE(form.btnSend->isEnabled());
    }
    EXPECT_EQ(program.Server().ConnectionsAccepted(), connections);
    EXPECT_FALSE(form.RestoreMessage1->isEnabled());
}

TEST_F(SendOperationTest, GroupAndOneOfItsMembersGiveThatMemberOneMessage) {
    WriteAddressBook();
    TForm1& form = program.Start();
    program.Select({" Team", "Bob"});
    program.SetMemoText("Hi");

    Send();

    EXPECT_EQ(program.MessLines(), (std::vector<std::string>{"MESS 0,V,1,447700900002,Hi,",
                                                             "MESS 0,V,1,447700900003,Hi,"}));
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"Bob - Sent OK\rCarol - Sent OK"});
    EXPECT_TRUE(program.SelectedTexts().empty());
    EXPECT_EQ(form.State().LogList.Count(), 2u);
}

TEST_F(SendOperationTest, TwentyRecipientsGiveABoxOfSixteenThenOneOfFour) {
    std::vector<std::string> contacts;
    std::vector<std::string> names;
    for (int i = 10; i < 30; ++i) {
        names.push_back("P" + std::to_string(i));
        contacts.push_back(names.back() + ",4477009000" + std::to_string(i));
    }
    program.WriteDataFile("Addbook.dat", contacts);
    TForm1& form = program.Start();
    program.Select(names);
    program.SetMemoText("Hi");

    Send();

    std::vector<std::string> results;
    for (const std::string& name : names)
        results.push_back(name + " - Sent OK");
    const std::vector<std::string> texts = boxes.TakeTexts();
    ASSERT_EQ(texts.size(), 2u);
    std::string first, second;
    for (int i = 0; i < 16; ++i)
        first += (i ? "\r" : "") + results[i];
    for (int i = 16; i < 20; ++i)
        second += (i > 16 ? "\r" : "") + results[i];
    EXPECT_EQ(texts[0], first);
    EXPECT_EQ(texts[1], second);

    const std::vector<std::string> log = program.LogFileLines();
    ASSERT_EQ(log.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(log[i], std::to_string(i + 1) + "," + kQueued + ",QUEUED,," + names[i] + ",Hi");
    }
    EXPECT_TRUE(program.SelectedTexts().empty());
    EXPECT_EQ(program.MemoText(), "");
    EXPECT_EQ(form.State().SavedMessage, "Hi");
}

TEST_F(SendOperationTest, RefusalsAndBareAcceptancesAreReportedAndTheNextRecipientTried) {
    WriteAddressBook();
    program.Start();
    program.Server().ScriptReplyOnce("MESS", {"250"});
    program.Server().ScriptReplyOnce("MESS", {"550 Invalid number"});
    program.Select({"Ann", "Bob", "Carol"});
    program.SetMemoText("Hi");

    Send();

    EXPECT_EQ(program.MessLines().size(), 3u);
    EXPECT_EQ(boxes.TakeTexts(),
              std::vector<std::string>{
                  "Ann - Sent OK\rBob - Error: 550 Invalid number\rCarol - Sent OK"});
    EXPECT_EQ(program.LogFileLines(),
              (std::vector<std::string>{"0," + kQueued + ",QUEUED,,Ann,Hi",
                                        "1," + kQueued + ",QUEUED,,Carol,Hi"}));
    EXPECT_TRUE(program.SelectedTexts().empty());
}

TEST_F(SendOperationTest, ARecipientWithoutANumberStopsTheSendThere) {
    WriteAddressBook({"Dan,", "Eve,447700900005"});
    TForm1& form = program.Start();
    program.Select({"Ann", "Bob", "Dan", "Eve", "Carol"});
    program.SetMemoText("Hi");

    Send();

    // List order: Ann, Bob, Carol, Dan, Eve; the fourth has no number.
    EXPECT_EQ(program.MessLines().size(), 3u);
    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "No Number found for: Dan");
    EXPECT_EQ(shown[0].title, "SMS Messages");
    EXPECT_EQ(shown[0].icon, BoxIcon::Exclamation);
    EXPECT_EQ(shown[1].text, "Ann - Sent OK\rBob - Sent OK\rCarol - Sent OK");
    EXPECT_EQ(program.SelectedTexts(), (std::vector<std::string>{"Dan", "Eve"}));
    EXPECT_EQ(program.MemoText(), "Hi");
    EXPECT_EQ(form.State().SavedMessage, "Hi");
    EXPECT_TRUE(
        test::RunUntil([&] { return program.Server().ReceivedCommands().back() == "QUIT"; }));
}

TEST_F(SendOperationTest, RefusedLoginSendsNothing) {
    WriteAddressBook();
    program.StoreScrambled("ServerPassword", "wrong");
    TForm1& form = program.Start();
    program.Select({"Ann", "Bob"});
    program.SetMemoText("Hi");

    Send();

    const std::vector<std::string> texts = boxes.TakeTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].substr(0, 3), "530");
    EXPECT_EQ(texts[1], "Unable to login to server");
    EXPECT_TRUE(program.MessLines().empty());
    EXPECT_TRUE(program.LogFileLines().empty());
    EXPECT_EQ(program.SelectedTexts(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(program.MemoText(), "Hi");
    EXPECT_FALSE(form.RestoreMessage1->isEnabled());
    EXPECT_TRUE(form.btnSend->isEnabled());
    EXPECT_FALSE(form.State().Channel.IsConnected());
}

TEST_F(SendOperationTest, MessageTextIsEscapedSignedAndKeptOnOneLine) {
    WriteAddressBook();
    program.StoreString("Signature", "Ann");
    TForm1& form = program.Start();
    program.Select({"Bob"});
    program.SetMemoText("Pay $5: \"now\"\nor\r\nlater");

    Send();

    const std::string escaped = "Pay $a5$c $bnow$b or later <Ann>";
    EXPECT_EQ(program.MessLines(),
              std::vector<std::string>{"MESS 0,V,1,447700900002,\"" + escaped + "\","});
    EXPECT_EQ(program.Server().Messages().at(0).Text(), escaped);
    EXPECT_EQ(program.LogFileLines(),
              std::vector<std::string>{"1," + kQueued + ",QUEUED,,Bob,\"" + escaped + "\""});
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"Bob - Sent OK"});
    // The signature is sent, never kept.
    EXPECT_EQ(form.State().SavedMessage.find("<Ann>"), std::string::npos);
}

TEST_F(SendOperationTest, ServerClosingRightAfterAcceptingStillLogsAndTheNextReconnects) {
    WriteAddressBook();
    program.Server().Faults().close_after_command = "MESS";
    program.Start();
    const int connections = program.Server().ConnectionsAccepted();
    program.Select({"Ann", "Bob"});
    program.SetMemoText("Hi");

    Send();

    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"Ann - Sent OK\rBob - Sent OK"});
    EXPECT_EQ(program.LogFileLines().size(), 2u);
    EXPECT_EQ(program.Server().ConnectionsAccepted(), connections + 2);
}

// No answer within 30 seconds: the connection is given up before the next
// recipient, so an answer that comes late on it is never taken for another
// message's, and the user learns the message may still have gone.
TEST_F(SendOperationTest, NoReplyWithinThirtySecondsEndsTheConnectionBeforeTheNextRecipient) {
    WriteAddressBook();
    program.Start();
    // The start-up update check had a connection of its own.
    const int connections = program.Server().ConnectionsAccepted();
    program.Server().ScriptReplyOnce("MESS", {});
    program.Select({"Ann", "Bob"});
    program.SetMemoText("Hi");
    test::Later later;
    bool lateSent = false;
    // The first MESS goes unanswered while the test clock runs on; once its wait
    // is over, the answer comes after all, on the connection it was sent on.
    later.Repeat(
        [&] {
            if (program.Server().ConnectionsAccepted() != connections + 1 ||
                program.MessLines().size() != 1)
                return;
            if (time.clock.ElapsedMs() >= 31'000 && !lateSent) {
                program.Server().SendRaw("250 77\n");
                lateSent = true;
            }
            time.clock.Advance(1000);
        },
        5);

    Send();

    EXPECT_EQ(boxes.TakeTexts(),
              std::vector<std::string>{"Ann - Error: no reply from the server; the message may "
                                       "still have been sent\rBob - Sent OK"});
    // Queued half a minute later than the clock's start, with the simulator's ID.
    const std::vector<std::string> entries = program.LogFileLines();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].substr(0, 22), "1,\"05 May 2008 14:03:4");
    EXPECT_EQ(entries[0].substr(entries[0].size() - 16), "\",QUEUED,,Bob,Hi");
    EXPECT_EQ(program.Server().ConnectionsAccepted(), connections + 2);
}

// The user quits while a message waits for its answer, and quits again while the
// program waits for it: the second time the wait ends at once, nothing more goes
// to the server, what was accepted is logged, and no box comes up after the
// window has gone.
TEST_F(SendOperationTest, ClosingTheProgramTwiceDuringASendEndsItAtOnce) {
    WriteAddressBook();
    TForm1& form = program.Start();
    // The start-up update check's commands, QUIT among them, come first.
    const std::size_t commandsAtStart = program.Server().ReceivedCommands().size();
    program.Server().ScriptReplyOnce("MESS", {"250 5"});
    program.Server().ScriptReplyOnce("MESS", {});
    program.Select({"Ann", "Bob", "Carol"});
    program.SetMemoText("Hi");
    test::Later later;
    later.Repeat(
        [&] {
            if (program.MessLines().size() == 2 && form.isVisible()) {
                form.Exit1->trigger();
                form.Exit1->trigger();
            }
        },
        5);
    QElapsedTimer elapsed;
    elapsed.start();

    Send();

    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(boxes.Take().empty());
    EXPECT_EQ(program.LogFileLines(), std::vector<std::string>{"5," + kQueued + ",QUEUED,,Ann,Hi"});
    EXPECT_FALSE(form.State().Channel.IsConnected());
    EXPECT_TRUE(test::RunUntil([&] { return program.Server().OpenConnections() == 0; }));
    const std::vector<std::string> commands = program.Server().ReceivedCommands();
    EXPECT_EQ(program.MessLines().size(), 2u);
    EXPECT_EQ(
        std::count(commands.begin() + std::ptrdiff_t(commandsAtStart), commands.end(), "QUIT"), 0);
}

// Ways of asking the program to end while a message waits for its answer.
struct ExitWay {
    const char* name;
    void (*exit)(TForm1&);
};

class SendOperationExit : public SendOperationTest, public testing::WithParamInterface<ExitWay> {};

// The gateway may accept the message in flight: the program stops sending at
// once but waits for that answer (showing that it is finishing, nothing else to
// be started), records the message, and only then ends.
TEST_P(SendOperationExit, WaitsForTheMessageInFlightAndRecordsIt) {
    WriteAddressBook();
    TForm1& form = program.Start();
    QSignalSpy closed(&form, &TForm1::Closed);
    program.Server().ScriptReplyOnce("MESS", {"250 5"});
    program.Server().ScriptReplyOnce("MESS", {});
    program.Select({"Ann", "Bob", "Carol"});
    program.SetMemoText("Hi");
    test::Later later;
    bool asked = false;
    later.Repeat(
        [&] {
            if (asked || program.MessLines().size() != 2)
                return;
            asked = true;
            GetParam().exit(form);
            // Still there, finishing; nothing else can be started meanwhile.
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(closed.count(), 0);
            EXPECT_EQ(form.StatusBar1->PanelText(1),
                      "Closing once the message being sent has been answered");
            for (QAction* action :
                 {form.AddressBook1, form.Groups1, form.ClearMessage1, form.RestoreMessage1,
                  form.Setup1, form.SendersNumber1, form.Log1, form.Credit1, form.Usage1,
                  form.About1, form.CheckWebforUpdates1}) {
                EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
            }
            EXPECT_FALSE(form.btnSend->isEnabled());
            EXPECT_TRUE(form.Exit1->isEnabled());
            // The gateway accepts the message in flight after all.
            program.Server().SendRaw("250 6\n");
        },
        5);

    Send();

    EXPECT_TRUE(asked);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(boxes.Take().empty());
    EXPECT_EQ(program.MessLines().size(), 2u);  // Carol's message never went
    EXPECT_EQ(program.LogFileLines(),
              (std::vector<std::string>{"5," + kQueued + ",QUEUED,,Ann,Hi",
                                        "6," + kQueued + ",QUEUED,,Bob,Hi"}));
    EXPECT_TRUE(test::RunUntil([&] { return program.Server().OpenConnections() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SendOperationExit,
    testing::Values(ExitWay{"ExitMenu", [](TForm1& form) { form.Exit1->trigger(); }},
                    ExitWay{"CloseBox", [](TForm1& form) { form.close(); }}),
    [](const testing::TestParamInfo<ExitWay>& info) { return std::string(info.param.name); });

// An accepted message that cannot be recorded (the disk is full) stops the send
// before the next recipient: one box says what was sent and why it is not in the
// log, the results so far follow, and the rest stay selected for a later send.
TEST_F(SendOperationTest, AnAcceptedMessageThatCannotBeRecordedStopsTheSend) {
    WriteAddressBook();
    const std::string earlier = "1," + kQueued + ",SENT," + kQueued + ",Ann,Earlier";
    program.WriteDataFile("Log.dat", {earlier});
    program.Server().Config().first_message_id = 7;
    TForm1& form = program.Start();
    program.Select({"Ann", "Bob", "Carol"});
    program.SetMemoText("Hi");

    {
        test::FileSizeLimit limit(earlier.size() + 10);  // no room for another entry
        Send();
    }

    EXPECT_EQ(program.MessLines().size(), 1u);
    const std::vector<std::string> shown = boxes.TakeTexts();
    ASSERT_EQ(shown.size(), 2u);
    const std::string start =
        "The message to Ann was sent (message ID 7) but could not be recorded in Log.dat: ";
    const std::string end = "\rSending has stopped; the recipients not sent to are still selected.";
    EXPECT_EQ(shown[0].rfind(start, 0), 0u) << shown[0];
    ASSERT_GT(shown[0].size(), start.size() + end.size()) << shown[0];
    EXPECT_EQ(shown[0].substr(shown[0].size() - end.size()), end) << shown[0];
    EXPECT_EQ(shown[1], "Ann - Sent OK");
    EXPECT_EQ(program.SelectedTexts(), (std::vector<std::string>{"Bob", "Carol"}));
    EXPECT_EQ(program.MemoText(), "Hi");
    EXPECT_EQ(program.LogFileLines(), std::vector<std::string>{earlier});
    // The entry waits in memory for the next save that succeeds.
    EXPECT_TRUE(form.State().LogList.Unsaved());
    EXPECT_TRUE(form.btnSend->isEnabled());
}

// A connection whose greeting was not 220, or never came, at the start-up
// update check is closed at once; Send connects afresh and is greeted first.
TEST_F(SendOperationTest, AConnectionWhoseGreetingFailedIsNeverUsedAgain) {
    const struct {
        const char* name;
        void (*fault)(gateway::GatewayServer&);
    } cases[] = {
        {"421 at start-up",
         [](gateway::GatewayServer& server) { server.Faults().refuse_first_greetings = 1; }},
        {"silence at start-up",
         [](gateway::GatewayServer& server) { server.Faults().silent = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ProgramFixture program;
        WriteAddressBookOf(program);
        c.fault(program.Server());
        // The start-up check waits out its 20 seconds for a greeting that never comes.
        test::Later later;
        later.Repeat(
            [&] {
                if (program.Server().Faults().silent)
                    time.clock.Advance(1000);
            },
            2);
        program.Start();
        EXPECT_EQ(boxes.TakeTexts(),
                  std::vector<std::string>{"Can't open connection to the server"});
        // The gateway behaves from now on; the refused connection is gone.
        program.Server().Faults().silent = false;
        EXPECT_TRUE(test::RunUntil([&] { return program.Server().OpenConnections() == 0; }));

        program.Select({"Ann"});
        program.SetMemoText("Hi");
        program.Form().btnSend->click();

        EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"Ann - Sent OK"});
        EXPECT_EQ(program.Server().ConnectionsAccepted(), 2);
        for (const gateway::ReceivedLine& line : program.Server().Received())
            EXPECT_EQ(line.connection, 2) << line.raw;
        EXPECT_EQ(program.MessLines().size(), 1u);
    }
}

// A gateway that sends one line too many would shift every later answer onto
// the next recipient. Complete lines waiting unread before a command mean the
// connection is out of step: it is given up and the next recipient logs in
// afresh; the result line of the recipient before says its ID may be wrong.
TEST_F(SendOperationTest, RepliesOutOfStepNeverShiftOntoTheNextRecipient) {
    WriteAddressBook();
    program.Server().Faults().extra_line_after = "MESS";
    program.Server().Faults().extra_line_delay_ms = 0;
    program.Start();
    const int connections = program.Server().ConnectionsAccepted();
    program.Select({"Ann", "Bob", "Carol"});
    program.SetMemoText("Hi");

    Send();

    const std::string note =
        " - Sent OK (the server answered out of step: the message ID in the log may be wrong)";
    EXPECT_EQ(boxes.TakeTexts(),
              std::vector<std::string>{"Ann" + note + "\rBob" + note + "\rCarol" + note});
    EXPECT_EQ(program.LogFileLines(), (std::vector<std::string>{
                                          "1," + kQueued + ",QUEUED,,Ann,Hi",
                                          "2," + kQueued + ",QUEUED,,Bob,Hi",
                                          "3," + kQueued + ",QUEUED,,Carol,Hi",
                                      }));
    EXPECT_EQ(program.Server().ConnectionsAccepted(), connections + 3);
}

TEST_F(SendOperationTest, NumberPastedOverTwoLinesIsOneNumber) {
    program.Start();
    ModalScript modal;
    modal.ThenForm<TdlgEnterNumber>([](TdlgEnterNumber& dialog) {
        dialog.edMobileNumber->setText("07700\n900123");
        return int(QDialog::Accepted);
    });
    program.SetMemoText("Hello");

    Send();

    EXPECT_EQ(program.MessLines(), std::vector<std::string>{"MESS 0,V,1,447700900123,Hello,"});
    EXPECT_EQ(program.LogFileLines(),
              std::vector<std::string>{"1," + kQueued + ",QUEUED,,447700900123,Hello"});
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"447700900123 - Sent OK"});
}

TEST_F(SendOperationTest, WhatThePastedTextShowsIsWhatIsSentAndLogged) {
    WriteAddressBook();
    TForm1& form = program.Start();
    program.Select({"Bob"});
    form.Memo1->setFocus();
    // "Привет 😀" and Windows-1252 letters, which a paste keeps.
    QApplication::clipboard()->setText(QString::fromUtf8(
        "\u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600 caf\u00e9 \u20ac5 \u00a33"));
    QTest::keyClick(form.Memo1, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{kCharactersReplacedText});
    const std::string shown = program.MemoText();
    ASSERT_EQ(shown,
              "?????? ? caf\xe9 \x80"
              "5 \xa3"
              "3");
    // The counter counts what will be sent.
    EXPECT_EQ(form.StatusBar1->PanelText(0), std::to_string(shown.size()) + "/160");

    Send();

    EXPECT_EQ(program.MessLines(),
              std::vector<std::string>{"MESS 0,V,1,447700900002,\"" + shown + "\","});
    EXPECT_EQ(program.Server().Messages().at(0).Text(), shown);
    EXPECT_EQ(program.LogFileLines(),
              std::vector<std::string>{"1," + kQueued + ",QUEUED,,Bob,\"" + shown + "\""});
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"Bob - Sent OK"});
    form.RestoreMessage1->trigger();
    EXPECT_EQ(program.MemoText(), shown);
}

// Log.dat is shared: what another writer (a second sender, a script) added or
// changed between two sends survives the next send, in the file and in the list.
TEST_F(SendOperationTest, EntriesAnotherWriterAddedOrChangedSurviveTheNextSend) {
    WriteAddressBook();
    TForm1& form = program.Start();
    program.Select({"Ann"});
    program.SetMemoText("Hi");
    Send();
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"Ann - Sent OK"});

    const std::string sentAnn = "1," + kQueued + ",SENT," + kQueued + ",Ann,Hi";
    const std::string theirs = "500," + kQueued + ",QUEUED,,447700900555,Theirs";
    const std::string path = program.DataFolder() + "/Log.dat";
    { std::ofstream(path + ".new", std::ios::binary) << sentAnn << "\r\n" << theirs << "\r\n"; }
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);

    program.Select({"Bob"});
    program.SetMemoText("Hi");
    Send();
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"Bob - Sent OK"});
    const std::vector<std::string> expected = {sentAnn, theirs, "2," + kQueued + ",QUEUED,,Bob,Hi"};
    EXPECT_EQ(program.LogFileLines(), expected);
    EXPECT_EQ(form.State().LogList.Entries(), expected);
}

}  // namespace
}  // namespace corvane
