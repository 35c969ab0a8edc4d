// Sending to many people through the real main window, against the gateway
// simulator on 127.0.0.1: personal messages filled in per recipient, the
// counter of the longest, the refusals before anything is sent, and the look
// before a large send with the account's credit.

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include "app/program_state.h"
#include "app/ui/tform1.h"
#include "messaging/ui/tdlg_confirm_send.h"
#include "messaging/ui/tdlg_enter_number.h"
#include "platform/registry_file.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/win1252.h"
#include "settings/settings_store.h"
#include "tests/support/box_recorder.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

using test::BoxRecorder;
using test::ModalScript;

// The expected queued-time field of each log line, quotes included.
const std::string kQueued = "\"05 May 2008 14:03:09\"";

class PersonalSendTest : public ::testing::Test {
  protected:
    // Fixes the locale to UK English so the windows' formatting does not depend on the machine;
    // the destructor restores the system locale.
    PersonalSendTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~PersonalSendTest() override { QLocale::setDefault(QLocale::system()); }

    // Three people and the group Team of two of them.
    void WriteAddressBook() {
        // Names with a space are quoted. The group line is the group name followed by its member
        // names.
        program.WriteDataFile(
            "Addbook.dat",
            {"\"Ann Lee\",447700900001", "\"Bartholomew Jones\",447700900002", "Bo,447700900003"});
        program.WriteDataFile("Groups.dat", {"Team,\"Ann Lee\",\"Bartholomew Jones\""});
    }

    // `count` people P100, P101, ... and the group All of them.
    std::vector<std::string> WriteManyContacts(int count) {
        // Names count up from P100, and each number ends in the same three digits as its name.
        std::vector<std::string> contacts, names;
        std::string group = "All";
        for (int i = 0; i < count; ++i) {
            names.push_back("P" + std::to_string(100 + i));
            contacts.push_back(names.back() + ",447700900" + std::to_string(100 + i));
            group += "," + names.back();
        }
        program.WriteDataFile("Addbook.dat", contacts);
        program.WriteDataFile("Groups.dat", {group});
        return names;
    }

    // Reads the threshold straight from the registry file, not from settings in memory. It returns
    // -1 when the value was never written.
    std::int32_t StoredConfirmAbove() {
        Registry registry(program.Form().State().Environment.registryPath);
        EXPECT_TRUE(registry.OpenKey(kSettingsKey, false));
        return registry.ValueExists("ConfirmAbove") ? registry.ReadInteger("ConfirmAbove") : -1;
    }

    // Clicks the real Send button, so the whole send runs, modal forms included.
    void Send() { program.Form().btnSend->click(); }

    // Declared first, so it is constructed before the program fixture and destroyed after it.
    test::ManualClockScope time;
    test::ProgramFixture program;
    BoxRecorder boxes;
};

TEST_F(PersonalSendTest, EachRecipientGetsTheTextFilledInForThemAndTheLogKeepsItAsSent) {
    WriteAddressBook();
    program.StoreString("Signature", "Shop");
    TForm1& form = program.Start();
    // The group Team and Bo make three recipients; the group appears in the list with a leading
    // space.
    program.Select({" Team", "Bo"});
    program.SetMemoText("Hi {first}: {name} owes $5");

    Send();

    // Each text is filled for its recipient, then escaped (':' becomes $c and '$' becomes $a), and
    // the signature is added in angle brackets.
    const std::vector<std::string> texts = {"Hi Ann$c Ann Lee owes $a5 <Shop>",
                                            "Hi Bartholomew$c Bartholomew Jones owes $a5 <Shop>",
                                            "Hi Bo$c Bo owes $a5 <Shop>"};
    const std::vector<std::string> numbers = {"447700900001", "447700900002", "447700900003"};
    const std::vector<std::string> loggedNames = {"\"Ann Lee\"", "\"Bartholomew Jones\"", "Bo"};
    std::vector<std::string> mess, log;
    for (std::size_t i = 0; i < 3; ++i) {
        mess.push_back("MESS 0,V,1," + numbers[i] + ",\"" + texts[i] + "\",");
        // Log names are written as comma text, so a name with a space is quoted while Bo is not.
        log.push_back(std::to_string(i + 1) + "," + kQueued + ",QUEUED,," + loggedNames[i] + ",\"" +
                      texts[i] + "\"");
    }
    EXPECT_EQ(program.MessLines(), mess);
    ASSERT_EQ(program.Server().Messages().size(), 3u);
    EXPECT_EQ(program.Server().Messages()[1].Text(), texts[1]);
    EXPECT_EQ(program.LogFileLines(), log);
    // One box reports all three results, joined by \r.
    EXPECT_EQ(
        boxes.TakeTexts(),
        std::vector<std::string>{"Ann Lee - Sent OK\rBartholomew Jones - Sent OK\rBo - Sent OK"});
    // What Restore Message gives back is the text with its fields.
    EXPECT_EQ(form.State().SavedMessage, "Hi {first}: {name} owes $5");
    // The memo is empty after a successful send.
    EXPECT_EQ(program.MemoText(), "");
}

TEST_F(PersonalSendTest, ATypedNumberGetsEmptyFields) {
    TForm1& form = program.Start();
    ModalScript modal;
    // The number dialog is answered with a national number, and the MESS line shows it normalised
    // with the country code.
    modal.ThenForm<TdlgEnterNumber>([](TdlgEnterNumber& dialog) {
        dialog.edMobileNumber->setText("07700 900123");
        return int(QDialog::Accepted);
    });
    program.SetMemoText("Hello {first}!");
    // 'Hello !' is 7 characters, the field filled empty.
    EXPECT_EQ(form.StatusBar1->PanelText(0), "7/160");
    EXPECT_EQ(form.CounterNote->text(), "fields empty for a typed number");

    Send();

    EXPECT_EQ(program.MessLines(),
              std::vector<std::string>{"MESS 0,V,1,447700900123,\"Hello !\","});
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"447700900123 - Sent OK"});
}

TEST_F(PersonalSendTest, CounterShowsTheLongestFilledInTextOfWhoIsSelected) {
    WriteAddressBook();
    TForm1& form = program.Start();
    auto counter = [&] { return form.StatusBar1->PanelText(0); };

    program.SetMemoText("Hi {first}!");
    program.Select({"Bo"});
    // 'Hi Bo!' is 6 characters.
    EXPECT_EQ(counter(), "6/160");
    EXPECT_FALSE(form.CounterNote->isHidden());
    EXPECT_EQ(form.CounterNote->text(), "longest: Bo");
    // A group stands for its members.
    program.Select({" Team"});
    // The longest member's first word has 11 letters: 3 + 11 + 1 = 15.
    EXPECT_EQ(counter(), "15/160");
    EXPECT_EQ(form.CounterNote->text(), "longest: Bartholomew Jones");

    program.SetMemoText(std::string(150, 'x') + "{name}");
    // 150 plus the 17-character longest full name is 167. That is over 160, so the limit becomes
    // 268 for two messages.
    EXPECT_EQ(counter(), "167/268 : 2 messages");
    EXPECT_EQ(form.CounterNote->text(), "longest: Bartholomew Jones");

    program.SetMemoText("Hi {nmae}");
    EXPECT_EQ(counter(), "Unknown field {nmae}");
    // An unknown field shows the error in the counter and hides the note.
    EXPECT_TRUE(form.CounterNote->isHidden());

    // Braces that are no field count as they are, as any text without fields.
    program.SetMemoText("Hi { } {{");
    EXPECT_EQ(counter(), "9/160");
    EXPECT_TRUE(form.CounterNote->isHidden());
}

TEST_F(PersonalSendTest, AnUnknownFieldIsRefusedAtSendNamingIt) {
    WriteAddressBook();
    TForm1& form = program.Start();
    // The connection count before the send; if it is unchanged afterwards, nothing reached the
    // gateway.
    const int connections = program.Server().ConnectionsAccepted();
    program.Select({"Bo"});
    program.SetMemoText("Hi {nmae}");

    Send();

    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "Unknown field {nmae} in the message. The fields are {name} and {first}.");
    EXPECT_EQ(shown[0].title, "Corvane");
    EXPECT_EQ(shown[0].icon, BoxIcon::Exclamation);
    EXPECT_EQ(program.Server().ConnectionsAccepted(), connections);
    // The selection, memo and Send button are as the user left them, and Restore Message stays
    // disabled.
    EXPECT_EQ(program.SelectedTexts(), std::vector<std::string>{"Bo"});
    EXPECT_EQ(program.MemoText(), "Hi {nmae}");
    EXPECT_TRUE(form.btnSend->isEnabled());
    EXPECT_FALSE(form.RestoreMessage1->isEnabled());
}

TEST_F(PersonalSendTest, ATextTooLongForSomeRecipientIsRefusedBeforeAnythingIsSent) {
    WriteAddressBook();
    program.StoreString("Signature", "Shop");  // the limit is 804 - 7 = 797
    TForm1& form = program.Start();
    const int connections = program.Server().ConnectionsAccepted();
    program.Select({" Team", "Bo"});
    // Filled in: 780 + 7 for Ann Lee, 780 + 17 for Bartholomew Jones: the longest fits.
    program.SetMemoText(std::string(780, 'x') + "{name}");
    // Only typing has happened here, and it raises no box.
    ASSERT_EQ(boxes.Take().size(), 0u);

    // 781 + 17 = 798 is one over the 797 limit for the longest name, though the other two
    // recipients would fit.
    program.SetMemoText(std::string(781, 'x') + "{name}");
    Send();

    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "With the names filled in, the message is too long for Bartholomew Jones. Nothing "
              "was sent.");
    EXPECT_EQ(shown[0].icon, BoxIcon::Exclamation);
    EXPECT_EQ(program.Server().ConnectionsAccepted(), connections);
    // No log lines: the refusal comes before any recipient is handled.
    EXPECT_TRUE(program.LogFileLines().empty());
    // The group is selected again as the user chose it.
    EXPECT_EQ(program.SelectedTexts(), (std::vector<std::string>{" Team", "Bo"}));
    EXPECT_TRUE(form.btnSend->isEnabled());
    // Status panel 1 stays empty, with no progress shown.
    EXPECT_EQ(form.StatusBar1->PanelText(1), "");

    // One character less and everyone gets it.
    program.SetMemoText(std::string(780, 'x') + "{name}");
    Send();
    EXPECT_EQ(program.MessLines().size(), 3u);
    EXPECT_EQ(boxes.TakeTexts().size(), 1u);
}

TEST_F(PersonalSendTest, AboveTheThresholdTheSendAsksFirstWithTheFiguresAndTheCredit) {
    WriteManyContacts(21);
    program.StoreString("Signature", "Shop");
    program.Start();
    program.Select({" All"});
    program.SetMemoText(std::string(150, 'x'));  // with the signature: 157, one part
    ModalScript modal;
    // The lambda runs while the confirmation dialog is up, and clicking its Send lets the send go
    // on.
    modal.ThenShown<TdlgConfirmSend>([&](TdlgConfirmSend& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Confirm Send");
        EXPECT_EQ(dialog.lblQuestion->text(), "Send this message to 21 recipients?");
        EXPECT_EQ(dialog.lblRecipients->text(), "21");
        EXPECT_EQ(dialog.lblParts->text(), "1");
        EXPECT_EQ(dialog.lblTotalParts->text(), "21");
        EXPECT_EQ(dialog.lblCredit->text(), "100");
        // The default threshold of 20 is shown, which 21 recipients exceed.
        EXPECT_EQ(dialog.edAskAbove->value(), 20);
        EXPECT_TRUE(dialog.btnSend->isDefault());
        // Nothing has gone out while the user looks.
        EXPECT_TRUE(program.MessLines().empty());
        dialog.btnSend->click();
    });

    Send();

    EXPECT_EQ(program.MessLines().size(), 21u);
    EXPECT_EQ(program.LogFileLines().size(), 21u);
    EXPECT_EQ(boxes.TakeTexts().size(), 2u);
    // After a completed send the selection is cleared.
    EXPECT_TRUE(program.SelectedTexts().empty());
    // Unchanged, the threshold is not written.
    EXPECT_EQ(StoredConfirmAbove(), -1);
}

TEST_F(PersonalSendTest, WithoutACreditAnswerTheLookSaysCreditUnknown) {
    struct Case {
        const char* what;
        std::vector<std::string> reply;  // the answer to CREDIT; empty: none at all
    };
    const Case cases[] = {
        {"an error line", {"500 Unknown command"}},
        {"no answer", {}},
    };
    WriteManyContacts(3);
    program.StoreString("Signature", "Shop");
    TForm1& form = program.Start();
    // Lowers the threshold in memory so three recipients bring up the question.
    form.State().AppSettings.ConfirmAbove = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The next CREDIT gets only this reply, an error line or none, so the dialog has no figure
        // to show.
        program.Server().ScriptReplyOnce("CREDIT", c.reply);
        // A personal text: the parts differ per recipient.
        program.SetMemoText(std::string(150, 'x') + "{name}");
        program.Select({" All"});
        test::Later later;
        // The wait for the credit runs out on the test's clock.
        later.Repeat([&] { time.clock.Advance(1000); }, 5);
        ModalScript modal;
        modal.ThenShown<TdlgConfirmSend>([&](TdlgConfirmSend& dialog) {
            EXPECT_EQ(dialog.lblCredit->text(), "credit unknown");
            EXPECT_EQ(dialog.lblRecipients->text(), "3");
            // 150 characters, a 4-character name and the 7-character signature make 161, so each
            // recipient takes two parts: 3 × 2 = 6.
            EXPECT_EQ(dialog.lblParts->text(), "2");
            EXPECT_EQ(dialog.lblTotalParts->text(), "6");
            dialog.btnSend->click();
        });

        Send();

        EXPECT_EQ(boxes.TakeTexts(),
                  std::vector<std::string>{"P100 - Sent OK\rP101 - Sent OK\rP102 - Sent OK"});
    }
    // Two rounds of three recipients give one MESS line each, six in all.
    EXPECT_EQ(program.MessLines().size(), 6u);
}

TEST_F(PersonalSendTest, CancelSendsNothingAndTheThresholdSetThereIsKept) {
    WriteManyContacts(30);
    TForm1& form = program.Start();
    // Counts the commands received so far, so only those that follow are examined.
    const std::size_t commands = program.Server().ReceivedCommands().size();
    program.Select({" All"});
    program.SetMemoText("Hi");
    ModalScript modal;
    modal.ThenShown<TdlgConfirmSend>([&](TdlgConfirmSend& dialog) {
        // Raising the threshold to 50 here is kept even though the send is cancelled.
        dialog.edAskAbove->setValue(50);
        dialog.btnCancel->click();
    });

    Send();

    EXPECT_TRUE(boxes.Take().empty());
    EXPECT_TRUE(program.MessLines().empty());
    EXPECT_TRUE(program.LogFileLines().empty());
    // Only the credit was asked for.
    const std::vector<std::string> received = program.Server().ReceivedCommands();
    // Exactly one CREDIT among the new commands: cancelling stops the send before any message goes
    // out.
    EXPECT_EQ(std::count(received.begin() + std::ptrdiff_t(commands), received.end(), "CREDIT"), 1);
    EXPECT_EQ(program.SelectedTexts(), std::vector<std::string>{" All"});
    EXPECT_EQ(program.MemoText(), "Hi");
    EXPECT_FALSE(form.RestoreMessage1->isEnabled());
    EXPECT_TRUE(form.btnSend->isEnabled());
    EXPECT_TRUE(form.btnClose->isEnabled());
    EXPECT_EQ(form.StatusBar1->PanelText(1), "");
    // The new threshold is written to the registry as well as to the settings in memory.
    EXPECT_EQ(StoredConfirmAbove(), 50);
    EXPECT_EQ(form.State().AppSettings.ConfirmAbove, 50);

    // 30 is not above 50 now: the send goes without asking.
    Send();
    EXPECT_EQ(program.MessLines().size(), 30u);
    EXPECT_EQ(boxes.TakeTexts().size(), 2u);
}

TEST_F(PersonalSendTest, AStoredThresholdIsReadAtStartAndZeroNeverAsks) {
    struct Case {
        std::int32_t stored;
        std::int32_t read;
    };
    // A negative stored value is replaced by the default 20, while 0 and 7 are read as stored.
    for (const Case c : {Case{0, 0}, Case{7, 7}, Case{-3, 20}}) {
        test::ProgramFixture other;
        other.StoreInteger("ConfirmAbove", c.stored);
        EXPECT_EQ(other.Create().State().AppSettings.ConfirmAbove, c.read) << c.stored;
    }

    WriteManyContacts(25);
    program.StoreInteger("ConfirmAbove", 0);
    program.Start();
    program.Select({" All"});
    program.SetMemoText("Hi");
    Send();  // no modal form scripted: none may show
    EXPECT_EQ(program.MessLines().size(), 25u);
    EXPECT_EQ(boxes.TakeTexts().size(), 2u);
}

// The user quits while the credit is awaited, or while the look is shown: the
// send ends there, with nothing sent and nothing logged.
TEST_F(PersonalSendTest, ExitWhileTheSendAsksFirstEndsItCleanly) {
    WriteManyContacts(21);
    TForm1& form = program.Start();
    program.Select({" All"});
    program.SetMemoText("Hi");
    ModalScript modal;
    // Triggers Exit from inside the shown dialog, so the send must end without sending once the
    // dialog returns.
    modal.ThenShown<TdlgConfirmSend>([&](TdlgConfirmSend&) { form.Exit1->trigger(); });

    Send();

    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(boxes.Take().empty());
    EXPECT_TRUE(program.MessLines().empty());
    EXPECT_TRUE(program.LogFileLines().empty());
}

TEST_F(PersonalSendTest, ExitWhileTheCreditIsAwaitedEndsTheSendCleanly) {
    WriteManyContacts(21);
    TForm1& form = program.Start();
    // An empty reply: CREDIT gets no answer, so the send stays waiting for the credit.
    program.Server().ScriptReplyOnce("CREDIT", {});
    program.Select({" All"});
    program.SetMemoText("Hi");
    test::Later later;
    // While the send waits, this triggers Exit as soon as CREDIT is the last command received and
    // the form is still visible.
    later.Repeat(
        [&] {
            const std::vector<std::string> commands = program.Server().ReceivedCommands();
            if (!commands.empty() && commands.back() == "CREDIT" && form.isVisible())
                form.Exit1->trigger();
        },
        5);

    Send();  // no modal form scripted: the look may not show

    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(boxes.Take().empty());
    EXPECT_TRUE(program.MessLines().empty());
    EXPECT_TRUE(program.LogFileLines().empty());
}

}  // namespace
}  // namespace corvane
