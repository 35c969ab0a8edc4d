#include "app/ui/tfrm_splash.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/classic_font.h"
#include "platform/ui/program_icon.h"
#include "platform/version_info.h"
#include "platform/win1252.h"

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
        const char* text;
        int pixels;
    } texts[] = {
        {Label1, "Corvane", 21},
        {Label2, nullptr, 16},
        {Label3, "Wexcombe Services Ltd", 16},
    };
    for (const auto& line : texts) {
        // The copyright line is the one of the version information.
        line.label =
            new QLabel(line.text != nullptr ? QString::fromLatin1(line.text)
                                            : ToQString(ReadVersionString("LegalCopyright")),
                       Panel1);
        line.label->setFont(ClassicFont(line.pixels));
        line.label->setFixedWidth(201);
        line.label->setAlignment(Qt::AlignCenter);
        lines->addWidget(line.label, 0, Qt::AlignHCenter);
    }
}

void TfrmSplash::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QWidget::showEvent(event);
}

}  // namespace corvane
