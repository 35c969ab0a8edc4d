// The credit and usage queries: the exchange against the gateway simulator on
// 127.0.0.1, and the menu entries of the main window with the box and the usage
// dialog they show.

#include "account/account_queries.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "account/ui/tfrm_usage.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/win1252.h"
#include "tests/support/box_recorder.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"
#include "tests/support/shown.h"

namespace corvane {
namespace {

using test::BoxRecorder;
using test::GatewayAndChannel;
using test::ModalScript;
using Texts = std::vector<std::string>;
using Values = std::array<std::string, 4>;

// Fixture that runs one account query against a fresh simulator and keeps the commands it
// received, so that each test can check the exchange afterwards.
class AccountQueryTest : public ::testing::Test {
  protected:
    // Runs the query against a simulator that answers it with `lines` (and then
    // says nothing more); the test clock runs on while the query waits.
    QueryOutcome Run(const AccountQuery& query, const Texts& lines) {
        GatewayAndChannel net;
        net.server.ScriptReply(query.Command, lines);
        test::Later later;
        // Repeated up to five times, the check moves the manual clock by 1000 once the query
        // command is the last one received. The query's wait for more lines then runs out without
        // real waiting.
        later.Repeat(
            [&] {
                const Texts commands = net.server.ReceivedCommands();
                if (!commands.empty() && commands.back() == query.Command)
                    time.clock.Advance(1000);
            },
            5);
        const QueryOutcome outcome = test::Shown(RunAccountQuery(net.channel, query));
        // QUIT goes out just before the close; let it arrive.
        test::RunUntil([&] { return net.server.OpenConnections() == 0; });
        // Commands are read only after every connection has closed, so the list ends with QUIT.
        commands = net.server.ReceivedCommands();
        EXPECT_FALSE(net.channel.IsConnected());
        return outcome;
    }

    test::ManualClockScope time;
    BoxRecorder boxes;
    Texts commands;
};

TEST_F(AccountQueryTest, ValuesAreTakenByTheirCodes) {
    struct Case {
        const char* name;
        Texts lines;
        Values values;
    };
    // Each Values holds the slots of codes 235, 236, 237 and 238 in that order. Every slot is the
    // text after the three-digit code with its leading space kept, for example "235 120" gives "
    // 120".
    const Case cases[] = {
        {"in order", {"235 120", "236 12", "237 30", "238 7"}, {" 120", " 12", " 30", " 7"}},
        {"any order", {"237 30", "235 120", "238 7"}, {" 120", "", " 30", " 7"}},
        // The ending code first ends the reading at once.
        {"238 first", {"238 7", "235 120", "236 12"}, {"", "", "", " 7"}},
        {"a later line of a code counts", {"236 1", "236 2", "238 7"}, {"", " 2", "", " 7"}},
        // The three digits are the code, whatever follows them.
        {"digits run on", {"2351", "236", "238x"}, {"1", "", "", "x"}},
        {"spaces kept", {"235   9 messages", "238 0"}, {"   9 messages", "", "", " 0"}},
        // An empty line or silence stops the reading with what came so far.
        {"empty line", {"235 120", "", "238 7"}, {" 120", "", "", ""}},
        {"silence", {"235 120", "236 12"}, {" 120", " 12", "", ""}},
        {"no answer at all", {}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case goes through its own simulator and connection, so no script carries over into
        // the next case.
        const QueryOutcome outcome = Run(kUsageQuery, c.lines);
        EXPECT_EQ(outcome.Status, QueryStatus::Answered);
        EXPECT_EQ(outcome.Values, c.values);
        // QUIT goes out however the reading ended: by code 238, by an empty line or by silence.
        EXPECT_EQ(commands.back(), "QUIT");
    }
}

TEST_F(AccountQueryTest, ALineOfAnotherCodeIsTheAnswer) {
    // 225 is a code the credit query reads. The 550 line is not one of its codes, so it ends the
    // query and becomes the error text, and 228 is never reached.
    const QueryOutcome outcome = Run(kCreditQuery, {"225 40", "550 Account suspended", "228 x"});
    EXPECT_EQ(outcome.Status, QueryStatus::ErrorLine);
    EXPECT_EQ(outcome.ErrorText, "550 Account suspended");
    // The third command is taken from the received list itself, so only its position is checked,
    // not its content.
    EXPECT_EQ(commands, (Texts{"CRYP", "user ann", commands[2], "CREDIT", "QUIT"}));
}

// No reply is scripted, so the simulator's default answers come back, over one connection per
// query.
TEST_F(AccountQueryTest, TheSimulatorsOwnAnswers) {
    GatewayAndChannel net;
    const QueryOutcome credit = test::Shown(RunAccountQuery(net.channel, kCreditQuery));
    EXPECT_EQ(credit.Values, (Values{" 100", " 0", " none", " none"}));
    const QueryOutcome usage = test::Shown(RunAccountQuery(net.channel, kUsageQuery));
    EXPECT_EQ(usage.Values, (Values{" 0", " 0", " 0", " 0"}));
    EXPECT_EQ(net.server.ConnectionsAccepted(), 2);
}

// Each label is padded to one width and followed by its value as given. Lines are joined by a
// carriage return with none after the last, and empty values leave the labels alone.
TEST(CreditSummary, FourLinesJoinedByCr) {
    EXPECT_EQ(CreditSummary({" 40", " 60", " 05 May 2008 14:03:09", " 01 May 2008 25.00"}),
              "Current Credit   =  40\r"
              "Total Sent Count =  60\r"
              "Last Message Sent:  05 May 2008 14:03:09\r"
              "Last Payment:       01 May 2008 25.00");
    EXPECT_EQ(CreditSummary({}),
              "Current Credit   = \rTotal Sent Count = \rLast Message Sent: \rLast Payment:      ");
}

// The menu entries of the main window.
class AccountMenuTest : public ::testing::Test {
  protected:
    test::ManualClockScope time;
    test::ProgramFixture program;
    BoxRecorder boxes;
};

// The simulator answers out of code order, yet each value lands by its code: 236 this month, 237
// last month, 238 two months ago, 235 the total.
TEST_F(AccountMenuTest, UsageFillsTheDialogAndShowsIt) {
    program.Server().ScriptReply("USAGE", {"236 12", "235 120", "237 30", "238 7"});
    TForm1& form = program.Start();
    ModalScript modal;
    modal.ThenForm<TfrmUsage>([](TfrmUsage& usage) {
        EXPECT_EQ(usage.windowTitle(), "Corvane Usage");
        EXPECT_EQ(usage.Panel1->text(), "Corvane Usage");
        EXPECT_EQ(usage.Label1->text(), "Sent This Month:");
        EXPECT_EQ(usage.Label3->text(), "Sent 2 Months Ago:");
        EXPECT_EQ(usage.lblThisMonth->text(), " 12");
        EXPECT_EQ(usage.lblLastMonth->text(), " 30");
        EXPECT_EQ(usage.lblPreviousMonth->text(), " 7");
        EXPECT_EQ(usage.lblTotal->text(), " 120");
        EXPECT_TRUE(usage.lblTotal->alignment() & Qt::AlignRight);
        return int(QDialog::Accepted);
    });

    form.Usage1->trigger();

    EXPECT_EQ(modal.Shown(), Texts{"Corvane Usage"});
    // After the dialog is answered, the query still ends with QUIT and a closed channel.
    EXPECT_TRUE(
        test::RunUntil([&] { return program.Server().ReceivedCommands().back() == "QUIT"; }));
    EXPECT_FALSE(form.State().Channel.IsConnected());
}

// Until a usage query fills them, the labels keep their placeholder text.
TEST_F(AccountMenuTest, UsageShowsXxxxxUntilFirstFilled) {
    program.Start();
    const TfrmUsage& usage = *program.Windows().frmUsage;
    for (const QLabel* value :
         {usage.lblThisMonth, usage.lblLastMonth, usage.lblPreviousMonth, usage.lblTotal})
        EXPECT_EQ(value->text(), "XXXXX");
}

// The 451 line ends the query before the ending code. Only the box appears, and the dialog's
// labels stay unfilled.
TEST_F(AccountMenuTest, AnErrorLineIsShownInsteadOfTheDialog) {
    program.Server().ScriptReply("USAGE", {"235 120", "451 Try later"});
    TForm1& form = program.Start();

    form.Usage1->trigger();

    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "451 Try later");
    EXPECT_EQ(shown[0].title, "Corvane");
    EXPECT_EQ(FromQString(program.Windows().frmUsage->lblTotal->text()), "XXXXX");
}

TEST_F(AccountMenuTest, AFailedLoginIsToldAndNothingIsAsked) {
    // A wrong stored password makes the login fail. The server's 530 reply is shown first, then
    // the program's own message.
    program.StoreScrambled("ServerPassword", "wrong");
    TForm1& form = program.Start();
    // The status panel is set beforehand so the test can see that the failed query clears it.
    form.StatusBar1->SetPanelText(1, "Sending...");

    form.Usage1->trigger();

    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text.substr(0, 3), "530");
    EXPECT_EQ(shown[1].text, "Unable to login to server");
    EXPECT_EQ(form.StatusBar1->PanelText(1), "");
    for (const std::string& command : program.Server().ReceivedCommands())
        EXPECT_NE(command, "USAGE");
}

TEST_F(AccountMenuTest, ClosingTheProgramDuringTheQueryShowsNothing) {
    program.Server().ScriptReply("USAGE", {"235 120"});
    TForm1& form = program.Start();
    test::Later later;
    // The form is closed from the event loop once USAGE has gone out, while the query is still
    // waiting for lines.
    later.Repeat(
        [&] {
            if (program.Server().ReceivedCommands().back() == "USAGE" && form.isVisible())
                form.close();
        },
        5);
    // A modal script with no step queued, for a dialog that must not come up.
    ModalScript noDialog;

    form.Usage1->trigger();

    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(boxes.Take().empty());
}

// The credit entry is hidden and disabled in the menu, so the test calls its handler directly.
TEST_F(AccountMenuTest, TheCreditEntryIsHiddenButWorks) {
    program.Server().ScriptReply("CREDIT", {"225 40", "226 60", "227 05 May 2008", "228 none"});
    TForm1& form = program.Start();
    EXPECT_FALSE(form.Credit1->isVisible());
    EXPECT_FALSE(form.Credit1->isEnabled());

    form.Credit1Click();

    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "Current Credit   =  40\rTotal Sent Count =  60\rLast Message Sent:  05 May "
              "2008\rLast Payment:       none");
    EXPECT_EQ(shown[0].title, "Corvane");
    // Running the handler does not make the hidden entry visible.
    EXPECT_FALSE(form.Credit1->isVisible());
}

}  // namespace
}  // namespace corvane
