#pragma once

// The sender number dialog: the user's mobile number gets a code by SMS through
// the gateway ("Req. Code"), and once the user types that code back ("Store
// Code") the number is stored as the sender number of every message. The dialog
// lives for the whole run and keeps its fields, the code entry and the code
// from one showing to the next.

#include <string>

#include "account/ui/tok_right_dlg.h"

class QLabel;
class QLineEdit;

namespace corvane {

struct AppSettings;
class ServerChannel;

class TDlgMobSetup : public TOKRightDlg {
    Q_OBJECT
  public:
    // The settings whose sender number a stored code sets (and whose country code
    // the typed number takes), the channel the code request goes out on, and the
    // registry file the number is stored in.
    TDlgMobSetup(AppSettings& settings, ServerChannel& channel, std::string registryPath,
                 QWidget* parent = nullptr);

    // Controls besides the inherited Bevel1, OKBtn ("Store Code") and CancelBtn.
    QLabel* Label1;
    QLineEdit* MobileNumber;
    QLabel* Label2;
    QPushButton* OK_REQ;
    QPushButton* HelpBtn;
    QFrame* Panel1;
    QLabel* Label3;
    QLineEdit* Edit7;

    // The code of the last request; empty until the first. The number it went to
    // is the one a matching code stores.
    const std::string& PendingCode() const { return pendingCode_; }
    const std::string& PendingNumber() const { return pendingNumber_; }

    // Event handlers.
    void FormCreate();
    void OK_REQClick();
    void OKBtnClick();
    void HelpBtnClick();
    // Filters a key typed into Edit7: true when it was dropped.
    bool Edit1KeyPress(const QString& typed);
    void Edit7Exit();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    AppSettings& settings_;
    ServerChannel& channel_;
    std::string registryPath_;
    std::string pendingCode_;
    std::string pendingNumber_;
};

}  // namespace corvane
