#pragma once

// The update check as the main window runs it: at start-up, the gateway's newest
// version against the running one, and the offer of the maker's update page;
// from the Help menu, the update page at once.

#include <string>

class QTimer;
class QWidget;

namespace corvane {

class ServerChannel;

// Asks the gateway for the newest version (with the hourglass on `window`) and,
// when it is newer than `runningVersion`, offers to download it. On Yes the
// update page opens and `closeProgramTimer` starts, which ends the program.
// Without a server address or port (a first start before the setup dialog) it
// asks nobody and shows nothing.
void CheckForNewVersion(ServerChannel& channel, QWidget& window, QTimer& closeProgramTimer,
                        const std::string& runningVersion);

// Opens the update page for the running version in the user's browser.
void OpenUpdatePage(const std::string& runningVersion);

}  // namespace corvane
