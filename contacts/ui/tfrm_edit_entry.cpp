/*
 * Builds the fixed-size entry editor and filters what can be typed into its number field. The
 * constructor lays out the two fields with their length caps, wires OK to accept and Cancel to
 * reject, and installs this dialog as an event filter on Edit2 only. Each time the dialog is
 * shown, FormShow puts the focus in the name field, or in the number field when the name field is
 * disabled. eventFilter passes every key press on Edit2 to Edit2KeyPress and swallows the ones it
 * rejects.
 */
#include "contacts/ui/tfrm_edit_entry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "platform/ui/bit_button.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/windows1252_controls.h"

namespace corvane {

namespace {

// What the number field takes from the keyboard: digits, "+", space and backspace.
bool IsNumberKey(const QString& typed) {
    // Text of more than one character, such as an input method may deliver at once, is not a
    // number key, so it is discarded.
    if (typed.size() != 1)
        return false;
    const QChar c = typed.front();
    // Backspace's key text is "\b", so it must be listed here to keep deleting possible.
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u' ' || c == u'\b';
}

}  // namespace

TfrmEditEntry::TfrmEditEntry(QWidget* parent)
    // A fixed dialog with a title and no system menu or close box.
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Edit Entry"));
    setFont(ClassicFont(11));
    setFixedSize(362, 138);

    Label3 = new QLabel(QStringLiteral("Personal Address Book"), this);
    Label3->setFont(ClassicFont(16, true));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setGeometry(0, 0, 362, 25);

    Label1 = new QLabel(QStringLiteral("Name: "), this);
    Label1->setGeometry(16, 38, 100, 21);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(120, 36, 225, 22);
    // The line edit itself refuses characters past the cap, so the caller gets at most kNameLength
    // characters back.
    Edit1->setMaxLength(kNameLength);

    Label2 = new QLabel(QStringLiteral("Mobile Number: "), this);
    Label2->setGeometry(16, 68, 100, 21);
    Edit2 = new QLineEdit(this);
    Edit2->setGeometry(120, 66, 225, 22);
    Edit2->setMaxLength(kNumberLength);
    // The filter sees each key before the line edit does, so a discarded key never reaches the
    // field.
    Edit2->installEventFilter(this);
    KeepWindows1252(Edit1);
    KeepWindows1252(Edit2);

    MakeOkCancel(*this, BitBtn1, {100, 102, 75, 25}, BitBtn2, {187, 102, 75, 25},
                 CancelEnter::PressesCancel);
    SetButtonKind(*BitBtn1, ButtonKind::OK);
    SetButtonKind(*BitBtn2, ButtonKind::Cancel);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    SetTabOrder({Edit1, Edit2, BitBtn1, BitBtn2});
}

void TfrmEditEntry::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre, [this] { FormShow(); });
}

void TfrmEditEntry::FormShow() {
    if (Edit1->isEnabled())
        Edit1->setFocus();
    else
        Edit2->setFocus();
}

// For example, "7" or "+" returns false and is typed, "a" returns true and is dropped, and an
// arrow key has empty text and returns false, so it still moves the cursor.
bool TfrmEditEntry::Edit2KeyPress(QKeyEvent* event) {
    // Shortcuts (copy, paste, select all) are commands, not typed characters;
    // Tab, Enter and Escape belong to the dialog, and Delete types nothing.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            return false;
        default:
            break;
    }
    const QString typed = event->text();
    // Keys with no text, such as arrows, Home or function keys, are never discarded.
    return !typed.isEmpty() && !IsNumberKey(typed);
}

bool TfrmEditEntry::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the event here, so Edit2 never receives it; anything else goes on to the
    // base filter.
    if (watched == Edit2 && event->type() == QEvent::KeyPress &&
        Edit2KeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace corvane
