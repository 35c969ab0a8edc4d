// Progress and Stop during a send to many, through the real main window against
// the gateway simulator on 127.0.0.1: "k of n" beside the status panels, Stop
// (or Escape) ending the send after the message in hand, the result box naming
// who was not sent to, and those recipients left selected for the next Send.

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "app/program_state.h"
#include "app/ui/tform1.h"
#include "platform/ui/memo_edit.h"
#include "platform/ui/panel_status_bar.h"
#include "tests/support/box_recorder.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

using test::BoxRecorder;

class SendStopTest : public ::testing::Test {
  protected:
    SendStopTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~SendStopTest() override { QLocale::setDefault(QLocale::system()); }

    // People P100 .. P1nn.
    std::vector<std::string> WriteContacts(int count) {
        std::vector<std::string> contacts, names;
        for (int i = 0; i < count; ++i) {
            names.push_back("P" + std::to_string(100 + i));
            contacts.push_back(names.back() + ",447700900" + std::to_string(100 + i));
        }
        program.WriteDataFile("Addbook.dat", contacts);
        return names;
    }

    TForm1& StartSlow() {
        TForm1& form = program.Start();
        // Each answer a little late, so the test can act while one is awaited.
        program.Server().Faults().reply_delay_ms = 40;
        return form;
    }

    void Send() { program.Form().btnSend->click(); }

    test::ManualClockScope time;
    test::ProgramFixture program;
    BoxRecorder boxes;
};

TEST_F(SendStopTest, StopAfterTwoOfSixLogsTwoNamesTheRestAndLeavesThemSelected) {
    const std::vector<std::string> names = WriteContacts(6);
    TForm1& form = StartSlow();
    const int stopRight = form.btnStop->x() + form.btnStop->width();
    const QRect panel0 = form.StatusBar1->Panel(0)->geometry();
    const QRect panel1 = form.StatusBar1->Panel(1)->geometry();
    const int barHeight = form.StatusBar1->height();
    program.Select(names);
    program.SetMemoText("Hi");
    EXPECT_TRUE(form.btnStop->isHidden());
    EXPECT_TRUE(form.SendProgress->isHidden());

    test::Later later;
    std::string seenProgress;
    bool stopShown = false, sendDisabled = false, stopped = false, panelsKept = false;
    later.Repeat(
        [&] {
            // The second message waits for its answer: Stop, twice.
            if (stopped || program.MessLines().size() != 2 || !form.btnStop->isEnabled())
                return;
            stopped = true;
            seenProgress = form.SendProgress->text().toStdString();
            stopShown = form.btnStop->isVisible() && !form.SendProgress->isHidden();
            sendDisabled = !form.btnSend->isEnabled() && !form.btnClose->isEnabled();
            // The bar stands beside the panels, which keep their places and sizes.
            panelsKept = form.StatusBar1->Panel(0)->geometry() == panel0 &&
                         form.StatusBar1->Panel(1)->geometry() == panel1 &&
                         form.StatusBar1->height() == barHeight &&
                         form.SendProgress->x() >= panel1.right() &&
                         form.SendProgress->height() == panel1.height();
            form.btnStop->click();
            form.btnStop->click();
        },
        5);

    Send();

    EXPECT_EQ(seenProgress, "1 of 6");
    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(panelsKept);
    EXPECT_TRUE(sendDisabled);
    // The message in hand was answered and logged; nothing after it was sent.
    EXPECT_EQ(program.MessLines().size(), 2u);
    const std::vector<std::string> log = program.LogFileLines();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find(",P101,Hi"), std::string::npos);
    EXPECT_EQ(boxes.TakeTexts(),
              std::vector<std::string>{"P100 - Sent OK\rP101 - Sent OK\rStopped: not sent to 4 "
                                       "recipients, still selected: P102, P103, P104, P105"});
    EXPECT_EQ(program.SelectedTexts(), (std::vector<std::string>{"P102", "P103", "P104", "P105"}));
    EXPECT_EQ(program.MemoText(), "Hi");
    EXPECT_TRUE(form.RestoreMessage1->isEnabled());
    // Both extras are gone; the specified panels and buttons are as before.
    EXPECT_TRUE(form.btnStop->isHidden());
    EXPECT_TRUE(form.SendProgress->isHidden());
    EXPECT_TRUE(form.btnSend->isEnabled());
    EXPECT_TRUE(form.btnClose->isEnabled());
    EXPECT_EQ(form.StatusBar1->PanelText(1), "");
    EXPECT_EQ(form.StatusBar1->PanelText(0), "2/160");
    EXPECT_EQ(form.StatusBar1->Panel(0)->width(), 150);
    EXPECT_EQ(form.StatusBar1->Panel(1)->width(), 100);
    EXPECT_EQ(form.btnStop->x() + form.btnStop->width(), stopRight);
    EXPECT_EQ(form.btnSend->x() - form.btnStop->x() - form.btnStop->width(), 10);

    // Send again: the four left over get the message.
    Send();
    EXPECT_EQ(program.MessLines().size(), 6u);
    EXPECT_EQ(program.LogFileLines().size(), 6u);
    EXPECT_EQ(
        boxes.TakeTexts(),
        std::vector<std::string>{"P102 - Sent OK\rP103 - Sent OK\rP104 - Sent OK\rP105 - Sent OK"});
    EXPECT_TRUE(program.SelectedTexts().empty());
    EXPECT_EQ(program.MemoText(), "");
}

TEST_F(SendStopTest, EscapeStopsASendAndOneLeftIsNamedAlone) {
    const std::vector<std::string> names = WriteContacts(3);
    TForm1& form = StartSlow();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    program.Select(names);
    program.SetMemoText("Hi");
    form.Memo1->setFocus();
    test::Later later;
    later.Repeat(
        [&] {
            if (program.MessLines().size() == 2 && form.btnStop->isEnabled())
                QTest::keyClick(form.Memo1, Qt::Key_Escape);
        },
        5);

    Send();

    EXPECT_EQ(program.MessLines().size(), 2u);
    EXPECT_EQ(program.LogFileLines().size(), 2u);
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{
                                     "P100 - Sent OK\rP101 - Sent OK\rStopped: not sent to P102"});
    EXPECT_EQ(program.SelectedTexts(), std::vector<std::string>{"P102"});
    // Without a send, Escape in the editor is the editor's, as before.
    QTest::keyClick(form.Memo1, Qt::Key_Escape);
    EXPECT_TRUE(boxes.Take().empty());
    EXPECT_EQ(program.MemoText(), "Hi");
}

TEST_F(SendStopTest, ASendToOneShowsNeitherProgressNorStop) {
    WriteContacts(1);
    TForm1& form = StartSlow();
    program.Select({"P100"});
    program.SetMemoText("Hi");
    test::Later later;
    bool extrasSeen = false, checked = false;
    later.Repeat(
        [&] {
            if (program.MessLines().size() != 1)
                return;
            checked = true;
            extrasSeen = extrasSeen || !form.btnStop->isHidden() || !form.SendProgress->isHidden();
        },
        5);

    Send();

    EXPECT_TRUE(checked);
    EXPECT_FALSE(extrasSeen);
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"P100 - Sent OK"});
}

// A send stopped after sixteen results shows the full box, then a box of its own
// for who was left.
TEST_F(SendStopTest, StoppedRightAfterAFullBoxNamesTheRestInABoxOfItsOwn) {
    const std::vector<std::string> names = WriteContacts(20);
    TForm1& form = StartSlow();
    program.Select(names);
    program.SetMemoText("Hi");
    test::Later later;
    later.Repeat(
        [&] {
            if (program.MessLines().size() == 16 && form.btnStop->isEnabled())
                form.btnStop->click();
        },
        5);

    Send();

    const std::vector<std::string> texts = boxes.TakeTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(std::count(texts[0].begin(), texts[0].end(), '\r'), 15);
    EXPECT_EQ(texts[1],
              "Stopped: not sent to 4 recipients, still selected: P116, P117, P118, P119");
    EXPECT_EQ(program.LogFileLines().size(), 16u);
}

}  // namespace
}  // namespace corvane
