#pragma once

// The dialog in which the send operation asks for one destination number when
// no recipient is selected. The caller fills and reads edMobileNumber; OK
// (or Enter) accepts, unless the number is longer than any number can be (a
// paste of something else): that is said in a box and the dialog stays up.
// Cancel, Escape or the close box reject.

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {

class TdlgEnterNumber : public QDialog {
    Q_OBJECT
  public:
    explicit TdlgEnterNumber(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLabel* Label1;
    QLineEdit* edMobileNumber;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // OK: accepts a destination of at most kDestinationNumberLimit characters.
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace corvane
