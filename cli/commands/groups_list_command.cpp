// corvane-cli groups list: each group with its members.

#include <QJsonArray>
#include <QJsonValue>
#include <map>

#include "cli/cli_profile.h"
#include "cli/command_table.h"
#include "cli/output.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"

namespace corvane::cli {
namespace {

// Only --json is offered; text output is a tab-separated line per group.
void AddOptions(QCommandLineParser& parser) {
    AddJsonOption(parser, "Print each group as a JSON object {\"name\", \"members\"} on a line.");
}

// One group's name, with the members of every stored entry carrying that name, collected in their
// order of appearance.
struct Group {
    std::string name;
    std::vector<std::string> members;
};

ExitStatus Run(CommandContext& context) {
    const CliProfile profile = ReadProfile(context.environment, context.io);
    // The members of all entries of one name, as a send to the group takes them.
    std::vector<Group> groups;
    // Maps a group name to its position in groups. A name that appears again merges into its first
    // entry, so the group keeps the place of that first appearance.
    std::map<std::string, std::size_t> index;
    for (const std::string& entry : ReadDataEntries(profile.settings.DataFolder, kGroupFileName)) {
        std::vector<std::string> fields = SplitCommaText(entry);
        if (fields.empty())
            continue;
        // emplace inserts only an unseen name. For example, entries "Team,Ann" and "Team,Bob"
        // yield one Team whose members are Ann and Bob.
        const auto [at, added] = index.emplace(fields[0], groups.size());
        if (added)
            groups.push_back({fields[0], {}});
        Group& group = groups[at->second];
        // Every field after the first is a member, and empty fields are dropped. The field is
        // moved because fields is rebuilt for the next entry.
        for (std::size_t i = 1; i < fields.size(); ++i) {
            if (!fields[i].empty())
                group.members.push_back(std::move(fields[i]));
        }
    }

    const bool json = WantsJson(context);
    JsonLines jsonLines(context.io.out);
    TabbedLines textLines(context.io.out);
    for (const Group& group : groups) {
        if (json) {
            QJsonArray members;
            for (const std::string& member : group.members)
                members.append(JsonText(member));
            jsonLines.Write({{"name", JsonText(group.name)}, {"members", members}});
        } else {
            // The name is the first column and the members follow as columns of their own, so a
            // group with no members prints just its name.
            std::vector<std::string> fields{Utf8(group.name)};
            for (const std::string& member : group.members)
                fields.push_back(Utf8(member));
            textLines.Write(fields);
        }
    }
    return ExitStatus::Ok;
}

const CommandRegistration kRegistration({
    .words = {"groups", "list"},
    .synopsis = "[--json]",
    .summary = "List the groups with their members",
    .description = "Lists the groups in their stored order, a group a line: its name, then its\n"
                   "members' names in their stored order, separated by tabs. A member is the name\n"
                   "of a contact of the address book.",
    .addOptions = &AddOptions,
    .run = &Run,
});

}  // namespace
}  // namespace corvane::cli
