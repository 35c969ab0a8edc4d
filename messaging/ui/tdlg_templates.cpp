/*
 * Each showing reloads the template file into templates_ and fills the list, and ShowCurrent keeps
 * the preview and the Use, Rename and Delete buttons in step with the selected row. Add and Rename
 * get a name through the separate name dialog set by SetNameDialog. After every change that
 * succeeds, templates_ is written through file_ and the list is refilled with the changed entry
 * selected. Use stores the text in chosen_ before accepting, so ChosenText is read after the
 * dialog closes.
 */
#include "messaging/ui/tdlg_templates.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include "messaging/ui/tdlg_template_name.h"
#include "platform/dialogs.h"
#include "platform/ui/application.h"
#include "platform/ui/bit_button.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_border.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/modal.h"
#include "platform/ui/notices.h"
#include "platform/ui/windows1252_controls.h"
#include "platform/win1252.h"
#include "settings/app_settings.h"

namespace corvane {

namespace {

// Shows the reason TemplateList gave for refusing a change, in a box with the exclamation icon.
void Refused(TemplateRefusal refusal) {
    MessageBox(RefusalText(refusal), kApplicationTitle, BoxButtons::Ok, BoxIcon::Exclamation);
}

}  // namespace

TdlgTemplates::TdlgTemplates(const AppSettings& settings, QWidget* parent)
    : QDialog(parent, kDialogBorder), settings_(settings) {
    setWindowTitle(QStringLiteral("Templates"));
    setFont(ClassicFont(11));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    Label1 = new QLabel(QStringLiteral("&Templates:"), this);
    lbTemplates = new QListWidget(this);
    lbTemplates->setFixedSize(200, 240);
    lbTemplates->setUniformItemSizes(true);
    KeepWindows1252(lbTemplates);
    Label1->setBuddy(lbTemplates);
    Label2 = new QLabel(QStringLiteral("Text:"), this);
    memoText = new QPlainTextEdit(this);
    // A read-only preview of the selected template's text.
    memoText->setReadOnly(true);
    memoText->setFixedSize(300, 240);
    // Tab moves on to the next control instead of going into the preview as a character.
    memoText->setTabChangesFocus(true);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(lbTemplates, 1, 0);
    grid->addWidget(memoText, 1, 1);
    grid->setRowMinimumHeight(2, 6);

    btnAdd = new QPushButton(QStringLiteral("&Add..."), this);
    btnAdd->setToolTip(QStringLiteral("Keep the message in the editor as a template"));
    btnRename = new QPushButton(QStringLiteral("&Rename..."), this);
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnUse = MakeDefaultButton(*this, QStringLiteral("&Use"), {});
    btnUse->setToolTip(QStringLiteral("Put the template's text into the editor"));
    SetButtonKind(*btnUse, ButtonKind::OK);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    SetButtonKind(*btnClose, ButtonKind::Close);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btnAdd, btnRename, btnDelete})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(btnUse);
    buttons->addWidget(btnClose);
    // Only Use may be the default button, so Enter anywhere in the dialog uses the selected
    // template.
    for (QPushButton* button : {btnAdd, btnRename, btnDelete, btnClose})
        button->setAutoDefault(false);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnUse, &QPushButton::clicked, this, Guarded([this] { btnUseClick(); }));
    connect(btnAdd, &QPushButton::clicked, this, Guarded([this] { btnAddClick(); }));
    connect(btnRename, &QPushButton::clicked, this, Guarded([this] { btnRenameClick(); }));
    connect(btnDelete, &QPushButton::clicked, this, Guarded([this] { btnDeleteClick(); }));
    // Escape and the close box close it as this button does.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Each change of row, including the ones FillList makes, refreshes the preview and the
    // buttons.
    connect(lbTemplates, &QListWidget::currentRowChanged, this, Guarded([this] { ShowCurrent(); }));
    connect(lbTemplates, &QListWidget::itemDoubleClicked, this, Guarded([this] { btnUseClick(); }));
    // The filter below catches the Delete key in the list.
    lbTemplates->installEventFilter(this);

    SetTabOrder({lbTemplates, memoText, btnAdd, btnRename, btnDelete, btnUse, btnClose});
}

void TdlgTemplates::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre, [this] { FormShow(); });
}

void TdlgTemplates::FormShow() {
    // Cleared so that closing without Use, after an earlier Use, leaves ChosenText empty.
    chosen_.clear();
    LoadTemplates();
    FillList(0);
    lbTemplates->setFocus();
}

bool TdlgTemplates::eventFilter(QObject* watched, QEvent* event) {
    // Delete in the list acts as the Delete button does, confirmation included; returning true
    // stops the list from handling the key as well.
    if (watched == lbTemplates && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        Guarded([this] { btnDeleteClick(); })();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TdlgTemplates::LoadTemplates() {
    // A fresh list each time: another program may have changed or removed the file.
    file_ = DataList(kTemplateFileName);
    // A file that cannot be read leaves the list empty, as the other lists.
    (void)LoadDataFile(file_, settings_.DataFolder);
    // Entries that TemplateList could not take are counted by SetAside; any count above zero marks
    // the file as damaged.
    templates_ = TemplateList::FromEntries(file_.Entries());
    if (templates_.SetAside() > 0)
        file_.SetAsideDamaged();
    // A damaged file is kept as a copy, the user told where, and written again
    // at once with what could be read.
    if (file_.Damaged())
        SaveTemplates();
}

void TdlgTemplates::SaveTemplates() {
    // The file's entries are replaced with the current templates before saving; ShowNotices shows
    // whatever the save reported.
    file_.Assign(templates_.Entries());
    ShowNotices(SaveDataFile(file_).Told);
}

void TdlgTemplates::FillList(int current) {
    lbTemplates->clear();
    for (const MessageTemplate& entry : templates_.Templates())
        lbTemplates->addItem(ToQString(entry.Name));
    if (lbTemplates->count() > 0)
        lbTemplates->setCurrentRow(std::clamp(current, 0, lbTemplates->count() - 1));
    // Called directly so that an empty list, where no row is set, still clears the preview and
    // disables the buttons.
    ShowCurrent();
}

int TdlgTemplates::CurrentIndex() const {
    const int row = lbTemplates->currentRow();
    // Gives -1 when no row is selected or the row lies beyond templates_.
    return row >= 0 && std::size_t(row) < templates_.Count() ? row : -1;
}

void TdlgTemplates::ShowCurrent() {
    const int index = CurrentIndex();
    memoText->setPlainText(index < 0 ? QString()
                                     : ToQString(templates_.Templates()[std::size_t(index)].Text));
    for (QPushButton* button : {btnUse, btnRename, btnDelete})
        button->setEnabled(index >= 0);
}

bool TdlgTemplates::AskName(const std::string& start, std::string& name) {
    // nameDialog_ is used without a check, so SetNameDialog must have been called before Add or
    // Rename.
    nameDialog_->edName->setText(ToQString(start));
    if (ShowModal(*nameDialog_) != QDialog::Accepted)
        return false;
    name = FromQString(nameDialog_->edName->text());
    return true;
}

void TdlgTemplates::btnUseClick() {
    const int index = CurrentIndex();
    if (index < 0)
        return;
    chosen_ = templates_.Templates()[std::size_t(index)].Text;
    accept();
}

void TdlgTemplates::btnAddClick() {
    // Both refusals come before the name is asked for, so the user never types a name that cannot
    // be used.
    if (message_.empty()) {
        Refused(TemplateRefusal::EmptyText);
        return;
    }
    if (templates_.Count() >= kMaxTemplates) {
        Refused(TemplateRefusal::TooMany);
        return;
    }
    std::string name;
    if (!AskName({}, name))
        return;
    std::size_t at = 0;
    // On success, at is where the new template now stands, and FillList selects it.
    if (const auto refusal = templates_.Add(name, message_, &at)) {
        Refused(*refusal);
        return;
    }
    SaveTemplates();
    FillList(int(at));
}

void TdlgTemplates::btnRenameClick() {
    const int index = CurrentIndex();
    if (index < 0)
        return;
    std::string name;
    if (!AskName(templates_.Templates()[std::size_t(index)].Name, name))
        return;
    std::size_t at = 0;
    // A rename can move the entry, so the list is refilled at its new position at.
    if (const auto refusal = templates_.Rename(std::size_t(index), name, &at)) {
        Refused(*refusal);
        return;
    }
    SaveTemplates();
    FillList(int(at));
}

void TdlgTemplates::btnDeleteClick() {
    const int index = CurrentIndex();
    if (index < 0)
        return;
    // name refers into templates_ and is used only in the question, before Remove takes the entry
    // away.
    const std::string& name = templates_.Templates()[std::size_t(index)].Name;
    if (MessageBox("Delete the template \"" + name + "\"?", kApplicationTitle, BoxButtons::YesNo) !=
        BoxAnswer::Yes)
        return;
    templates_.Remove(std::size_t(index));
    SaveTemplates();
    // Selects the entry that moved into the deleted one's place, or the new last entry through the
    // clamp in FillList.
    FillList(index);
}

}  // namespace corvane
