#pragma once

// The main window's message editor: the filter on typed characters, the counter
// in the status bar, and the Clear Message and Restore Message commands.

#include <string>

class QAction;
class QKeyEvent;

namespace corvane {

class MemoEdit;
class PanelStatusBar;

// Filters a key stroke typed into `memo`; true when it was discarded or replaced
// here, false when the editor should take it as it is.
bool FilterEditorKey(MemoEdit& memo, QKeyEvent* event);

// Shows the editor's character and part count in status panel 0.
void UpdateMessageCounter(const MemoEdit& memo, PanelStatusBar& statusBar);

// Keeps the editor's text for Restore Message, empties the editor and enables
// the Restore Message entry.
void ClearMessage(std::string& savedMessage, MemoEdit& memo, QAction& restoreEntry);

// Puts the kept text back into the editor.
void RestoreMessage(const std::string& savedMessage, MemoEdit& memo);

}  // namespace corvane
