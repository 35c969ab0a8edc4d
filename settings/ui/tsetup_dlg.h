#pragma once

// The setup dialog: the server's address and port, the login name and password,
// the default country code and the message signature. Each showing starts from
// the settings in effect (with the default gateway put in where none is set); OK
// takes the fields into the settings and writes them to the registry file at
// once, the password into the desktop's keyring (or, with no keyring, into the
// file, which the user is told once); Cancel (or Escape, or the close box) takes
// nothing. The caller applies the settings to the running program afterwards,
// whichever way it closed.

#include <QDialog>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {

struct AppSettings;

class TSetupDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kPasswordLength = 20;

    // The settings it shows and changes, and the registry file OK stores them in.
    TSetupDlg(AppSettings& settings, std::string registryPath, QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* edIPAddress;
    QLabel* Label3;
    QLineEdit* edIPPort;
    QLabel* Label5;
    QLineEdit* edLogin;
    QLabel* Label6;
    QLineEdit* edPassword;
    QLabel* Label7;
    QLineEdit* edCountryCode;
    QLabel* Label4;
    QLineEdit* edSignature;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    void FormShow();
    void OKBtnClick();
    void CancelBtnClick();

    // Ignored while OK waits for the keyring.
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();

    AppSettings& settings_;
    std::string registryPath_;
    bool storing_ = false;
};

}  // namespace corvane
