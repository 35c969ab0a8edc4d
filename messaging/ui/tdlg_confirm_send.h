#pragma once

// The look before a large send: how many recipients, the parts of each message
// and in all, and the account's credit, with Send and Cancel. Its own field
// "Ask only above [N] recipients" sets when Send asks (0: never); the number is
// kept in the settings when the dialog closes with a changed value.

#include <QDialog>
#include <optional>
#include <string>

#include "messaging/send_confirmation.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace corvane {

struct AppSettings;

class TdlgConfirmSend : public QDialog {
    Q_OBJECT
  public:
    TdlgConfirmSend(AppSettings& settings, const std::string& registryPath,
                    QWidget* parent = nullptr);

    // The figures to show, before each showing; `credit` is nothing when the
    // gateway did not tell it. The field shows the number now in the settings.
    void SetFigures(const SendFigures& figures, const std::optional<std::string>& credit);

    QLabel* lblQuestion;
    QLabel* lblRecipients;  // the values, each beside its caption
    QLabel* lblParts;
    QLabel* lblTotalParts;
    QLabel* lblCredit;
    QSpinBox* edAskAbove;
    QPushButton* btnSend;
    QPushButton* btnCancel;

  public Q_SLOTS:
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    AppSettings& settings_;
    std::string registryPath_;
};

}  // namespace corvane
