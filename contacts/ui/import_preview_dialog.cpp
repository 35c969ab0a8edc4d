/*
 * Shows the rows an import would store, and reads the contact file into them while the window is
 * up. The constructor builds the controls and wires a zero-interval single-shot timer. The first
 * show starts that timer, and each timeout runs ReadSome: it feeds the reader's contacts into the
 * plan for about 30 ms, asks the model to show the new rows, and restarts the timer until the
 * reader stops reporting More. The plan is the shared state: the model, the counts label and the
 * choice buttons all read it, and OK passes its rows to ApplyImport. done stops the timer, so no
 * piece is read after the window closes.
 */
#include "contacts/ui/import_preview_dialog.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <set>

#include "contacts/import_preview_model.h"
#include "platform/dialogs.h"
#include "platform/ui/application.h"
#include "platform/ui/bit_button.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/notices.h"
#include "platform/win1252.h"
#include "settings/app_settings.h"

namespace corvane {

namespace {

// Starting widths in pixels, indexed by column; CreateControls reads ImportPreviewModel::Columns
// entries from this array, so that count must not exceed the five given here.
constexpr int kColumnWidths[] = {180, 125, 120, 330, 80};
// How long the window reads the file before it answers the user again.
constexpr qint64 kReadMilliseconds = 30;

// Space in the grid ticks the selected rows, or unticks them when all are ticked.
class SpaceTicks : public QObject {
  public:
    // Parented to the grid, so the filter is destroyed with it; the model is only pointed to, not
    // owned.
    SpaceTicks(QTableView* grid, ImportPreviewModel* model)
        : QObject(grid), grid_(grid), model_(model) {
        grid->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Any other event or key goes on to the grid untouched, because the filter returns false.
        if (watched != grid_ || event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space)
            return false;
        const QModelIndexList rows = grid_->selectionModel()->selectedRows();
        // A row counts as unticked only when it reports a valid check state other than Checked.
        // Example: three selected rows, two ticked and one not, give allTicked false, so all three
        // get ticked; a second Space then unticks all three.
        bool allTicked = true;
        for (const QModelIndex& row : rows) {
            const QVariant state = model_->data(row, Qt::CheckStateRole);
            if (state.isValid() && state.toInt() != Qt::Checked)
                allTicked = false;
        }
        for (const QModelIndex& row : rows)
            model_->SetTicked(row.row(), !allTicked);
        // Space is consumed, so the view does not also act on it.
        return true;
    }

  private:
    QTableView* grid_;
    ImportPreviewModel* model_;
};

}  // namespace

// plan_ is built from the two lists before model_, which is given it. CreateControls runs before
// the connections, because they need the buttons and grid it creates.
ImportPreviewDialog::ImportPreviewDialog(ContactFileReader& reader, DataList& addressList,
                                         DataList& groupList, const AppSettings& settings,
                                         QWidget* parent)
    : QDialog(parent),
      reader_(reader),
      addressList_(addressList),
      groupList_(groupList),
      settings_(settings),
      plan_(addressList, groupList, settings.DefaultCountryCode),
      model_(new ImportPreviewModel(plan_, this)),
      readTimer_(new QTimer(this)) {
    CreateControls();
    readTimer_->setSingleShot(true);
    // Interval zero: the next piece runs as soon as the event loop has handled what is already
    // waiting, so painting and clicks come between pieces.
    readTimer_->setInterval(0);
    connect(readTimer_, &QTimer::timeout, this, Guarded([this] { ReadSome(); }));
    // The counts label follows every change of ticks or choices that the model reports.
    connect(model_, &ImportPreviewModel::CountsChanged, this, [this] { ShowCounts(); });
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
    // Cancel reaches done, which stops the reading timer.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnKeep, &QPushButton::clicked, this,
            Guarded([this] { ChooseForSelected(RowChoice::Keep); }));
    connect(btnReplace, &QPushButton::clicked, this,
            Guarded([this] { ChooseForSelected(RowChoice::Replace); }));
    connect(btnAddSecond, &QPushButton::clicked, this,
            Guarded([this] { ChooseForSelected(RowChoice::AddSecond); }));
    // Owned by the grid through its parent, so no pointer to it is kept.
    new SpaceTicks(grdRows, model_);
    connect(grdRows->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ShowChoiceButtons(); });
}

ImportPreviewDialog::~ImportPreviewDialog() = default;

void ImportPreviewDialog::CreateControls() {
    setWindowTitle(QStringLiteral("Import Contacts"));
    setFont(ClassicFont(11));
    resize(900, 480);
    setSizeGripEnabled(true);

    auto* column = new QVBoxLayout(this);
    lblFile =
        new QLabel(ToQString("Contacts in " + FromQString(QFileInfo(reader_.Path()).fileName()) +
                             ", as they will be stored:"),
                   this);
    column->addWidget(lblFile);

    grdRows = new QTableView(this);
    grdRows->setModel(model_);
    grdRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRows->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRows->setWordWrap(false);
    grdRows->setTabKeyNavigation(false);
    grdRows->setCornerButtonEnabled(false);
    // Fixed rows of one height: tens of thousands of rows are laid out at once.
    QHeaderView* rows = grdRows->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(18);
    grdRows->horizontalHeader()->setHighlightSections(false);
    grdRows->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < ImportPreviewModel::Columns; ++i)
        grdRows->setColumnWidth(i, kColumnWidths[i]);
    column->addWidget(grdRows, 1);

    lblCounts = new QLabel(this);
    lblCounts->setWordWrap(true);
    column->addWidget(lblCounts);

    auto* choices = new QHBoxLayout;
    lblChoice = new QLabel(QStringLiteral("Selected rows with another number:"), this);
    btnKeep = new QPushButton(QStringLiteral("&Keep stored number"), this);
    btnReplace = new QPushButton(QStringLiteral("&Replace number"), this);
    btnAddSecond = new QPushButton(QStringLiteral("&Add as second contact"), this);
    choices->addWidget(lblChoice);
    // Not auto-default, so focusing a choice button does not make it the button that Enter
    // presses.
    for (QPushButton* button : {btnKeep, btnReplace, btnAddSecond}) {
        button->setAutoDefault(false);
        choices->addWidget(button);
    }
    choices->addStretch(1);
    column->addLayout(choices);

    auto* bottom = new QHBoxLayout;
    pbReading = new QProgressBar(this);
    // A range of 0 to 1000 gives the bar steps of a tenth of a percent; ReadSome scales the
    // reader's fraction by the same 1000.
    pbReading->setRange(0, 1000);
    pbReading->setFormat(QStringLiteral("Reading the file... %p%"));
    bottom->addWidget(pbReading, 1);
    bottom->addStretch(0);
    // Placed by the layout; OK is the default once the file is read.
    MakeOkCancel(*this, btnOK, QRect(), btnCancel, QRect(), CancelEnter::PressesOk);
    SetButtonKind(*btnOK, ButtonKind::OK);
    SetButtonKind(*btnCancel, ButtonKind::Cancel);
    // Disabled until ReadingEnded, so OK cannot apply a half-read plan.
    btnOK->setEnabled(false);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    column->addLayout(bottom);

    SetTabOrder({grdRows, btnKeep, btnReplace, btnAddSecond, btnOK, btnCancel});
    // Shows zero counts and disables the choice buttons before any row exists.
    ShowCounts();
    ShowChoiceButtons();
}

void ImportPreviewDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre, [this] { FormShow(); });
}

void ImportPreviewDialog::FormShow() {
    // A dialog shown a second time does not read the file again.
    if (started_)
        return;
    // Read once the window is up, a piece at a time, so that it paints, moves
    // and takes Cancel while a long file is read.
    started_ = true;
    reading_ = true;
    // Focus starts on Cancel, because OK is still disabled while reading.
    btnCancel->setFocus();
    readTimer_->start();
}

// Every way out passes here: OK, Cancel, Escape, the close box, and the refusals in ReadSome.
// Stopping the timer and clearing reading_ makes a timeout already queued do nothing.
void ImportPreviewDialog::done(int result) {
    readTimer_->stop();
    reading_ = false;
    QDialog::done(result);
}

void ImportPreviewDialog::ReadSome() {
    if (!reading_)
        return;
    // A few pieces at a time, for no longer than a moment, then back to the
    // event loop.
    QElapsedTimer watch;
    watch.start();
    std::vector<ImportedContact> contacts;
    ContactFileReader::Progress progress;
    do {
        // Cleared for each piece, so each contact is added to the plan only once.
        contacts.clear();
        progress = reader_.ReadSome(contacts);
        for (const ImportedContact& contact : contacts)
            plan_.Add(contact);
    } while (progress == ContactFileReader::Progress::More && watch.elapsed() < kReadMilliseconds);
    // New rows are shown once per batch, not once per contact.
    model_->ShowNewRows();
    // The fraction is scaled to the bar's 0 to 1000 range and truncated: 0.4567 read gives 456.
    pbReading->setValue(static_cast<int>(reader_.Fraction() * 1000));
    if (progress == ContactFileReader::Progress::More) {
        readTimer_->start();
        return;
    }
    reading_ = false;
    // On failure the reader's problem is shown and the dialog is rejected, so nothing from a
    // partly read file is applied.
    if (progress == ContactFileReader::Progress::Failed) {
        MessageBox(reader_.Problem()->text, kApplicationTitle);
        reject();
        return;
    }
    // A file read to its end that yields no usable row is refused the same way.
    if (!plan_.HasUsableRow()) {
        MessageBox(NoUsableRowProblem(reader_.Path()).text, kApplicationTitle);
        reject();
        return;
    }
    ReadingEnded();
}

void ImportPreviewDialog::ReadingEnded() {
    pbReading->hide();
    btnOK->setEnabled(true);
    btnOK->setDefault(true);
    grdRows->setFocus();
    // The first row becomes current and selected, so Space and the choice buttons act on it at
    // once.
    grdRows->selectionModel()->setCurrentIndex(
        model_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ShowChoiceButtons();
}

void ImportPreviewDialog::ShowChoiceButtons() {
    bool otherNumber = false;
    // While reading, the buttons stay off even when rows are selected.
    if (!reading_) {
        for (const QModelIndex& row : grdRows->selectionModel()->selectedRows()) {
            // The grid's row number is used directly as the plan's index; one such row is enough
            // to enable all three buttons.
            if (plan_[static_cast<std::size_t>(row.row())].state == RowState::OtherNumber) {
                otherNumber = true;
                break;
            }
        }
    }
    for (QPushButton* button : {btnKeep, btnReplace, btnAddSecond})
        button->setEnabled(otherNumber);
}

void ImportPreviewDialog::ShowCounts() {
    lblCounts->setText(ToQString(ImportCountsText(plan_.Counts())));
}

void ImportPreviewDialog::ChooseForSelected(RowChoice choice) {
    std::vector<int> rows;
    // Every selected row is passed, in the selection model's order.
    for (const QModelIndex& row : grdRows->selectionModel()->selectedRows())
        rows.push_back(row.row());
    model_->SetChoice(rows, choice);
}

void ImportPreviewDialog::btnOKClick() {
    // OK can still be reached by a direct call while reading; it then does nothing.
    if (reading_)
        return;
    // result_ keeps what changed, for Result() once the dialog has closed.
    result_ = ApplyImport(plan_.Rows(), addressList_, groupList_);
    // One save of each file that changed; a failure is told and the changes
    // stay in memory for the next save, as with every save of the lists.
    if (result_.addressesChanged)
        ShowNotices(SaveDataFile(addressList_).Told);
    if (result_.groupsChanged)
        ShowNotices(SaveDataFile(groupList_).Told);
    // The dialog is accepted even when a save failed, since the changes are already in the lists.
    accept();
}

}  // namespace corvane
