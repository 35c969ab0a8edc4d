#include "settings/ui/tsetup_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_border.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/notices.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/windows1252_controls.h"
#include "platform/win1252.h"
#include "settings/password_store.h"
#include "settings/settings_store.h"
#include "settings/setup_values.h"

namespace corvane {

namespace {

// The desktop's own style, but for the password field's mask: a star for every
// character, whatever the style draws otherwise.
class PasswordStarStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

TSetupDlg::TSetupDlg(AppSettings& settings, std::string registryPath, QWidget* parent)
    : QDialog(parent, kDialogBorder), settings_(settings), registryPath_(std::move(registryPath)) {
    CreateControls();
    connect(OKBtn, &QPushButton::clicked, this, Guarded([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, Guarded([this] { CancelBtnClick(); }));
}

void TSetupDlg::CreateControls() {
    setWindowTitle(QStringLiteral("Setup"));
    setFont(ClassicFont(11));
    setFixedSize(377, 242);

    GroupBox1 = new QGroupBox(QStringLiteral("Server Details"), this);
    GroupBox1->setGeometry(8, 6, 361, 132);
    // The edits line up in one column, inside the group box and below it.
    constexpr int kEditColumn = 160;
    auto field = [](QWidget* parent, QLabel*& label, QLineEdit*& edit, const char* caption, int top,
                    int width) {
        const int offset = parent->mapTo(parent->window(), QPoint(0, 0)).x();
        label = new QLabel(QString::fromLatin1(caption), parent);
        label->setGeometry(20 - offset, top + 3, kEditColumn - 24, 16);
        edit = new QLineEdit(parent);
        edit->setGeometry(kEditColumn - offset, top, width, 22);
        KeepWindows1252(edit);
        label->setBuddy(edit);
    };
    field(GroupBox1, Label1, edIPAddress, "IP Address:", 22, 195);
    field(GroupBox1, Label3, edIPPort, "IP Port:", 49, 80);
    field(GroupBox1, Label5, edLogin, "Login:", 76, 195);
    field(GroupBox1, Label6, edPassword, "Password:", 103, 195);
    field(this, Label7, edCountryCode, "Default Country Code:", 148, 60);
    field(this, Label4, edSignature, "Signature:", 175, 195);

    edPassword->setEchoMode(QLineEdit::Password);
    auto* stars = new PasswordStarStyle;
    stars->setParent(edPassword);
    edPassword->setStyle(stars);
    edPassword->setMaxLength(kPasswordLength);

    MakeOkCancel(*this, OKBtn, {213, 208, 75, 25}, CancelBtn, {294, 208, 75, 25},
                 CancelEnter::PressesOk);

    SetTabOrder(
        {edIPAddress, edIPPort, edLogin, edPassword, edCountryCode, edSignature, OKBtn, CancelBtn});
}

void TSetupDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre, [this] { FormShow(); });
}

void TSetupDlg::FormShow() {
    AppSettings& settings = settings_;
    PutServerDefaults(settings);
    edIPAddress->setText(ToQString(settings.ServerIPAddress));
    edIPPort->setText(QString::number(settings.ServerIPPort));
    edSignature->setText(ToQString(settings.Signature));
    // Only typing is held to the limit: a longer stored password is shown whole,
    // never cut short and written back so.
    edPassword->setMaxLength(
        std::max<int>(kPasswordLength, static_cast<int>(settings.ServerPassword.size())));
    edPassword->setText(ToQString(settings.ServerPassword));
    edLogin->setText(ToQString(settings.ServerLoginName));
    edCountryCode->setText(ToQString(settings.DefaultCountryCode));
    edIPAddress->setFocus();
}

void TSetupDlg::OKBtnClick() {
    AppSettings& settings = settings_;
    settings.ServerIPAddress = FromQString(edIPAddress->text());
    settings.ServerIPPort = PortFromText(FromQString(edIPPort->text()));
    settings.Signature = FromQString(edSignature->text());
    settings.ServerLoginName = FromQString(edLogin->text());
    settings.DefaultCountryCode = FromQString(edCountryCode->text());
    // A password the keyring has not given in this run is not known: left
    // where it is kept, unless the user typed a new one.
    const bool passwordTaken = !settings.PasswordUnread || edPassword->isModified();
    if (passwordTaken)
        settings.ServerPassword = FromQString(edPassword->text());
    // The keyring's answer is awaited with the event loop running; the dialog
    // takes no input meanwhile and cannot be closed. A value that cannot be
    // written is shown; what was taken stays in effect.
    storing_ = true;
    setEnabled(false);
    const SettingsSave saved = SaveSetup(settings, registryPath_, passwordTaken);
    setEnabled(true);
    storing_ = false;
    ShowNotices(saved.Told);
    accept();
}

void TSetupDlg::done(int result) {
    if (!storing_)
        QDialog::done(result);
}

void TSetupDlg::CancelBtnClick() {
    reject();
}

}  // namespace corvane
