#pragma once

// The usage dialog: messages sent this month, last month, two months ago and in
// total. It has no code of its own: the usage query fills the value labels and
// shows it.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace corvane {

class TfrmUsage : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmUsage(QWidget* parent = nullptr);

    QLabel* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* lblThisMonth;
    QLabel* lblLastMonth;
    QLabel* lblPreviousMonth;
    QLabel* lblTotal;
    QPushButton* BitBtn1;

  protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace corvane
