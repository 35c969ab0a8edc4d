// The message editor in the real main window: what typing, pasting and dropping
// put in, the counter, the length limit, and the Clear and Restore Message
// commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>

#include "app/program_state.h"
#include "app/ui/tform1.h"
#include "platform/ui/memo_edit.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/ui/windows1252_controls.h"
#include "platform/win1252.h"
#include "tests/support/box_recorder.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

// Printable ASCII maps to the key of its uppercase form, because Qt's letter keys carry uppercase
// codes: 'a' gives 'A', which is Qt::Key_A. Return, Tab and Backspace get their own keys. Any
// character at or above 128 becomes Key_unknown, so only the event text carries it.
Qt::Key KeyOf(QChar character) {
    switch (character.unicode()) {
        case '\r':
            return Qt::Key_Return;
        case '\t':
            return Qt::Key_Tab;
        case '\b':
            return Qt::Key_Backspace;
        default:
            return character.unicode() < 128 ? Qt::Key(character.toUpper().unicode())
                                             : Qt::Key_unknown;
    }
}

// Types each character as the keyboard would deliver it to the editor.
void Type(QWidget* editor, const QString& typed) {
    // Sends a press and a release for each character, both carrying the character as event text.
    // An editor filter that reads the text still sees characters such as "é", whose key is
    // unknown.
    for (const QChar character : typed) {
        QKeyEvent press(QEvent::KeyPress, KeyOf(character), Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, KeyOf(character), Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(editor, &release);
    }
}

// Pastes with the keyboard, as the user does.
void Paste(QWidget* editor, const QString& text) {
    // Pasting goes through the system clipboard, so it replaces what the clipboard held. Ctrl+V
    // then takes the editor's own paste path, as a user's paste would.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
}

// Drops `text` from another program at the start of the editor.
void Drop(MemoEdit* editor, const QString& text) {
    QMimeData data;
    data.setText(text);
    // The events go to the viewport, not the editor itself, because that widget takes drags in a
    // scroll-area editor. Point (2,2) lies at the start of the first line, so the text lands
    // before anything already there, as " end" shows below.
    QWidget* target = editor->viewport();
    const QPoint at(2, 2);
    // The enter event comes first, as it would in a real drag, so the editor's drop handling sees
    // the same order of events.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

const QString kRussian = QString::fromUtf8("Привет");  // "Привет"
// The size() of this string is 2, which matters wherever a limit is counted in UTF-16 units.
const QString kEmoji = QString::fromUtf8("😀");         // one character, two UTF-16 units

class MessageEditorTest : public ::testing::Test {
  protected:
    TForm1& Start() {
        TForm1& form = program.Start();
        form.Memo1->setFocus();
        return form;
    }
    // The counter is the text of the status bar's first panel.
    std::string Counter() { return program.Form().StatusBar1->PanelText(0); }
    // The boxes shown once the events queued so far have run.
    std::vector<std::string> Boxes() {
        // Running the queued events first records any message box that was posted rather than
        // shown at once. The texts are then taken, so a later call reports only newer boxes, as
        // the empty checks after kToldOnce rely on.
        QCoreApplication::processEvents();
        return boxes.TakeTexts();
    }

    test::ProgramFixture program;
    test::BoxRecorder boxes;
};

// This is a single box saying characters were replaced, expected once per entry that replaced any.
const std::vector<std::string> kToldOnce = {kCharactersReplacedText};

// Typed text keeps printable ASCII, turns "£" into "$" and "`" into "'", and drops every other
// character beyond ASCII. Return and Tab add nothing, and Backspace still deletes: "ab",
// Backspace, "c" gives "ac".
TEST_F(MessageEditorTest, TypingKeepsPrintableAsciiAndMapsPoundAndBackquote) {
    TForm1& form = Start();
    const struct {
        QString typed;
        std::string text;
    } cases[] = {
        {"Hi there!", "Hi there!"},
        {QString::fromUtf8("\u00a35"), "$5"},
        {"it`s", "it's"},
        {QString::fromUtf8("caf\u00e9"), "caf"},
        {QString::fromUtf8("\u20ac\u00fc\u0159"), ""},  // in Windows-1252 and not, all beyond ASCII
        {kRussian + kEmoji, ""},
        {"a\rb", "ab"},
        {"a\tb", "ab"},
        {"ab\bc", "ac"},
        {"~{}|", "~{}|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from an empty editor, so texts from earlier cases do not build up.
        form.Memo1->clear();
        Type(form.Memo1, c.typed);
        EXPECT_EQ(program.MemoText(), c.text);
    }
}

// Up to 160 characters make one message. Beyond that, each part holds 134: 161 gives 2 parts and a
// limit of 268 (2 × 134). 269 gives 3 parts and 402, and 804 reaches 6 parts (6 × 134). Going back
// to 0 shows "0/160" again.
TEST_F(MessageEditorTest, CounterShowsCharactersThenParts) {
    TForm1& form = Start();
    EXPECT_EQ(Counter(), "0/160");
    const struct {
        int length;
        std::string counter;
    } cases[] = {
        {57, "57/160"},
        {160, "160/160"},
        {161, "161/268 : 2 messages"},
        {268, "268/268 : 2 messages"},
        {269, "269/402 : 3 messages"},
        {804, "804/804 : 6 messages"},
        {0, "0/160"},
    };
    for (const auto& c : cases) {
        form.Memo1->setPlainText(QString(c.length, QLatin1Char('x')));
        EXPECT_EQ(Counter(), c.counter) << c.length;
    }
}

// The suffix " <Ann>" is 6 characters, so the text may hold 804 − 6 = 798. With 797 already there,
// typing "abc" keeps only "a". The counter counts the text alone, so it shows 798 against the full
// 804.
TEST_F(MessageEditorTest, SignatureLeavesRoomInTheLimitForItself) {
    program.StoreString("Signature", "Ann");
    TForm1& form = Start();
    EXPECT_EQ(form.State().SignatureSuffix, " <Ann>");
    form.Memo1->setPlainText(QString(797, QLatin1Char('x')));
    form.Memo1->moveCursor(QTextCursor::End);
    Type(form.Memo1, "abc");
    EXPECT_EQ(form.Memo1->toPlainText().size(), 798);
    EXPECT_EQ(Counter(), "798/804 : 6 messages");
}

// Clear saves the text and enables Restore. Restore replaces whatever the editor holds, and it
// does not use up the saved text: a second Restore brings back the same text. 12 is the length of
// "See you at 3".
TEST_F(MessageEditorTest, ClearKeepsTheTextForRestore) {
    TForm1& form = Start();
    EXPECT_FALSE(form.RestoreMessage1->isEnabled());
    program.SetMemoText("See you at 3");

    form.ClearMessage1->trigger();
    EXPECT_EQ(program.MemoText(), "");
    EXPECT_EQ(Counter(), "0/160");
    EXPECT_TRUE(form.RestoreMessage1->isEnabled());

    program.SetMemoText("something else");
    form.RestoreMessage1->trigger();
    EXPECT_EQ(program.MemoText(), "See you at 3");
    EXPECT_EQ(Counter(), "12/160");
    form.RestoreMessage1->trigger();
    EXPECT_EQ(program.MemoText(), "See you at 3");
}

// The second Clear saves the empty text over "first", so Restore brings back nothing.
TEST_F(MessageEditorTest, ClearingAnEmptyEditorKeepsTheEmptyText) {
    TForm1& form = Start();
    program.SetMemoText("first");
    form.ClearMessage1->trigger();
    form.ClearMessage1->trigger();
    form.RestoreMessage1->trigger();
    EXPECT_EQ(program.MemoText(), "");
}

// The saved text is 900 "x" and byte 0xA3 ("£" in Windows-1252). Restore puts it back unchanged,
// past the 804 limit. 901 characters need 7 parts of 134, which gives 938.
TEST_F(MessageEditorTest, RestoreIsNeitherFilteredNorCutToTheLimit) {
    TForm1& form = Start();
    form.State().SavedMessage = std::string(900, 'x') + "\xa3";
    form.RestoreMessage1->setEnabled(true);
    form.RestoreMessage1->trigger();
    EXPECT_EQ(program.MemoText(), form.State().SavedMessage);
    EXPECT_EQ(Counter(), "901/938 : 7 messages");
}

// Pasted characters outside Windows-1252 become "?", one per character: the emoji's two UTF-16
// units give a single "?". Windows-1252 characters stay as their bytes, with "£" kept as 0xA3
// rather than "$". CR LF and U+2028/U+2029 each become one "\n". A box appears only when something
// was replaced.
TEST_F(MessageEditorTest, PastedTextIsShownAsItWillBeSent) {
    TForm1& form = Start();
    const struct {
        const char* name;
        QString pasted;
        std::string shown;
        std::string counter;
        bool told;
    } cases[] = {
        {"Cyrillic", kRussian + "!",
         "??????"
         "!",
         "7/160", true},
        {"emoji", "Hi " + kEmoji, "Hi ?", "4/160", true},
        // The typing filter acts on typed characters only: pasted they stay.
        {"Windows-1252 letters", QString::fromUtf8("Caf\u00e9 \u20ac5 \u00a33"),
         "Caf\xe9 \x80"
         "5 \xa3"
         "3",
         "10/160", false},
        {"mixed", QString::fromUtf8("\u00e9\u20ac\u00a3 ") + kRussian + kEmoji,
         "\xe9\x80\xa3 ???????", "11/160", true},
        {"lines", kEmoji + "\r\n" + kEmoji + QString::fromUtf8("\u2028b\u2029c"), "?\n?\nb\nc",
         "7/160", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.Memo1->clear();
        Paste(form.Memo1, c.pasted);
        EXPECT_EQ(program.MemoText(), c.shown);
        EXPECT_EQ(Counter(), c.counter);
        EXPECT_EQ(Boxes(), c.told ? kToldOnce : std::vector<std::string>{});
    }
}

// Each drop goes in at the start. The Cyrillic and emoji become seven "?" before " end", giving 11
// characters. The later "£" needs no replacing, so no box appears.
TEST_F(MessageEditorTest, DroppedTextIsShownAsItWillBeSent) {
    TForm1& form = Start();
    program.SetMemoText(" end");
    Drop(form.Memo1, kRussian + kEmoji);
    EXPECT_EQ(program.MemoText(), "??????? end");
    EXPECT_EQ(Counter(), "11/160");
    EXPECT_EQ(Boxes(), kToldOnce);

    Drop(form.Memo1, QString::fromUtf8("\u00a3"));
    EXPECT_EQ(program.MemoText(), "\xa3??????? end");
    EXPECT_TRUE(Boxes().empty());
}

// The text holds 790 characters of the 798 allowed, so 8 remain. The emoji are converted before
// the cut, so 8 "?" fit, not the 4 emoji that 8 UTF-16 units would hold. This holds both for paste
// and for drop.
TEST_F(MessageEditorTest, TheLimitHoldsForTheConvertedText) {
    program.StoreString("Signature", "Ann");  // 798 characters left for the text
    TForm1& form = Start();
    const std::function<void(const QString&)> ways[] = {
        [&](const QString& text) { Paste(form.Memo1, text); },
        [&](const QString& text) { Drop(form.Memo1, text); },
    };
    for (const auto& enter : ways) {
        form.Memo1->setPlainText(QString(790, QLatin1Char('x')));
        // Ten emoji are twenty UTF-16 units; eight "?" fill the room.
        enter(kEmoji.repeated(10));
        const std::string shown = program.MemoText();
        EXPECT_EQ(shown.size(), 798u);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '?'), 8);
        EXPECT_EQ(Counter(), "798/804 : 6 messages");
        EXPECT_EQ(Boxes(), kToldOnce);
    }
}

// Clear saves the text as converted, and Restore shows it again without a second box.
TEST_F(MessageEditorTest, RestoreBringsBackTheConvertedText) {
    TForm1& form = Start();
    Paste(form.Memo1, kRussian + " " + kEmoji);
    EXPECT_EQ(Boxes(), kToldOnce);
    form.ClearMessage1->trigger();
    EXPECT_EQ(form.State().SavedMessage, "?????? ?");

    Type(form.Memo1, "new");
    form.RestoreMessage1->trigger();
    EXPECT_EQ(program.MemoText(), "?????? ?");
    EXPECT_EQ(Counter(), "8/160");
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace corvane
