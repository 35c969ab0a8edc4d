// corvane-cli stats: messages per month and per recipient, by state, as the
// log window's statistics count them.

#include "account/log_records.h"
#include "account/log_statistics.h"
#include "cli/cli_profile.h"
#include "cli/command_table.h"
#include "cli/output.h"
#include "platform/clock.h"
#include "storage/data_files.h"

namespace corvane::cli {
namespace {

// Upper bound for --months: 1200 months, a hundred years. Anything larger, smaller than 1 or not a
// number is refused with a usage error before the log is read.
constexpr int kMostMonths = 1200;

void AddOptions(QCommandLineParser& parser) {
    parser.addOption({"months", "The last N months, this one included (12 unless given).", "N"});
    AddJsonOption(parser,
                  "Print one JSON object {\"months\": [...], \"recipients\": [...]} with the "
                  "figures of each month and of each recipient.");
}

// Reads --months (12 when absent), loads the profile and then the log from the profile's data
// folder. It counts the log against today's local date and prints the counts as one JSON object or
// as text.
ExitStatus Run(CommandContext& context) {
    int months = 12;
    if (context.options.isSet("months")) {
        bool ok = false;
        // toInt clears ok for text that is no integer, such as "3x". For "0" or "1201" ok stays
        // true, but the range check refuses them, so only 1 to 1200 reach CountLog.
        months = context.options.value("months").toInt(&ok);
        if (!ok || months < 1 || months > kMostMonths)
            throw CliError(ExitStatus::Usage, "stats: --months must be a number from 1 to " +
                                                  std::to_string(kMostMonths));
    }
    const CliProfile profile = ReadProfile(context.environment, context.io);
    const DataList log = ReadDataList(profile.settings.DataFolder, kLogFileName);
    // The months counted end at the current local date, so the month that date falls in is the
    // newest one counted.
    const LogStatistics statistics =
        CountLog(log, CurrentClock().LocalNow().date(), months, 0, LogTimeReader());
    if (WantsJson(context))
        context.io.out << StatisticsJson(statistics) << "\n";
    else
        context.io.out << StatisticsText(statistics);
    // The output is flushed before the status is returned, so every line is written even when
    // standard output is a pipe.
    context.io.out.flush();
    return ExitStatus::Ok;
}

const CommandRegistration kRegistration({
    .words = {"stats"},
    .synopsis = "[--months N] [--json]",
    .summary = "Count the messages per month and per recipient",
    .description = "Counts the messages of the log per month, by the time they were sent, oldest\n"
                   "month first, and per recipient, most messages first: how many are pending,\n"
                   "sent, received and failed, and in all. Two tables, columns separated by tabs.",
    .addOptions = &AddOptions,
    .run = &Run,
});

}  // namespace
}  // namespace corvane::cli
