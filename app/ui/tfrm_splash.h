#pragma once

// The splash window, shown by the main window while it starts up. It has no
// code of its own.

#include <QWidget>

class QFrame;
class QLabel;

namespace corvane {

class TfrmSplash : public QWidget {
    Q_OBJECT
  public:
    // A window of its own, owned by `parent`.
    explicit TfrmSplash(QWidget* parent = nullptr);

    QLabel* Image1;
    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;

  protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace corvane
