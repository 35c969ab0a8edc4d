#pragma once

// The main window: the message editor, the recipient list and the menu from
// which every other window is opened. Its handlers keep the names the program's
// design gives them; each hands the work to the code of its own folder, with the
// program state and the controls that code needs.

#include <QMainWindow>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

namespace corvane {

class MemoEdit;
class PanelStatusBar;
class ProgramWindows;
struct ProgramState;
class RadioGroup;
class SortedListBox;
struct LogResend;

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    // The create steps read the settings from the state's environment. The
    // other windows in `windows` are created right after this one, as its children.
    TForm1(ProgramState& state, const ProgramWindows& windows);
    ~TForm1() override;

    ProgramState& State() { return state_; }

    // Controls, top to bottom.
    QFrame* Panel2;
    QLabel* Panel9;
    RadioGroup* RadioGroup1;
    QFrame* Panel4;
    QLabel* Label1;
    QLabel* Label2;
    QFrame* Panel1;
    QFrame* Panel5;
    SortedListBox* ListBox1;
    QFrame* Panel6;
    MemoEdit* Memo1;
    QFrame* Panel7;
    QFrame* Panel3;
    QPushButton* btnSend;
    QPushButton* btnClose;
    PanelStatusBar* StatusBar1;
    QTimer* CloseProgramTimer;

    // The main menu.
    QMenuBar* MainMenu1;
    QMenu* File1;
    QAction* Exit1;
    QMenu* Edit1;
    QAction* AddressBook1;
    QAction* Groups1;
    QAction* ClearMessage1;
    QAction* RestoreMessage1;
    QAction* N1;
    QAction* Setup1;
    QAction* SendersNumber1;
    QMenu* View1;
    QAction* Log1;
    QAction* Credit1;
    QAction* Usage1;
    QMenu* Help1;
    QAction* CheckWebforUpdates1;
    QAction* About1;

    // Event handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void Panel3Resize();
    void btnCloseClick();
    void Exit1Click();
    void CloseProgramTimerTimer();
    void Memo1Change();
    // Filters a key stroke typed into the editor; true when it was discarded or
    // replaced here, false when the editor should take it as it is.
    bool Memo1KeyPress(QKeyEvent* event);
    void ClearMessage1Click();
    void RestoreMessage1Click();
    void FillRecipientList();
    void btnSendClick();
    void AddressBook1Click();
    void Groups1Click();
    void Setup1Click();
    // Account services and help.
    void Log1Click();
    void Credit1Click();
    void Usage1Click();
    void SendersNumber1Click();
    void CheckWebforUpdates1Click();
    void About1Click();
    void CheckForNewVersion();
    // Resend in the log window: its rows' recipients become the selection and the
    // first row's text the message, for the user to send.
    void ResendFromLog(const LogResend& resend);

  Q_SIGNALS:
    // The close steps have run; the program ends with the main window.
    void Closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    void CreateMenu();
    void ConnectHandlers();

    ProgramState& state_;
    const ProgramWindows& windows_;
    bool shown_ = false;
    bool closed_ = false;
};

}  // namespace corvane
