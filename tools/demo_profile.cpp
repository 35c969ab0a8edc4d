// Writes a demo user's profile into the current user's settings and data folders
// (point XDG_CONFIG_HOME and XDG_DATA_HOME at a throw-away folder first): the
// gateway at 127.0.0.1 on the given port with the login demo/demo, a few
// contacts and a group to send to, and a year of messages sent before, so that
// the log window and its statistics have something to show.
//
//   corvane-demo-profile --port <port>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "messaging/number_rules.h"
#include "platform/clock.h"
#include "platform/notice.h"
#include "platform/registry_file.h"
#include "settings/settings_store.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"
#include "storage/log_entry.h"

namespace corvane {
namespace {

int Usage() {
    std::cerr << "usage: corvane-demo-profile --port <port>\n";
    return 2;
}

// No window here: whatever the program would have told in a box (a failed save,
// a settings file kept as a copy) goes to the terminal and fails the tool.
bool Tell(const Notices& notices) {
    for (const std::string& text : NoticeTexts(notices))
        std::cerr << "corvane-demo-profile: " << text << "\n";
    return notices.empty();
}

bool SaveEntries(DataList& list, const std::vector<std::vector<std::string>>& entries) {
    for (const std::vector<std::string>& fields : entries)
        list.Append(JoinCommaText(fields));
    const SaveOutcome saved = SaveDataFile(list);
    return Tell(saved.Told) && saved.Saved();
}

// A year of messages to the demo contacts, oldest first, all of them answered
// by the gateway long ago: sent, received or failed.
std::vector<std::string> DemoHistory() {
    const char* const recipients[] = {"Ann Smith", "Bob Jones",    "Front Desk",
                                      "Stores",    "447700900555", "Zo\xEB M\xFCller"};
    const char* const texts[] = {
        "Meeting moved to 3pm: please bring the signed forms",
        "The van is at the north gate again",
        "Caf\xE9 order for Friday: 12 sandwiches, 3 salads",
        "Stock count tomorrow 8am, all hands",
        "Call me back when you get this",
        "Invoice #4411 paid, thanks!",
        "D\xE9j\xE0 vu: the printer is out of toner",
        "Keys are with Front Desk",
    };
    const QDateTime now = CurrentClock().LocalNow();
    std::vector<std::string> entries;
    unsigned seed = 20080505;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int day = 360; day > 0; --day) {
        const int count = int(next(4));
        for (int i = 0; i < count; ++i) {
            const QDateTime queued(now.date().addDays(-day),
                                   QTime(8, 0).addSecs(int(next(10 * 3600))));
            const unsigned outcome = next(20);
            const std::string status = outcome < 2 ? "FAILED" : outcome < 6 ? "SENT" : "RECEIVED";
            const std::string delivered =
                status == "FAILED" ? "" : FormatLogTime(queued.addSecs(qint64(5 + next(40))));
            const long id = 1000 + long(entries.size());
            entries.push_back(JoinCommaText({std::to_string(id), FormatLogTime(queued), status,
                                             delivered, recipients[next(std::size(recipients))],
                                             EscapeMessageText(texts[next(std::size(texts))])}));
        }
    }
    return entries;
}

int WriteProfile(int port) {
    const SettingsEnvironment env = SettingsEnvironment::FromProcess();
    const std::string folder = DataFolderDefault(env);
    std::filesystem::create_directories(folder);

    Registry registry(env.registryPath);
    if (!registry.OpenKey(kSettingsKey, true)) {
        std::cerr << "cannot open the settings in " << env.registryPath << "\n";
        return 1;
    }
    registry.WriteString("DBName", folder);
    registry.WriteString("ServerIPAddress", "127.0.0.1");
    registry.WriteInteger("ServerIPPort", port);
    registry.WriteString("ServerLoginName", "demo");
    WriteScrambledValue(registry, "ServerPassword", "demo");
    registry.WriteString("DefaultCountryCode", "44");
    registry.CloseKey();
    bool told = !Tell(registry.TakeNotices());

    DataList addresses(kAddressFileName, folder);
    told |= !SaveEntries(addresses, {{"Ann Smith", "447700900123"},
                                     {"Bob Jones", "447700900456"},
                                     {"Front Desk", "447700900789"},
                                     {"Stores", "07700 900321"},
                                     {"Zo\xEB M\xFCller", "447700900654"}});
    DataList groups(kGroupFileName, folder);
    told |= !SaveEntries(groups, {{"Team", "Ann Smith", "Bob Jones", "Front Desk"},
                                  {"Staff", "Ann Smith", "Bob Jones", "Front Desk", "Stores"}});
    DataList log(kLogFileName, folder);
    log.Assign(DemoHistory());
    const SaveOutcome savedLog = SaveDataFile(log);
    told |= !Tell(savedLog.Told) || !savedLog.Saved();
    if (told)
        return 1;

    std::cout << "Demo profile written: settings " << env.registryPath << ", data " << folder
              << "\n";
    return 0;
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || args[1] != "--port")
        return corvane::Usage();
    bool ok = false;
    const int port = args[2].toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        return corvane::Usage();

    try {
        return corvane::WriteProfile(port);
    } catch (const std::exception& error) {
        std::cerr << "corvane-demo-profile: " << error.what() << "\n";
        return 1;
    }
}
