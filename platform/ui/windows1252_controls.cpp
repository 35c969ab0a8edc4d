#include "platform/ui/windows1252_controls.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include "platform/dialogs.h"
#include "platform/ui/application.h"
#include "platform/win1252.h"

namespace corvane {

namespace {

// Converts the characters typed into a control, or committed by an input
// method, before the control sees them.
class TypedTextConverter : public QObject {
  public:
    explicit TypedTextConverter(QWidget* control) : QObject(control) {
        control->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The control takes the converted characters in place of the typed ones.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (IsWindows1252Text(key->text()))
                return false;
            QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                            key->nativeVirtualKey(), key->nativeModifiers(),
                            Windows1252Text(key->text()), key->isAutoRepeat(),
                            static_cast<quint16>(key->count()));
            QCoreApplication::sendEvent(watched, &typed);
        } else if (event->type() == QEvent::InputMethod) {
            const auto* method = static_cast<QInputMethodEvent*>(event);
            if (IsWindows1252Text(method->commitString()))
                return false;
            QInputMethodEvent typed(method->preeditString(), method->attributes());
            typed.setCommitString(Windows1252Text(method->commitString()),
                                  method->replacementStart(), method->replacementLength());
            QCoreApplication::sendEvent(watched, &typed);
        } else {
            return false;
        }
        event->accept();
        return true;
    }
};

// Keeps one line edit to Windows-1252 text. As the edit's validator it sees
// every change of the text, by the user or by the program, and hands back the
// converted text, which the edit then holds. The validator the edit had before
// is asked after the conversion. Typed characters are converted before the
// edit sees them, so that only a paste or a drop is reported as a replacement.
class LineEditKeeper : public QValidator {
  public:
    explicit LineEditKeeper(QLineEdit* edit)
        : QValidator(edit), edit_(edit), own_validator_(edit->validator()) {
        edit->setValidator(this);
        new TypedTextConverter(edit);
        // The edit tells a change by the user (textEdited) before every change
        // (textChanged); a change set by the program gives textChanged only.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (replaced_)
                TellCharactersReplaced(edit_);
            replaced_ = false;
        });
        connect(edit, &QLineEdit::textChanged, this, [this] { replaced_ = false; });
        if (!IsWindows1252Text(edit->text()))
            edit->setText(Windows1252Text(edit->text()));
    }

    State validate(QString& input, int& pos) const override {
        if (!IsWindows1252Text(input)) {
            pos = static_cast<int>(Windows1252Text(input.left(pos)).size());
            input = Windows1252Text(input);
            replaced_ = true;
        }
        const State state = own_validator_ ? own_validator_->validate(input, pos) : Acceptable;
        // The edit takes back a change its own validator refuses: nothing replaced.
        if (state == Invalid)
            replaced_ = false;
        return state;
    }

    void fixup(QString& input) const override {
        if (own_validator_)
            own_validator_->fixup(input);
        input = Windows1252Text(input);
    }

  private:
    QLineEdit* edit_;
    QPointer<const QValidator> own_validator_;
    mutable bool replaced_ = false;
};

// Converts the item texts of rows first to last under `parent`.
void ConvertItems(QAbstractItemModel* model, const QModelIndex& parent, int first, int last,
                  int first_column, int last_column) {
    for (int row = first; row <= last; ++row) {
        for (int column = first_column; column <= last_column; ++column) {
            const QModelIndex index = model->index(row, column, parent);
            const QVariant value = model->data(index, Qt::DisplayRole);
            if (value.typeId() != QMetaType::QString)
                continue;
            const QString text = value.toString();
            if (!IsWindows1252Text(text))
                model->setData(index, Windows1252Text(text), Qt::DisplayRole);
        }
    }
}

// Keeps the texts of a list's items, those it has and those it gets, to
// Windows-1252 text.
void KeepItemsWindows1252(QAbstractItemModel* model) {
    const int columns = model->columnCount();
    if (model->rowCount() > 0 && columns > 0)
        ConvertItems(model, QModelIndex(), 0, model->rowCount() - 1, 0, columns - 1);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                     [model](const QModelIndex& parent, int first, int last) {
                         const int count = model->columnCount(parent);
                         if (count > 0)
                             ConvertItems(model, parent, first, last, 0, count - 1);
                     });
    QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                     [model](const QModelIndex& top_left, const QModelIndex& bottom_right,
                             const QList<int>& roles) {
                         if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) &&
                             !roles.contains(Qt::EditRole))
                             return;
                         ConvertItems(model, top_left.parent(), top_left.row(), bottom_right.row(),
                                      top_left.column(), bottom_right.column());
                     });
}

const char* const kNoticePending = "corvaneReplacedNoticePending";

}  // namespace

void KeepWindows1252(QLineEdit* edit) {
    new LineEditKeeper(edit);
}

void KeepWindows1252(QComboBox* combo) {
    KeepItemsWindows1252(combo->model());
    if (QLineEdit* edit = combo->lineEdit()) {
        KeepWindows1252(edit);
        // The combo box keeps the focus and hands typed keys on to its edit field.
        new TypedTextConverter(combo);
    }
}

void KeepWindows1252(QListWidget* list) {
    KeepItemsWindows1252(list->model());
}

void TellCharactersReplaced(QWidget* control) {
    if (control->property(kNoticePending).toBool())
        return;
    control->setProperty(kNoticePending, true);
    // After the event that brought the text in: the text is in the control
    // behind the box, and a drop has finished with its source.
    QTimer::singleShot(0, control, Guarded([control] {
                           control->setProperty(kNoticePending, false);
                           MessageBox(kCharactersReplacedText, kApplicationTitle);
                       }));
}

}  // namespace corvane
