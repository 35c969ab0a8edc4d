#include "messaging/ui/message_editor.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>

#include "messaging/editor_rules.h"
#include "platform/ui/memo_edit.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/win1252.h"

namespace corvane {

namespace {

// The character typed, as the editor may take it: printable ASCII, with the
// pound sign and the backquote mapped; nothing for anything else.
QString FilterTyped(const QString& typed) {
    QString kept;
    for (const QChar character : typed) {
        const std::string bytes = FromQString(QString(character));
        const bool has1252Form = character == QLatin1Char('?') || bytes != "?";
        if (!has1252Form)
            continue;
        const char filtered = FilterTypedCharacter(static_cast<unsigned char>(bytes.front()));
        if (filtered != 0)
            kept += ToQString(std::string(1, filtered));
    }
    return kept;
}

}  // namespace

bool FilterEditorKey(MemoEdit& memo, QKeyEvent* event) {
    // Shortcuts (copy, paste, select all, undo) are commands, not typed characters.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Tab moves the focus on; it never reaches the text.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return false;
    const QString typed = event->text();
    if (typed.isEmpty())
        return false;
    const QString kept = FilterTyped(typed);
    if (kept == typed)
        return false;
    if (!kept.isEmpty()) {
        // The editor takes the replacement as a key stroke of its own, so its
        // length limit applies to it as to any other.
        QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers(), kept,
                           event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QCoreApplication::sendEvent(&memo, &replaced);
    }
    return true;
}

void UpdateMessageCounter(const MemoEdit& memo, PanelStatusBar& statusBar) {
    statusBar.SetPanelText(0, MessageCounterText(static_cast<std::size_t>(memo.TextLength())));
}

void ClearMessage(std::string& savedMessage, MemoEdit& memo, QAction& restoreEntry) {
    savedMessage = FromQString(memo.toPlainText());
    memo.clear();
    restoreEntry.setEnabled(true);
}

void RestoreMessage(const std::string& savedMessage, MemoEdit& memo) {
    memo.setPlainText(ToQString(savedMessage));
}

}  // namespace corvane
