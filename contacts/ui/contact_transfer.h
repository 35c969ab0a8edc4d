#pragma once

// Contacts in and out through files, from a window's menu: the file chosen in
// a standard file dialog (shown through the program's modal wrapper, so tests
// answer it as any other dialog), an import through its preview, an export
// written in one piece.

#include <string>

class QWidget;

namespace corvane {

class DataList;
struct AppSettings;

// Asks for a CSV or vCard file and shows the preview of its import, which adds
// what the user keeps ticked. A file that cannot be imported is refused with a
// box saying why. `reloadChangedLists`: the lists hold no unsaved changes of a
// window, so they are first read again when another program wrote their files.
// True when the address book or the groups changed.
bool ImportContacts(QWidget& parent, DataList& addressList, DataList& groupList,
                    const AppSettings& settings, bool reloadChangedLists);

// Asks where to write the contacts, as CSV or vCard (by the name's ending, else
// by the file type chosen), and whether to replace a file that exists; writes
// them, and tells how many were written, or why the file could not be written.
void ExportContacts(QWidget& parent, const DataList& addressList, const DataList& groupList);

}  // namespace corvane
