#include "app/ui/tfrm_splash.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/program_icon.h"
#include "platform/ui/window_geometry.h"

namespace corvane {

TfrmSplash::TfrmSplash(QWidget* parent)
    // A title bar with the caption alone: no system menu, no minimise or close button.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("SMS Client"));
    setFont(ClassicFont(11));
    setFixedSize(228, 177);

    Image1 = new QLabel(this);
    Image1->setGeometry((width() - 49) / 2, 10, 49, 41);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(ProgramIcon().pixmap(Image1->size()));

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(0, height() - 117, width(), 117);
    auto* lines = new QVBoxLayout(Panel1);
    lines->setContentsMargins(0, 10, 0, 10);
    const struct {
        QLabel*& label;
        QString text;
        int pixels;
    } texts[] = {
        {Label1, QStringLiteral("Corvane"), 21},
        {Label2, QStringLiteral("\u00A9 2026 Corvane Software"), 16},
        {Label3, QStringLiteral("Wexcombe Services Ltd"), 16},
    };
    for (const auto& line : texts) {
        line.label = new QLabel(line.text, Panel1);
        line.label->setFixedWidth(201);
        line.label->setAlignment(Qt::AlignCenter);
        // Drawn for a narrower face than most systems have: a line that would not
        // fit its 201 pixels gets the largest size at which it does.
        QFont font = ClassicFont(line.pixels);
        while (font.pixelSize() > 9 &&
               QFontMetrics(font).horizontalAdvance(line.text) > line.label->width())
            font.setPixelSize(font.pixelSize() - 1);
        line.label->setFont(font);
        lines->addWidget(line.label, 0, Qt::AlignHCenter);
    }
}

void TfrmSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre);
}

}  // namespace corvane
