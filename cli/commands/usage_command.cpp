// corvane-cli usage: the account's usage figures, as the usage dialog shows them.

#include <QJsonValue>
#include <cctype>

#include "account/account_queries.h"
#include "cli/cli_profile.h"
#include "cli/command_table.h"
#include "cli/output.h"
#include "cli/server_failure.h"
#include "platform/ascii_text.h"

namespace corvane::cli {
namespace {

void AddOptions(QCommandLineParser& parser) {
    AddJsonOption(parser,
                  "Print the figures as one JSON object with the keys this_month, last_month, "
                  "two_months_ago and total.");
}

// A figure as a JSON number when it is one, else as the text the gateway sent.
QJsonValue Figure(const std::string& value) {
    // Only values of 1 to 15 digits become numbers. Fifteen digits stay below the qint64 limit, so
    // stoll cannot throw. Values such as "1,234", "-5" or an empty one go out as JSON text
    // instead.
    bool digits = !value.empty() && value.size() < 16;
    for (const char c : value)
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    return digits ? QJsonValue(qint64(std::stoll(value))) : JsonText(value);
}

// Checks that a server is set, opens a channel with the profile's login and socket settings, and
// runs the usage query. It then turns the outcome into an error or into four printed figures.
ExitStatus Run(CommandContext& context) {
    CliProfile profile = ReadProfile(context.environment, context.io);
    AppSettings& settings = profile.settings;
    RequireServer(settings);

    ServerChannel channel(LoginOf(settings, context.environment.registryPath));
    channel.SetTarget(ApplySettingsToSocket(settings));
    const QueryOutcome outcome = RunAccountQuery(channel, kUsageQuery);
    // Notices from the gateway are passed on before the status is looked at, so they are shown
    // even when the login fails or the query errs.
    TellNotices(context.io, outcome.Told);
    switch (outcome.Status) {
        case QueryStatus::LoginFailed: {
            // The failure is built from the channel's last reply before the socket is closed,
            // while that reply is still at hand.
            const ServerFailure failure = LoginFailure(outcome.Session, channel.LastReply());
            channel.CloseSocket();
            throw CliError(failure.Status, failure.Text);
        }
        case QueryStatus::ErrorLine:
            throw CliError(ExitStatus::Protocol,
                           "the gateway did not answer USAGE: " + Utf8(outcome.ErrorText));
        case QueryStatus::Answered:
            break;
    }
    // By code: 235 total, 236 this month, 237 last month, 238 two months ago.
    std::array<std::string, 4> values;
    // Each of the four values must be non-empty once blanks are trimmed. A blank one means the
    // answer stopped short, and it is reported as TempFail (75) rather than printed as an empty
    // figure.
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = std::string(TrimBlanks(outcome.Values[i]));
        if (values[i].empty())
            throw CliError(ExitStatus::TempFail,
                           "the gateway's answer to USAGE did not come whole "
                           "in time");
    }
    // Both forms list this month first and the total last, so values[1] to values[3] come before
    // values[0]. The JSON keys follow the same order as the text lines.
    if (WantsJson(context)) {
        JsonLines(context.io.out)
            .Write({{"this_month", Figure(values[1])},
                    {"last_month", Figure(values[2])},
                    {"two_months_ago", Figure(values[3])},
                    {"total", Figure(values[0])}});
    } else {
        TabbedLines lines(context.io.out);
        lines.Write({"Sent This Month:", Utf8(values[1])});
        lines.Write({"Sent Last Month:", Utf8(values[2])});
        lines.Write({"Sent 2 Months Ago:", Utf8(values[3])});
        lines.Write({"Total Sent:", Utf8(values[0])});
    }
    return ExitStatus::Ok;
}

const CommandRegistration kRegistration({
    .words = {"usage"},
    .synopsis = "[--json]",
    .summary = "Show the account's usage figures",
    .description =
        "Asks the gateway how many messages the account sent this month, last month, two\n"
        "months ago and in all, as the desktop program's usage window does, and prints\n"
        "the four figures, each on a line after its caption and a tab.",
    .addOptions = &AddOptions,
    .run = &Run,
});

}  // namespace
}  // namespace corvane::cli
