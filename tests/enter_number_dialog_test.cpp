/*
 * Drives TdlgEnterNumber through the real modal loop, as a user would. RunModal clears the modal
 * interceptor, queues an action that waits for the dialog to become active, runs ShowModal and
 * returns its result. In that action, each test types, pastes, presses keys or clicks buttons,
 * then checks the result code, the field's text and the boxes caught by a test::BoxRecorder. The
 * cases cover accepting, the notice when pasted characters are replaced, the 64-character limit on
 * a destination, and each way to cancel.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "messaging/ui/tdlg_enter_number.h"
#include "platform/ui/modal.h"
#include "platform/ui/windows1252_controls.h"
#include "tests/support/box_recorder.h"

namespace corvane {
namespace {

// Shows the dialog through the real modal loop and lets `act` work on it once it
// is up, as a user would.
int RunModal(TdlgEnterNumber& dialog, std::function<void()> act) {
    // An empty interceptor lets ShowModal run the real loop; the previous interceptor is restored
    // afterwards.
    const ModalInterceptor previous = SetModalInterceptor({});
    // A zero timeout runs once the loop inside ShowModal is turning. Using &dialog as the context
    // ties the timer to the dialog.
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        // The failure is recorded, but act still runs so the modal loop can end.
        if (!QTest::qWaitForWindowActive(&dialog))
            ADD_FAILURE() << "dialog never became active";
        act();
    });
    const int result = ShowModal(dialog);
    SetModalInterceptor(previous);
    return result;
}

TEST(EnterNumberDialog, TypedNumberAndEnterAccept) {
    TdlgEnterNumber dialog;
    // The field is emptied so that the typed text becomes its whole value.
    dialog.edMobileNumber->setText(QString());
    const int result = RunModal(dialog, [&dialog] {
        // The field has the focus as soon as the dialog is up.
        ASSERT_EQ(QApplication::focusWidget(), dialog.edMobileNumber);
        QTest::keyClicks(QApplication::focusWidget(), "07700 900123");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.edMobileNumber->text(), "07700 900123");
}

TEST(EnterNumberDialog, APastedNumberShowsWhatWillBeSent) {
    const struct {
        const char* name;
        QString pasted;
        QString shown;
        bool told;
    } cases[] = {
        // Copied from a web page, a number often comes between two direction marks.
        {"direction marks", QString::fromUtf8("\u202a+44 7700 900123\u202c"), "?+44 7700 900123?",
         true},
        {"plain", "07700 900123", "07700 900123", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::BoxRecorder boxes;
        TdlgEnterNumber dialog;
        std::vector<std::string> shownBoxes;
        const int result = RunModal(dialog, [&] {
            QApplication::clipboard()->setText(c.pasted);
            // Ctrl+V pastes the clipboard into the field; as the expected text shows, each
            // direction mark becomes '?'.
            QTest::keyClick(dialog.edMobileNumber, Qt::Key_V, Qt::ControlModifier);
            // The box comes while the dialog is still up.
            QCoreApplication::processEvents();
            shownBoxes = boxes.TakeTexts();
            // Return still accepts after characters were replaced.
            QTest::keyClick(dialog.edMobileNumber, Qt::Key_Return);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(dialog.edMobileNumber->text(), c.shown);
        EXPECT_EQ(shownBoxes, c.told ? std::vector<std::string>{kCharactersReplacedText}
                                     : std::vector<std::string>{});
    }
}

// Longer than any number: refused in the dialog with a box, which stays up so
// that the user can put it right; blanks around the number do not count.
TEST(EnterNumberDialog, ADestinationLongerThanAnyNumberIsRefused) {
    const std::string tooLong =
        "The destination number is too long: a number has at most 64 characters.";
    const struct {
        const char* name;
        QString text;
        bool refused;
    } cases[] = {
        {"64 characters", QString(64, '7'), false},
        {"64 between blanks", "  " + QString(64, '7') + "\t ", false},
        {"65 characters", QString(65, '7'), true},
        {"a paste of 200 kB", QString(200 * 1024, '1'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::BoxRecorder boxes;
        TdlgEnterNumber dialog;
        bool stayedUp = false;
        std::vector<BoxRequest> shown;
        const int result = RunModal(dialog, [&] {
            dialog.edMobileNumber->setText(c.text);
            QTest::keyClick(dialog.edMobileNumber, Qt::Key_Return);
            // The boxes are taken right after Return, while the modal loop is still running.
            shown = boxes.Take();
            stayedUp = dialog.isVisible();
            if (stayedUp) {
                // Put right, it is taken.
                EXPECT_EQ(QApplication::focusWidget(), dialog.edMobileNumber);
                dialog.edMobileNumber->setText("07700 900123");
                // Once the number is put right, OK accepts, so every case ends Accepted.
                QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
            }
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(stayedUp, c.refused);
        ASSERT_EQ(shown.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(shown[0].text, tooLong);
            EXPECT_EQ(shown[0].title, "Corvane");
            EXPECT_EQ(shown[0].icon, BoxIcon::Exclamation);
            // A refused case ends with the corrected number, not the refused text.
            EXPECT_EQ(dialog.edMobileNumber->text(), "07700 900123");
        } else {
            EXPECT_EQ(dialog.edMobileNumber->text(), c.text);
        }
    }
}

TEST(EnterNumberDialog, OkButtonAccepts) {
    TdlgEnterNumber dialog;
    const int result =
        RunModal(dialog, [&dialog] { QTest::mouseClick(dialog.OKBtn, Qt::LeftButton); });
    EXPECT_EQ(result, QDialog::Accepted);
}

struct CancelCase {
    const char* name;
    std::function<void(TdlgEnterNumber&)> act;
};

class EnterNumberCancel : public testing::TestWithParam<CancelCase> {};

TEST_P(EnterNumberCancel, GivesCancel) {
    TdlgEnterNumber dialog;
    dialog.edMobileNumber->setText("0123");
    // The action of the current parameter runs inside the modal loop.
    const int result = RunModal(dialog, [&dialog] { GetParam().act(dialog); });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EnterNumberCancel,
    testing::Values(CancelCase{"Escape",
                               [](TdlgEnterNumber& dialog) {
                                   QTest::keyClick(dialog.edMobileNumber, Qt::Key_Escape);
                               }},
                    CancelCase{"CancelButton",
                               [](TdlgEnterNumber& dialog) {
                                   QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
                               }},
                    CancelCase{"CloseBox", [](TdlgEnterNumber& dialog) { dialog.close(); }}),
    [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

TEST(EnterNumberDialog, KeepsItsFixedClientSize) {
    TdlgEnterNumber dialog;
    dialog.show();
    // The resize is ignored, and the 385x144 size stays.
    dialog.resize(600, 400);
    EXPECT_EQ(dialog.size(), QSize(385, 144));
    EXPECT_EQ(dialog.windowTitle(), "Enter Destination Number");
}

}  // namespace
}  // namespace corvane
