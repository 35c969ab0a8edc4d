#pragma once

// The dialog that asks for a new group's name. It hands the name back in
// NewGroupName() when closed with OK, as typed; closed any other way (Cancel,
// Escape, the close box) NewGroupName() is empty.

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {

class TfrmNewGroup : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmNewGroup(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;  // "OK"
    QPushButton* Button2;  // "Cancel"

    const std::string& NewGroupName() const { return newGroupName_; }

    void FormActivate();
    void Button1Click();
    void Button2Click();

  public Q_SLOTS:
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::string newGroupName_;
};

}  // namespace corvane
