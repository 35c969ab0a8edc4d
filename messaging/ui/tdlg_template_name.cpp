#include "messaging/ui/tdlg_template_name.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "messaging/message_templates.h"
#include "platform/ui/bit_button.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_border.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/windows1252_controls.h"

namespace corvane {

TdlgTemplateName::TdlgTemplateName(QWidget* parent) : QDialog(parent, kDialogBorder) {
    setWindowTitle(QStringLiteral("Template Name"));
    setFont(ClassicFont(11));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    Label1 = new QLabel(QStringLiteral("&Name:"), this);
    edName = new QLineEdit(this);
    edName->setMaxLength(int(kTemplateNameLimit));
    edName->setMinimumWidth(240);
    KeepWindows1252(edName);
    Label1->setBuddy(edName);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(edName, 1, 0);
    grid->setRowMinimumHeight(2, 8);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    SetButtonKind(*OKBtn, ButtonKind::OK);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    SetButtonKind(*CancelBtn, ButtonKind::Cancel);
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 3, 0);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(edName, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
}

void TdlgTemplateName::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        CentreOnScreen(*this);
        edName->setFocus();
        edName->selectAll();
    }
    QDialog::showEvent(event);
}

}  // namespace corvane
