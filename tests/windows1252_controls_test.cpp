// Text controls hold Windows-1252 text only, whichever way the text comes in;
// a paste or drop that replaced characters is reported once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <functional>

#include "platform/ui/memo_edit.h"
#include "platform/ui/sorted_list_box.h"
#include "platform/ui/windows1252_controls.h"
#include "tests/support/box_recorder.h"

namespace corvane {
namespace {

// "Привет 😀": six Cyrillic letters, a space and an emoji (a surrogate pair).
const QString kForeign = QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600");
// The six Cyrillic letters give six "?" and the emoji's surrogate pair gives a single "?", so the
// shown text is 8 characters while kForeign is 9 UTF-16 units.
const QString kForeignShown = "?????? ?";
// Windows-1252 letters beyond ASCII: nothing to replace.
const QString kWestern = QString::fromUtf8("Caf\u00e9 \u20ac5 \u00a33 \u00bd");

// Sends the whole string as the text of one key press with no key code, so the control handles it
// as typed input, not as a paste.
void TypeText(QWidget* control, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(control, &press);
}

// Goes through the input-method commit path, which is separate from key presses.
void CommitText(QWidget* control, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(control, &commit);
}

// Pastes through the control's Ctrl+V key handling, not by calling paste() directly as the
// PasteCommand entry does.
void PasteKey(QWidget* control, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
}

// Drops `text` on `target` as a drag from another program would.
void DropText(QWidget* target, const QString& text) {
    // The enter and move events come before the drop so the target sees the sequence a real drag
    // produces, all at one fixed point inside the widget.
    QMimeData data;
    data.setText(text);
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// The boxes shown once the events queued so far have run.
std::vector<std::string> BoxesAfterEvents(test::BoxRecorder& boxes) {
    // The box is queued, not shown at once, so it reaches the recorder only after the pending
    // events run.
    QCoreApplication::processEvents();
    // Taking the texts empties the recorder, so each call sees only the boxes shown since the
    // previous call; the repeated kToldOnce checks in SeveralPastesBeforeTheBoxGiveOneBox depend
    // on this.
    return boxes.TakeTexts();
}

const std::vector<std::string> kToldOnce = {kCharactersReplacedText};

// One way text can reach a line edit.
struct Entry {
    const char* name;
    std::function<void(QLineEdit&, const QString&)> enter;
    bool told;  // a paste or drop is reported; typing and the program's own texts are not
};

// Lets gtest print an Entry by its name in failure messages.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.name;
}

class LineEditEntry : public testing::TestWithParam<Entry> {};

// The foreign pass checks the conversion, the cursor and the box; the Western pass checks that the
// text is kept unchanged and that no box is shown.
TEST_P(LineEditEntry, ShowsWhatItHoldsAsWindows1252) {
    test::BoxRecorder boxes;
    QLineEdit edit;
    KeepWindows1252(&edit);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));

    GetParam().enter(edit, kForeign);
    EXPECT_EQ(edit.text(), kForeignShown);
    // The cursor ends at 8, the converted length, not at 9 as in the input, so the cursor is
    // placed after the text has been converted.
    EXPECT_EQ(edit.cursorPosition(), kForeignShown.size());
    EXPECT_EQ(BoxesAfterEvents(boxes), GetParam().told ? kToldOnce : std::vector<std::string>{});

    edit.clear();
    GetParam().enter(edit, kWestern);
    EXPECT_EQ(edit.text(), kWestern);
    // Empty because the first pass's box was already taken, and nothing was replaced here.
    EXPECT_TRUE(BoxesAfterEvents(boxes).empty());
}

// Names each case after Entry::name, for example Ways/LineEditEntry.PasteKey/….
INSTANTIATE_TEST_SUITE_P(
    Ways, LineEditEntry,
    testing::Values(
        Entry{"Typed", [](QLineEdit& edit, const QString& text) { TypeText(&edit, text); }, false},
        Entry{"InputMethod", [](QLineEdit& edit, const QString& text) { CommitText(&edit, text); },
              false},
        Entry{"PasteKey", [](QLineEdit& edit, const QString& text) { PasteKey(&edit, text); },
              true},
        Entry{"PasteCommand",  // what the context menu's Paste runs
              [](QLineEdit& edit, const QString& text) {
                  QApplication::clipboard()->setText(text);
                  edit.paste();
              },
              true},
        Entry{"Dropped", [](QLineEdit& edit, const QString& text) { DropText(&edit, text); }, true},
        Entry{"SetByTheProgram", [](QLineEdit& edit, const QString& text) { edit.setText(text); },
              false}),
    [](const testing::TestParamInfo<Entry>& info) { return std::string(info.param.name); });

// Text set before KeepWindows1252 is converted when the edit is set up.
TEST(KeepWindows1252, ConvertsTheTextAlreadyInTheEdit) {
    QLineEdit edit(kForeign);
    KeepWindows1252(&edit);
    EXPECT_EQ(edit.text(), kForeignShown);
}

// Conversion happens first, so the validator judges the converted text.
TEST(KeepWindows1252, TheEditsOwnValidatorStillDecides) {
    test::BoxRecorder boxes;
    QLineEdit edit;
    QIntValidator digits(0, 9999);
    edit.setValidator(&digits);
    KeepWindows1252(&edit);
    edit.show();

    QApplication::clipboard()->setText("12");
    edit.paste();
    EXPECT_EQ(edit.text(), "12");
    // Refused whole: the "?" it would become is no digit, and nothing was replaced.
    QApplication::clipboard()->setText(QString::fromUtf8("\u0663"));  // an Arabic-Indic three
    // The paste is refused as a whole and leaves "12" as it was.
    edit.paste();
    EXPECT_EQ(edit.text(), "12");
    EXPECT_TRUE(BoxesAfterEvents(boxes).empty());
}

// Two pastes before the events run give one box; a paste after that gives one more.
TEST(KeepWindows1252, SeveralPastesBeforeTheBoxGiveOneBox) {
    test::BoxRecorder boxes;
    QLineEdit edit;
    KeepWindows1252(&edit);
    QApplication::clipboard()->setText(kForeign);
    edit.paste();
    edit.paste();
    // Both pastes landed, 16 characters in all; only the box is merged.
    EXPECT_EQ(edit.text(), kForeignShown + kForeignShown);
    EXPECT_EQ(BoxesAfterEvents(boxes), kToldOnce);
    edit.paste();
    EXPECT_EQ(BoxesAfterEvents(boxes), kToldOnce);
}

// Covers items added before and after setup, changed item texts, the edit text, and each way text
// can be typed or pasted into the edit field.
TEST(KeepWindows1252, ComboBoxItemsAndEditField) {
    test::BoxRecorder boxes;
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem("first");
    KeepWindows1252(&combo);
    combo.addItems({kForeign, kWestern});
    // The item "first" was added before setup; changing its text later is still converted.
    combo.setItemText(0, QString::fromUtf8("\u2603 snow"));
    EXPECT_EQ(combo.itemText(0), "? snow");
    EXPECT_EQ(combo.itemText(1), kForeignShown);
    EXPECT_EQ(combo.itemText(2), kWestern);

    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.currentText(), kForeignShown);
    combo.setEditText(kForeign);
    EXPECT_EQ(combo.currentText(), kForeignShown);
    // Texts set by the program are converted without a box.
    EXPECT_TRUE(BoxesAfterEvents(boxes).empty());

    // The combo box hands typed keys on to its edit field.
    combo.lineEdit()->clear();
    // Typing and an input-method commit sent to the combo box end up converted in its edit field,
    // with no box.
    TypeText(&combo, kForeign);
    CommitText(&combo, kForeign);
    EXPECT_EQ(combo.currentText(), kForeignShown + kForeignShown);
    EXPECT_TRUE(BoxesAfterEvents(boxes).empty());

    combo.lineEdit()->clear();
    QApplication::clipboard()->setText(kForeign);
    // A paste into the combo's edit field is reported like a paste into a plain line edit.
    combo.lineEdit()->paste();
    EXPECT_EQ(combo.currentText(), kForeignShown);
    EXPECT_EQ(BoxesAfterEvents(boxes), kToldOnce);
}

// The item added before setup is converted too: it becomes item 1 once the new item is inserted at
// 0.
TEST(KeepWindows1252, ListItemsAddedAndChanged) {
    QListWidget list;
    list.addItem(kForeign);
    KeepWindows1252(&list);
    list.addItem(kWestern);
    // Each emoji's surrogate pair becomes a single "?".
    list.insertItem(0, QString::fromUtf8("\U0001F600\U0001F600"));
    EXPECT_EQ(list.item(0)->text(), "??");
    EXPECT_EQ(list.item(1)->text(), kForeignShown);
    EXPECT_EQ(list.item(2)->text(), kWestern);
    // Changing an item's text later is converted as well.
    list.item(2)->setText(kForeign);
    EXPECT_EQ(list.item(2)->text(), kForeignShown);
}

// KeepWindows1252 is never called here. The expected order puts "?" first because '?' sorts before
// 'a'.
TEST(KeepWindows1252, SortedListBoxKeepsItByItself) {
    SortedListBox list;
    list.addItems({kForeign, "abc"});
    list.addItem(QString::fromUtf8("\u0416"));
    EXPECT_EQ(list.ItemTexts(), (QStringList{"?", kForeignShown, "abc"}));
    list.item(2)->setText(kForeign);
    EXPECT_EQ(list.ItemTexts(), (QStringList{"?", kForeignShown, kForeignShown}));
}

// A memo with `text`, the cursor at the end, and room for `limit` characters.
struct MemoAt {
    MemoEdit memo;
    // The cursor is moved to the end so entered text is appended; the limit applies only to
    // entered text.
    MemoAt(const QString& text, int limit) {
        memo.setPlainText(text);
        memo.SetMaxLength(limit);
        memo.moveCursor(QTextCursor::End);
        memo.show();
    }
};

// There is no PasteCommand or SetByTheProgram case here; the program's texts are tested in
// TheProgramsTextsAreConvertedButNotCut.
struct MemoEntry {
    const char* name;
    std::function<void(MemoEdit&, const QString&)> enter;
    bool told;
};

void PrintTo(const MemoEntry& entry, std::ostream* out) {
    *out << entry.name;
}

class MemoEditEntry : public testing::TestWithParam<MemoEntry> {};

// Conversion runs before the length limit, so the limit counts the converted characters.
TEST_P(MemoEditEntry, ConvertsFirstThenFitsTheRoomLeft) {
    test::BoxRecorder boxes;
    MemoAt at("", 6);
    // Eight emoji are sixteen UTF-16 units; six "?" fill the room.
    GetParam().enter(at.memo, QString::fromUtf8("\U0001F600").repeated(8));
    EXPECT_EQ(at.memo.toPlainText(), "??????");
    EXPECT_EQ(at.memo.TextLength(), 6);
    EXPECT_EQ(BoxesAfterEvents(boxes), GetParam().told ? kToldOnce : std::vector<std::string>{});

    at.memo.clear();
    GetParam().enter(at.memo, kWestern);
    // "Café €" is six characters; cutting alone does not show a box, because nothing was replaced.
    EXPECT_EQ(at.memo.toPlainText(), kWestern.left(6));
    EXPECT_TRUE(BoxesAfterEvents(boxes).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MemoEditEntry,
    testing::Values(
        MemoEntry{"Typed", [](MemoEdit& memo, const QString& text) { TypeText(&memo, text); },
                  false},
        MemoEntry{"InputMethod",
                  [](MemoEdit& memo, const QString& text) { CommitText(&memo, text); }, false},
        MemoEntry{"PasteKey", [](MemoEdit& memo, const QString& text) { PasteKey(&memo, text); },
                  true},
        MemoEntry{"Dropped",
                  [](MemoEdit& memo, const QString& text) { DropText(memo.viewport(), text); },
                  true}),
    [](const testing::TestParamInfo<MemoEntry>& info) { return std::string(info.param.name); });

// The limit is 3, but text set, appended or inserted by the program is converted and kept whole,
// and never reported.
TEST(MemoEdit, TheProgramsTextsAreConvertedButNotCut) {
    test::BoxRecorder boxes;
    MemoAt at("", 3);
    at.memo.setPlainText(kForeign);
    EXPECT_EQ(at.memo.toPlainText(), kForeignShown);
    at.memo.appendPlainText(QString::fromUtf8("\U0001F600"));
    // appendPlainText starts a new paragraph, hence the "\n".
    EXPECT_EQ(at.memo.toPlainText(), kForeignShown + "\n?");
    at.memo.moveCursor(QTextCursor::Start);
    at.memo.insertPlainText(QString::fromUtf8("\u0416"));
    EXPECT_EQ(at.memo.toPlainText(), "?" + kForeignShown + "\n?");
    EXPECT_TRUE(BoxesAfterEvents(boxes).empty());
}

// The paste is cut to "abc" before any character that would be replaced, so nothing it kept was
// replaced and no box is shown.
TEST(MemoEdit, APasteCutBeforeItsFirstReplacementIsNotReported) {
    test::BoxRecorder boxes;
    MemoAt at("", 3);
    QApplication::clipboard()->setText("abc" + kForeign);
    at.memo.paste();
    EXPECT_EQ(at.memo.toPlainText(), "abc");
    EXPECT_TRUE(BoxesAfterEvents(boxes).empty());
}

}  // namespace
}  // namespace corvane
