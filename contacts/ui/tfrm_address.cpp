/*
 * Shows the address book as a grid over the shared address list, with buttons to move the current
 * row, add, edit and delete entries, and a context menu to import or export contacts. On show, the
 * window takes back its stored place, reads the book again if another program changed it and
 * nothing is unsaved, and starts a timer for an empty book. That timer's tick asks for a first
 * entry, and closes the window when none is given. Every close goes through done, which sorts and
 * saves the list and stores the window's place. An entry editor must be set before any add or
 * edit, or Editor throws.
 */
#include "contacts/ui/tfrm_address.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <stdexcept>

#include "contacts/address_grid_model.h"
#include "contacts/ui/contact_transfer.h"
#include "contacts/ui/tfrm_edit_entry.h"
#include "platform/dialogs.h"
#include "platform/ui/application.h"
#include "platform/ui/bit_button.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/modal.h"
#include "platform/ui/notices.h"
#include "platform/ui/window_geometry.h"
#include "platform/win1252.h"
#include "settings/app_settings.h"
#include "settings/window_layout.h"
#include "storage/phone_number.h"

namespace corvane {

namespace {

// Key under which the window's place is stored and restored.
constexpr const char* kWindowKey = "WINADDBOOK";
constexpr const char* kBoxTitle = "SMS";
constexpr const char* kBlankFieldText = "ERROR: Name or Number cannopt be left blank";
// Marks a geometry field that the stored layout did not fill, so it can be told apart from a real
// value.
constexpr int kUnset = INT_MIN;

// Raised frame, used around the grid and behind the button strip.
QFrame* MakePanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// Re-enables the editor's name field however the edit ends.
class NameFieldLock {
  public:
    // The field stays disabled for the life of the lock. The destructor re-enables it even when
    // the modal call or what follows throws; copying is deleted, so only one destructor does this.
    explicit NameFieldLock(QLineEdit& field) : field_(field) { field_.setEnabled(false); }
    ~NameFieldLock() { field_.setEnabled(true); }
    NameFieldLock(const NameFieldLock&) = delete;
    NameFieldLock& operator=(const NameFieldLock&) = delete;

  private:
    QLineEdit& field_;
};

}  // namespace

TfrmAddress::TfrmAddress(DataList& addressList, DataList& groupList, const AppSettings& settings,
                         LayoutStore layouts, QWidget* parent)
    : QDialog(parent),
      addressList_(addressList),
      groupList_(groupList),
      settings_(settings),
      layouts_(std::move(layouts)),
      model_(new AddressGridModel(addressList, this)) {
    CreateControls();

    // Panel2's resizes are watched, so the buttons follow its height; see eventFilter.
    Panel2->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
    connect(btnNew, &QPushButton::clicked, this, Guarded([this] { btnNewClick(); }));
    connect(btnEdit, &QPushButton::clicked, this, Guarded([this] { btnEditClick(); }));
    // A double click edits the current row, the same way Edit does.
    connect(SGrid, &QTableView::doubleClicked, this, Guarded([this] { btnEditClick(); }));
    connect(btnDelete, &QPushButton::clicked, this, Guarded([this] { btnDeleteClick(); }));
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, Guarded([this] { Button4Click(); }));
    connect(Timer1, &QTimer::timeout, this, Guarded([this] { Timer1Timer(); }));
    connect(ImportContacts1, &QAction::triggered, this,
            Guarded([this] { ImportContacts1Click(); }));
    connect(ExportContacts1, &QAction::triggered, this,
            Guarded([this] { ExportContacts1Click(); }));
}

void TfrmAddress::CreateControls() {
    setWindowTitle(QStringLiteral("Corvane Address Book"));
    setFont(ClassicFont(11));
    setMinimumHeight(150);
    resize(524, 363);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QLabel(QStringLiteral("Corvane Address Book"), this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFont(ClassicFont(24, true));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFixedHeight(50);
    column->addWidget(Panel1);

    Panel3 = MakePanel(this);
    auto* gridBox = new QVBoxLayout(Panel3);
    gridBox->setContentsMargins(1, 1, 1, 1);
    SGrid = new QTableView(Panel3);
    SGrid->setModel(model_);
    SGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A range can be selected, but every action uses only the current row.
    SGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    SGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SGrid->setShowGrid(true);
    SGrid->setWordWrap(false);
    SGrid->setCornerButtonEnabled(false);
    SGrid->setTabKeyNavigation(false);
    // Fixed rows of one height: a book of thousands of rows is laid out at once.
    QHeaderView* rows = SGrid->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(18);
    QHeaderView* headings = SGrid->horizontalHeader();
    headings->setSectionResizeMode(QHeaderView::Interactive);
    headings->setHighlightSections(false);
    headings->setStretchLastSection(false);
    // Fixed widths for the two columns; with no horizontal scroll bar and the last column not
    // stretched, wider text is cut off.
    SGrid->setColumnWidth(0, 189);
    SGrid->setColumnWidth(1, 312);
    gridBox->addWidget(SGrid);
    column->addWidget(Panel3, 1);

    // Contacts in and out through files, without a control of their own.
    ImportContacts1 = new QAction(QStringLiteral("&Import Contacts..."), this);
    ImportContacts1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    ExportContacts1 = new QAction(QStringLiteral("&Export Contacts..."), this);
    ExportContacts1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Right-clicking the grid lists the two actions.
    SGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    SGrid->addAction(ImportContacts1);
    SGrid->addAction(ExportContacts1);

    Panel2 = MakePanel(this);
    Panel2->setFixedHeight(55);
    // Holds a reference to each button member, so the loop below creates each button straight into
    // its member.
    struct Placed {
        QPushButton*& button;
        const char* caption;
        int left;
        int width;
    };
    const Placed placed[] = {
        {Button1, "<<", 10, 33},        {Button2, "<", 49, 34},     {Button3, ">", 89, 33},
        {Button4, ">>", 128, 33},       {btnEdit, "Edit", 177, 63}, {btnNew, "Add", 246, 63},
        {btnDelete, "Delete", 315, 63},
    };
    for (const Placed& p : placed) {
        p.button = new QPushButton(QString::fromLatin1(p.caption), Panel2);
        // Left and width are set only here; Panel2Resize later changes just the top and height.
        p.button->setGeometry(p.left, 10, p.width, 35);
        p.button->setAutoDefault(false);
    }
    btnOK = new QPushButton(QStringLiteral("OK"), Panel2);
    SetButtonKind(*btnOK, ButtonKind::OK);
    // The left given here is replaced by Panel2Resize, which keeps OK at the panel's right edge.
    btnOK->setGeometry(0, 10, 75, 35);
    btnOK->setAutoDefault(false);
    column->addWidget(Panel2);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(true);
    column->addWidget(StatusBar1);

    Timer1 = new QTimer(this);
    // Not single-shot: Timer1Timer stops it on its first tick, so the prompt opens once, 200 ms
    // after start.
    Timer1->setInterval(200);

    SetTabOrder({SGrid, Button1, Button2, Button3, Button4, btnEdit, btnNew, btnDelete, btnOK});
}

TfrmEditEntry& TfrmAddress::Editor() const {
    // Throws std::logic_error when no editor has been set, instead of dereferencing a null
    // pointer.
    if (editor_ == nullptr)
        throw std::logic_error("the address book has no entry editor");
    return *editor_;
}

// ---------------------------------------------------------------------------
// Showing and closing

void TfrmAddress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Unlike the import preview, this window stays where it was placed before FormShow moves it.
    RunShowSteps(*this, *event, ShowPlace::AsPlaced, [this] { FormShow(); });
}

void TfrmAddress::FormShow() {
    // Where the window was left; the first time it opens over the main window.
    WindowGeometry stored{kUnset, kUnset, kUnset, kUnset};
    ShowNotices(layouts_.RestoreWindow(kWindowKey, stored));
    // All four fields unset means nothing was stored, and the geometry is left alone.
    if (stored != WindowGeometry{kUnset, kUnset, kUnset, kUnset}) {
        const WindowGeometry current = GeometryOf(*this);
        // Works field by field. Example: a stored width of 600 with the other fields unset keeps
        // the current top, left and height, and sets only the width to 600.
        const auto pick = [](int value, int otherwise) {
            return value == kUnset ? otherwise : value;
        };
        SetGeometry(*this,
                    {pick(stored.Top, current.Top), pick(stored.Left, current.Left),
                     pick(stored.Width, current.Width), pick(stored.Height, current.Height)});
    }

    // The book as it is now, should another program have written it meanwhile;
    // changes of ours not yet saved are kept for the next save instead.
    if (addressList_.ChangedOnDisk() && !addressList_.Unsaved())
        LoadDataFile(addressList_);

    // A timer rather than prompting now, so the editor opens after the window has been shown.
    if (addressList_.Count() == 0)
        Timer1->start();

    // Filled after a possible reload, so the grid shows the book as read.
    model_->Fill();
    SetCurrentRow(0);
    // Fits the buttons to the panel's size now that it is known.
    Panel2Resize();
}

void TfrmAddress::done(int result) {
    // A prompt still due must not open once the window is gone.
    Timer1->stop();
    // Runs on every close, Cancel included, so the book is sorted and saved once per close.
    Guarded([this] { FormClose(); })();
    QDialog::done(result);
}

void TfrmAddress::FormClose() {
    // Sorted first, so the file is written in sorted order; a failed save is only reported.
    SortAddressList(addressList_);
    ShowNotices(SaveDataFile(addressList_).Told);
    ShowNotices(layouts_.SaveWindow(kWindowKey, GeometryOf(*this)));
}

void TfrmAddress::btnOKClick() {
    // Only OK and a successful import emit this signal; Cancel still saves the book but does not
    // emit it.
    emit RecipientListChanged();
    accept();
}

// ---------------------------------------------------------------------------
// Rows

std::size_t TfrmAddress::CurrentRow() const {
    const QModelIndex current = SGrid->currentIndex();
    // With no current index, row 0 is used.
    return current.isValid() ? static_cast<std::size_t>(current.row()) : 0;
}

void TfrmAddress::SetCurrentRow(std::size_t row) {
    // Clears the selection, selects the whole row, and scrolls it into view.
    const QModelIndex index = model_->index(static_cast<int>(row), 0);
    SGrid->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    SGrid->scrollTo(index);
}

void TfrmAddress::Button1Click() {
    SetCurrentRow(0);
}

void TfrmAddress::Button2Click() {
    // Rows are unsigned, so the check stops at the first row without 0 - 1 wrapping round.
    if (CurrentRow() > 0)
        SetCurrentRow(CurrentRow() - 1);
}

void TfrmAddress::Button3Click() {
    // Stops at the last row: with 5 rows, row 4 + 1 is not below 5, so nothing moves.
    if (CurrentRow() + 1 < model_->Rows().Count())
        SetCurrentRow(CurrentRow() + 1);
}

void TfrmAddress::Button4Click() {
    SetCurrentRow(model_->Rows().Count() - 1);
}

// ---------------------------------------------------------------------------
// Adding, editing and deleting

bool TfrmAddress::AskForNewContact() {
    TfrmEditEntry& editor = Editor();
    // A new contact needs a name, so the name field is enabled and both fields are cleared.
    editor.Edit1->setEnabled(true);
    editor.Edit1->clear();
    // Resets the cap to the editor's typed length, which btnEditClick may have raised for a longer
    // stored number.
    editor.Edit2->setMaxLength(TfrmEditEntry::kNumberLength);
    editor.Edit2->clear();
    return ShowModal(editor) == QDialog::Accepted;
}

bool TfrmAddress::AddContactFromEditor() {
    const TfrmEditEntry& editor = Editor();
    const std::string name = FromQString(editor.Edit1->text());
    const std::string number = FromQString(editor.Edit2->text());
    // An empty field refuses the entry with a box, and nothing is added.
    if (name.empty() || number.empty()) {
        MessageBox(kBlankFieldText, kBoxTitle);
        return false;
    }
    // The number as typed: it is brought into international form only by an edit.
    model_->Add(name, number);
    return true;
}

void TfrmAddress::btnNewClick() {
    if (AskForNewContact())
        AddContactFromEditor();
}

void TfrmAddress::Timer1Timer() {
    Timer1->stop();
    // Cancelling the editor, or leaving a field blank, on the first-entry prompt rejects the whole
    // address book window.
    if (!AskForNewContact() || !AddContactFromEditor())
        reject();
}

void TfrmAddress::btnEditClick() {
    const std::size_t row = CurrentRow();
    const AddressBookRows& rows = model_->Rows();
    // Rows marked deleted stay in the grid but refuse editing.
    if (rows[row].deleted) {
        MessageBox("Can't edit a deleted message", kBoxTitle);
        return;
    }
    TfrmEditEntry& editor = Editor();
    // The field takes a number of the book whole, even one longer than can be typed.
    const std::string shownNumber = rows.NumberText(row);
    // If the stored number is longer than kNumberLength, the cap is raised to its length, so
    // setText does not cut it.
    editor.Edit2->setMaxLength(
        std::max<int>(TfrmEditEntry::kNumberLength, static_cast<int>(shownNumber.size())));
    editor.Edit1->setText(ToQString(rows.NameText(row)));
    editor.Edit2->setText(ToQString(shownNumber));
    // The name field stays disabled while the editor is shown, and until this method returns.
    const NameFieldLock lock(*editor.Edit1);
    if (ShowModal(editor) != QDialog::Accepted)
        return;

    // Only an edit normalises the number, using the default country code from the settings.
    const std::string number =
        NormaliseNumber(FromQString(editor.Edit2->text()), settings_.DefaultCountryCode);
    // The editor is left showing the number as it will be stored.
    editor.Edit2->setText(ToQString(number));
    // The name cannot change here: the row's own name, never a shortened copy.
    const std::string name = rows[row].name;
    // A result of EntryWithoutFields is reported with the name; any other result passes silently.
    if (model_->Edit(row, name, number) == RowChange::EntryWithoutFields)
        MessageBox("Error updating record: " + FromQString(editor.Edit1->text()),
                   kApplicationTitle);
}

void TfrmAddress::btnDeleteClick() {
    const std::size_t row = CurrentRow();
    const std::string name = model_->Rows().NameText(row);
    // Nothing is deleted unless the answer is Yes.
    if (MessageBox("Delete " + name + " - Are you sure?", kBoxTitle, BoxButtons::YesNo) !=
        BoxAnswer::Yes)
        return;
    if (model_->Delete(row) == RowChange::EntryWithoutFields)
        MessageBox("Error deleting record: " + name, kApplicationTitle);
}

// ---------------------------------------------------------------------------
// Contacts in and out through files

void TfrmAddress::ImportContacts1Click() {
    // The book's own changes are in memory, not yet saved: no reading it again.
    if (!ImportContacts(*this, addressList_, groupList_, settings_, false))
        return;
    // An empty book's first-entry prompt has nothing left to ask.
    Timer1->stop();
    // After a successful import the grid is refilled from the list, and the first row is made
    // current.
    model_->Fill();
    SetCurrentRow(0);
    emit RecipientListChanged();
}

void TfrmAddress::ExportContacts1Click() {
    // Export only reads the lists, so nothing in this window changes.
    ExportContacts(*this, addressList_, groupList_);
}

// ---------------------------------------------------------------------------
// Layout

bool TfrmAddress::eventFilter(QObject* watched, QEvent* event) {
    // Only Panel2's resize events are acted on; every event still goes on to the base filter.
    if (watched == Panel2 && event->type() == QEvent::Resize)
        Guarded([this] { Panel2Resize(); })();
    return QDialog::eventFilter(watched, event);
}

void TfrmAddress::Panel2Resize() {
    // Buttons fill the panel's height, less 10 pixels above and below: a 55-pixel panel gives
    // 35-pixel buttons.
    const int height = Panel2->height() - 20;
    // OK keeps its width and sits 10 pixels from the right edge: on a 524-pixel panel, at width
    // 75, its left is 439.
    btnOK->setGeometry(Panel2->width() - btnOK->width() - 10, 10, btnOK->width(), height);
    for (QPushButton* button : {Button1, Button2, Button3, Button4, btnEdit, btnNew, btnDelete})
        button->setGeometry(button->x(), 10, button->width(), height);
}

}  // namespace corvane
