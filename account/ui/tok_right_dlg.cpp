/*
 * Builds a fixed 384×179 OK/Cancel dialog: a sunken box on the left and the two buttons stacked at
 * the right. OK accepts, Cancel rejects, and each show places it with ShowPlace::ScreenCentre.
 */
#include "account/ui/tok_right_dlg.h"

#include <QFrame>
#include <QPushButton>

#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_border.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/window_geometry.h"

namespace corvane {

TOKRightDlg::TOKRightDlg(QWidget* parent) : QDialog(parent, kDialogBorder) {
    setWindowTitle(QStringLiteral("Dialog"));
    setFont(ClassicFont(11));
    setFixedSize(384, 179);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The box spans x 8 to 289, leaving an 11-pixel gap before the buttons at x 300.
    Bevel1->setGeometry(8, 8, 281, 161);

    // Escape and the close box cancel as the Cancel button does.
    MakeOkCancel(*this, OKBtn, {300, 8, 75, 25}, CancelBtn, {300, 38, 75, 25},
                 CancelEnter::PressesCancel);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOKRightDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre);
}

}  // namespace corvane
