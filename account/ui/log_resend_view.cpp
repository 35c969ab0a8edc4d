/*
 * Turns a logged message into the main window's resend state. PlanResend splits the message into
 * contacts, numbers, text and missing names. Numbers not yet known are added to the recipient
 * lists and the list box, the matching items are selected and the text goes into the editor.
 */
#include "account/ui/log_resend_view.h"

#include <QListWidgetItem>

#include "account/log_resend.h"
#include "platform/dialogs.h"
#include "platform/ui/memo_edit.h"
#include "platform/ui/sorted_list_box.h"
#include "platform/win1252.h"
#include "storage/recipient_lists.h"

namespace corvane {

namespace {

// The first item of the list with exactly this text.
QListWidgetItem* FirstItem(SortedListBox& listBox, const QString& text) {
    for (int row = 0; row < listBox.count(); ++row) {
        // The text must match exactly; when several rows hold the same text only the first is
        // found, and nullptr comes back when none matches.
        if (listBox.item(row)->text() == text)
            return listBox.item(row);
    }
    return nullptr;
}

}  // namespace

void SelectResendRecipients(const LogResend& resend, RecipientLists& recipients,
                            const std::string& signatureSuffix, SortedListBox& listBox,
                            MemoEdit& memo) {
    const ResendPlan plan = PlanResend(resend, recipients, signatureSuffix);
    for (const std::string& number : plan.numbers) {
        // Adding to both keeps the list box and the recipient lists in step, so the selection loop
        // below can find the number.
        if (!recipients.IndexOf(number)) {
            recipients.AddNumberItem(number);
            listBox.addItem(ToQString(number));
        }
    }
    listBox.clearSelection();
    QListWidgetItem* first = nullptr;
    for (const std::vector<std::string>* texts : {&plan.contacts, &plan.numbers}) {
        for (const std::string& text : *texts) {
            if (QListWidgetItem* item = FirstItem(listBox, ToQString(text))) {
                item->setSelected(true);
                // Keeps the topmost selected row to become the current item, whatever order the
                // plan lists them in.
                if (first == nullptr || listBox.row(item) < listBox.row(first))
                    first = item;
            }
        }
    }
    if (first != nullptr) {
        // NoUpdate makes the item current without changing the selection built above.
        listBox.setCurrentItem(first, QItemSelectionModel::NoUpdate);
        listBox.scrollToItem(first);
    }
    memo.setPlainText(ToQString(plan.text));

    if (!plan.missing.empty()) {
        std::string text = "Not in the address book any more, so not selected:";
        for (const std::string& name : plan.missing)
            text += "\r" + name;
        MessageBox(text, kApplicationTitle);
    }
}

}  // namespace corvane
