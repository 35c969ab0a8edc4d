#include "messaging/ui/send_operation.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <vector>

#include "account/account_queries.h"
#include "messaging/editor_rules.h"
#include "messaging/personal_fields.h"
#include "messaging/send_confirmation.h"
#include "messaging/send_message.h"
#include "messaging/send_records.h"
#include "messaging/ui/message_editor.h"
#include "messaging/ui/tdlg_confirm_send.h"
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
constexpr qint64 kProgressRedrawMs = 40;

std::string ItemText(const QListWidget& list, int row) {
    return FromQString(list.item(row)->text());
}

// Runs the closing steps however the send ends, an escaping error included.
class FinalStageGuard {
  public:
    explicit FinalStageGuard(std::function<void()> finalStage)
        : finalStage_(std::move(finalStage)) {}
    ~FinalStageGuard() { finalStage_(); }
    FinalStageGuard(const FinalStageGuard&) = delete;
    FinalStageGuard& operator=(const FinalStageGuard&) = delete;

  private:
    std::function<void()> finalStage_;
};

// The list's texts and selection, as the group expansion takes them.
void ReadList(const QListWidget& list, std::vector<std::string>& items,
              std::vector<bool>& selected) {
    items.reserve(std::size_t(list.count()));
    selected.reserve(std::size_t(list.count()));
    for (int row = 0; row < list.count(); ++row) {
        items.push_back(ItemText(list, row));
        selected.push_back(list.item(row)->isSelected());
    }
}

}  // namespace

std::vector<std::string> SelectedRecipientNames(const RecipientLists& recipients,
                                                const DataList& groupList,
                                                const QListWidget& list) {
    // The counter asks at every key stroke: a selection of people alone is read
    // as it is, and only a selected group costs the expansion over the whole list.
    QModelIndexList rows = list.selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::string> names;
    names.reserve(std::size_t(rows.size()));
    bool groupSelected = false;
    for (const QModelIndex& row : rows) {
        names.push_back(ItemText(list, row.row()));
        groupSelected = groupSelected || recipients.NumberOf(names.back()) == kGroupNumber;
    }
    if (!groupSelected)
        return names;

    std::vector<std::string> items;
    std::vector<bool> selected;
    ReadList(list, items, selected);
    corvane::ExpandSelectedGroups(items, selected, recipients, groupList);
    names.clear();
    for (std::size_t row = 0; row < items.size(); ++row) {
        if (selected[row])
            names.push_back(std::move(items[row]));
    }
    return names;
}

SendOperation::SendOperation(const SendParts& parts, const SendControls& controls)
    : parts_(parts), controls_(controls) {
    progressLater_.setSingleShot(true);
    progressLater_.callOnTimeout([this] {
        controls_.SendProgress->setValue(done_);
        progressShown_.start();
    });
}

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
    QCoreApplication::processEvents();

    ExpandSelectedGroups();
    // Nothing has been sent yet: a refusal or a cancelled look leaves the
    // selection as the user made it.
    if (!CheckFilledTexts() || !ConfirmLargeSend()) {
        RestoreSelection();
        return;
    }
    StartProgress();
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
    const PersonalText personal(FromQString(controls_.Memo1->toPlainText()));
    if (!personal.UnknownField().empty()) {
        MessageBox(UnknownFieldText(personal.UnknownField()), kApplicationTitle, BoxButtons::Ok,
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
    ReadList(list, items, selected);
    selectionBefore_ = selected;
    corvane::ExpandSelectedGroups(items, selected, parts_.Recipients, parts_.GroupList);
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected() != selected[std::size_t(row)])
            list.item(row)->setSelected(selected[std::size_t(row)]);
    }
}

void SendOperation::Recipients(std::vector<std::string>& shown,
                               std::vector<std::string>& fill) const {
    if (typedDestination_) {
        shown = {typedNumber_};
        fill = {std::string()};
        return;
    }
    const QListWidget& list = *controls_.ListBox1;
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected())
            shown.push_back(ItemText(list, row));
    }
    fill = shown;
}

bool SendOperation::CheckFilledTexts() {
    const PersonalText personal(FromQString(controls_.Memo1->toPlainText()));
    if (!personal.HasFields())
        return true;
    std::vector<std::string> shown, fill;
    Recipients(shown, fill);
    std::vector<std::string> tooLong;
    const auto limit = static_cast<std::size_t>(MemoLimit(parts_.SignatureSuffix));
    for (std::size_t i = 0; i < fill.size(); ++i) {
        if (personal.FilledLength(fill[i]) > limit)
            tooLong.push_back(shown[i]);
    }
    if (tooLong.empty())
        return true;
    MessageBox(TooLongText(tooLong), kApplicationTitle, BoxButtons::Ok, BoxIcon::Exclamation);
    return false;
}

bool SendOperation::ConfirmLargeSend() {
    std::vector<std::string> shown, fill;
    Recipients(shown, fill);
    if (!NeedsConfirmation(shown.size(), parts_.Settings.ConfirmAbove))
        return true;

    ServerChannel& channel = parts_.Channel;
    controls_.StatusBar1->SetPanelText(1, "Asking the server for the credit");
    const QueryOutcome credit = RunAccountQuery(channel, kCreditQuery, kCreditBeforeSendSeconds);
    // The user closed the program while the credit was awaited.
    if (channel.IsShutDown())
        return false;
    ShowNotices(credit.Told);
    if (credit.Status == QueryStatus::LoginFailed) {
        MessageBox("Unable to login to server", kApplicationTitle);
        return false;
    }
    // A socket error on the way to the credit is no reason to end the send.
    channel.ResetFailure();
    controls_.StatusBar1->SetPanelText(1, "Connecting to Server");

    TdlgConfirmSend& dialog = *controls_.dlgConfirmSend;
    dialog.SetFigures(
        FiguresOf(FromQString(controls_.Memo1->toPlainText()), fill, parts_.SignatureSuffix),
        CurrentCredit(credit));
    const int answer = ShowModal(dialog);
    return answer == QDialog::Accepted && !channel.IsShutDown();
}

void SendOperation::RestoreSelection() {
    QListWidget& list = *controls_.ListBox1;
    for (int row = 0; row < list.count() && std::size_t(row) < selectionBefore_.size(); ++row) {
        const bool selected = selectionBefore_[std::size_t(row)];
        if (list.item(row)->isSelected() != selected)
            list.item(row)->setSelected(selected);
    }
}

bool SendOperation::SendToSelection() {
    QListWidget& list = *controls_.ListBox1;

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
            request.Number = parts_.Recipients.NumberOf(request.Recipient).value_or("");
            if (request.Number.empty()) {
                MessageBox("No Number found for: " + request.Recipient, "SMS Messages",
                           BoxButtons::Ok, BoxIcon::Exclamation);
                return true;
            }
        }
        // The fields are filled in for each recipient; a typed number has no name.
        // The text is read afresh, so one edited during the send is checked again.
        const PersonalText personal(FromQString(controls_.Memo1->toPlainText()));
        const std::string name = typed ? std::string() : request.Recipient;
        if (!CheckFilledText(personal, name, request.Recipient))
            return true;
        request.Text = personal.Fill(name);
        request.SignatureSuffix = parts_.SignatureSuffix;
        request.Priority = controls_.RadioGroup1->ItemIndex();
        request.DefaultCountryCode = parts_.Settings.DefaultCountryCode;
        request.SenderNumber = parts_.Settings.SenderNumber;

        controls_.StatusBar1->SetPanelText(1, "Sending message to " + request.Recipient);
        const MessageOutcome outcome = SendOneMessage(parts_.Channel, parts_.LogList, request);
        // The user closed the program: what was accepted is logged; nothing more is
        // sent or shown.
        if (parts_.Channel.IsShutDown())
            return false;
        ShowNotices(outcome.Told);
        if (outcome.Status == MessageStatus::LoginFailed) {
            MessageBox("Unable to login to server", kApplicationTitle);
            controls_.StatusBar1->SetPanelText(1, "");
            return false;
        }
        if (outcome.Status == MessageStatus::Accepted)
            QCoreApplication::processEvents();

        results_.push_back(outcome.ResultLine);
        if (!typed && i < list.count())
            list.item(i)->setSelected(false);
        ++done_;
        ShowProgress();
        QCoreApplication::processEvents();
        if (results_.size() == kResultsPerBox)
            ShowResults();
    }
    return true;
}

void SendOperation::ShowResults() {
    MessageBox(JoinResultLines(results_), kApplicationTitle);
    results_.clear();
}

void SendOperation::StartProgress() {
    std::vector<std::string> shown, fill;
    Recipients(shown, fill);
    if (shown.size() < 2)
        return;
    controls_.SendProgress->setRange(0, int(shown.size()));
    controls_.SendProgress->setValue(0);
    controls_.SendProgress->show();
    controls_.btnStop->setEnabled(true);
    controls_.btnStop->show();
}

void SendOperation::ShowProgress() {
    // A fast gateway answers far more often than anyone can read: the bar is
    // drawn anew at most every kProgressRedrawMs, and catches up in a wait.
    if (!progressShown_.isValid() || progressShown_.elapsed() >= kProgressRedrawMs) {
        controls_.SendProgress->setValue(done_);
        progressShown_.start();
    } else if (!progressLater_.isActive()) {
        progressLater_.start(int(kProgressRedrawMs - progressShown_.elapsed()));
    }
}

void SendOperation::Stop() {
    stopRequested_ = true;
    // Once is enough: the send stops after the message in hand.
    controls_.btnStop->setEnabled(false);
}

void SendOperation::StopByUser() {
    if (stopRequested_)
        return;
    Stop();
    stoppedByUser_ = true;
}

bool SendOperation::CheckFilledText(const PersonalText& text, const std::string& name,
                                    const std::string& recipient) {
    if (!text.UnknownField().empty()) {
        MessageBox(UnknownFieldText(text.UnknownField()), kApplicationTitle, BoxButtons::Ok,
                   BoxIcon::Exclamation);
        return false;
    }
    if (text.HasFields() &&
        text.FilledLength(name) > std::size_t(MemoLimit(parts_.SignatureSuffix))) {
        MessageBox(TooLongText({recipient}), kApplicationTitle, BoxButtons::Ok,
                   BoxIcon::Exclamation);
        return false;
    }
    return true;
}

void SendOperation::EndSend() {
    parts_.Channel.Quit();
    ShowNotices(parts_.Channel.TakeNotices());
    if (stoppedByUser_) {
        // The result box names who was not sent to; they stay selected.
        std::vector<std::string> notSent;
        const QListWidget& list = *controls_.ListBox1;
        for (int row = 0; row < list.count(); ++row) {
            if (list.item(row)->isSelected())
                notSent.push_back(ItemText(list, row));
        }
        if (!notSent.empty())
            results_.push_back(StoppedResultLine(notSent));
    }
    if (!results_.empty())
        ShowResults();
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
    progressLater_.stop();
    controls_.SendProgress->hide();
    controls_.btnStop->hide();
    controls_.Memo1Change();
    if (hourglass_)
        QApplication::restoreOverrideCursor();
}

}  // namespace corvane
