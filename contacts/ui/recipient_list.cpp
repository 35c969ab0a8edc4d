#include "contacts/ui/recipient_list.h"

#include "app/program_state.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/ui/sorted_list_box.h"
#include "platform/win1252.h"

namespace corvane {

void FillRecipientList(ProgramState& state, SortedListBox& listBox, PanelStatusBar& statusBar) {
    state.Recipients = BuildRecipientLists(state.GroupList, state.AddressList);

    QStringList items;
    items.reserve(static_cast<qsizetype>(state.Recipients.RecipientNames.size()));
    for (const std::string& name : state.Recipients.RecipientNames)
        items << ToQString(name);
    listBox.clear();
    listBox.addItems(items);

    statusBar.SetPanelText(1, std::string());
}

}  // namespace corvane
