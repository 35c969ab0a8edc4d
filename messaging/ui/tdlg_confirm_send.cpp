/*
 * Shows the figures of a send (recipients, parts per message, total parts, credit) and asks
 * whether to go on, with a spin box that sets the recipient count above which sending asks at all.
 * SetFigures fills the labels and loads the spin box from settings_.ConfirmAbove, so it must be
 * called before each showing. done runs on every way of closing, whether Send, Cancel, Escape or
 * the close box. It writes a changed spin box value into the settings and saves it under
 * registryPath_, so the value is kept even when the send is cancelled.
 */
#include "messaging/ui/tdlg_confirm_send.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

#include "platform/ui/bit_button.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_border.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/notices.h"
#include "platform/win1252.h"
#include "settings/app_settings.h"
#include "settings/settings_store.h"

namespace corvane {

namespace {

// Plain text, so that a value such as a credit text is shown as it is and never read as markup.
QLabel* Value(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ClassicFont(11, true));
    return label;
}

}  // namespace

TdlgConfirmSend::TdlgConfirmSend(AppSettings& settings, const std::string& registryPath,
                                 QWidget* parent)
    : QDialog(parent, kDialogBorder), settings_(settings), registryPath_(registryPath) {
    setWindowTitle(QStringLiteral("Confirm Send"));
    setFont(ClassicFont(11));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);

    lblQuestion = new QLabel(this);
    lblQuestion->setTextFormat(Qt::PlainText);
    grid->addWidget(lblQuestion, 0, 0, 1, 2);
    // Row 1 is an empty gap of at least 4 pixels between the question and the figures.
    grid->setRowMinimumHeight(1, 4);

    lblRecipients = Value(this);
    lblParts = Value(this);
    lblTotalParts = Value(this);
    lblCredit = Value(this);
    const std::pair<const char*, QLabel*> rows[] = {{"Recipients:", lblRecipients},
                                                    {"Parts per message:", lblParts},
                                                    {"Total parts:", lblTotalParts},
                                                    {"Credit:", lblCredit}};
    // The captions go in column 0 and the values in column 1 of rows 2 to 5; the loop leaves row
    // at 6.
    int row = 2;
    for (const auto& [caption, value] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    }
    // Row 6 is a gap, the ask row takes 7, another gap takes 8, and the buttons take row 9.
    grid->setRowMinimumHeight(row++, 8);

    auto* askRow = new QHBoxLayout;
    auto* askCaption = new QLabel(QStringLiteral("&Ask only above"), this);
    edAskAbove = new QSpinBox(this);
    // The value 0 means never ask, as the tooltip says; setValue clamps any stored value into this
    // range.
    edAskAbove->setRange(0, kConfirmAboveLimit);
    edAskAbove->setToolTip(QStringLiteral("0: never ask"));
    // The buddy lets the &A mnemonic move focus to the spin box.
    askCaption->setBuddy(edAskAbove);
    askRow->addWidget(askCaption);
    askRow->addWidget(edAskAbove);
    askRow->addWidget(new QLabel(QStringLiteral("recipients"), this));
    askRow->addStretch(1);
    grid->addLayout(askRow, row++, 0, 1, 2);
    grid->setRowMinimumHeight(row++, 8);

    btnSend = MakeDefaultButton(*this, QStringLiteral("Send"), {});
    SetButtonKind(*btnSend, ButtonKind::OK);
    connect(btnSend, &QPushButton::clicked, this, &QDialog::accept);
    // Escape and the close box cancel as this button does.
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetButtonKind(*btnCancel, ButtonKind::Cancel);
    // Without this, Cancel would become the default button whenever it has focus and would take
    // Enter from Send.
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, row, 0, 1, 2);
    // Only the value column takes any extra width.
    grid->setColumnStretch(1, 1);

    SetTabOrder({btnSend, btnCancel, edAskAbove});
    // The dialog takes its layout's size and cannot be resized; it follows the size hint when
    // longer texts are set.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void TdlgConfirmSend::SetFigures(const SendFigures& figures,
                                 const std::optional<std::string>& credit) {
    // For example, 250 recipients gives "Send this message to 250 recipients?"; the cast to
    // qulonglong lets arg and number take the count.
    lblQuestion->setText(
        QStringLiteral("Send this message to %1 recipients?").arg(qulonglong(figures.Recipients)));
    lblRecipients->setText(QString::number(qulonglong(figures.Recipients)));
    lblParts->setText(ToQString(PartsPerMessageText(figures)));
    lblTotalParts->setText(QString::number(qulonglong(figures.TotalParts)));
    lblCredit->setText(ToQString(CreditText(credit)));
    // This drops any edit left from an earlier showing, so the field always starts from the stored
    // setting.
    edAskAbove->setValue(settings_.ConfirmAbove);
}

void TdlgConfirmSend::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre, [this] { btnSend->setFocus(); });
}

void TdlgConfirmSend::done(int result) {
    // For example, with a stored 50, changing the field to 100 and then cancelling still stores
    // 100 and saves it; an unchanged value writes nothing. ShowNotices shows whatever the save
    // reported.
    const std::int32_t above = edAskAbove->value();
    if (above != settings_.ConfirmAbove) {
        settings_.ConfirmAbove = above;
        ShowNotices(SaveConfirmAbove(above, registryPath_).Told);
    }
    // The settings are updated before the dialog closes, so a caller that reads them after exec
    // sees the new number.
    QDialog::done(result);
}

}  // namespace corvane
