// The log window's additions to the grid: the filter row, the sort by column,
// and the buttons that export, count and resend the rows shown.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <set>

#include "account/log_export.h"
#include "account/log_records.h"
#include "account/log_statistics.h"
#include "account/log_table_model.h"
#include "account/ui/tfrm_log_statistics.h"
#include "account/ui/tsmslog.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "platform/ui/windows1252_controls.h"
#include "platform/win1252.h"
#include "storage/data_files.h"

namespace corvane {

namespace {

// How many recipients and months the statistics show.
constexpr int kStatisticsMonths = 12;
constexpr std::size_t kStatisticsRecipients = 20;

// A date typed as the fields ask for it: year, month, day ("2024-03-15", "2024-3-5").
std::optional<QDate> DateOf(const QString& text) {
    // The text is trimmed, and the format takes one or two digits for month and day, so " 2024-3-5
    // " and "2024-03-05" give the same date. An impossible date such as 2024-02-30 is invalid and
    // gives nothing, the same as text that is not a date.
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Adds a hidden warning icon at the field's right end. The theme's icon is used when the desktop
// has one, otherwise the style's. Only SetWarning makes it visible.
QAction* AddWarning(QLineEdit& edit, QStyle& style) {
    const QIcon icon = QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                        style.standardIcon(QStyle::SP_MessageBoxWarning));
    QAction* warning = edit.addAction(icon, QLineEdit::TrailingPosition);
    warning->setVisible(false);
    return warning;
}

// Shows or hides a date field's warning, and says why in its tool tip.
void SetWarning(QLineEdit& edit, QAction& warning, const QString& why) {
    // An empty reason hides the icon and puts back the field's usual hint as its tool tip. Any
    // other reason becomes the tool tip of both the icon and the field, so hovering either one
    // explains it.
    warning.setVisible(!why.isEmpty());
    warning.setToolTip(why);
    edit.setToolTip(why.isEmpty() ? QStringLiteral("A date as YYYY-MM-DD; empty for no limit")
                                  : why);
}

}  // namespace

// Builds the filter panel as two rows in pnlFilter: search, status and count above, dates and
// buttons below. It then connects every field to FilterChange. DBGrid1's selection model and
// model_ must already exist, because the code connects to the one and ShowCount reads the other.
void Tsmslog::CreateFilterRow() {
    auto* grid = new QGridLayout(pnlFilter);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);

    lblSearch = new QLabel(QStringLiteral("&Search:"), pnlFilter);
    edSearch = new QLineEdit(pnlFilter);
    edSearch->setPlaceholderText(QStringLiteral("Name, number or text"));
    edSearch->setClearButtonEnabled(true);
    KeepWindows1252(edSearch);
    lblSearch->setBuddy(edSearch);
    cbStatus = new QComboBox(pnlFilter);
    // The items follow kStateChoiceNames in order, and FilterOfFields turns the chosen index
    // straight into a StateChoice, so the two orders must stay the same.
    for (const char* name : kStateChoiceNames)
        cbStatus->addItem(QString::fromLatin1(name));
    cbStatus->setToolTip(QStringLiteral("Status"));
    lblCount = new QLabel(pnlFilter);
    lblCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lblFrom = new QLabel(QStringLiteral("&From:"), pnlFilter);
    edFrom = new QLineEdit(pnlFilter);
    lblTo = new QLabel(QStringLiteral("T&o:"), pnlFilter);
    edTo = new QLineEdit(pnlFilter);
    for (auto [label, edit] : {std::pair{lblFrom, edFrom}, std::pair{lblTo, edTo}}) {
        edit->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
        // Ten characters is exactly YYYY-MM-DD. The single-digit forms that DateOf accepts are
        // shorter.
        edit->setMaxLength(10);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) +
                            36);
        KeepWindows1252(edit);
        label->setBuddy(edit);
    }
    fromWarning_ = AddWarning(*edFrom, *style());
    toWarning_ = AddWarning(*edTo, *style());
    // Called with no reason so both fields start with their hint as tool tip before anything is
    // typed.
    SetWarning(*edFrom, *fromWarning_, {});
    SetWarning(*edTo, *toWarning_, {});

    btnResend = new QPushButton(QStringLiteral("Rese&nd"), pnlFilter);
    btnResend->setToolTip(
        QStringLiteral("The selected rows' recipients and the first row's text into the main "
                       "window, to send again"));
    btnExport = new QPushButton(QStringLiteral("&Export..."), pnlFilter);
    btnExport->setToolTip(QStringLiteral("The rows shown, as a CSV file"));
    btnStatistics = new QPushButton(QStringLiteral("S&tatistics..."), pnlFilter);
    // With auto-default off, none of these buttons becomes the dialog's default on focus, so
    // Return typed into a field does not press it.
    for (QPushButton* button : {btnResend, btnExport, btnStatistics})
        button->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(lblSearch);
    top->addWidget(edSearch, 1);
    top->addWidget(cbStatus);
    top->addWidget(lblCount);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblFrom);
    bottom->addWidget(edFrom);
    bottom->addWidget(lblTo);
    bottom->addWidget(edTo);
    bottom->addStretch(1);
    bottom->addWidget(btnResend);
    bottom->addWidget(btnExport);
    bottom->addWidget(btnStatistics);
    grid->addLayout(top, 0, 0);
    grid->addLayout(bottom, 1, 0);

    // Every change of a field filters at once.
    connect(edSearch, &QLineEdit::textChanged, this, Guarded([this] { FilterChange(); }));
    connect(edFrom, &QLineEdit::textChanged, this, Guarded([this] { FilterChange(); }));
    connect(edTo, &QLineEdit::textChanged, this, Guarded([this] { FilterChange(); }));
    connect(cbStatus, &QComboBox::currentIndexChanged, this, Guarded([this] { FilterChange(); }));
    connect(btnExport, &QPushButton::clicked, this, Guarded([this] { btnExportClick(); }));
    connect(btnStatistics, &QPushButton::clicked, this, Guarded([this] { btnStatisticsClick(); }));
    connect(btnResend, &QPushButton::clicked, this, Guarded([this] { btnResendClick(); }));
    // Both selection and current-row changes count, because SelectedEntries falls back to the
    // current row when nothing is selected. During a refresh the button stays off.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { btnResend->setEnabled(!refreshing_ && !SelectedEntries().empty()); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { btnResend->setEnabled(!refreshing_ && !SelectedEntries().empty()); });

    // Ctrl+F goes to the search; Escape there clears it (and closes the window
    // only once it is empty).
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        edSearch->setFocus(Qt::ShortcutFocusReason);
        edSearch->selectAll();
    });
    // Key events for edSearch pass through this window's event filter first.
    edSearch->installEventFilter(this);

    // Gives the count label its first text before any filter runs.
    ShowCount();
}

// True means the key is used up. That happens only for a plain Escape, with no modifier, while the
// search holds text; it empties the field, which filters again through textChanged. Any other key,
// or Escape on an empty field, returns false and is handled as usual.
bool Tsmslog::SearchKeyPress(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier ||
        edSearch->text().isEmpty())
        return false;
    edSearch->clear();
    return true;
}

LogFilter Tsmslog::FilterOfFields() {
    LogFilter filter;
    filter.search = edSearch->text();
    // currentIndex is -1 when nothing is chosen, so it is clamped to the first choice.
    filter.state = StateChoice(std::max(0, cbStatus->currentIndex()));
    const QString fromText = edFrom->text().trimmed();
    const QString toText = edTo->text().trimmed();
    // An empty or unreadable date leaves its side open, so a half-typed date filters as no limit
    // while its warning shows.
    filter.from = DateOf(fromText);
    filter.to = DateOf(toText);
    const QString notADate = QStringLiteral("Not a date: type it as YYYY-MM-DD");
    const QString reversed = QStringLiteral("From is after To: no message can be in between");
    // A field that holds text but no date warns of that first. Otherwise both fields show the
    // reversed warning when the range is reversed, e.g. From 2024-05-01 and To 2024-04-01. Text of
    // only spaces is trimmed to empty and warns of nothing.
    SetWarning(*edFrom, *fromWarning_,
               !fromText.isEmpty() && !filter.from ? notADate
               : filter.RangeReversed()            ? reversed
                                                   : QString());
    SetWarning(*edTo, *toWarning_,
               !toText.isEmpty() && !filter.to ? notADate
               : filter.RangeReversed()        ? reversed
                                               : QString());
    return filter;
}

// Runs on each keystroke in any field and on each status choice, and reads the whole filter from
// the fields again each time.
void Tsmslog::FilterChange() {
    view_.SetFilter(FilterOfFields());
    ShowRows();
}

void Tsmslog::DBGrid1Sort(int column, bool descending) {
    view_.SetOrder({column, descending});
    ShowRows();
}

// Reloads the grid from view_ and keeps the cursor on the same message. Row numbers change with
// the filter, so the current row is turned into its log entry and column before the model changes.
// Afterwards the row showing that entry is looked up again.
void Tsmslog::ShowRows() {
    const QModelIndex current = DBGrid1->currentIndex();
    const std::optional<std::size_t> currentEntry =
        current.isValid() ? std::optional<std::size_t>(model_->EntryOf(current.row()))
                          : std::nullopt;
    const int column = current.isValid() ? current.column() : 0;

    // A null row list makes the model show every entry, with row i as entry i, which the lookup
    // below relies on.
    model_->SetRows(view_.ShowsEverything() ? nullptr : &view_.Rows());
    ShowCount();

    // This is the fallback when the message is no longer shown or nothing was current: the last
    // row, or -1 on an empty grid, which leaves the cursor unset. Example: with entry 57 current
    // and the filter now leaving entries 3, 57 and 90, the cursor lands on row 1; leaving only 3
    // and 90 puts it on row 1 as well, the last row.
    int row = model_->rowCount() - 1;
    if (currentEntry) {
        if (view_.ShowsEverything()) {
            if (*currentEntry < std::size_t(model_->rowCount()))
                row = int(*currentEntry);
        } else {
            const std::vector<std::uint32_t>& rows = view_.Rows();
            const auto found = std::find(rows.begin(), rows.end(), *currentEntry);
            if (found != rows.end())
                row = int(found - rows.begin());
        }
    }
    if (row >= 0) {
        const QModelIndex target = model_->index(row, column);
        DBGrid1->setCurrentIndex(target);
        DBGrid1->scrollTo(target);
    }
    // Set here after the cursor move, as well as by the selection signals.
    btnResend->setEnabled(!refreshing_ && !SelectedEntries().empty());
}

void Tsmslog::ShowCount() {
    // Compares the rows shown with every message in the log, e.g. "40 of 1200 messages" under a
    // filter; the two numbers are equal without one.
    lblCount->setText(
        QStringLiteral("%1 of %2 messages").arg(model_->rowCount()).arg(logList_.Count()));
}

// Returns the log entries behind the selected rows, in row order, each once. A selection is stored
// as ranges, which can repeat a row across column ranges, so rows are gathered in a set first.
// With no selection the current row counts alone. Rows beyond the model's count are skipped, so a
// stale selection gives no entry.
std::vector<std::size_t> Tsmslog::SelectedEntries() const {
    std::set<int> rows;
    for (const QItemSelectionRange& range : DBGrid1->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(row);
    }
    if (rows.empty() && DBGrid1->currentIndex().isValid())
        rows.insert(DBGrid1->currentIndex().row());
    std::vector<std::size_t> entries;
    for (const int row : rows) {
        if (row < model_->rowCount())
            entries.push_back(model_->EntryOf(row));
    }
    return entries;
}

void Tsmslog::EnableButtons(bool enabled) {
    for (QPushButton* button : {btnRefresh, btnClose, btnExport, btnStatistics})
        button->setEnabled(enabled);
    // Resend also needs a selection, so enabling all the buttons can still leave it off.
    btnResend->setEnabled(enabled && !SelectedEntries().empty());
}

// Saves the rows held in view_ as CSV to a file the user picks, and asks before replacing an
// existing file.
void Tsmslog::btnExportClick() {
    QFileDialog dialog(this, QStringLiteral("Export Log"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A file that exists is asked about in the program's own box below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // Starts in the folder of this window's last export, or else in the home folder. The suggested
    // name ends in today's local date in ISO form.
    dialog.setDirectory(exportFolder_.isEmpty() ? QDir::homePath() : exportFolder_);
    dialog.selectFile(QStringLiteral("corvane-log-%1.csv")
                          .arg(CurrentClock().LocalNow().date().toString(Qt::ISODate)));
    // Cancel, or a dialog that returns no file, ends the export with nothing written.
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // Remembered before the replace question, so declining still starts the next export in that
    // folder.
    exportFolder_ = QFileInfo(path).absolutePath();
    // Any answer but Yes leaves the existing file untouched.
    if (QFileInfo::exists(path) &&
        MessageBox(FromQString(path) + " already exists.\rDo you want to replace it?",
                   kApplicationTitle, BoxButtons::YesNo) != BoxAnswer::Yes)
        return;

    const std::vector<std::uint32_t>& rows = view_.Rows();
    const std::string csv = LogCsv(logList_, rows, LogTimeReader());
    // A returned text is the reason the write failed, and the message then tells the user that
    // nothing was written.
    if (const std::optional<QString> error = WriteFileAtomically(path, csv)) {
        MessageBox("The log could not be exported to " + FromQString(path) + ":\r" +
                       FromQString(*error) + "\rNothing was written.",
                   kApplicationTitle);
        return;
    }
    // Only a successful write reaches the status bar, together with the number of rows exported.
    StatusBar1->showMessage(
        QStringLiteral("%1 messages exported to %2").arg(rows.size()).arg(path));
}

// Counts fresh figures from the whole log on each click and shows them in the dialog given by
// SetStatisticsDialog. Without such a dialog the click does nothing.
void Tsmslog::btnStatisticsClick() {
    if (statisticsDialog_ == nullptr)
        return;
    // Today's local date anchors the months that are counted back, and the two constants set the
    // limits.
    statisticsDialog_->ShowFigures(CountLog(logList_, CurrentClock().LocalNow().date(),
                                            kStatisticsMonths, kStatisticsRecipients,
                                            LogTimeReader()));
    ShowModal(*statisticsDialog_);
}

void Tsmslog::btnResendClick() {
    const std::vector<std::size_t> entries = SelectedEntries();
    // Checked again here rather than relying on the button's enabled state alone.
    if (entries.empty() || refreshing_)
        return;
    // Built while the selection still exists, before accept() closes the window.
    const LogResend resend = ResendOfEntries(logList_, entries);
    // The window closes first, so that the main window it hands over to comes forward.
    accept();
    emit ResendRequested(resend);
}

}  // namespace corvane
