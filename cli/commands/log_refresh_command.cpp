// corvane-cli log refresh: asks the gateway about the messages still pending,
// as the log window's Refresh does, and records the answers in the log.

#include "account/message_log.h"
#include "cli/cli_profile.h"
#include "cli/command_table.h"
#include "cli/output.h"
#include "cli/server_failure.h"
#include "storage/data_files.h"

namespace corvane::cli {
namespace {

// Only --json is offered; otherwise a single sentence is printed.
void AddOptions(QCommandLineParser& parser) {
    AddJsonOption(parser,
                  "Print one JSON object {\"asked\", \"changed\"}: whether the gateway was asked, "
                  "and how many messages have a new state.");
}

ExitStatus Run(CommandContext& context) {
    CliProfile profile = ReadProfile(context.environment, context.io);
    AppSettings& settings = profile.settings;
    // The log is loaded through LoadDataFile so that SaveDataFile can write it back. Only an
    // Unreadable status stops the command.
    DataList log(kLogFileName);
    const LoadOutcome loaded = LoadDataFile(log, settings.DataFolder);
    if (loaded.Status == LoadStatus::Unreadable)
        throw CliError(ExitStatus::IoError,
                       "the message log " + log.Path() + " cannot be read: " + loaded.Error);

    bool changed = false;
    LogRefreshOutcome outcome;
    // The server is set up and contacted only when there are pending IDs. With none, even a
    // profile with no server passes, and outcome keeps its default values.
    if (!PendingIds(log).empty()) {
        RequireServer(settings);
        ServerChannel channel(LoginOf(settings, context.environment.registryPath));
        channel.SetTarget(ApplySettingsToSocket(settings));
        // UpdateLogStates sets changed when it altered the loaded log, and returns the status,
        // notices and count of applied answers.
        outcome = UpdateLogStates(channel, log, changed);
        TellNotices(context.io, outcome.Told);
        // As the log window's refresh: the connection is closed, no QUIT.
        channel.CloseSocket();
        TellNotices(context.io, channel.TakeNotices());
        if (outcome.Status == LogRefreshStatus::LoginFailed) {
            // A failed login becomes the CliError that LoginFailure derives from the session and
            // the gateway's last reply.
            const ServerFailure failure = LoginFailure(outcome.Session, channel.LastReply());
            throw CliError(failure.Status, failure.Text);
        }
    }
    // Under the log's lock, on top of whatever another program wrote meanwhile.
    if (changed) {
        const SaveOutcome saved = SaveDataFile(log);
        TellNotices(context.io, saved.Told);
        if (!saved.Saved())
            throw CliError(ExitStatus::IoError, "the answers could not be recorded in " +
                                                    log.Path() + "; nothing was changed");
    }

    // asked is true only for the Asked status; a run with no pending IDs reports false.
    const bool asked = outcome.Status == LogRefreshStatus::Asked;
    if (WantsJson(context)) {
        // The JSON line carries both values, and the count is written as a 64-bit integer.
        JsonLines(context.io.out).Write({{"asked", asked}, {"changed", qint64(outcome.Applied)}});
    } else if (!asked) {
        TabbedLines(context.io.out).Write({"No pending messages."});
    } else {
        TabbedLines(context.io.out)
            .Write({std::to_string(outcome.Applied) + " messages with a new state."});
    }
    return ExitStatus::Ok;
}

const CommandRegistration kRegistration({
    .words = {"log", "refresh"},
    .synopsis = "[--json]",
    .summary = "Ask the gateway about pending messages",
    .description = "Asks the gateway for the delivery states of the most recent messages still\n"
                   "pending (36 at the most), exactly as the log window's Refresh does, and\n"
                   "records the answers in the log under its lock, keeping whatever the desktop\n"
                   "program or another sender wrote meanwhile. Without pending messages nothing\n"
                   "is asked.",
    .addOptions = &AddOptions,
    .run = &Run,
});

}  // namespace
}  // namespace corvane::cli
