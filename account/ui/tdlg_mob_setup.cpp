/*
 * Builds the sender-number dialog by hand and runs its two steps. Req. Code normalises the typed
 * number, makes a code from the local clock and keeps code and number as pending, then asks the
 * gateway to send the code; only a Sent answer shows the hidden code panel and Store Code. Store
 * Code compares the typed code with the pending one and stores the pending number in the registry
 * file and in the settings, then clears the fields and hides the panel again. An event filter on
 * the code field drops keys other than digits and editing keys, and moves the focus to Store Code
 * when the field is left.
 */
#include "account/ui/tdlg_mob_setup.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "account/sender_number.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/notices.h"
#include "platform/ui/windows1252_controls.h"
#include "platform/win1252.h"
#include "session/server_channel.h"
#include "settings/app_settings.h"
#include "settings/settings_store.h"
#include "storage/phone_number.h"

namespace corvane {

namespace {

constexpr const char* kNumberBoxTitle = "SMS CLient";

}  // namespace

TDlgMobSetup::TDlgMobSetup(AppSettings& settings, ServerChannel& channel, std::string registryPath,
                           QWidget* parent)
    : TOKRightDlg(parent),
      settings_(settings),
      channel_(channel),
      registryPath_(std::move(registryPath)) {
    setWindowTitle(QStringLiteral("Request Mobile Number Code"));
    setFixedSize(495, 203);
    Bevel1->setGeometry(8, 8, 385, 119);

    Label1 = new QLabel(QStringLiteral("Mobile Number: "), this);
    Label1->move(20, 26);
    Label1->adjustSize();
    MobileNumber = new QLineEdit(this);
    // The edit starts 4 pixels to the right of the label and ends at x 378, the right edge of
    // Label2 (20 + 358).
    const int numberLeft = Label1->x() + Label1->width() + 4;
    MobileNumber->setGeometry(numberLeft, 22, 378 - numberLeft, 24);
    Label1->setBuddy(MobileNumber);

    Label2 = new QLabel(
        QStringLiteral("Enter your mobile number in international format e.g. 44 7887 123456"),
        this);
    Label2->setWordWrap(true);
    Label2->setGeometry(20, 60, 358, 48);

    OK_REQ = new QPushButton(QStringLiteral("Req. Code"), this);
    OK_REQ->setGeometry(405, 8, 82, 27);
    CancelBtn->setGeometry(405, 40, 82, 27);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setGeometry(405, 72, 82, 27);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::NoFrame);
    Panel1->setGeometry(0, 135, 395, 68);
    Label3 = new QLabel(QStringLiteral("Enter Code Received by SMS to Mobile: "), Panel1);
    Label3->move(20, 26);
    Label3->adjustSize();
    Edit7 = new QLineEdit(Panel1);
    Edit7->setGeometry(Label3->x() + Label3->width() + 4, 22, 110, 24);
    // Ten characters leave room for a code of six or seven digits.
    Edit7->setMaxLength(10);
    Label3->setBuddy(Edit7);
    KeepWindows1252(MobileNumber);
    KeepWindows1252(Edit7);

    OKBtn->setText(QStringLiteral("Store Code"));
    OKBtn->setGeometry(405, 157, 82, 27);
    // The code is compared before the dialog closes.
    disconnect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // accept follows OKBtnClick within the same click.
    connect(OKBtn, &QPushButton::clicked, this, Guarded([this] {
                OKBtnClick();
                accept();
            }));
    connect(OK_REQ, &QPushButton::clicked, this, Guarded([this] { OK_REQClick(); }));
    connect(HelpBtn, &QPushButton::clicked, this, Guarded([this] { HelpBtnClick(); }));
    // The filter below takes this field's key presses and its loss of focus.
    Edit7->installEventFilter(this);

    SetTabOrder({OKBtn, MobileNumber, OK_REQ, CancelBtn, HelpBtn, Edit7});

    FormCreate();
}

void TDlgMobSetup::FormCreate() {
    // Store Code and the code panel stay hidden until a request is answered with Sent.
    OKBtn->setEnabled(false);
    OKBtn->setVisible(false);
    Panel1->setVisible(false);
}

void TDlgMobSetup::OK_REQClick() {
    const std::string number =
        NormaliseNumber(FromQString(MobileNumber->text()), settings_.DefaultCountryCode);
    // The field shows the normalised form, or is emptied when the number does not normalise.
    MobileNumber->setText(ToQString(number));
    if (number.empty()) {
        MessageBox("Invalid Mobile Number", kNumberBoxTitle);
        return;
    }
    // The settings store reads no more of the number back at the next start.
    if (number.size() > kSenderNumberLimit) {
        MessageBox("The mobile number is too long: a sender number has at most 50 characters.",
                   kNumberBoxTitle);
        return;
    }
    // Code and number are kept before the request goes out, so a later Store Code compares against
    // this code even when this request is refused.
    pendingCode_ = MakePendingCode(CurrentClock().LocalNow());
    pendingNumber_ = number;

    const CodeRequestOutcome outcome =
        RequestVerificationCode(channel_, pendingCode_, pendingNumber_);
    // The program is closing: nothing more to tell.
    if (channel_.IsShutDown())
        return;
    ShowNotices(outcome.Told);
    switch (outcome.Status) {
        case CodeRequestStatus::LoginFailed:
            MessageBox("Unable to login to server", kApplicationTitle);
            break;
        case CodeRequestStatus::Sent:
            MessageBox("Code sent direct to your phone.", kApplicationTitle);
            OKBtn->setEnabled(true);
            OKBtn->setVisible(true);
            Panel1->setVisible(true);
            Edit7->setFocus();
            break;
        case CodeRequestStatus::Refused:
            MessageBox("Error sending code to your phone: " + outcome.Reply, kApplicationTitle);
            break;
    }
}

void TDlgMobSetup::OKBtnClick() {
    // Only the code of the latest request counts; codes from earlier requests no longer match.
    if (!CodeMatches(FromQString(Edit7->text()), pendingCode_)) {
        MessageBox("Invalid Code", kApplicationTitle);
        return;
    }
    // The number the code went to, whatever the number field has come to hold
    // since: that is the number the user has shown to be theirs.
    const std::string number = pendingNumber_;
    // The settings take the number even when the save fails, so it is used for the rest of this
    // run; the notices tell of a failed save.
    const SettingsSave saved = SaveSenderNumber(number, registryPath_);
    ShowNotices(saved.Told);
    if (saved.Saved)
        MessageBox("Your Senders Number has been saved.", "SMS");
    settings_.SenderNumber = number;
    // Clearing and hiding puts the dialog back in its first state for its next showing, as it
    // lives for the whole run.
    MobileNumber->clear();
    Edit7->clear();
    OKBtn->setEnabled(false);
    OKBtn->setVisible(false);
    Panel1->setVisible(false);
}

void TDlgMobSetup::HelpBtnClick() {}

bool TDlgMobSetup::Edit1KeyPress(const QString& typed) {
    // Keys that type nothing (arrows, Home, Delete) are no key presses here.
    if (typed.isEmpty())
        return false;
    const QChar key = typed.front();
    // Only digits, backspace (8) and delete (127) pass; a typed letter such as "a" gives true and
    // is dropped.
    const bool allowed = (key >= u'0' && key <= u'9') || key == QChar(8) || key == QChar(127);
    return !allowed;
}

void TDlgMobSetup::Edit7Exit() {
    // The focus goes to Store Code whenever the code field is left, whatever control the move was
    // heading for.
    OKBtn->setFocus();
}

bool TDlgMobSetup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit7 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The dialog's own keys move the focus, press the default button or
        // cancel before any character is typed.
        switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                return TOKRightDlg::eventFilter(watched, event);
            default:
                break;
        }
        bool dropped = false;
        Guarded([&] { dropped = Edit1KeyPress(key->text()); })();
        // A true result eats the event, so the character never reaches the field.
        if (dropped)
            return true;
    }
    if (watched == Edit7 && event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the dialog, not the window losing it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // After the move has finished: the focus is not taken in the middle of it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, Guarded([this] { Edit7Exit(); }));
    }
    // Events not eaten above go on to the base filter, the loss of focus included.
    return TOKRightDlg::eventFilter(watched, event);
}

}  // namespace corvane
