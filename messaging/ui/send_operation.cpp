/*
 * Runs a whole Send from the main window. It checks for a text and a destination, expands selected
 * groups, and sends to each selected recipient in list order through SendOneMessage before ending
 * the gateway session. The list's selection records progress, and results_ gathers the result
 * lines shown in boxes. Stop and StopForExit set flags read before each recipient. FinalStageGuard
 * makes FinalStage restore the buttons, status panel and cursor on every way out of Run.
 */
#include "messaging/ui/send_operation.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <vector>

#include "messaging/send_message.h"
#include "messaging/send_records.h"
#include "messaging/ui/message_editor.h"
#include "messaging/ui/tdlg_enter_number.h"
#include "platform/ascii_text.h"
#include "platform/dialogs.h"
#include "platform/ui/memo_edit.h"
#include "platform/ui/modal.h"
#include "platform/ui/notices.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/sorted_list_box.h"
#include "platform/win1252.h"
#include "session/server_channel.h"
#include "settings/app_settings.h"
#include "storage/data_files.h"
#include "storage/phone_number.h"
#include "storage/recipient_lists.h"

namespace corvane {

namespace {

constexpr std::size_t kResultsPerBox = 16;

std::string ItemText(const QListWidget& list, int row) {
    return FromQString(list.item(row)->text());
}

// Runs the closing steps however the send ends, an escaping error included.
class FinalStageGuard {
  public:
    explicit FinalStageGuard(std::function<void()> finalStage)
        : finalStage_(std::move(finalStage)) {}
    // Run returns early at several points; this destructor is what makes FinalStage run on each of
    // them.
    ~FinalStageGuard() { finalStage_(); }
    FinalStageGuard(const FinalStageGuard&) = delete;
    FinalStageGuard& operator=(const FinalStageGuard&) = delete;

  private:
    std::function<void()> finalStage_;
};

}  // namespace

SendOperation::SendOperation(const SendParts& parts, const SendControls& controls)
    : parts_(parts), controls_(controls) {}

void SendOperation::Run() {
    FinalStageGuard guard([this] { FinalStage(); });
    parts_.Channel.ResetFailure();
    if (!CheckMessageAndDestination())
        return;

    controls_.StatusBar1->SetPanelText(1, "Connecting to Server");
    controls_.btnSend->setEnabled(false);
    controls_.btnClose->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hourglass_ = true;
    results_.clear();
    // Lets the status text and disabled buttons appear before the blocking exchanges start.
    QCoreApplication::processEvents();

    ExpandSelectedGroups();
    if (!SendToSelection())
        return;
    EndSend();
}

bool SendOperation::CheckMessageAndDestination() {
    if (controls_.Memo1->toPlainText().isEmpty()) {
        MessageBox("No Message has been Entered", kApplicationTitle, BoxButtons::Ok,
                   BoxIcon::Exclamation);
        return false;
    }
    if (!controls_.ListBox1->selectedItems().isEmpty())
        return true;

    TdlgEnterNumber& dialog = *controls_.dlgEnterNumber;
    dialog.edMobileNumber->setText(QString());
    if (ShowModal(dialog) != QDialog::Accepted)
        return false;
    // A pasted number may be broken over lines; it is still one number.
    const std::string typed =
        ReplaceLineBreaks(TrimControls(FromQString(dialog.edMobileNumber->text())));
    typedNumber_ = NormaliseNumber(typed, parts_.Settings.DefaultCountryCode);
    // A typed number that normalises to nothing ends the send as if no recipient had been chosen.
    if (typedNumber_.empty()) {
        MessageBox("No Names have been Selected", kApplicationTitle, BoxButtons::Ok,
                   BoxIcon::Exclamation);
        return false;
    }
    typedDestination_ = true;
    return true;
}

void SendOperation::ExpandSelectedGroups() {
    QListWidget& list = *controls_.ListBox1;
    std::vector<std::string> items;
    std::vector<bool> selected;
    items.reserve(std::size_t(list.count()));
    selected.reserve(std::size_t(list.count()));
    for (int row = 0; row < list.count(); ++row) {
        items.push_back(ItemText(list, row));
        selected.push_back(list.item(row)->isSelected());
    }
    // Only the selection flags are written back, and only on rows whose flag changed.
    corvane::ExpandSelectedGroups(items, selected, parts_.Recipients, parts_.GroupList);
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected() != selected[std::size_t(row)])
            list.item(row)->setSelected(selected[std::size_t(row)]);
    }
}

bool SendOperation::SendToSelection() {
    QListWidget& list = *controls_.ListBox1;

    // The loop also runs while a typed number waits, even on an empty list; the typed pass clears
    // the flag, so it runs once.
    for (int i = 0; i < list.count() || typedDestination_; ++i) {
        const bool typed = typedDestination_;
        if (!typed && !list.item(i)->isSelected())
            continue;
        // Asked to stop: this recipient and the later ones stay selected.
        if (stopRequested_)
            return true;
        MessageRequest request;
        if (typed) {
            request.Recipient = typedNumber_;
            request.Number = typedNumber_;
            typedDestination_ = false;
        } else {
            request.Recipient = ItemText(list, i);
            // A recipient without a number stops the send with a box, leaving it and the later
            // ones selected; EndSend still runs.
            request.Number = parts_.Recipients.NumberOf(request.Recipient).value_or("");
            if (request.Number.empty()) {
                MessageBox("No Number found for: " + request.Recipient, "SMS Messages",
                           BoxButtons::Ok, BoxIcon::Exclamation);
                return true;
            }
        }
        request.Text = FromQString(controls_.Memo1->toPlainText());
        request.SignatureSuffix = parts_.SignatureSuffix;
        request.Priority = controls_.RadioGroup1->ItemIndex();
        request.DefaultCountryCode = parts_.Settings.DefaultCountryCode;
        request.SenderNumber = parts_.Settings.SenderNumber;

        controls_.StatusBar1->SetPanelText(1, "Sending message to " + request.Recipient);
        const MessageOutcome outcome =
            SendOneMessage(parts_.Channel, parts_.LogList, request, &progress_);
        // The user closed the program: what was accepted is logged; nothing more is
        // sent or shown.
        if (parts_.Channel.IsShutDown())
            return false;
        // A lag found before this message casts doubt on the previous message's answer, so the
        // earlier line is marked before this one is added.
        if (outcome.PreviousOutOfStep)
            MarkLastResultOutOfStep();
        // When the log could not be saved, the notices go through WithoutSaveFailure, since the
        // box below tells of the failure along with the message ID.
        if (outcome.LogNotSaved)
            Show(WithoutSaveFailure(outcome.Told, outcome.LogError));
        else
            Show(outcome.Told);
        // A failed login ends the send before EndSend; FinalStage still runs.
        if (outcome.Status == MessageStatus::LoginFailed) {
            if (!quiet_)
                MessageBox("Unable to login to server", kApplicationTitle);
            controls_.StatusBar1->SetPanelText(1, "");
            return false;
        }
        if (outcome.Status == MessageStatus::Accepted)
            QCoreApplication::processEvents();

        results_.push_back(outcome.ResultLine);
        lastStatus_ = outcome.Status;
        // Deselecting marks the recipient done, so a stop leaves only those not yet sent to
        // selected.
        if (!typed && i < list.count())
            list.item(i)->setSelected(false);
        if (outcome.LogNotSaved) {
            // Sent, but no record of it can be kept: nothing more is sent until
            // the log can be written again.
            std::string text = NotRecordedText(request.Recipient, outcome.MessageId,
                                               parts_.LogList.FileName(), outcome.LogError);
            if (!list.selectedItems().isEmpty())
                text += "\rSending has stopped; the recipients not sent to are still selected.";
            Show({{Notice::Shown::Box, text}});
            // Takes effect at the next selected recipient; this one's outcome is already recorded.
            Stop();
        }
        QCoreApplication::processEvents();
        // A full box is shown at once and cleared; 40 recipients give boxes of 16 and 16 here,
        // then 8 from EndSend.
        if (results_.size() == kResultsPerBox) {
            // Lines a moment late would answer no message of this box: said now.
            if (GiveUpIfOutOfStep(parts_.Channel))
                MarkLastResultOutOfStep();
            ShowResults();
        }
    }
    return true;
}

void SendOperation::Stop() {
    stopRequested_ = true;
}

void SendOperation::StopForExit() {
    // From here on no box or notice is shown, as the program is ending.
    Stop();
    quiet_ = true;
}

void SendOperation::Show(const Notices& notices) {
    if (!quiet_)
        ShowNotices(notices);
}

void SendOperation::MarkLastResultOutOfStep() {
    // lastStatus_ belongs to the message whose line is last, so the wording fits that message.
    if (!results_.empty())
        results_.back() = OutOfStepResultLine(results_.back(), lastStatus_);
}

void SendOperation::ShowResults() {
    if (!quiet_)
        MessageBox(JoinResultLines(results_), kApplicationTitle);
    results_.clear();
}

void SendOperation::EndSend() {
    // The last answer must have been the last line too.
    if (GiveUpIfOutOfStep(parts_.Channel))
        MarkLastResultOutOfStep();
    parts_.Channel.Quit();
    Show(parts_.Channel.TakeNotices());
    if (!results_.empty())
        ShowResults();
    // The text is kept for Restore Message either way; the editor is emptied only when every
    // recipient was sent to.
    parts_.SavedMessage = FromQString(controls_.Memo1->toPlainText());
    if (controls_.ListBox1->selectedItems().isEmpty())
        controls_.Memo1->clear();
    controls_.RestoreMessage1->setEnabled(true);
}

void SendOperation::FinalStage() {
    ServerChannel& channel = parts_.Channel;
    channel.CloseSocket();
    controls_.btnClose->setEnabled(true);
    controls_.btnSend->setEnabled(true);
    channel.ResetFailure();
    controls_.StatusBar1->SetPanelText(1, "");
    // Refreshed because EndSend may have emptied the editor.
    UpdateMessageCounter(*controls_.Memo1, *controls_.StatusBar1);
    // Only a cursor that Run overrode is restored, which keeps Qt's override cursors balanced.
    if (hourglass_)
        QApplication::restoreOverrideCursor();
}

}  // namespace corvane
