#include "platform/ui/memo_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <limits>

#include "platform/ui/windows1252_controls.h"
#include "platform/win1252.h"

namespace corvane {

namespace {
// The characters a key press would insert: Enter gives a line break, control
// characters (Backspace, Escape, Ctrl+letter) insert nothing.
QString InsertedByKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        return event.modifiers() & Qt::ControlModifier ? QString() : QStringLiteral("\n");
    }
    QString inserted;
    for (const QChar ch : event.text()) {
        if (ch == QLatin1Char('\t') || ch.category() != QChar::Other_Control)
            inserted += ch;
    }
    return inserted;
}
}  // namespace

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void MemoEdit::setPlainText(const QString& text) {
    QPlainTextEdit::setPlainText(Windows1252Text(text));
}

void MemoEdit::insertPlainText(const QString& text) {
    QPlainTextEdit::insertPlainText(Windows1252Text(text));
}

void MemoEdit::appendPlainText(const QString& text) {
    QPlainTextEdit::appendPlainText(Windows1252Text(text));
}

int MemoEdit::TextLength() const {
    return document()->characterCount() - 1;
}

int MemoEdit::Room() const {
    if (max_length_ < 0)
        return std::numeric_limits<int>::max();
    const QTextCursor cursor = textCursor();
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    return max_length_ - (TextLength() - selected);
}

QString MemoEdit::Fitted(const QString& text) const {
    const int room = Room();
    if (room <= 0)
        return QString();
    return text.size() <= room ? text : text.left(room);
}

void MemoEdit::keyPressEvent(QKeyEvent* event) {
    if (!IsWindows1252Text(event->text())) {
        // The editor takes the converted characters in place of the typed ones.
        QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), event->nativeScanCode(),
                        event->nativeVirtualKey(), event->nativeModifiers(),
                        Windows1252Text(event->text()), event->isAutoRepeat(),
                        static_cast<quint16>(event->count()));
        keyPressEvent(&typed);
        event->setAccepted(typed.isAccepted());
        return;
    }
    const QString inserted = InsertedByKey(*event);
    if (inserted.isEmpty() || isReadOnly() || inserted.size() <= Room()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The key would pass the limit: keep what fits, drop the rest.
    const QString fitted = Fitted(inserted);
    if (!fitted.isEmpty())
        insertPlainText(fitted);
    event->accept();
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = Windows1252Text(event->commitString());
    const bool converted = commit != event->commitString();
    if (commit.isEmpty() || isReadOnly() || (!converted && commit.size() <= Room())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    fitted.setCommitString(Fitted(commit), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitted);
    event->accept();
}

void MemoEdit::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Line ends of any kind arrive as one line break each, as they are counted.
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    text.replace(QChar::LineSeparator, QChar('\n'));
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    // Converted first, then fitted: an emoji takes the room of its one "?".
    const QString fitted = Fitted(Windows1252Text(text));
    if (fitted.isEmpty())
        return;
    insertPlainText(fitted);
    // Up to the first replaced character the converted text is the text itself,
    // so the inserted part holds a replacement when the same part of `text` does.
    if (!IsWindows1252Text(text.left(fitted.size())))
        TellCharactersReplaced(this);
}

}  // namespace corvane
