#pragma once

// The main window's message editor: the filter on typed characters, the counter
// in the status bar, and the Clear Message and Restore Message commands.

#include <functional>
#include <string>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;

namespace corvane {

class MemoEdit;
class PanelStatusBar;
class TdlgTemplates;

// Filters a key stroke typed into `memo`; true when it was discarded or replaced
// here, false when the editor should take it as it is.
bool FilterEditorKey(MemoEdit& memo, QKeyEvent* event);

// Shows the editor's character and part count in status panel 0.
void UpdateMessageCounter(const MemoEdit& memo, PanelStatusBar& statusBar);

// The same for a text that may hold personal fields: the count of the longest
// filled-in text in panel 0 and "longest: <name>" in `note` beside the panels,
// or the unknown field in panel 0. `note` is hidden for a text without fields,
// which shows as above. `recipientNames` gives the names Send would send to
// now; it is asked only for a text with fields.
void UpdateMessageCounter(const MemoEdit& memo, PanelStatusBar& statusBar, QLabel& note,
                          const std::function<std::vector<std::string>()>& recipientNames);

// Keeps the editor's text for Restore Message, empties the editor and enables
// the Restore Message entry.
void ClearMessage(std::string& savedMessage, MemoEdit& memo, QAction& restoreEntry);

// Puts the kept text back into the editor.
void RestoreMessage(const std::string& savedMessage, MemoEdit& memo);

// Edit > Templates...: shows the templates with the editor's text for Add. A
// template used replaces the editor's text; a text it replaces is kept for
// Restore Message, as Clear Message keeps it.
void ShowTemplates(TdlgTemplates& dialog, std::string& savedMessage, MemoEdit& memo,
                   QAction& restoreEntry);

}  // namespace corvane
