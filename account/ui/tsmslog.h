#pragma once

// The log window: every message of the local log in a grid, oldest first. Each
// time it is shown (as soon as it is on the screen), and on Refresh, it first
// asks the gateway about the entries still pending and records their new
// delivery states, then shows the log.
//
// A filter row above the grid narrows it to the messages the user looks for (a
// search, a status, a range of sent dates), a click on a column heading sorts
// by that column, and the rows shown can be exported as CSV, counted in the
// statistics or sent again from the main window.

#include <QDialog>
#include <memory>

#include "account/log_resend.h"
#include "account/log_view.h"
#include "settings/window_layout.h"

class QAction;
class QComboBox;
class QKeyEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

namespace corvane {

class DataList;
class LogTableModel;
class PanelStatusBar;
class ServerChannel;
class TfrmLogStatistics;

class Tsmslog : public QDialog {
    Q_OBJECT
  public:
    // The log, the channel its refresh asks the gateway on, and where the window
    // keeps its layout; the address book gives the search the contacts' numbers.
    // `mainStatusBar` is the main window's: its panel 1 is emptied after each
    // refresh.
    Tsmslog(DataList& logList, const DataList& addressList, ServerChannel& channel,
            LayoutStore layouts, PanelStatusBar& mainStatusBar, QWidget* parent = nullptr);
    ~Tsmslog() override;

    // Controls, top to bottom.
    QLabel* Panel1;
    // The filter row.
    QFrame* pnlFilter;
    QLabel* lblSearch;
    QLineEdit* edSearch;
    QComboBox* cbStatus;
    QLabel* lblCount;
    QLabel* lblFrom;
    QLineEdit* edFrom;
    QLabel* lblTo;
    QLineEdit* edTo;
    QPushButton* btnResend;
    QPushButton* btnExport;
    QPushButton* btnStatistics;
    QFrame* Panel2;
    QTableView* DBGrid1;
    QFrame* Panel3;
    QPushButton* btnClose;
    QPushButton* btnRefresh;
    QFrame* Panel4;
    QPushButton* btnFirst;
    QPushButton* btnPrev;
    QPushButton* btnNext;
    QPushButton* btnLast;
    QStatusBar* StatusBar1;

    // Set once an answer from the gateway has changed a log entry; from then on
    // every refresh saves the log. Never cleared while the program runs.
    bool LogChanged = false;

    LogTableModel& Model() { return *model_; }
    // The grid's current row counted as the grid shows it: 0 is the heading row,
    // the first row shown is row 1. 0 when no entry is current.
    int CurrentRow() const;
    // Which entries the grid shows, and in what order.
    const LogView& View() const { return view_; }

    // The dialog Statistics... opens, created after this window.
    void SetStatisticsDialog(TfrmLogStatistics& dialog) { statisticsDialog_ = &dialog; }

    // Event handlers.
    void FormShow();
    void FormClose();
    void RefreshLog();
    void btnRefreshClick();
    void btnCloseClick();
    void btnFirstClick();
    void btnPrevClick();
    void btnNextClick();
    void btnLastClick();
    void Panel3Resize();
    // The filter row and the grid's headings.
    void FilterChange();
    void DBGrid1Sort(int column, bool descending);
    void btnExportClick();
    void btnStatisticsClick();
    void btnResendClick();

    // Closing runs the close steps, whichever way it comes (Close, Escape, the
    // close box); while a refresh waits for the gateway the window stays open.
    void done(int result) override;

  Q_SIGNALS:
    // A refresh has ended: the grid shows the log with the answers taken.
    void Refreshed();
    // Resend was pressed: the main window takes these recipients and text. The
    // window has closed.
    void ResendRequested(const LogResend& resend);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    void CreateFilterRow();
    // The grid shows the view's rows again, the entry that was current kept
    // current when it is still shown, else the last row.
    void ShowRows();
    // The filter the row's fields describe; the date fields say when they do not
    // read as a date, or From is after To.
    LogFilter FilterOfFields();
    // The log entries of the rows the user has selected, in row order (the
    // current row when no cell is selected).
    std::vector<std::size_t> SelectedEntries() const;
    void EnableButtons(bool enabled);
    // "N of M messages".
    void ShowCount();
    // Escape in the search field clears it; true when the key was taken.
    bool SearchKeyPress(QKeyEvent* event);
    void RefreshSteps();
    // Makes grid row `row` (as CurrentRow counts) current, keeping the column.
    void SetCurrentRow(int row);
    int RowCount() const;

    DataList& logList_;
    const DataList& addressList_;
    ServerChannel& channel_;
    LayoutStore layouts_;
    PanelStatusBar& mainStatusBar_;
    LogTableModel* model_;
    LogView view_;
    TfrmLogStatistics* statisticsDialog_ = nullptr;
    QAction* fromWarning_ = nullptr;
    QAction* toWarning_ = nullptr;
    // Where the last export went, for the next one.
    QString exportFolder_;
    bool refreshing_ = false;
};

}  // namespace corvane
