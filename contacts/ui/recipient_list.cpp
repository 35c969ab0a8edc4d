/*
 * Rebuilds the recipient lookup lists from the groups and the address book, then replaces every
 * item of the list box with their names converted to Qt strings.
 */
#include "contacts/ui/recipient_list.h"

#include "platform/ui/panel_status_bar.h"
#include "platform/ui/sorted_list_box.h"
#include "platform/win1252.h"
#include "storage/recipient_lists.h"

namespace corvane {

void FillRecipientList(RecipientLists& recipients, const DataList& groupList,
                       const DataList& addressList, SortedListBox& listBox,
                       PanelStatusBar& statusBar) {
    recipients = BuildRecipientLists(groupList, addressList);

    QStringList items;
    items.reserve(static_cast<qsizetype>(recipients.RecipientNames.size()));
    for (const std::string& name : recipients.RecipientNames)
        items << ToQString(name);
    // Cleared before adding, so a second call never duplicates items.
    listBox.clear();
    listBox.addItems(items);

    // Status panel 1 is emptied after each refill.
    statusBar.SetPanelText(1, std::string());
}

}  // namespace corvane
