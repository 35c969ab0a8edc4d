#pragma once

// The main window's recipient list: every group, then every contact, as the
// items of the list box, with the lookup lists that map an item back to a number.

namespace corvane {

class DataList;
class PanelStatusBar;
struct RecipientLists;
class SortedListBox;

// Rebuilds `recipients` from the groups and the address book, puts their names
// into `listBox` (which sorts them) and empties status panel 1.
void FillRecipientList(RecipientLists& recipients, const DataList& groupList,
                       const DataList& addressList, SortedListBox& listBox,
                       PanelStatusBar& statusBar);

}  // namespace corvane
