#include "account/ui/tok_right_dlg.h"

#include <QFrame>
#include <QPushButton>

#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_border.h"
#include "platform/ui/window_geometry.h"

namespace corvane {

TOKRightDlg::TOKRightDlg(QWidget* parent) : QDialog(parent, kDialogBorder) {
    setWindowTitle(QStringLiteral("Dialog"));
    setFont(ClassicFont(11));
    setFixedSize(384, 179);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 281, 161);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(300, 8, 75, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Escape and the close box cancel as this button does.
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(300, 38, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOKRightDlg::showEvent(QShowEvent* event) {
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

}  // namespace corvane
