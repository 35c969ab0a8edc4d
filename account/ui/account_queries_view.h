#pragma once

// The credit and usage queries as the main window runs them: the hourglass on
// the window while the gateway is asked, then the answer in a box (credit) or in
// the usage dialog.

class QWidget;

namespace corvane {

class PanelStatusBar;
class ServerChannel;
class TfrmUsage;

// Asks for the account's credit and shows the four values in a box. `window`
// takes the hourglass; panel 1 of `statusBar` is emptied after a failed login.
void ShowCreditSummary(ServerChannel& channel, QWidget& window, PanelStatusBar& statusBar);

// Asks for the account's usage, fills the value labels of `usage` and shows it.
void ShowUsage(ServerChannel& channel, TfrmUsage& usage, QWidget& window,
               PanelStatusBar& statusBar);

}  // namespace corvane
