#pragma once

// The plain OK/Cancel dialog with its buttons on the right, from which the
// sender number dialog is made. It has no code of its own.

#include <QDialog>

class QFrame;
class QPushButton;

namespace corvane {

class TOKRightDlg : public QDialog {
    Q_OBJECT
  public:
    explicit TOKRightDlg(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

  protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace corvane
