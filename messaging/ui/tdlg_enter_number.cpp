/*
 * A fixed-size dialog with one field for a destination number. OK runs OKBtnClick, which measures
 * the text without its leading and trailing control bytes. A text longer than
 * kDestinationNumberLimit brings up a box and keeps the dialog open; otherwise the dialog accepts.
 * Cancel rejects.
 */
#include "messaging/ui/tdlg_enter_number.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "messaging/number_rules.h"
#include "platform/ascii_text.h"
#include "platform/dialogs.h"
#include "platform/ui/application.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_border.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/windows1252_controls.h"
#include "platform/win1252.h"

namespace corvane {

TdlgEnterNumber::TdlgEnterNumber(QWidget* parent) : QDialog(parent, kDialogBorder) {
    setWindowTitle(QStringLiteral("Enter Destination Number"));
    setFont(ClassicFont(11));
    // Every child below is placed at fixed pixel positions within this fixed size.
    setFixedSize(385, 144);

    // The frame first, so that the label and the field lie above it.
    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(10, 10, 365, 79);

    Label1 = new QLabel(QStringLiteral("Destination Mobile Number:"), this);
    Label1->move(24, 24);
    Label1->adjustSize();

    edMobileNumber = new QLineEdit(this);
    edMobileNumber->setGeometry(24, 48, 337, 24);
    KeepWindows1252(edMobileNumber);

    // Escape and the close box reject the dialog as Cancel does.
    MakeOkCancel(*this, OKBtn, {97, 102, 93, 30}, CancelBtn, {196, 102, 92, 30},
                 CancelEnter::PressesCancel);
    connect(OKBtn, &QPushButton::clicked, this, Guarded([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    SetTabOrder({edMobileNumber, OKBtn, CancelBtn});
}

void TdlgEnterNumber::OKBtnClick() {
    const std::string text = FromQString(edMobileNumber->text());
    // Only the check trims: leading or trailing spaces and line breaks from a paste do not count
    // toward the limit, but the field keeps its text as typed, so the caller reads it untrimmed.
    if (TrimControls(text).size() > kDestinationNumberLimit) {
        MessageBox("The destination number is too long: a number has at most " +
                       std::to_string(kDestinationNumberLimit) + " characters.",
                   kApplicationTitle, BoxButtons::Ok, BoxIcon::Exclamation);
        // Focus returns to the field with all its text selected, so typing or pasting replaces the
        // rejected text.
        edMobileNumber->setFocus();
        edMobileNumber->selectAll();
        return;
    }
    accept();
}

void TdlgEnterNumber::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus starts in the number field once the dialog is shown.
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre, [this] { edMobileNumber->setFocus(); });
}

}  // namespace corvane
