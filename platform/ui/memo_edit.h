#pragma once

// A multi-line edit field with a maximum length, as QPlainTextEdit has none,
// that holds Windows-1252 text only (see windows1252_controls.h). Text that
// enters it is converted first, each character with no Windows-1252 form
// becoming "?", and then fitted: typing, pasting and dropping stop at the
// limit; setting the limit, or putting a text in with setPlainText, never cuts a
// text that is already longer. A paste or drop that replaced characters is
// reported to the user once.
//
// The program puts text in through this class's setPlainText, insertPlainText
// and appendPlainText, which hide QPlainTextEdit's own.

#include <QPlainTextEdit>

namespace corvane {

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit MemoEdit(QWidget* parent = nullptr);

    // Below 0: no limit; 0: nothing can be typed or pasted.
    void SetMaxLength(int max_length) { max_length_ = max_length; }
    int MaxLength() const { return max_length_; }
    // The number of characters of the text, a line break counting as one.
    int TextLength() const;

    void setPlainText(const QString& text);
    void insertPlainText(const QString& text);
    void appendPlainText(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    // How many characters may still be inserted in place of the selection.
    int Room() const;
    // Cuts `text` to the room left; empty when there is none.
    QString Fitted(const QString& text) const;

    int max_length_ = -1;
};

}  // namespace corvane
