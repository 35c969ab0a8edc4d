#pragma once

// Every text control of the program holds Windows-1252 text only, so that it
// shows exactly what will be stored and sent. Whatever enters a control, typed,
// pasted, dropped, committed by an input method or set by the program, is
// converted as it enters: a character with no Windows-1252 form becomes "?"
// (a surrogate pair, such as an emoji, one "?").
//
// How a window takes part:
// - MemoEdit and SortedListBox do it by themselves.
// - A QLineEdit: KeepWindows1252(edit) once, after any validator or input mask of
//   its own is set (the edit's validator is kept and asked after the conversion).
// - A QComboBox: KeepWindows1252(combo) once, after setEditable(true) and any
//   setModel; its item texts and its edit field are kept.
// - A QListWidget: KeepWindows1252(list) once; its item texts are kept.
// - A grid over a model of our own: the model's data() gives ToQString(bytes),
//   which is Windows-1252 text already; nothing more to do.
//
// When a paste or a drop replaced characters, the user is told once in a box,
// after the text has gone in. Typing and the program's own texts (setText,
// setPlainText, addItem) are converted without a word. QLineEdit::insert is
// Qt's way of pasting and counts as the user's: the program sets texts with
// setText.

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

namespace corvane {

void KeepWindows1252(QLineEdit* edit);
void KeepWindows1252(QComboBox* combo);
void KeepWindows1252(QListWidget* list);

// The box that tells the user that a paste or drop into `control` replaced
// characters. Shown once the current event is done; several calls before then
// give one box.
void TellCharactersReplaced(QWidget* control);
inline constexpr const char* kCharactersReplacedText =
    "Characters which SMS cannot carry were replaced by \"?\"";

}  // namespace corvane
