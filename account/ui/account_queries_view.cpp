#include "account/ui/account_queries_view.h"

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>
#include <optional>

#include "account/account_queries.h"
#include "account/ui/tfrm_usage.h"
#include "platform/dialogs.h"
#include "platform/ui/modal.h"
#include "platform/ui/notices.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/win1252.h"
#include "session/server_channel.h"

namespace corvane {

namespace {

// Runs the query with the hourglass on `window`; nothing when the login failed
// or the gateway answered with a line of another code (both already told).
std::optional<QueryOutcome> Ask(ServerChannel& channel, const AccountQuery& query, QWidget& window,
                                PanelStatusBar& statusBar) {
    window.setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    const QueryOutcome outcome = RunAccountQuery(channel, query);
    window.unsetCursor();
    // The user closed the program while the gateway was asked: nothing to show.
    if (channel.IsShutDown())
        return std::nullopt;
    ShowNotices(outcome.Told);
    switch (outcome.Status) {
        case QueryStatus::LoginFailed:
            MessageBox("Unable to login to server", kApplicationTitle);
            statusBar.SetPanelText(1, std::string());
            return std::nullopt;
        case QueryStatus::ErrorLine:
            MessageBox(outcome.ErrorText, kApplicationTitle);
            return std::nullopt;
        case QueryStatus::Answered:
            break;
    }
    return outcome;
}

}  // namespace

void ShowCreditSummary(ServerChannel& channel, QWidget& window, PanelStatusBar& statusBar) {
    if (const auto outcome = Ask(channel, kCreditQuery, window, statusBar))
        MessageBox(CreditSummary(outcome->Values), kApplicationTitle);
}

void ShowUsage(ServerChannel& channel, TfrmUsage& usage, QWidget& window,
               PanelStatusBar& statusBar) {
    const auto outcome = Ask(channel, kUsageQuery, window, statusBar);
    if (!outcome)
        return;
    // Values by code: 235 total, 236 this month, 237 last month, 238 two months ago.
    const auto& values = outcome->Values;
    usage.lblTotal->setText(ToQString(values[0]));
    usage.lblThisMonth->setText(ToQString(values[1]));
    usage.lblLastMonth->setText(ToQString(values[2]));
    usage.lblPreviousMonth->setText(ToQString(values[3]));
    ShowModal(usage);
}

}  // namespace corvane
