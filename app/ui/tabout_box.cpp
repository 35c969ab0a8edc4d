/*
 * Builds the about dialog at fixed pixel positions and fills its four text labels from version
 * information each time it is shown. The constructor nests a raised panel inside a sunken frame,
 * places the icon and placeholder labels on it, and connects OK to accept. Each show runs
 * RunShowSteps, which centres the dialog on the screen and calls FormShow. FormShow sets the title
 * and, when the version information has translations, replaces the label texts. Because
 * versionInfo_ is a reference, the VersionInfo passed in must outlive the dialog.
 */
#include "app/ui/tabout_box.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "platform/dialogs.h"
#include "platform/ui/application.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_border.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/program_icon.h"
#include "platform/ui/window_geometry.h"
#include "platform/version_info.h"
#include "platform/win1252.h"

namespace corvane {

// Delegates to the two-argument constructor with the program's own version information.
TAboutBox::TAboutBox(QWidget* parent) : TAboutBox(ProgramVersionInfo(), parent) {}

TAboutBox::TAboutBox(const VersionInfo& versionInfo, QWidget* parent)
    : QDialog(parent, kDialogBorder), versionInfo_(versionInfo) {
    setWindowTitle(QStringLiteral("SMS Client"));
    setFont(ClassicFont(11));
    setFixedSize(298, 213);

    // A raised panel set into a lowered frame.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(8, 8, 281, 161);
    Panel1 = new QFrame(frame);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(1, 1, 279, 159);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(8, 8, 41, 33);
    ProgramIcon->setAlignment(Qt::AlignCenter);
    // The icon is rendered at the label's size, which is 41 by 33 once setGeometry has run on the
    // line before.
    ProgramIcon->setPixmap(corvane::ProgramIcon().pixmap(ProgramIcon->size()));

    ProductName = new QLabel(QStringLiteral("Product Name"), Panel1);
    ProductName->setFont(ClassicFont(16));
    ProductName->setGeometry(88, 14, 180, 22);
    Version = new QLabel(QStringLiteral("Version "), Panel1);
    Version->setFont(ClassicFont(13));
    Version->setGeometry(88, 44, 180, 18);
    Copyright = new QLabel(QStringLiteral("Copyright "), Panel1);
    Copyright->setWordWrap(true);
    Copyright->setGeometry(8, 72, 262, 34);
    Comments = new QLabel(QStringLiteral("Comments."), Panel1);
    Comments->setWordWrap(true);
    Comments->setGeometry(8, 112, 201, 25);
    // Plain text keeps a version string that contains markup-like characters from being shown as
    // rich text.
    for (QLabel* label : {ProductName, Version, Copyright, Comments})
        label->setTextFormat(Qt::PlainText);

    OKButton = MakeDefaultButton(*this, QStringLiteral("OK"), {111, 178, 75, 26});
    connect(OKButton, &QPushButton::clicked, this, Guarded([this] { OKButtonClick(); }));
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre, [this] { FormShow(); });
}

void TAboutBox::FormShow() {
    setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(kApplicationTitle));
    // Without version information the labels keep what they show.
    if (versionInfo_.translations.empty())
        return;
    // Looks up a named string in versionInfo_ and converts it for the label.
    const auto value = [this](const char* name) {
        return ToQString(ReadVersionString(versionInfo_, name));
    };
    ProductName->setText(value("ProductName"));
    Version->setText(QStringLiteral("Version: ") + value("FileVersion"));
    Copyright->setText(QStringLiteral("Copyright: ") + value("LegalCopyright"));
    Comments->setText(value("FileDescription"));
}

void TAboutBox::OKButtonClick() {
    accept();
}

}  // namespace corvane
