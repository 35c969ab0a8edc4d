// corvane-cli contacts import FILE: the preview of importing a CSV or vCard
// file into the address book, as the desktop program's preview lists it, and
// with --yes the import of the new contacts.

#include <QJsonArray>
#include <QJsonValue>

#include "cli/cli_profile.h"
#include "cli/command_table.h"
#include "cli/output.h"
#include "contacts/contact_import.h"
#include "storage/data_files.h"

namespace corvane::cli {
namespace {

// Adds --json and --yes, and declares the single FILE positional that Run requires.
void AddOptions(QCommandLineParser& parser) {
    AddJsonOption(parser,
                  "Print each row as a JSON object {\"name\", \"number\", \"state\", "
                  "\"converted\", \"groups\"} on a line.");
    parser.addOption({QStringLiteral("yes"),
                      QStringLiteral("Add the new contacts, and their groups. Contacts already "
                                     "present are skipped and no stored number is replaced.")});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The CSV or vCard file to import."));
}

// Maps each row state to the word used in both the text column and the JSON "state" member. The
// trailing empty string is reached only for a value outside the four listed cases.
const char* StateWord(RowState state) {
    switch (state) {
        case RowState::New:
            return "new";
        case RowState::Present:
            return "present";
        case RowState::OtherNumber:
            return "other-number";
        case RowState::NoNumber:
            return "no-number";
    }
    return "";
}

// Joins group names with ";" and puts no separator before the first one. For example, {"Family",
// "Work"} gives "Family;Work", and an empty list gives "".
std::string Joined(const std::vector<std::string>& groups) {
    std::string joined;
    for (const std::string& group : groups)
        joined += (joined.empty() ? "" : ";") + group;
    return joined;
}

// The file's contacts, read whole; a file that cannot be imported ends the command.
std::vector<ImportedContact> ReadContacts(const QString& path) {
    ContactFileReader reader;
    if (const std::optional<ImportProblem> problem = reader.Open(path)) {
        // A Missing problem exits with NoInput, which the description gives as 66. Any other kind
        // of problem from Open exits with BadText, 65.
        throw CliError(problem->kind == ImportProblem::Kind::Missing ? ExitStatus::NoInput
                                                                     : ExitStatus::BadText,
                       Utf8(problem->text));
    }
    std::vector<ImportedContact> contacts;
    ContactFileReader::Progress progress;
    // ReadSome appends to contacts until it reports something other than More. The loop always
    // calls it at least once.
    do
        progress = reader.ReadSome(contacts);
    while (progress == ContactFileReader::Progress::More);
    if (progress == ContactFileReader::Progress::Failed)
        throw CliError(ExitStatus::BadText, Utf8(reader.Problem()->text));
    return contacts;
}

ExitStatus Run(CommandContext& context) {
    const QStringList files = context.options.positionalArguments();
    // Exactly one FILE is accepted; none, or two or more, is a usage error.
    if (files.size() != 1)
        throw CliError(ExitStatus::Usage, "contacts import takes one FILE");
    const QString path = files.front();
    const CliProfile profile = ReadProfile(context.environment, context.io);
    const bool yes = context.options.isSet(QStringLiteral("yes"));
    // --yes is refused on a first-run profile before the file is read, because the import would
    // have no data folder to save into.
    if (yes && profile.firstRun)
        throw CliError(ExitStatus::Config,
                       "no data folder yet: start the desktop program once, or set it up with "
                       "corvane-cli config");

    const std::vector<ImportedContact> contacts = ReadContacts(path);
    const std::string& folder = profile.settings.DataFolder;
    // A look changes nothing on disk; an import reads the lists as its save will.
    DataList addresses(kAddressFileName, folder);
    DataList groups(kGroupFileName, folder);
    // With --yes each list goes through LoadDataFile, so SaveDataFile can later write it back.
    // Only an Unreadable status stops the command; any other status continues with whatever was
    // loaded.
    if (yes) {
        for (DataList* list : {&addresses, &groups}) {
            const LoadOutcome loaded = LoadDataFile(*list, folder);
            if (loaded.Status == LoadStatus::Unreadable)
                throw CliError(ExitStatus::IoError,
                               "cannot read " + list->Path() + ": " + loaded.Error);
        }
    } else {
        // A preview assigns the plain read results. The lists are still built with the folder
        // above, but nothing here ever saves them.
        addresses = ReadDataList(folder, kAddressFileName);
        groups = ReadDataList(folder, kGroupFileName);
    }

    // The plan classifies each imported contact against the current address book and groups, using
    // the settings' default country code for numbers.
    ImportPlan plan(addresses, groups, profile.settings.DefaultCountryCode);
    for (const ImportedContact& contact : contacts)
        plan.Add(contact);
    // A file the reader accepted still fails with BadText when not one of its rows is usable.
    if (!plan.HasUsableRow())
        throw CliError(ExitStatus::BadText, Utf8(NoUsableRowProblem(path).text));

    // Both writers are built, but only the one matching --json writes.
    const bool json = WantsJson(context);
    JsonLines jsonLines(context.io.out);
    TabbedLines textLines(context.io.out);
    for (const ImportRow& row : plan.Rows()) {
        if (json) {
            QJsonArray rowGroups;
            for (const std::string& group : row.groups)
                rowGroups.append(JsonText(group));
            jsonLines.Write({{"name", JsonText(row.name)},
                             {"number", JsonText(row.number)},
                             {"state", QString::fromLatin1(StateWord(row.state))},
                             {"converted", row.nameConverted},
                             {"groups", rowGroups}});
        } else {
            // Text columns: name, number, state word, "converted" or an empty field, and the
            // groups joined with ";".
            textLines.Write({Utf8(row.name), Utf8(row.number), StateWord(row.state),
                             row.nameConverted ? "converted" : "", Utf8(Joined(row.groups))});
        }
    }

    const ImportCounts& counts = plan.Counts();
    // Without --yes the command reports how many rows are new and returns. No list has been loaded
    // for saving and nothing is written.
    if (!yes) {
        Tell(context.io,
             "nothing changed; --yes adds the " + std::to_string(counts.newRows) + " new contacts");
        return ExitStatus::Ok;
    }
    // New rows only: a name present with another number keeps its number.
    const ImportResult result = ApplyImport(plan.Rows(), addresses, groups);
    for (DataList* list : {&addresses, &groups}) {
        // A list is saved only when ApplyImport reports that it changed it, so a list the import
        // left alone is not rewritten.
        if ((list == &addresses ? result.addressesChanged : result.groupsChanged)) {
            const SaveOutcome saved = SaveDataFile(*list);
            // The save's notices are told even when the save then fails.
            TellNotices(context.io, saved.Told);
            if (!saved.Saved())
                throw CliError(ExitStatus::IoError, "cannot write " + list->Path());
        }
    }
    Tell(context.io, "added " + std::to_string(result.added) + " contacts, " +
                         std::to_string(result.memberships) + " group memberships");
    return ExitStatus::Ok;
}

const CommandRegistration kRegistration({
    .words = {"contacts", "import"},
    .synopsis = "FILE [--yes] [--json]",
    .summary = "Import contacts from a CSV or vCard file",
    .description =
        "Reads the contacts of a CSV file (Google Contacts, Outlook, Thunderbird, a\n"
        "spreadsheet) or a vCard file (2.1, 3.0, 4.0) and prints what each would be in the\n"
        "address book, a row a line: the name and number as they would be stored, the\n"
        "state (new, present, other-number: the name is there with another number,\n"
        "no-number), \"converted\" when the name had to change to be stored, and the groups.\n"
        "Nothing changes unless --yes is given: then the new contacts are added with\n"
        "their groups, present ones are skipped and no stored number is replaced.\n"
        "A missing file exits 66; a file that cannot be read or imported, 65.",
    .addOptions = &AddOptions,
    .run = &Run,
    .arguments = 1,
});

}  // namespace
}  // namespace corvane::cli
