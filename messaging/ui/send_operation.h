#pragma once

// The Send button: hands the editor's text to the gateway for every selected
// recipient, a selected group standing for its members, or for one typed number
// when nothing is selected. The selection is the operation's progress record:
// each recipient is deselected once its outcome is known.

#include <string>
#include <vector>

#include "messaging/send_message.h"
#include "platform/notice.h"

class QAction;
class QPushButton;

namespace corvane {

struct AppSettings;
class DataList;
class MemoEdit;
class PanelStatusBar;
class RadioGroup;
struct RecipientLists;
class ServerChannel;
class SortedListBox;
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
};

class SendOperation {
  public:
    SendOperation(const SendParts& parts, const SendControls& controls);
    void Run();

    // Stops the send before its next recipient: a message already handed to the
    // gateway is waited for and recorded, the recipients not yet sent to stay
    // selected, and the send ends as after its last recipient (the session
    // ended, the results so far shown). For a Stop button; the send stops this
    // way itself when an accepted message cannot be recorded.
    void Stop();
    // Stop for the program's end: nothing more is shown.
    void StopForExit();
    // A message has gone to the gateway and its answer is awaited.
    bool MessageInFlight() const { return progress_.InFlight; }

  private:
    // Steps before anything is sent; false when the send ends there.
    bool CheckMessageAndDestination();
    // Replaces each selected group item by its members.
    void ExpandSelectedGroups();
    // Sends to each selected item in list order; false when the login failed.
    bool SendToSelection();
    void ShowResults();
    void EndSend();
    void FinalStage();
    // Shows the notices unless the send ends with the program.
    void Show(const Notices& notices);
    // The answer of the last result line's message came on a connection found
    // out of step since: its line says that its answer (or ID) may be wrong.
    void MarkLastResultOutOfStep();

    SendParts parts_;
    SendControls controls_;
    // The result line of each recipient, shown in boxes of up to 16 lines.
    std::vector<std::string> results_;
    // The number typed into the destination dialog, while it waits to be sent.
    bool typedDestination_ = false;
    std::string typedNumber_;
    bool hourglass_ = false;
    MessageProgress progress_;
    MessageStatus lastStatus_ = MessageStatus::Refused;
    bool stopRequested_ = false;
    bool quiet_ = false;
};

}  // namespace corvane
