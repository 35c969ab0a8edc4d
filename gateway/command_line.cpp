/*
 * Turns the gateway simulator's command-line arguments into a CommandLine. Settings come first
 * from an optional --config file, and each option given on the command line then overrides them.
 * Parsing stops at the first problem and leaves a message in error, while --help returns show_help
 * before any file is read. The help text is filled in on every path, so a caller can print it next
 * to an error. Numeric options all go through one range-checked reader, and the two COMMAND=...
 * forms are split at their first '='.
 */
#include "gateway/command_line.h"

#include <QCommandLineParser>

namespace corvane::gateway {

namespace {

// One QCommandLineOption per flag. Those given a value name take a value, and address and port
// carry defaults that value() returns when the flag is absent.
struct Options {
    QCommandLineOption address{"address", "Address to listen on (default 127.0.0.1).", "address",
                               "127.0.0.1"};
    QCommandLineOption port{"port", "Port to listen on; 0 picks a free one (default).", "port",
                            "0"};
    QCommandLineOption config{"config", "Read accounts and settings from this file.", "file"};
    QCommandLineOption demo{"demo", "Add the demo account: login demo, password demo."};
    QCommandLineOption no_key{"no-key", "Answer CRYP with 500: passwords come in plain text."};
    QCommandLineOption key{"key", "Hand out this session key (hex); repeat for keys in turn.",
                           "hex"};
    QCommandLineOption newest{"newest-version", "Answer to VERSION (default 2.0.3.2).", "version"};
    QCommandLineOption first_id{"first-id", "ID of the first accepted message (default 1).", "n"};
    QCommandLineOption send_after{"send-after", "Seconds until a message counts as sent.", "s"};
    QCommandLineOption deliver_after{"deliver-after", "Seconds until its final state.", "s"};
    QCommandLineOption fail_percent{"fail-percent", "Share of messages that fail.", "n"};
    QCommandLineOption no_report_percent{"no-report-percent",
                                         "Share of messages sent without a delivery report.", "n"};
    QCommandLineOption verbose{"verbose", "Log every line in and out on the error console."};
    QCommandLineOption silent{"silent", "Fault: accept connections, never send a byte."};
    QCommandLineOption silent_after_greeting{"silent-after-greeting",
                                             "Fault: greet, then never answer."};
    QCommandLineOption refuse_greeting{"refuse-greeting", "Fault: greet with 421, not 220."};
    QCommandLineOption refuse_first_greetings{
        "refuse-first-greetings",
        "Fault: greet the first N connections with 421, later ones with 220.", "n"};
    QCommandLineOption garbage{"garbage", "Fault: answer every command with a garbage line."};
    QCommandLineOption partial{"partial-replies", "Fault: send replies without their last LF."};
    QCommandLineOption endless{"endless-line", "Fault: answer with a line that never ends."};
    QCommandLineOption flood{"flood-lines", "Fault: answer with complete lines that never end."};
    QCommandLineOption delay{"delay", "Fault: send each reply this many milliseconds late.", "ms"};
    QCommandLineOption drip{"drip", "Fault: send replies a byte at a time, this many ms apart.",
                            "ms"};
    QCommandLineOption close_after{"close-after", "Fault: hang up after this many replies.", "n"};
    QCommandLineOption close_after_reply{
        "close-after-reply", "Fault: hang up right after answering this command.", "command"};
    QCommandLineOption extra_line{
        "extra-line",
        "Fault: follow every answer to COMMAND with LINE, 100 ms later: one line too many.",
        "COMMAND=LINE"};
    QCommandLineOption reply{"reply",
                             "Answer COMMAND with these lines instead (| between lines; nothing "
                             "after = means no answer). Repeatable.",
                             "COMMAND=LINE[|LINE...]"};
};

// Accepts text only as a whole decimal integer within [minimum, maximum], and leaves value as it
// was on any failure. For example, "70000" against 0..65535 is refused, as are "12a" and an empty
// text.
bool ReadInt(const QString& text, long minimum, long maximum, long& value) {
    bool ok = false;
    const long long number = text.toLongLong(&ok);
    if (!ok || number < minimum || number > maximum)
        return false;
    value = long(number);
    return true;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine result;
    Options o;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Corvane gateway simulator: a local SMS gateway for the "
        "Corvane client and its tests.");
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOptions({o.address,
                       o.port,
                       o.config,
                       o.demo,
                       o.no_key,
                       o.key,
                       o.newest,
                       o.first_id,
                       o.send_after,
                       o.deliver_after,
                       o.fail_percent,
                       o.no_report_percent,
                       o.verbose,
                       o.silent,
                       o.silent_after_greeting,
                       o.refuse_greeting,
                       o.refuse_first_greetings,
                       o.garbage,
                       o.partial,
                       o.endless,
                       o.flood,
                       o.delay,
                       o.drip,
                       o.close_after,
                       o.close_after_reply,
                       o.extra_line,
                       o.reply});
    // Taken before parsing, so the caller has it even when parsing fails.
    result.help_text = parser.helpText().toStdString();
    // QCommandLineParser takes the first element as the program name; an unknown option or a
    // missing value makes parse fail.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText().toStdString();
        return result;
    }
    if (parser.isSet(help)) {
        result.show_help = true;
        return result;
    }
    // Only options are accepted, and the error names the first stray argument.
    if (!parser.positionalArguments().isEmpty()) {
        result.error = "unexpected argument: " + parser.positionalArguments().front().toStdString();
        return result;
    }

    GatewayConfig& config = result.config;
    // The file is read before any option so that options can override it; a failing load leaves
    // its own message in error.
    if (parser.isSet(o.config) &&
        !LoadGatewayConfigFile(parser.value(o.config).toStdString(), config, result.error)) {
        return result;
    }
    // Options override the file.
    const auto number = [&](const QCommandLineOption& option, long minimum, long maximum,
                            auto& target) {
        // An absent option keeps whatever the file or the default put in target. A given value
        // must lie in range, or else the error reads, for example, "--port: not a number from 0 to
        // 65535" and false stops the chain below.
        if (!parser.isSet(option))
            return true;
        long value = 0;
        if (!ReadInt(parser.value(option), minimum, maximum, value)) {
            result.error = "--" + option.names().front().toStdString() + ": not a number from " +
                           std::to_string(minimum) + " to " + std::to_string(maximum);
            return false;
        }
        // Cast to the target's own type (int for port and the percentages, long for the first id);
        // every range checked here fits an int.
        target = static_cast<std::remove_reference_t<decltype(target)>>(value);
        return true;
    };
    // -1 marks a seconds option as not given, since 0 is a valid value.
    long send_after = -1;
    long deliver_after = -1;
    // Checked in this order with ||, so the first bad number sets the error and the later ones are
    // never read.
    if (!number(o.port, 0, 65535, config.port) ||
        !number(o.first_id, 0, 1'000'000'000, config.first_message_id) ||
        !number(o.send_after, 0, 10'000'000, send_after) ||
        !number(o.deliver_after, 0, 10'000'000, deliver_after) ||
        !number(o.fail_percent, 0, 100, config.delivery.fail_percent) ||
        !number(o.no_report_percent, 0, 100, config.delivery.no_report_percent) ||
        !number(o.delay, 0, 3'600'000, config.faults.reply_delay_ms) ||
        !number(o.drip, 0, 60'000, config.faults.drip_ms) ||
        !number(o.close_after, 0, 1'000'000, config.faults.close_after_replies) ||
        !number(o.refuse_first_greetings, 0, 1'000'000, config.faults.refuse_first_greetings)) {
        return result;
    }
    // Seconds become milliseconds in 64 bits: the allowed top of 10,000,000 s gives 10,000,000,000
    // ms, which would overflow a 32-bit long. --send-after 5 gives 5000.
    if (send_after >= 0)
        config.delivery.send_after_ms = std::int64_t(send_after) * 1000;
    if (deliver_after >= 0)
        config.delivery.deliver_after_ms = std::int64_t(deliver_after) * 1000;

    config.address = parser.value(o.address).toStdString();
    // The demo account is appended after any accounts from the file.
    if (parser.isSet(o.demo))
        config.accounts.push_back(DemoAccount());
    // The flag can only turn the key offer off; without it, the file's setting stands.
    if (parser.isSet(o.no_key))
        config.offer_session_key = false;
    // Each --key is appended in the order given, after the keys from the file.
    for (const QString& key : parser.values(o.key)) {
        config.session_keys_hex.push_back(key.toStdString());
    }
    if (parser.isSet(o.newest))
        config.newest_version = parser.value(o.newest).toStdString();
    // Either the file or the flag can turn verbose logging on.
    config.verbose = config.verbose || parser.isSet(o.verbose);

    GatewayFaults& faults = config.faults;
    faults.silent = parser.isSet(o.silent);
    faults.silent_after_greeting = parser.isSet(o.silent_after_greeting);
    faults.refuse_greeting = parser.isSet(o.refuse_greeting);
    faults.garbage = parser.isSet(o.garbage);
    faults.partial_replies = parser.isSet(o.partial);
    faults.endless_line = parser.isSet(o.endless);
    faults.flood_lines = parser.isSet(o.flood);
    // value() of an unset option without a default is empty, which Answer in the server takes as
    // no such fault.
    faults.close_after_command = parser.value(o.close_after_reply).toStdString();
    if (parser.isSet(o.extra_line)) {
        const std::string script = parser.value(o.extra_line).toStdString();
        const std::size_t equals = script.find('=');
        // Split at the first '=', so the line itself may hold '='. "MESS=250 1" gives command MESS
        // and line "250 1", while "=x", "MESS=" and a text with no '=' are refused.
        if (equals == std::string::npos || equals == 0 || equals + 1 == script.size()) {
            result.error = "--extra-line " + script + ": expected COMMAND=LINE";
            return result;
        }
        faults.extra_line_after = script.substr(0, equals);
        faults.extra_line = script.substr(equals + 1);
    }
    // Each --reply is added in turn; the first one AddScriptedReply refuses ends parsing with its
    // text in the error.
    for (const QString& reply : parser.values(o.reply)) {
        if (!AddScriptedReply(reply.toStdString(), config)) {
            result.error = "--reply " + reply.toStdString() + ": expected COMMAND=LINE[|LINE...]";
            return result;
        }
    }
    return result;
}

}  // namespace corvane::gateway
