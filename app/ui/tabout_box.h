#pragma once

// The about box: the product's name, version, copyright and description from
// the program's own version information, read again each time it is shown.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace corvane {

struct VersionInfo;

class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    // `versionInfo` is where the texts come from; the program's own by default.
    explicit TAboutBox(QWidget* parent = nullptr);
    TAboutBox(const VersionInfo& versionInfo, QWidget* parent);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;

    void FormShow();
    void OKButtonClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    const VersionInfo& versionInfo_;
};

}  // namespace corvane
