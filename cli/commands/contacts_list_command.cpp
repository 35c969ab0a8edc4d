// corvane-cli contacts list: the address book, one contact a line.

#include <QJsonValue>

#include "cli/cli_profile.h"
#include "cli/command_table.h"
#include "cli/output.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"

namespace corvane::cli {
namespace {

// Only --json is offered; every other output is tab-separated text.
void AddOptions(QCommandLineParser& parser) {
    AddJsonOption(parser, "Print each contact as a JSON object {\"name\", \"number\"} on a line.");
}

ExitStatus Run(CommandContext& context) {
    const CliProfile profile = ReadProfile(context.environment, context.io);
    const bool json = WantsJson(context);
    JsonLines jsonLines(context.io.out);
    TabbedLines textLines(context.io.out);
    // A single fields vector is reused, and SplitCommaText refills it for each entry.
    std::vector<std::string> fields;
    for (const std::string& entry :
         ReadDataEntries(profile.settings.DataFolder, kAddressFileName)) {
        SplitCommaText(entry, 2, fields);
        // An entry that splits into no fields is skipped. An entry with a name but no second field
        // prints an empty number.
        if (fields.empty())
            continue;
        const std::string number = fields.size() > 1 ? fields[1] : std::string();
        // Entries are written in the order ReadDataEntries returns them, with no sorting.
        if (json)
            jsonLines.Write({{"name", JsonText(fields[0])}, {"number", JsonText(number)}});
        else
            textLines.Write({Utf8(fields[0]), Utf8(number)});
    }
    return ExitStatus::Ok;
}

const CommandRegistration kRegistration({
    .words = {"contacts", "list"},
    .synopsis = "[--json]",
    .summary = "List the address book",
    .description = "Lists the contacts of the address book in their stored order: each contact's\n"
                   "name and number, separated by a tab, a contact a line.",
    .addOptions = &AddOptions,
    .run = &Run,
});

}  // namespace
}  // namespace corvane::cli
