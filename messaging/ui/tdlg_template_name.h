#pragma once

// The small dialog that asks for a template's name, for Add and Rename. The
// caller puts the name to start from into edName and reads it back after OK;
// Cancel, Escape or the close box reject.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {

class TdlgTemplateName : public QDialog {
    Q_OBJECT
  public:
    explicit TdlgTemplateName(QWidget* parent = nullptr);

    QLabel* Label1;  // "Name:"
    QLineEdit* edName;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

  protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace corvane
