// corvane-cli log list: the message log, oldest first, narrowed as the log
// window's filter row narrows it.

#include <QDate>
#include <QLocale>
#include <optional>

#include "account/log_export.h"
#include "account/log_records.h"
#include "account/log_view.h"
#include "cli/cli_profile.h"
#include "cli/command_table.h"
#include "cli/output.h"
#include "storage/data_files.h"

namespace corvane::cli {
namespace {

// --json and --csv are both registered here; Run refuses them together.
void AddOptions(QCommandLineParser& parser) {
    parser.addOption(
        {"status", "Only the messages in STATE: pending, sent, received or failed.", "STATE"});
    parser.addOption({"since", "Only the messages sent on DATE (YYYY-MM-DD) or later.", "DATE"});
    parser.addOption({"until", "Only the messages sent on DATE (YYYY-MM-DD) or earlier.", "DATE"});
    parser.addOption({"search",
                      "Only the messages whose recipient, contact's number or text holds TEXT, "
                      "whatever the case and the accents; TEXT is plain text, not a pattern.",
                      "TEXT"});
    AddJsonOption(parser,
                  "Print each message as a JSON object {\"id\", \"sent\", \"status\", "
                  "\"status_time\", \"recipient\", \"message\"} on a line.");
    parser.addOption({"csv", "Print the messages as CSV, as the log window exports them."});
}

// Returns nothing when the option is absent. A given value must match yyyy-MM-dd exactly: a
// single-digit month or day fails, and so does any invalid date, each as a usage error.
std::optional<QDate> DateOption(const CommandContext& context, const char* name) {
    if (!context.options.isSet(name))
        return std::nullopt;
    const QString text = context.options.value(name);
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw CliError(ExitStatus::Usage, std::string("log list: --") + name +
                                              " must be a date as YYYY-MM-DD, not '" +
                                              text.toStdString() + "'");
    return date;
}

// An absent --status means all states. The value must equal one of the four words exactly, case
// included, so "Sent" is refused.
StateChoice StateOption(const CommandContext& context) {
    if (!context.options.isSet("status"))
        return StateChoice::All;
    const QString state = context.options.value("status");
    for (const auto& [name, choice] :
         {std::pair{"pending", StateChoice::Pending}, std::pair{"sent", StateChoice::Sent},
          std::pair{"received", StateChoice::Received}, std::pair{"failed", StateChoice::Failed}}) {
        if (state == QLatin1String(name))
            return choice;
    }
    throw CliError(ExitStatus::Usage,
                   "log list: --status must be pending, sent, received or "
                   "failed, not '" +
                       state.toStdString() + "'");
}

ExitStatus Run(CommandContext& context) {
    const bool json = WantsJson(context);
    const bool csv = context.options.isSet("csv");
    // The two formats are exclusive, and this is checked before any option value or file is
    // examined.
    if (json && csv)
        throw CliError(ExitStatus::Usage, "log list: --json or --csv, not both");
    LogFilter filter;
    filter.state = StateOption(context);
    filter.from = DateOption(context, "since");
    filter.to = DateOption(context, "until");
    // Both dates are parsed first, and a --since later than --until is refused before the log is
    // read.
    if (filter.RangeReversed())
        throw CliError(ExitStatus::Usage, "log list: --since is after --until");
    // An unset --search gives an empty string.
    filter.search = context.options.value("search");

    const CliProfile profile = ReadProfile(context.environment, context.io);
    const DataList log = ReadDataList(profile.settings.DataFolder, kLogFileName);
    const DataList addressBook = ReadDataList(profile.settings.DataFolder, kAddressFileName);
    LogView view;
    // The view is given the address book as well as the log, which the option text ties to
    // matching a contact's number. The filter is applied afterwards, and Rows() then yields
    // indexes into log.
    view.Update(log, addressBook);
    view.SetFilter(filter);

    // One time reader serves both the CSV export and the per-record reads below.
    const LogTimeReader times;
    if (csv) {
        // CSV output is built in a single call from the filtered row indexes and flushed once.
        context.io.out << LogCsv(log, view.Rows(), times) << std::flush;
        return ExitStatus::Ok;
    }
    TabbedLines lines(context.io.out);
    for (const std::uint32_t row : view.Rows()) {
        // Each selected index is read back from the log as a full record.
        const LogRecord record = ReadLogRecord(log[row], times);
        if (json) {
            // Each JSON line is flushed as soon as it is written.
            context.io.out << LogJsonLine(record) << "\n" << std::flush;
            continue;
        }
        // Six columns. Each time goes through IsoOrAsWritten with its parsed value and its stored
        // text.
        lines.Write({Utf8(record.id), Utf8(IsoOrAsWritten(record.queued, record.queuedTime)),
                     Utf8(record.status),
                     Utf8(IsoOrAsWritten(record.delivered, record.deliveredTime)),
                     Utf8(record.recipient), Utf8(record.message)});
    }
    return ExitStatus::Ok;
}

const CommandRegistration kRegistration({
    .words = {"log", "list"},
    .synopsis = "[--status pending|sent|received|failed] [--since YYYY-MM-DD] "
                "[--until YYYY-MM-DD] [--search TEXT] [--json | --csv]",
    .summary = "List the message log",
    .description = "Lists the messages of the log, oldest first: each message's ID, the time it\n"
                   "was sent, its status as the log window shows it, the time of that status, the\n"
                   "recipient and the text, separated by tabs, a message a line. Times are in\n"
                   "ISO 8601. The options narrow the list as the log window's filter row does.",
    .addOptions = &AddOptions,
    .run = &Run,
});

}  // namespace
}  // namespace corvane::cli
