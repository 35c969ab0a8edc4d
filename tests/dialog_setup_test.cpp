// The one way a window is set up: its show steps, its OK and Cancel buttons and
// its tab order; and the one way the windows show what the core reported.

#include "platform/ui/dialog_setup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <stdexcept>

#include "platform/ui/notices.h"
#include "tests/support/box_recorder.h"

namespace corvane {
namespace {

class StepsDialog : public QDialog {
  public:
    // A fixed size gives a known frame, so centring can be checked.
    explicit StepsDialog(ShowPlace place) : place_(place) { setFixedSize(200, 100); }
    // steps counts how often the step ran; setting fail makes the step throw.
    int steps = 0;
    bool fail = false;

  protected:
    void showEvent(QShowEvent* event) override {
        // The base handler runs first; RunShowSteps then gets the event, the place and the step to
        // run.
        QDialog::showEvent(event);
        RunShowSteps(*this, *event, place_, [this] {
            ++steps;
            if (fail)
                throw std::runtime_error("step failed");
        });
    }

  private:
    ShowPlace place_;
};

TEST(RunShowSteps, RunOnEachShowByTheProgram) {
    StepsDialog dialog(ShowPlace::AsPlaced);
    dialog.show();
    EXPECT_EQ(dialog.steps, 1);
    dialog.hide();
    // Showing the dialog again after hide runs the steps again.
    dialog.show();
    EXPECT_EQ(dialog.steps, 2);
}

TEST(RunShowSteps, ScreenCentrePutsTheWindowInTheMiddleEachTime) {
    StepsDialog dialog(ShowPlace::ScreenCentre);
    dialog.show();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A tolerance of 1 allows for rounding when halving odd sizes.
    EXPECT_LE(std::abs(dialog.frameGeometry().center().x() - area.center().x()), 1);
    dialog.hide();
    // After a move to the corner, the second show must centre the window again.
    dialog.move(area.topLeft());
    dialog.show();
    EXPECT_LE(std::abs(dialog.frameGeometry().center().y() - area.center().y()), 1);
}

TEST(RunShowSteps, AFailingStepIsShownAndTheWindowStillShows) {
    test::BoxRecorder boxes;
    StepsDialog dialog(ShowPlace::AsPlaced);
    dialog.fail = true;
    // The thrown error becomes one Exception box carrying its message, and the dialog is shown
    // anyway.
    dialog.show();
    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, BoxKind::Exception);
    EXPECT_NE(shown[0].text.find("step failed"), std::string::npos);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(MakeOkCancel, EnterOnAFocusedCancelPressesWhatTheDialogAsks) {
    for (const CancelEnter cancelEnter : {CancelEnter::PressesOk, CancelEnter::PressesCancel}) {
        // Each CancelEnter value gets a fresh dialog and new buttons.
        QDialog dialog;
        QPushButton* ok = nullptr;
        QPushButton* cancel = nullptr;
        MakeOkCancel(dialog, ok, {10, 20, 75, 25}, cancel, {90, 20, 75, 25}, cancelEnter);
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_EQ(cancel->text(), "Cancel");
        EXPECT_EQ(ok->geometry(), QRect(10, 20, 75, 25));
        EXPECT_EQ(cancel->geometry(), QRect(90, 20, 75, 25));
        // OK is the default button in both modes.
        EXPECT_TRUE(ok->isDefault());

        QSignalSpy okClicks(ok, &QPushButton::clicked);
        QSignalSpy cancelClicks(cancel, &QPushButton::clicked);
        dialog.show();
        cancel->setFocus();
        // Return goes to the focused Cancel; which button clicks depends on cancelEnter.
        QTest::keyClick(cancel, Qt::Key_Return);
        const bool pressesOk = cancelEnter == CancelEnter::PressesOk;
        EXPECT_EQ(okClicks.count(), pressesOk ? 1 : 0);
        EXPECT_EQ(cancelClicks.count(), pressesOk ? 0 : 1);
    }
}

TEST(SetTabOrder, TabWalksTheWidgetsInTheOrderGiven) {
    QDialog dialog;
    auto* first = new QLineEdit(&dialog);
    auto* second = new QLineEdit(&dialog);
    auto* button = new QPushButton(&dialog);
    // The order given is the reverse of the creation order, so the test shows that the given order
    // wins.
    SetTabOrder({button, second, first});
    dialog.show();
    dialog.activateWindow();
    // Key events need an active window; the test stops if the dialog never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    button->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST(ShowNotices, EachNoticeIsShownInItsBoxInOrder) {
    test::BoxRecorder boxes;
    // Box, Simple and Exception map to the Message, ShowMessage and Exception box kinds, in the
    // order given.
    ShowNotices({{Notice::Shown::Box, "saved elsewhere"},
                 {Notice::Shown::Simple, "Error connecting to Server"},
                 {Notice::Shown::Exception, "Invalid data type for 'Top'"}});
    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, BoxKind::Message);
    EXPECT_EQ(shown[0].text, "saved elsewhere");
    EXPECT_EQ(shown[1].kind, BoxKind::ShowMessage);
    EXPECT_EQ(shown[1].text, "Error connecting to Server");
    EXPECT_EQ(shown[2].kind, BoxKind::Exception);
    EXPECT_EQ(shown[2].text, "Invalid data type for 'Top'");
    for (const BoxRequest& box : shown) {
        EXPECT_EQ(box.title, kApplicationTitle);
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
    }
}

}  // namespace
}  // namespace corvane
