// Sender number verification: the code and the request line without a window,
// and the dialog through its real widgets, opened from the main window's menu
// against the gateway simulator on 127.0.0.1.

#include "account/sender_number.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "account/ui/tdlg_mob_setup.h"
#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "platform/registry_file.h"
#include "platform/support.h"
#include "platform/ui/notices.h"
#include "platform/win1252.h"
#include "settings/settings_store.h"
#include "tests/support/box_recorder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

using test::BoxRecorder;
using test::ModalScript;
using Texts = std::vector<std::string>;

// Fixes everything but the month, the second and the millisecond, which are the parts the pending
// code is built from.
QDateTime At(int month, int second, int ms) {
    return QDateTime(QDate(2008, month, 5), QTime(14, 3, second, ms));
}

// What the gateway does with the request's code: HexDecode, then ScrambleText.
std::string CodeTheGatewayReads(const std::string& acodLine) {
    // The request reads "ACOD <hex> <number>". The text between the first two spaces is the hex
    // code, which is decoded and then scrambled again with the same key to give the plain digits.
    const std::size_t first = acodLine.find(' ');
    const std::size_t second = acodLine.find(' ', first + 1);
    std::string code = HexDecode(acodLine.substr(first + 1, second - first - 1));
    ScrambleText(code, TRIGOLDEX);
    return code;
}

// The code is the month, then the milliseconds as three digits, then the seconds as two. For
// example 10 Oct at 07.005 gives "10" + "005" + "07" = "1000507", so months 10 to 12 give seven
// digits and the others six.
TEST(PendingCode, MonthThenMillisecondsThenSeconds) {
    struct Case {
        QDateTime now;
        std::string code;
    };
    const Case cases[] = {
        {At(1, 9, 42), "104209"},  {At(5, 0, 0), "500000"},      {At(9, 59, 999), "999959"},
        {At(10, 7, 5), "1000507"}, {At(11, 30, 123), "1112330"}, {At(12, 1, 900), "1290001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakePendingCode(c.now), c.code) << c.now.toString().toStdString();
    }
}

TEST(PendingCode, NoDigitEverScramblesToZeroWithTheFixedKey) {
    // A code is at most seven digits: every digit at every position of the key
    // keeps a byte of its own, so the request's hex always carries the whole code.
    for (std::size_t position = 0; position < 8; ++position) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            std::string text(position + 1, '1');
            text[position] = digit;
            // Each probe is a run of ones ending in the digit under test, so every key position
            // from 0 to 7 meets all ten digits.
            ScrambleBytes(text, TRIGOLDEX);
            EXPECT_NE(text[position], '\0') << "digit " << digit << " at " << position;
        }
    }
    for (const std::string code : {"104209", "1290001", "999959"}) {
        const std::string line = BuildAcodLine(code, "447700900123");
        EXPECT_EQ(line.substr(0, 5), "ACOD ");
        EXPECT_EQ(line.substr(line.size() - 13), " 447700900123");
        // "ACOD " is 5 characters, the hex takes two per code byte, and " 447700900123" is 13. So
        // "104209" makes a line of 5 + 12 + 13 = 30.
        EXPECT_EQ(line.size(), 5 + 2 * code.size() + 13);
        EXPECT_EQ(CodeTheGatewayReads(line), code);
    }
}

TEST(PendingCode, ACodeThatWouldLoseABytePassesToTheNextMillisecond) {
    // With this key a "0" in the second place scrambles to zero: the codes of
    // .042 to .099 would reach the gateway cut short.
    const std::string key("\0\0\x18", 3);
    // With this key, .042 would give "504209", whose second character is "0". The code moves on a
    // millisecond at a time until .100, whose "510009" keeps every byte.
    EXPECT_EQ(MakePendingCode(At(5, 9, 42), key), "510009");
    // At .142 the second character is already "1", so that millisecond's code is taken as it
    // stands.
    EXPECT_EQ(MakePendingCode(At(5, 9, 142), key), "514209");
}

TEST(PendingCode, TheTypedCodeIsTrimmed) {
    EXPECT_TRUE(CodeMatches("500009", "500009"));
    EXPECT_TRUE(CodeMatches("  500009\t", "500009"));
    // Only outer blanks are dropped: a blank between the digits, or a missing digit, fails the
    // match.
    EXPECT_FALSE(CodeMatches("5000 09", "500009"));
    EXPECT_FALSE(CodeMatches("50000", "500009"));
}

// The dialog, opened from the main window's menu.
class SenderNumberDialogTest : public ::testing::Test {
  protected:
    // Each test starts the whole program, and form keeps its main window for the menu action that
    // opens the dialog.
    SenderNumberDialogTest() { form = &program.Start(); }

    TDlgMobSetup& Dialog() { return *program.Windows().DlgMobSetup; }

    // Opens the dialog from the menu; `inside` acts on it while it is up. The
    // dialog's result is returned.
    int Open(const std::function<void(TDlgMobSetup&)>& inside) {
        // The script's handler runs once the dialog's modal loop starts. It shows the dialog,
        // waits until it is on screen, runs the test's steps and cancels the dialog if they left
        // it open, so the modal call always returns.
        ModalScript modal;
        // Stays -1 if the menu action never opens the dialog.
        int result = -1;
        modal.ThenForm<TDlgMobSetup>([&](TDlgMobSetup& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            inside(dialog);
            if (dialog.isVisible())
                dialog.CancelBtn->click();
            // The value handed back ends the modal run and is also what Open returns.
            result = dialog.result();
            return result;
        });
        // The real menu action blocks in the modal loop until the handler above returns.
        form->SendersNumber1->trigger();
        return result;
    }

    void RequestCode(TDlgMobSetup& dialog, const std::string& number) {
        dialog.MobileNumber->setText(ToQString(number));
        // A real mouse click, so the dialog's own handler sends the request over the channel.
        QTest::mouseClick(dialog.OK_REQ, Qt::LeftButton);
    }

    Texts AcodLines() {
        Texts lines;
        for (const std::string& command : program.Server().ReceivedCommands()) {
            // rfind from position 0 can only match at the start, so this keeps the commands that
            // begin with ACOD.
            if (command.rfind("ACOD", 0) == 0)
                lines.push_back(command);
        }
        return lines;
    }

    // Reads the raw bytes, at most 1000, from the registry file the program itself uses. "(none)"
    // stands for a missing key or value, so a test can tell absence from an empty value.
    std::string StoredSenderNumberBytes() {
        Registry registry(program.Windows().State.Environment.registryPath);
        if (!registry.OpenKey(kSettingsKey, false) || !registry.ValueExists("SenderNumber"))
            return "(none)";
        return registry.ReadBinaryData("SenderNumber", 1000);
    }

    // Loads the settings afresh as a new start would, shows any notices the load raised, and
    // returns the sender number it read.
    std::string SenderNumberAtNextStart() {
        AppSettings settings;
        ShowNotices(LoadSettings(settings, program.Windows().State.Environment).Told);
        return settings.SenderNumber;
    }

    test::ManualClockScope time;  // 05 May 2008 14:03:09.000: code 500009
    test::ProgramFixture program;
    BoxRecorder boxes;
    TForm1* form = nullptr;
};

TEST_F(SenderNumberDialogTest, HasItsControlsAndStartsWithTheCodeEntryHidden) {
    Open([](TDlgMobSetup& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Request Mobile Number Code");
        EXPECT_EQ(dialog.Label1->text(), "Mobile Number: ");
        EXPECT_EQ(dialog.Label2->text(),
                  "Enter your mobile number in international format e.g. 44 7887 123456");
        EXPECT_EQ(dialog.Label3->text(), "Enter Code Received by SMS to Mobile: ");
        EXPECT_EQ(dialog.OK_REQ->text(), "Req. Code");
        EXPECT_EQ(dialog.OKBtn->text(), "Store Code");
        EXPECT_EQ(dialog.CancelBtn->text(), "Cancel");
        EXPECT_EQ(dialog.HelpBtn->text(), "&Help");
        // Ten characters leave room for the seven digits of the longest code.
        EXPECT_EQ(dialog.Edit7->maxLength(), 10);
        EXPECT_FALSE(dialog.OKBtn->isVisible());
        EXPECT_FALSE(dialog.OKBtn->isEnabled());
        EXPECT_FALSE(dialog.Panel1->isVisible());
        // Help leaves the dialog up.
        QTest::mouseClick(dialog.HelpBtn, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
    });
}

TEST_F(SenderNumberDialogTest, TheCodeSentIsTheCodeThatStoresTheNumber) {
    Open([&](TDlgMobSetup& dialog) {
        // The blanks and the leading 0 are gone before the request goes out: the number is sent
        // and shown back as 447700900123.
        RequestCode(dialog, " 07700 900123 ");
        EXPECT_EQ(boxes.TakeTexts(), Texts{"Code sent direct to your phone."});
        EXPECT_EQ(dialog.MobileNumber->text(), "447700900123");
        // At the fixture's clock the parts are month 5, .000 and second 09.
        EXPECT_EQ(dialog.PendingCode(), "500009");
        ASSERT_EQ(AcodLines().size(), 1u);
        EXPECT_EQ(AcodLines()[0], BuildAcodLine("500009", "447700900123"));
        ASSERT_EQ(program.Server().SentCodes().size(), 1u);
        EXPECT_EQ(program.Server().SentCodes()[0].code, "500009");
        EXPECT_EQ(program.Server().SentCodes()[0].number, "447700900123");
        // After the answer the program sends QUIT and drops the connection, so each request uses a
        // connection of its own.
        EXPECT_TRUE(
            test::RunUntil([&] { return program.Server().ReceivedCommands().back() == "QUIT"; }));
        EXPECT_FALSE(program.Windows().State.Channel.IsConnected());

        EXPECT_TRUE(dialog.OKBtn->isVisible());
        EXPECT_TRUE(dialog.OKBtn->isEnabled());
        EXPECT_TRUE(dialog.Panel1->isVisible());
        // After a good request the focus lands in the code field, ready for typing.
        EXPECT_TRUE(dialog.Edit7->hasFocus());

        QTest::keyClicks(dialog.Edit7, "500009");
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        const std::vector<BoxRequest> shown = boxes.Take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "Your Senders Number has been saved.");
        EXPECT_EQ(shown[0].title, "SMS");
        EXPECT_FALSE(dialog.isVisible());
    });

    EXPECT_EQ(program.Windows().State.AppSettings.SenderNumber, "447700900123");
    // Scrambled, exactly as long as the number.
    std::string stored = StoredSenderNumberBytes();
    EXPECT_EQ(stored.size(), 12u);
    // Scrambling the stored bytes again with the same key gives the number back, so one call
    // serves both ways.
    ScrambleBytes(stored, TRIGOLDEX);
    EXPECT_EQ(stored, "447700900123");
    // A fresh load of the settings finds the same number.
    EXPECT_EQ(SenderNumberAtNextStart(), "447700900123");

    // After the store the fields are empty and the code entry hidden again.
    Open([](TDlgMobSetup& dialog) {
        EXPECT_EQ(dialog.MobileNumber->text(), "");
        EXPECT_EQ(dialog.Edit7->text(), "");
        EXPECT_FALSE(dialog.OKBtn->isVisible());
        EXPECT_FALSE(dialog.OKBtn->isEnabled());
        EXPECT_FALSE(dialog.Panel1->isVisible());
    });
}

TEST_F(SenderNumberDialogTest, TheCodeFieldTakesDigitsOnlyAndIsTrimmed) {
    Open([&](TDlgMobSetup& dialog) {
        RequestCode(dialog, "447700900123");
        boxes.TakeTexts();
        // Letters, blanks and punctuation are dropped as they are typed, leaving the seven digits
        // 5000099. Backspace then removes the last 9.
        QTest::keyClicks(dialog.Edit7, "5a0 0-0.X0,9!9");
        EXPECT_EQ(dialog.Edit7->text(), "5000099");
        QTest::keyClick(dialog.Edit7, Qt::Key_Backspace);
        EXPECT_EQ(dialog.Edit7->text(), "500009");
        // Six digits plus eight typed would make fourteen, so only 1234 fit.
        QTest::keyClicks(dialog.Edit7, "12345678");
        EXPECT_EQ(dialog.Edit7->text(), "5000091234");  // at most ten characters
        // Blanks that reach the field some other way do not matter.
        dialog.Edit7->setText(" 500009\t");
        // Called directly so that the field's text, blanks included, is checked against the
        // pending code.
        dialog.OKBtnClick();
        EXPECT_EQ(boxes.TakeTexts(), Texts{"Your Senders Number has been saved."});
    });
}

TEST_F(SenderNumberDialogTest, TheDialogsKeysStillWorkInTheCodeField) {
    Open([&](TDlgMobSetup& dialog) {
        RequestCode(dialog, "447700900123");
        boxes.TakeTexts();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.Edit7->setFocus();
        QTest::keyClicks(dialog.Edit7, "500009");
        // Enter presses Store Code.
        QTest::keyClick(dialog.Edit7, Qt::Key_Return);
        EXPECT_EQ(boxes.TakeTexts(), Texts{"Your Senders Number has been saved."});
        EXPECT_FALSE(dialog.isVisible());
    });
    // A second showing, with a fresh request, checks Tab and Escape from the code field.
    Open([&](TDlgMobSetup& dialog) {
        RequestCode(dialog, "447700900123");
        boxes.TakeTexts();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.Edit7->setFocus();
        // Tab leaves the field; Escape cancels from it.
        QTest::keyClick(dialog.Edit7, Qt::Key_Tab);
        EXPECT_FALSE(dialog.Edit7->hasFocus());
        dialog.Edit7->setFocus();
        QTest::keyClick(dialog.Edit7, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    });
    // The number stored through Enter in the first showing is untouched by cancelling the second.
    EXPECT_EQ(program.Windows().State.AppSettings.SenderNumber, "447700900123");
}

TEST_F(SenderNumberDialogTest, OnlyTheCodeOfTheLatestRequestIsTaken) {
    Open([&](TDlgMobSetup& dialog) {
        RequestCode(dialog, "447700900123");
        // 1234 ms after 14:03:09.000 is 14:03:10.234, so the new code is 5, 234, 10: "523410".
        time.clock.Advance(1234);  // 14:03:10.234
        RequestCode(dialog, "447700900123");
        EXPECT_EQ(boxes.TakeTexts(),
                  (Texts{"Code sent direct to your phone.", "Code sent direct to your phone."}));
        EXPECT_EQ(dialog.PendingCode(), "523410");

        // This is the code of the first request, which the second one replaced.
        QTest::keyClicks(dialog.Edit7, "500009");
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        const std::vector<BoxRequest> shown = boxes.Take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "Invalid Code");
        // The refusal box carries the title Corvane, unlike the SMS title of the saved message.
        EXPECT_EQ(shown[0].title, "Corvane");
    });
    // A wrong code stores nothing, either in memory or in the registry file.
    EXPECT_EQ(program.Windows().State.AppSettings.SenderNumber, "");
    EXPECT_EQ(StoredSenderNumberBytes(), "(none)");

    // The dialog closed with the code entry up; the user types the code again.
    Open([&](TDlgMobSetup& dialog) {
        EXPECT_TRUE(dialog.Panel1->isVisible());
        // The pending code and the visible code entry both outlive the close.
        EXPECT_EQ(dialog.PendingCode(), "523410");
        dialog.Edit7->clear();
        QTest::keyClicks(dialog.Edit7, "523410");
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        EXPECT_EQ(boxes.TakeTexts(), Texts{"Your Senders Number has been saved."});
    });
    EXPECT_EQ(SenderNumberAtNextStart(), "447700900123");
}

TEST_F(SenderNumberDialogTest, AFailedRequestLeavesTheEntryButReplacesTheCode) {
    // The next ACOD alone gets a 550 reply.
    program.Server().ScriptReplyOnce("ACOD", {"550 No such number"});
    Open([&](TDlgMobSetup& dialog) {
        RequestCode(dialog, "447700900123");
        EXPECT_EQ(boxes.TakeTexts(), Texts{"Error sending code to your phone: 550 No such number"});
        EXPECT_FALSE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.OKBtn->isVisible());
        // Even the failed request set the pending code from the clock, while the code entry stays
        // hidden.
        EXPECT_EQ(dialog.PendingCode(), "500009");
        EXPECT_TRUE(
            test::RunUntil([&] { return program.Server().ReceivedCommands().back() == "QUIT"; }));

        // A good request, then a failed one: the entry stays up, the first code
        // no longer counts.
        RequestCode(dialog, "447700900123");
        // One millisecond later the clock reads .001, giving "500109" for the failed request.
        time.clock.Advance(1);
        program.Server().ScriptReplyOnce("ACOD", {"451 Try later"});
        RequestCode(dialog, "447700900123");
        EXPECT_EQ(boxes.TakeTexts(), (Texts{"Code sent direct to your phone.",
                                            "Error sending code to your phone: 451 Try later"}));
        // The entry stays up from the good request just before.
        EXPECT_TRUE(dialog.Panel1->isVisible());
        EXPECT_EQ(dialog.PendingCode(), "500109");
        QTest::keyClicks(dialog.Edit7, "500009");
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        EXPECT_EQ(boxes.TakeTexts(), Texts{"Invalid Code"});
    });
    EXPECT_EQ(StoredSenderNumberBytes(), "(none)");
}

TEST_F(SenderNumberDialogTest, NoAnswerWithinThirtySecondsIsAnError) {
    // An empty reply list: the simulator answers nothing to the next ACOD.
    program.Server().ScriptReplyOnce("ACOD", {});
    test::Later later;
    later.Repeat(
        [&] {
            // Every 5 ms, once the request has arrived, the manual clock moves on by a second, so
            // the program's wait runs out without real waiting.
            if (!AcodLines().empty())
                time.clock.Advance(1000);
        },
        5);
    Open([&](TDlgMobSetup& dialog) {
        RequestCode(dialog, "447700900123");
        // With no answer, the error text ends at the colon and space.
        EXPECT_EQ(boxes.TakeTexts(), Texts{"Error sending code to your phone: "});
        EXPECT_FALSE(dialog.Panel1->isVisible());
    });
}

TEST_F(SenderNumberDialogTest, NumbersThatCannotBeUsedAreRefusedBeforeAnythingIsSent) {
    struct Case {
        std::string typed;
        std::string box;
        std::string title;
    };
    // Covered are an empty field, one holding only blanks and a plus, and one longer than fifty
    // characters.
    const Case cases[] = {
        {"", "Invalid Mobile Number", "SMS CLient"},
        {" + ", "Invalid Mobile Number", "SMS CLient"},
        {std::string(51, '7'),
         "The mobile number is too long: a sender number has at most 50 characters.", "SMS CLient"},
    };
    Open([&](TDlgMobSetup& dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            RequestCode(dialog, c.typed);
            const std::vector<BoxRequest> shown = boxes.Take();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, c.box);
            EXPECT_EQ(shown[0].title, c.title);
            // A refused number sets no pending code.
            EXPECT_EQ(dialog.PendingCode(), "");
        }
        // Fifty characters are read back whole at the next start.
        RequestCode(dialog, std::string(50, '7'));
        EXPECT_EQ(boxes.TakeTexts(), Texts{"Code sent direct to your phone."});
    });
    // Only the fifty-character number reached the gateway.
    EXPECT_EQ(AcodLines().size(), 1u);
}

TEST_F(SenderNumberDialogTest, ANumberWhoseScrambledFormHoldsAZeroReadsBackWhole) {
    // "R" in the first place scrambles to a zero byte with the fixed key.
    const std::string number = "R447700900123";
    std::string scrambled = number;
    ScrambleBytes(scrambled, TRIGOLDEX);
    ASSERT_EQ(scrambled[0], '\0');
    // Without Once, every ACOD of this test is answered with 250.
    program.Server().ScriptReply("ACOD", {"250 Code sent"});

    Open([&](TDlgMobSetup& dialog) {
        RequestCode(dialog, number);
        // The code still arrives whole; the zero byte of the scrambled number does not touch it.
        EXPECT_EQ(CodeTheGatewayReads(AcodLines().back()), "500009");
        QTest::keyClicks(dialog.Edit7, "500009");
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        EXPECT_EQ(boxes.TakeTexts(), (Texts{"Code sent direct to your phone.",
                                            "Your Senders Number has been saved."}));
    });

    // All 13 bytes are stored, leading zero included, and the next start reads back the full
    // number.
    EXPECT_EQ(StoredSenderNumberBytes(), scrambled);
    EXPECT_EQ(SenderNumberAtNextStart(), number);
}

TEST_F(SenderNumberDialogTest, TheNumberStoredIsTheOneTheCodeWentTo) {
    Open([&](TDlgMobSetup& dialog) {
        RequestCode(dialog, "447700900123");
        boxes.TakeTexts();
        // The field is changed after the request, while the code went to 447700900123.
        dialog.MobileNumber->setText("447700900999");
        QTest::keyClicks(dialog.Edit7, "500009");
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        EXPECT_EQ(boxes.TakeTexts(), Texts{"Your Senders Number has been saved."});
    });
    // What is stored is the number of the request, not the field's later text.
    EXPECT_EQ(program.Windows().State.AppSettings.SenderNumber, "447700900123");
    EXPECT_EQ(SenderNumberAtNextStart(), "447700900123");
}

TEST_F(SenderNumberDialogTest, ANumberThatCouldNotBeStoredIsNotReportedSaved) {
    Open([&](TDlgMobSetup& dialog) {
        RequestCode(dialog, "447700900123");
        boxes.TakeTexts();
        QTest::keyClicks(dialog.Edit7, "500009");
        // The registry file cannot be written now.
        test::FileSizeLimit limit(16);
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        const std::vector<BoxRequest> shown = boxes.Take();
        ASSERT_EQ(shown.size(), 1u);
        // The failed write is shown as an exception box, not as the saved message.
        EXPECT_EQ(shown[0].kind, BoxKind::Exception);
        EXPECT_NE(shown[0].text, "Your Senders Number has been saved.");
    });
    // This run sends with the verified number all the same.
    EXPECT_EQ(program.Windows().State.AppSettings.SenderNumber, "447700900123");
    // Nothing reached the registry file.
    EXPECT_EQ(StoredSenderNumberBytes(), "(none)");
}

TEST_F(SenderNumberDialogTest, AFailedLoginIsTold) {
    // With no accounts on the simulator, the login fails.
    program.Server().Config().accounts.clear();
    Open([&](TDlgMobSetup& dialog) {
        RequestCode(dialog, "447700900123");
        const Texts shown = boxes.TakeTexts();
        // Two boxes come up; only the second, the login failure, is checked here.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1], "Unable to login to server");
        EXPECT_FALSE(dialog.Panel1->isVisible());
    });
    // When the login fails, no ACOD is sent.
    EXPECT_TRUE(AcodLines().empty());
}

TEST_F(SenderNumberDialogTest, LeavingTheCodeFieldMovesTheFocusToStoreCode) {
    Open([&](TDlgMobSetup& dialog) {
        RequestCode(dialog, "447700900123");
        boxes.TakeTexts();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.Edit7->setFocus();
        // Moving the focus away from the code field as Tab would ends with Store Code focused,
        // within the 2000 given to RunUntil.
        dialog.MobileNumber->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(test::RunUntil([&] { return dialog.OKBtn->hasFocus(); }, 2000));
    });
}

TEST_F(SenderNumberDialogTest, FieldsCarryOverBetweenShowings) {
    Open([&](TDlgMobSetup& dialog) {
        RequestCode(dialog, "07700 900123");
        boxes.TakeTexts();
        // A partial code is left in the field before the dialog is cancelled.
        QTest::keyClicks(dialog.Edit7, "50");
    });
    Open([](TDlgMobSetup& dialog) {
        // Closing resets nothing: the number keeps its changed form and the partial code, the
        // entry and the pending code all remain.
        EXPECT_EQ(dialog.MobileNumber->text(), "447700900123");
        EXPECT_EQ(dialog.Edit7->text(), "50");
        EXPECT_TRUE(dialog.Panel1->isVisible());
        EXPECT_EQ(dialog.PendingCode(), "500009");
    });
}

}  // namespace
}  // namespace corvane
