// corvane-cli send: one message to contacts, groups and numbers, through the
// desktop program's own send, recorded in its log.

#include <unistd.h>

#include <QFile>
#include <QJsonValue>
#include <QString>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_profile.h"
#include "cli/command_table.h"
#include "cli/message_text.h"
#include "cli/output.h"
#include "cli/recipients.h"
#include "cli/send_run.h"
#include "messaging/editor_rules.h"
#include "settings/settings_store.h"
#include "storage/data_files.h"

namespace corvane::cli {
namespace {

// --to may be repeated. Its values arrive in order through values("to") in RecipientValues.
void AddOptions(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption(
        QStringLiteral("to"),
        QStringLiteral("A recipient: @GROUP, a contact's name or a number. Repeat it for more."),
        QStringLiteral("RECIPIENT")));
    parser.addOption(QCommandLineOption({QStringLiteral("m"), QStringLiteral("message")},
                                        QStringLiteral("The message text."),
                                        QStringLiteral("TEXT")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("message-file"),
                           QStringLiteral("Read the message from FILE (- for standard input)."),
                           QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("dry-run"),
        QStringLiteral("Resolve, encode and count parts, and print what would be sent; "
                       "nothing is sent and no file written.")));
    AddJsonOption(parser, "Print one JSON object per recipient on a line of its own.");
    parser.addOption(
        QCommandLineOption(QStringLiteral("no-signature"),
                           QStringLiteral("Leave the signature of the settings off.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("replace"),
        QStringLiteral("Send characters that an SMS cannot carry as \"?\" instead of refusing "
                       "the text.")));
    parser.addOption(QCommandLineOption({QStringLiteral("q"), QStringLiteral("quiet")},
                                        QStringLiteral("No progress and no summary.")));
}

// The message as given: -m, else the file, else standard input when it is not a
// terminal. A file and standard input lose one line break at their end.
QByteArray MessageInput(CommandContext& context) {
    const QCommandLineParser& options = context.options;
    const bool inline_text = options.isSet(QStringLiteral("message"));
    const bool from_file = options.isSet(QStringLiteral("message-file"));
    // Giving both -m and --message-file is a usage error, raised before any file is opened.
    if (inline_text && from_file)
        throw CliError(ExitStatus::Usage,
                       "send: give the message with -m or with "
                       "--message-file, not both");
    // Inline text is sent as UTF-8, and no line break is trimmed from it.
    if (inline_text)
        return options.value(QStringLiteral("message")).toUtf8();
    const QString file = options.value(QStringLiteral("message-file"));
    // A --message-file of "-" skips this branch and reads standard input below.
    if (from_file && file != QStringLiteral("-")) {
        QFile input(file);
        if (!input.open(QIODevice::ReadOnly))
            throw CliError(ExitStatus::NoInput, "cannot read the message file " +
                                                    file.toStdString() + ": " +
                                                    input.errorString().toStdString());
        QByteArray bytes = input.readAll();
        // A read error after a successful open is also reported as NoInput.
        if (input.error() != QFileDevice::NoError)
            throw CliError(ExitStatus::NoInput, "cannot read the message file " +
                                                    file.toStdString() + ": " +
                                                    input.errorString().toStdString());
        return WithoutTrailingLineBreak(std::move(bytes));
    }
    // With no source given and standard input on a terminal, the command refuses instead of
    // waiting for typed text.
    if (!from_file && context.io.inputIsTerminal)
        throw CliError(ExitStatus::Usage,
                       "send: no message: give -m TEXT or --message-file FILE, or pipe the text "
                       "in");
    const std::optional<std::string> input = context.io.readInput();
    // A failed read of standard input, signalled by an empty optional, exits with NoInput.
    if (!input)
        throw CliError(ExitStatus::NoInput, "cannot read the message from standard input");
    return WithoutTrailingLineBreak(QByteArray::fromStdString(*input));
}

std::vector<QString> RecipientValues(const CommandContext& context) {
    // Every --to value is kept in the order given. Duplicates are left in here for the resolver to
    // mark.
    const QStringList values = context.options.values(QStringLiteral("to"));
    if (values.isEmpty())
        throw CliError(ExitStatus::Usage,
                       "send: give at least one recipient with --to; run 'corvane-cli send "
                       "--help' for help");
    return {values.begin(), values.end()};
}

// Every problem told, then the program ends: nothing is sent.
void RefuseProblems(CommandContext& context, const CheckedText& text,
                    const RecipientResolution& recipients) {
    // Text problems and recipient problems are counted together, and all of them are told before
    // the command ends.
    const std::size_t count = text.Problems.size() + recipients.Problems.size();
    if (count == 0)
        return;
    for (const std::string& problem : text.Problems)
        Tell(context.io, problem);
    for (const std::string& problem : recipients.Problems)
        Tell(context.io, problem);
    // Any text problem makes the exit BadText; otherwise the exit is UnknownRecipient. For
    // example, one text problem and two recipient problems give BadText and "nothing sent: 3
    // problems".
    throw CliError(
        text.Problems.empty() ? ExitStatus::UnknownRecipient : ExitStatus::BadText,
        "nothing sent: " + std::to_string(count) + (count == 1 ? " problem" : " problems"));
}

// For example, (1, "part", "parts") gives "1 part", and 0 takes the plural: "0 parts".
std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

ExitStatus DryRun(CommandContext& context, const SendJob& job) {
    // Characters are counted over the text with the signature, and every recipient gets the same
    // part count.
    const std::size_t characters = MessageCharacters(job.Text, job.SignatureSuffix);
    const std::size_t parts = MessageParts(characters);
    const bool json = WantsJson(context);
    JsonLines jsonLines(context.io.out);
    TabbedLines textLines(context.io.out);
    std::size_t messages = 0;
    for (const ResolvedRecipient& recipient : job.Recipients) {
        const char* status = recipient.Duplicate ? "duplicate" : "would-send";
        // Duplicates are listed but do not count towards the messages in the summary.
        messages += recipient.Duplicate ? 0 : 1;
        if (json) {
            jsonLines.Write({{"recipient", JsonText(recipient.Name)},
                             {"number", JsonText(recipient.Destination)},
                             {"status", status},
                             {"characters", qint64(characters)},
                             {"parts", qint64(parts)},
                             {"text", JsonText(job.Text + job.SignatureSuffix)}});
        } else {
            // The "-" stands in the message-ID column, which a real send fills.
            textLines.Write({status, Utf8(recipient.Destination), "-", Utf8(recipient.Name)});
        }
    }
    if (!context.options.isSet(QStringLiteral("quiet"))) {
        // The summary quotes the text with its signature.
        Tell(context.io, "dry run, nothing sent: " + Plural(messages, "message", "messages") +
                             " of " + Plural(characters, "character", "characters") + " (" +
                             Plural(parts, "SMS part", "SMS parts") +
                             " each, signature included): \"" +
                             Utf8(job.Text + job.SignatureSuffix) + "\"");
    }
    return ExitStatus::Ok;
}

// A message the gateway accepts must be recorded: a data folder that cannot
// take the log ends the send before anything is sent.
void RequireWritableLog(const std::string& dataFolder) {
    // The data folder must be writable. An existing log must also be readable and writable, while
    // a missing log needs only the folder. errno comes from the access call that failed.
    const std::string log = dataFolder + "/" + kLogFileName;
    const bool logThere = ::access(log.c_str(), F_OK) == 0;
    if (::access(dataFolder.c_str(), W_OK) != 0 ||
        (logThere && ::access(log.c_str(), R_OK | W_OK) != 0))
        throw CliError(ExitStatus::IoError, "the message log " + log + " cannot be written: " +
                                                std::strerror(errno) + "; nothing sent");
}

ExitStatus Run(CommandContext& context) {
    // Recipients and message are gathered before the profile is read, so usage and input errors
    // come first.
    const std::vector<QString> values = RecipientValues(context);
    const QByteArray input = MessageInput(context);

    CliProfile profile = ReadProfile(context.environment, context.io);
    AppSettings& settings = profile.settings;
    SendJob job;
    job.SignatureSuffix = context.options.isSet(QStringLiteral("no-signature"))
                              ? std::string()
                              : SignatureSuffix(settings);
    job.SenderNumber = settings.SenderNumber;
    job.DefaultCountryCode = settings.DefaultCountryCode;
    job.DataFolder = settings.DataFolder;

    // --replace and the signature are passed into the check, so length and encoding are judged on
    // what would actually be sent.
    const CheckedText text = CheckMessageText(
        input, context.options.isSet(QStringLiteral("replace")), job.SignatureSuffix);
    RecipientResolution recipients = ResolveRecipients(
        values, ReadDataEntries(settings.DataFolder, kAddressFileName),
        ReadDataList(settings.DataFolder, kGroupFileName), settings.DefaultCountryCode);
    // Problems are refused before the dry-run branch, so a dry run also fails on them.
    RefuseProblems(context, text, recipients);
    job.Text = text.Text;
    job.Recipients = std::move(recipients.Recipients);

    // The dry run returns before RequireServer, so it works without a server set up.
    if (context.options.isSet(QStringLiteral("dry-run")))
        return DryRun(context, job);
    RequireServer(settings);
    // The log's writability is checked before the first connection, so a gateway-accepted message
    // is not left unrecorded.
    RequireWritableLog(settings.DataFolder);

    const bool json = WantsJson(context);
    const bool quiet = context.options.isSet(QStringLiteral("quiet"));
    std::size_t toSend = 0;
    // toSend counts only non-duplicate recipients and is the denominator of the progress line.
    for (const ResolvedRecipient& recipient : job.Recipients)
        toSend += recipient.Duplicate ? 0 : 1;
    JsonLines jsonLines(context.io.out);
    TabbedLines textLines(context.io.out);
    // The progress line is active only on a terminal standard error, without --quiet, and for more
    // than one message.
    ProgressLine progress(context.io.err, context.io.errorIsTerminal && !quiet && toSend > 1);
    std::size_t handled = 0;
    std::size_t refused = 0;
    std::size_t failed = 0;

    ServerChannel channel(LoginOf(settings, context.environment.registryPath));
    channel.SetTarget(ApplySettingsToSocket(settings));
    // The callback runs once for each recipient outcome, duplicates included.
    const SendSummary summary = SendMessages(channel, job, [&](const RecipientOutcome& outcome) {
        const ResolvedRecipient& recipient = *outcome.Recipient;
        const bool accepted = outcome.Status == DeliveryStatus::Accepted;
        // The progress line is hidden before any notice or result line is written.
        progress.Hide();
        TellNotices(context.io, outcome.Told);
        if (json) {
            // id is null unless accepted, and reply is null when empty. An "error" member is added
            // only when there is error text.
            JsonMembers line{{"recipient", JsonText(recipient.Name)},
                             {"number", JsonText(recipient.Destination)},
                             {"status", StatusWord(outcome.Status)},
                             {"id", accepted ? QJsonValue(qint64(outcome.MessageId))
                                             : QJsonValue(QJsonValue::Null)},
                             {"reply", outcome.Reply.empty() ? QJsonValue(QJsonValue::Null)
                                                             : JsonText(outcome.Reply)}};
            if (!outcome.Error.empty())
                line.emplace_back("error", QString::fromStdString(outcome.Error));
            jsonLines.Write(line);
        } else {
            // Text columns are status, number, ID or "-", and name. A refusal adds the gateway's
            // reply, and an error adds its text.
            std::vector<std::string> fields{StatusWord(outcome.Status), Utf8(recipient.Destination),
                                            accepted ? std::to_string(outcome.MessageId) : "-",
                                            Utf8(recipient.Name)};
            if (outcome.Status == DeliveryStatus::Refused)
                fields.push_back(Utf8(outcome.Reply));
            else if (outcome.Status == DeliveryStatus::Error)
                fields.push_back(outcome.Error);
            textLines.Write(fields);
        }
        // Duplicates are printed but leave the counters and the progress line unchanged.
        if (outcome.Status == DeliveryStatus::Duplicate)
            return;
        ++handled;
        refused += outcome.Status == DeliveryStatus::Refused ? 1 : 0;
        failed += outcome.Status == DeliveryStatus::Error ? 1 : 0;
        // handled counts refused and failed messages too. For example, with 3 of 5 handled and one
        // refused, the line reads "3/5 sent, 1 refused".
        std::string line = std::to_string(handled) + "/" + std::to_string(toSend) + " sent";
        if (refused > 0)
            line += ", " + std::to_string(refused) + " refused";
        if (failed > 0)
            line += ", " + std::to_string(failed) + " failed";
        progress.Show(line);
    });
    progress.Finish();

    // A stop takes precedence: only one of the two texts is told.
    if (summary.Stopped)
        Tell(context.io, summary.Stopped->Text);
    else if (summary.FirstFailure)
        Tell(context.io, summary.FirstFailure->Text);
    if (!quiet) {
        // Zero counts are left out. For example, 2 accepted and 1 refused prints "2 messages
        // accepted, 1 refused".
        std::string line = Plural(summary.Accepted, "message", "messages") + " accepted";
        if (summary.Refused > 0)
            line += ", " + std::to_string(summary.Refused) + " refused";
        if (summary.Errors > 0)
            line += ", " + std::to_string(summary.Errors) + " not sent";
        if (summary.Duplicates > 0)
            line += ", " + Plural(summary.Duplicates, "duplicate", "duplicates") + " left out";
        Tell(context.io, line);
    }
    // The exit status comes from the summary, as listed in the command's description.
    return summary.Status;
}

const CommandRegistration kRegistration({
    .words = {"send"},
    .synopsis = "--to RECIPIENT [--to RECIPIENT ...] [-m TEXT | --message-file FILE] [options]",
    .summary = "Send a message to contacts, groups or numbers",
    .description =
        "Sends one message to every recipient, through the gateway and with the account of\n"
        "the Corvane settings, and records each accepted message in the message log as\n"
        "the desktop program does. The message comes from -m, else from --message-file,\n"
        "else from standard input (one line break at its end is dropped). The signature\n"
        "of the settings is appended unless --no-signature is given.\n"
        "\n"
        "A RECIPIENT is @GROUP (the group's members, in their stored order), a contact's\n"
        "name (as stored, else ignoring case when one contact alone fits), or a number\n"
        "(given the default country code as the desktop program does). A number that\n"
        "several recipients come to gets the message once; the others are reported as\n"
        "duplicates. Everything is checked before the first connection: with an unknown\n"
        "recipient, a contact without a number, or a message that is empty, too long\n"
        "or not encodable, nothing is sent.\n"
        "\n"
        "One line per recipient on standard output: status, number, message ID, name and\n"
        "the gateway's reply, separated by tabs; with --json one JSON object per line\n"
        "with the keys recipient, number, status (accepted, refused, error or\n"
        "duplicate), id and reply. SIGINT or SIGTERM stop the send after the message in\n"
        "progress.\n"
        "\n"
        "Exit status: 0 all accepted, 1 some refused or failed, 64 bad usage, 65 bad\n"
        "message text, 66 message file unreadable, 67 unknown recipient, 69 no connection,\n"
        "74 Log.dat not writable, 75 no reply in time, 76 unexpected reply, 77 login\n"
        "refused, 78 no server set up, 130 or 143 interrupted.",
    .addOptions = &AddOptions,
    .run = &Run,
});

}  // namespace
}  // namespace corvane::cli
