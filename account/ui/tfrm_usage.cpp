/*
 * Builds the fixed-size usage dialog: a raised title label, four rows of caption and value labels
 * laid out from one table, and a Close button that accepts. The value labels start with
 * placeholder text in plain-text format. Each show runs the shared show steps with
 * ShowPlace::ScreenCentre.
 */
#include "account/ui/tfrm_usage.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/bit_button.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_border.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/window_geometry.h"

namespace corvane {

namespace {

constexpr int kFirstRowTop = 66;
constexpr int kRowStep = 38;
constexpr int kCaptionWidth = 204;

}  // namespace

TfrmUsage::TfrmUsage(QWidget* parent) : QDialog(parent, kDialogBorder) {
    setWindowTitle(QStringLiteral("Corvane Usage"));
    setFont(ClassicFont(11));
    setFixedSize(294, 252);

    Panel1 = new QLabel(QStringLiteral("Corvane Usage"), this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFont(ClassicFont(24, true));
    Panel1->setGeometry(0, 0, 294, 49);

    // The fields are references to the member pointers, so the loop's assignments to row.caption
    // and row.value set Label1–Label4 and the lbl fields themselves.
    const struct {
        QLabel*& caption;
        const char* text;
        QLabel*& value;
    } rows[] = {
        {Label1, "Sent This Month:", lblThisMonth},
        {Label2, "Sent Last Month:", lblLastMonth},
        {Label3, "Sent 2 Months Ago:", lblPreviousMonth},
        {Label4, "Total Sent:", lblTotal},
    };
    // Rows start at 66, 104, 142 and 180. The last ends at 206, clear of the Close button at 214.
    int top = kFirstRowTop;
    for (const auto& row : rows) {
        row.caption = new QLabel(QString::fromLatin1(row.text), this);
        row.caption->setGeometry(12, top, kCaptionWidth, 26);
        row.value = new QLabel(QStringLiteral("XXXXX"), this);
        row.value->setFont(ClassicFont(16, true));
        row.value->setTextFormat(Qt::PlainText);
        row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The value's x is 294 − 12 − 62 = 220, which keeps a 12-pixel right margin and leaves 4
        // pixels after the captions' right edge at 216.
        row.value->setGeometry(294 - 12 - 62, top + 1, 62, 24);
        top += kRowStep;
    }
    // The captions were drawn at 19 pixels in a narrower face than most systems
    // have: where the longest would not fit beside the values, all four get the
    // largest size at which it does.
    QFont captionFont = ClassicFont(19, true);
    // The loop stops at 12 pixels even if the caption is still wider than 204.
    while (captionFont.pixelSize() > 12 &&
           QFontMetrics(captionFont).horizontalAdvance(Label3->text()) > kCaptionWidth)
        captionFont.setPixelSize(captionFont.pixelSize() - 1);
    for (QLabel* caption : {Label1, Label2, Label3, Label4})
        caption->setFont(captionFont);

    BitBtn1 = MakeDefaultButton(*this, QStringLiteral("&Close"), {107, 214, 80, 28});
    SetButtonKind(*BitBtn1, ButtonKind::Close);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmUsage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre);
}

}  // namespace corvane
