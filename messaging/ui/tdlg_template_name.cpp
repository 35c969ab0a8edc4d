/*
 * A small fixed-size dialog holding one name field, capped at kTemplateNameLimit characters. OK
 * accepts and Cancel rejects. Each time it is shown, focus goes to the field and its text is
 * selected, so typing replaces the start name that the caller put in.
 */
#include "messaging/ui/tdlg_template_name.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "messaging/message_templates.h"
#include "platform/ui/bit_button.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_border.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/windows1252_controls.h"

namespace corvane {

TdlgTemplateName::TdlgTemplateName(QWidget* parent) : QDialog(parent, kDialogBorder) {
    setWindowTitle(QStringLiteral("Template Name"));
    setFont(ClassicFont(11));
    setFixedSize(290, 108);

    Label1 = new QLabel(QStringLiteral("&Name:"), this);
    Label1->setGeometry(16, 12, 258, 16);
    edName = new QLineEdit(this);
    edName->setGeometry(16, 32, 258, 22);
    // The cap counts QString characters, and typed or pasted text is cut at that length.
    edName->setMaxLength(int(kTemplateNameLimit));
    KeepWindows1252(edName);
    // The buddy lets the &N mnemonic move focus to the field.
    Label1->setBuddy(edName);

    // Escape and the close box reject the dialog as Cancel does.
    MakeOkCancel(*this, OKBtn, {54, 70, 87, 27}, CancelBtn, {149, 70, 87, 27},
                 CancelEnter::PressesOk);
    SetButtonKind(*OKBtn, ButtonKind::OK);
    SetButtonKind(*CancelBtn, ButtonKind::Cancel);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    SetTabOrder({edName, OKBtn, CancelBtn});
}

void TdlgTemplateName::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Selecting all means a rename starts by overwriting the old name, while the arrow keys can
    // still keep it.
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre, [this] {
        edName->setFocus();
        edName->selectAll();
    });
}

}  // namespace corvane
