#pragma once

// The log window: every message of the local log in a grid, oldest first. Each
// time it is shown (as soon as it is on the screen), and on Refresh, it first
// asks the gateway about the entries still pending and records their new
// delivery states, then shows the log.

#include <QDialog>

#include "settings/window_layout.h"

class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;

namespace corvane {

class DataList;
class LogTableModel;
class PanelStatusBar;
class ServerChannel;

class Tsmslog : public QDialog {
    Q_OBJECT
  public:
    // The log, the channel its refresh asks the gateway on, and where the window
    // keeps its layout. `mainStatusBar` is the main window's: its panel 1 is
    // emptied after each refresh.
    Tsmslog(DataList& logList, ServerChannel& channel, LayoutStore layouts,
            PanelStatusBar& mainStatusBar, QWidget* parent = nullptr);
    ~Tsmslog() override;

    // Controls, top to bottom.
    QLabel* Panel1;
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
    // entry i of the log is row i + 1. 0 when no entry is current.
    int CurrentRow() const;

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

    // Closing runs the close steps, whichever way it comes (Close, Escape, the
    // close box); while a refresh waits for the gateway the window stays open.
    void done(int result) override;

  Q_SIGNALS:
    // A refresh has ended: the grid shows the log with the answers taken.
    void Refreshed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    void RefreshSteps();
    // Makes grid row `row` (as CurrentRow counts) current, keeping the column.
    void SetCurrentRow(int row);
    int RowCount() const;

    DataList& logList_;
    ServerChannel& channel_;
    LayoutStore layouts_;
    PanelStatusBar& mainStatusBar_;
    LogTableModel* model_;
    bool refreshing_ = false;
};

}  // namespace corvane
