#pragma once

// The entry editor: the small dialog in which the address book takes a contact's
// name and mobile number. The address book fills Edit1 and Edit2 before it shows
// the dialog and reads them after; while an existing contact is edited it
// disables Edit1, so that only the number can change. OK (or Enter) accepts,
// Cancel (or Escape) rejects; the dialog has no close box.

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {

class TfrmEditEntry : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kNameLength = 30;
    static constexpr int kNumberLength = 20;

    explicit TfrmEditEntry(QWidget* parent = nullptr);

    QLabel* Label3;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void FormShow();
    // Filters a key typed into the number field: true when it was discarded.
    bool Edit2KeyPress(QKeyEvent* event);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace corvane
