/*
 * Asks for a new group's name in a small dialog. Each time the dialog is shown, FormActivate
 * empties and focuses the field, so an earlier name never appears again. Button1 copies the
 * field's text into newGroupName_ and accepts, and Button2 rejects. done clears the name on every
 * result other than Accepted.
 */
#include "contacts/ui/tfrm_new_group.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "platform/ui/application.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_border.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/windows1252_controls.h"
#include "platform/win1252.h"

namespace corvane {

TfrmNewGroup::TfrmNewGroup(QWidget* parent) : QDialog(parent, kDialogBorder) {
    setWindowTitle(QStringLiteral("New Group Name"));
    setFont(ClassicFont(11));
    setFixedSize(226, 108);

    Label1 = new QLabel(QStringLiteral("New Group Name"), this);
    Label1->setGeometry(16, 12, 194, 16);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(16, 32, 194, 22);
    KeepWindows1252(Edit1);

    MakeOkCancel(*this, Button1, {24, 70, 81, 27}, Button2, {121, 70, 81, 27},
                 CancelEnter::PressesOk);
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));

    SetTabOrder({Edit1, Button1, Button2});
}

void TfrmNewGroup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre, [this] { FormActivate(); });
}

void TfrmNewGroup::FormActivate() {
    Edit1->clear();
    Edit1->setFocus();
}

void TfrmNewGroup::Button1Click() {
    // The text is kept as typed, without trimming, so a name of blanks counts as not empty.
    newGroupName_ = FromQString(Edit1->text());
    accept();
}

void TfrmNewGroup::Button2Click() {
    reject();
}

void TfrmNewGroup::done(int result) {
    // Reject, Escape and the close box all arrive here with a result other than Accepted, so each
    // of them leaves NewGroupName() empty.
    if (result != QDialog::Accepted)
        newGroupName_.clear();
    QDialog::done(result);
}

}  // namespace corvane
