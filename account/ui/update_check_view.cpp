/*
 * Runs the start-up version check for the main window. It asks the gateway through
 * QueryNewestVersion and shows what the connection reported. When the answer is newer than the
 * running version and the user says Yes, it opens the update page and starts the given timer.
 * OpenUpdatePage opens the same page without asking anything.
 */
#include "account/ui/update_check_view.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "account/update_check.h"
#include "platform/dialogs.h"
#include "platform/ui/notices.h"
#include "platform/ui/open_url.h"
#include "session/server_channel.h"

namespace corvane {

void CheckForNewVersion(ServerChannel& channel, QWidget& window, QTimer& closeProgramTimer,
                        const std::string& runningVersion) {
    // No server set up yet (the setup dialog comes next): nobody to ask.
    const SocketTarget& server = channel.Target();
    if (server.name.empty() || server.port == 0)
        return;
    window.setCursor(Qt::WaitCursor);
    // Lets the wait cursor be painted before the query blocks the event loop.
    QCoreApplication::processEvents();
    const VersionAnswer answer = QueryNewestVersion(channel);
    window.unsetCursor();
    // A channel shut down during the wait gets no notices and no boxes.
    if (channel.IsShutDown())
        return;
    ShowNotices(answer.Told);
    if (!answer.Connected) {
        MessageBox("Can't open connection to the server", kApplicationTitle);
        return;
    }
    if (!IsNewerVersion(answer.Newest, runningVersion))
        return;
    const BoxAnswer choice = MessageBox(NewVersionQuestion(runningVersion, answer.Newest),
                                        "Corvane - New Version Available", BoxButtons::YesNo);
    if (choice != BoxAnswer::Yes)
        return;
    // The page learns the version the user runs, never the server's.
    OpenUrl(UpdatePageAddress(runningVersion));
    closeProgramTimer.start();
}

void OpenUpdatePage(const std::string& runningVersion) {
    OpenUrl(UpdatePageAddress(runningVersion));
}

}  // namespace corvane
