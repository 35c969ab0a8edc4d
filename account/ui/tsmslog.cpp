#include "account/ui/tsmslog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "account/log_table_model.h"
#include "account/message_log.h"
#include "platform/dialogs.h"
#include "platform/ui/application.h"
#include "platform/ui/bit_button.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/notices.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/ui/window_geometry.h"
#include "session/server_channel.h"
#include "settings/window_layout.h"
#include "storage/data_files.h"

namespace corvane {

namespace {

constexpr const char* kLogWindowKey = "WINLOG";
// The columns' widths until the user sets their own.
constexpr int kDesignedWidths[kLogFieldCount] = {48, 140, 72, 140, 100, 260};

QFrame* MakePanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

}  // namespace

Tsmslog::Tsmslog(DataList& logList, const DataList& addressList, ServerChannel& channel,
                 LayoutStore layouts, PanelStatusBar& mainStatusBar, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      logList_(logList),
      addressList_(addressList),
      channel_(channel),
      layouts_(std::move(layouts)),
      mainStatusBar_(mainStatusBar),
      model_(new LogTableModel(logList, this)) {
    CreateControls();
    CreateFilterRow();
}

Tsmslog::~Tsmslog() = default;

void Tsmslog::CreateControls() {
    setWindowTitle(QStringLiteral("Corvane Log"));
    setFont(ClassicFont(11));
    resize(498, 427);
    setMinimumHeight(150);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QLabel(QStringLiteral("SMS Message Log"), this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFont(ClassicFont(20, true));
    Panel1->setFixedHeight(41);
    column->addWidget(Panel1);
    // The filter row, made by CreateFilterRow, goes here.
    pnlFilter = MakePanel(this);
    column->addWidget(pnlFilter);

    Panel2 = MakePanel(this);
    auto* gridArea = new QVBoxLayout(Panel2);
    gridArea->setContentsMargins(1, 1, 1, 1);
    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Cells of several rows may be selected, for Resend.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setShowGrid(true);
    DBGrid1->setWordWrap(false);
    DBGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setMinimumSectionSize(1);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    // A click on a heading sorts by that column, a second click the other way
    // round, a third brings back the log's own order.
    DBGrid1->horizontalHeader()->setSortIndicatorClearable(true);
    DBGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    DBGrid1->setSortingEnabled(true);
    gridArea->addWidget(DBGrid1);
    column->addWidget(Panel2, 1);

    Panel3 = MakePanel(this);
    Panel3->setFixedHeight(51);
    btnClose = new QPushButton(QStringLiteral("Close"), Panel3);
    SetButtonKind(*btnClose, ButtonKind::Cancel);
    btnClose->resize(80, 31);
    // Its glyph from the desktop's icon theme, as the other programs show it.
    btnRefresh = new QPushButton(QIcon::fromTheme(QStringLiteral("view-refresh"),
                                                  style()->standardIcon(QStyle::SP_BrowserReload)),
                                 QStringLiteral("&Refresh"), Panel3);
    btnRefresh->resize(90, 31);
    Panel4 = new QFrame(Panel3);
    Panel4->setFrameStyle(QFrame::NoFrame);
    Panel4->resize(160, 31);
    btnFirst = new QPushButton(QStringLiteral("<<"), Panel4);
    btnPrev = new QPushButton(QStringLiteral("<"), Panel4);
    btnNext = new QPushButton(QStringLiteral(">"), Panel4);
    btnLast = new QPushButton(QStringLiteral(">>"), Panel4);
    // No button is the default: Enter in the grid closes nothing.
    for (QPushButton* button : {btnClose, btnRefresh, btnFirst, btnPrev, btnNext, btnLast})
        button->setAutoDefault(false);
    column->addWidget(Panel3);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(true);
    column->addWidget(StatusBar1);

    Panel3->installEventFilter(this);
    connect(btnRefresh, &QPushButton::clicked, this, Guarded([this] { btnRefreshClick(); }));
    connect(btnClose, &QPushButton::clicked, this, Guarded([this] { btnCloseClick(); }));
    connect(btnFirst, &QPushButton::clicked, this, Guarded([this] { btnFirstClick(); }));
    connect(btnPrev, &QPushButton::clicked, this, Guarded([this] { btnPrevClick(); }));
    connect(btnNext, &QPushButton::clicked, this, Guarded([this] { btnNextClick(); }));
    connect(btnLast, &QPushButton::clicked, this, Guarded([this] { btnLastClick(); }));

    connect(model_, &LogTableModel::SortRequested, this, [this](int column, bool descending) {
        Guarded([&] { DBGrid1Sort(column, descending); })();
    });

    // Centred on the screen until a layout of the user's is restored.
    CentreOnScreen(*this);
}

void Tsmslog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::AsPlaced, [this] { FormShow(); });
}

void Tsmslog::FormShow() {
    WindowGeometry geometry = GeometryOf(*this);
    ShowNotices(layouts_.RestoreWindow(kLogWindowKey, geometry));
    SetGeometry(*this, geometry);
    // The log as it is now, until the refresh has asked the gateway.
    view_.Update(logList_, addressList_);
    ShowRows();
    // The refresh runs once the window is on the screen, so that it shows (with
    // the hourglass) while the gateway is asked, rather than only afterwards.
    QTimer::singleShot(0, this, Guarded([this] {
                           if (isVisible())
                               RefreshLog();
                       }));
}

void Tsmslog::done(int result) {
    // A refresh waits for the gateway inside the show: closing then would leave
    // the modal loop that is about to start with no window to end it.
    if (refreshing_)
        return;
    Guarded([this] { FormClose(); })();
    QDialog::done(result);
}

void Tsmslog::closeEvent(QCloseEvent* event) {
    if (refreshing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Tsmslog::FormClose() {
    ShowNotices(layouts_.SaveWindow(kLogWindowKey, GeometryOf(*this)));
    ShowNotices(layouts_.SaveColumns(kLogWindowKey, ColumnWidthsOf(*DBGrid1->horizontalHeader())));
}

void Tsmslog::RefreshLog() {
    RefreshSteps();
    emit Refreshed();
}

void Tsmslog::RefreshSteps() {
    refreshing_ = true;
    EnableButtons(false);
    setCursor(Qt::WaitCursor);
    // However the refresh ends, the window can be used and closed again after it.
    struct Restore {
        Tsmslog& log;
        ~Restore() {
            log.unsetCursor();
            log.EnableButtons(true);
            log.refreshing_ = false;
        }
    } restore{*this};

    // Messages another program logged meanwhile (corvane-cli, a second sender)
    // come in first; this program's own changes not yet saved stay on top.
    DataList& log = logList_;
    if (log.ChangedOnDisk()) {
        if (log.HasUnsavedChanges())
            ShowNotices(SaveDataFile(log).Told);
        else
            LoadDataFile(log);
    }
    // The grid takes the log's current length; its columns their stored widths.
    view_.Update(logList_, addressList_);
    ShowRows();
    QHeaderView& header = *DBGrid1->horizontalHeader();
    std::vector<int> widths(std::begin(kDesignedWidths), std::end(kDesignedWidths));
    ShowNotices(layouts_.RestoreColumns(kLogWindowKey, widths));
    SetColumnWidths(header, widths);

    try {
        const LogRefreshOutcome outcome = UpdateLogStates(channel_, logList_, LogChanged);
        if (!channel_.IsShutDown()) {
            ShowNotices(outcome.Told);
            if (outcome.Status == LogRefreshStatus::LoginFailed)
                MessageBox("Unable to login to server", kApplicationTitle);
        }
    } catch (...) {
        // Whatever went wrong with the exchange ends it quietly: the answers
        // taken so far stay, and the log is still saved and shown.
    }
    // Closed whether this refresh used the connection or not; no QUIT.
    channel_.CloseSocket();
    if (!channel_.IsShutDown())
        ShowNotices(channel_.TakeNotices());
    if (LogChanged)
        ShowNotices(SaveDataFile(logList_).Told);

    // The answers may have moved entries into or out of the filter, or in the order.
    view_.Update(logList_, addressList_);
    ShowRows();
    btnLastClick();
    mainStatusBar_.SetPanelText(1, std::string());
}

void Tsmslog::btnRefreshClick() {
    // Widths the user has just set survive the refresh.
    ShowNotices(layouts_.SaveColumns(kLogWindowKey, ColumnWidthsOf(*DBGrid1->horizontalHeader())));
    RefreshLog();
}

void Tsmslog::btnCloseClick() {
    reject();
}

int Tsmslog::RowCount() const {
    return model_->rowCount() + 1;
}

int Tsmslog::CurrentRow() const {
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void Tsmslog::SetCurrentRow(int row) {
    if (row < 1) {
        DBGrid1->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex current = DBGrid1->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    const QModelIndex target = model_->index(row - 1, column);
    DBGrid1->setCurrentIndex(target);
    DBGrid1->scrollTo(target);
}

void Tsmslog::btnFirstClick() {
    if (RowCount() > 1)
        SetCurrentRow(1);
}

void Tsmslog::btnPrevClick() {
    if (CurrentRow() > 1)
        SetCurrentRow(CurrentRow() - 1);
}

void Tsmslog::btnNextClick() {
    if (CurrentRow() < RowCount() - 1)
        SetCurrentRow(CurrentRow() + 1);
}

void Tsmslog::btnLastClick() {
    SetCurrentRow(RowCount() - 1);
}

bool Tsmslog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel3 && event->type() == QEvent::Resize)
        Guarded([this] { Panel3Resize(); })();
    if (watched == edSearch && event->type() == QEvent::KeyPress) {
        bool taken = false;
        Guarded([&] { taken = SearchKeyPress(static_cast<QKeyEvent*>(event)); })();
        if (taken)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tsmslog::Panel3Resize() {
    const int buttonHeight = Panel3->height() - 20;
    btnClose->setGeometry(Panel3->width() - btnClose->width() - 10, 10, btnClose->width(),
                          buttonHeight);
    Panel4->setGeometry(10, 10, Panel4->width(), buttonHeight);
    btnRefresh->setGeometry(Panel4->x() + Panel4->width() + 10, 10, btnRefresh->width(),
                            buttonHeight);
    const int quarter = Panel4->width() / 4;
    int k = 0;
    for (QPushButton* button : {btnFirst, btnPrev, btnNext, btnLast}) {
        button->setGeometry(k * quarter, 0, quarter, Panel4->height());
        ++k;
    }
}

}  // namespace corvane
