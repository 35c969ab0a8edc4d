#pragma once

// The Send button: hands the editor's text to the gateway for every selected
// recipient, a selected group standing for its members, or for one typed number
// when nothing is selected. The selection is the operation's progress record:
// each recipient is deselected once its outcome is known.

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace corvane {

struct AppSettings;
class DataList;
class MemoEdit;
class PanelStatusBar;
class PersonalText;
class RadioGroup;
struct RecipientLists;
class ServerChannel;
class SortedListBox;
class TdlgConfirmSend;
class TdlgEnterNumber;

// What Send works on besides the controls.
struct SendParts {
    ServerChannel& Channel;
    DataList& LogList;                 // each accepted message is added and saved
    const DataList& GroupList;         // a selected group stands for its members
    const RecipientLists& Recipients;  // an item's text leads back to its number
    const AppSettings& Settings;       // the country code and the sender number
    const std::string& SignatureSuffix;
    std::string& SavedMessage;  // the editor's text, kept for "&Restore Message"
};

// The main window's controls that Send reads or changes.
struct SendControls {
    MemoEdit* Memo1;
    SortedListBox* ListBox1;
    RadioGroup* RadioGroup1;
    QPushButton* btnSend;
    QPushButton* btnClose;
    PanelStatusBar* StatusBar1;
    QAction* RestoreMessage1;
    TdlgEnterNumber* dlgEnterNumber;
    TdlgConfirmSend* dlgConfirmSend;
    // Shown while a send to more than one recipient runs.
    QPushButton* btnStop;
    QProgressBar* SendProgress;
    // The main window's counter update, run when the send ends.
    std::function<void()> Memo1Change;
};

// The names Send would send to now: the selected items in list order, a selected
// group standing for its members; empty when nothing is selected.
std::vector<std::string> SelectedRecipientNames(const RecipientLists& recipients,
                                                const DataList& groupList, const QListWidget& list);

class SendOperation {
  public:
    SendOperation(const SendParts& parts, const SendControls& controls);
    void Run();

    // Stops the send before its next recipient: a message already handed to the
    // gateway is waited for and recorded, the recipients not yet sent to stay
    // selected, and the send ends as after its last recipient (the session
    // ended, the results so far shown). Stop shows no more once it is asked.
    void Stop();
    // The Stop button (and Escape): Stop, and the result box names the
    // recipients not sent to. Pressed again, it does nothing more.
    void StopByUser();

  private:
    // Steps before anything is sent; false when the send ends there.
    bool CheckMessageAndDestination();
    // Replaces each selected group item by its members.
    void ExpandSelectedGroups();
    // The recipients about to be sent to: the typed number, or the selected
    // items in list order. `fill` are the names their fields are filled with.
    void Recipients(std::vector<std::string>& shown, std::vector<std::string>& fill) const;
    // A personal text too long for some recipient once filled in is refused.
    bool CheckFilledTexts();
    // Above the user's threshold, asks first; false when nothing is to be sent.
    bool ConfirmLargeSend();
    // Puts back the selection as it was before the groups were expanded.
    void RestoreSelection();
    // Shows the progress bar and Stop for a send to more than one recipient.
    void StartProgress();
    // Brings the progress bar up to the recipients dealt with.
    void ShowProgress();
    // The text read afresh for one recipient: false, after saying why, when it
    // holds an unknown field or is too long for them once filled in.
    bool CheckFilledText(const PersonalText& text, const std::string& name,
                         const std::string& recipient);
    // Sends to each selected item in list order; false when the login failed.
    bool SendToSelection();
    void ShowResults();
    void EndSend();
    void FinalStage();

    SendParts parts_;
    SendControls controls_;
    // The result line of each recipient, shown in boxes of up to 16 lines.
    std::vector<std::string> results_;
    // The number typed into the destination dialog, while it waits to be sent.
    bool typedDestination_ = false;
    std::string typedNumber_;
    bool hourglass_ = false;
    std::vector<bool> selectionBefore_;
    // Recipients dealt with, for the progress bar.
    int done_ = 0;
    QElapsedTimer progressShown_;
    QTimer progressLater_;
    bool stopRequested_ = false;
    bool stoppedByUser_ = false;
};

}  // namespace corvane
