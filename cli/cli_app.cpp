/*
 * Turns the argument list into an exit status. The program's own options come first, then the
 * words of a command are matched against the registered table, preferring the longest match. The
 * rest goes to a QCommandLineParser built from that command's spec, and the command's run function
 * is called. Usage problems become CliError with a message naming what could follow. RunCli alone
 * catches errors, prints them through Tell and maps them to exit codes.
 */
#include "cli/cli_app.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <optional>

#include "cli/boxes.h"
#include "cli/command_table.h"
#include "cli/exit_status.h"
#include "platform/ini_file.h"

namespace corvane::cli {

namespace {

// Taken from the build's CORVANE_FILE_VERSION definition.
constexpr const char* kVersion = CORVANE_FILE_VERSION;

std::string ProgramHelp() {
    std::string help =
        "Usage: corvane-cli COMMAND [OPTIONS]\n"
        "\n"
        "Sends SMS text messages through the gateway, and looks up contacts and groups,\n"
        "with the settings, address book, groups and message log of the Corvane desktop\n"
        "program. Both programs may run at the same time.\n"
        "\n"
        "Commands:\n";
    // The width of the longest command name, so that all summaries line up in one column.
    std::size_t width = 0;
    for (const CommandSpec& spec : Commands())
        width = std::max(width, CommandName(spec).size());
    for (const CommandSpec& spec : Commands()) {
        const std::string name = CommandName(spec);
        // Pads to three spaces past the longest name; with "contacts list" (13) the longest,
        // "send" (4) gets 12 spaces.
        help += "  " + name + std::string(width - name.size() + 3, ' ') + spec.summary + "\n";
    }
    help +=
        "\n"
        "Options:\n"
        "  -h, --help     Show this help; COMMAND --help shows a command's options.\n"
        "  -V, --version  Show the version.\n"
        "\n"
        "The exit statuses are listed in corvane-cli(1).\n";
    return help;
}

std::string CommandHelp(const CommandSpec& spec, const QCommandLineParser& parser) {
    std::string help = "Usage: corvane-cli " + CommandName(spec);
    if (!spec.synopsis.empty())
        help += " " + spec.synopsis;
    help += "\n\n" + spec.description + "\n";
    // QCommandLineParser's own list of the options, without its usage line.
    const std::string generated = parser.helpText().toStdString();
    // Keeps only the part from "Options:" on; if the text has no such heading, no option list is
    // added.
    const std::size_t options = generated.find("Options:");
    if (options != std::string::npos)
        help += "\n" + generated.substr(options);
    return help;
}

std::string UsageHint(const std::string& command) {
    // Gives "run 'corvane-cli --help' for help", or "run 'corvane-cli send --help' for help" for a
    // named command.
    return "run 'corvane-cli " + (command.empty() ? std::string() : command + " ") +
           "--help' for help";
}

// The command named by the words at args[first...], the longest that fits;
// `used` is how many words it took.
const CommandSpec* FindCommand(const QStringList& args, qsizetype first, qsizetype& used) {
    // Every spec is tried and the longest fit wins; on equal lengths the earlier spec in the table
    // stays.
    const CommandSpec* found = nullptr;
    for (const CommandSpec& spec : Commands()) {
        // A spec needing more words than remain cannot fit.
        const auto count = static_cast<qsizetype>(spec.words.size());
        if (first + count > args.size())
            continue;
        bool fits = true;
        for (qsizetype i = 0; i < count && fits; ++i)
            fits = args[first + i].toStdString() == spec.words[std::size_t(i)];
        // `used` is only read once `found` is set, so its value is never read before being written
        // here.
        if (fits && (found == nullptr || count > used)) {
            found = &spec;
            used = count;
        }
    }
    return found;
}

// The commands whose first words are `words`: "contacts" has "contacts list".
std::vector<std::string> CommandsUnder(const std::vector<std::string>& words) {
    std::vector<std::string> names;
    for (const CommandSpec& spec : Commands()) {
        // Only strictly longer commands count, so a complete command name does not list itself.
        if (spec.words.size() > words.size() &&
            std::equal(words.begin(), words.end(), spec.words.begin()))
            names.push_back(CommandName(spec));
    }
    return names;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    // Gives 'a', 'b', 'c': each name quoted, joined with a comma and a space.
    for (const std::string& name : names)
        text += (text.empty() ? "'" : ", '") + name + "'";
    return text;
}

// Finds the command at args[first...]; a usage error when there is none.
const CommandSpec& RequireCommand(const QStringList& args, qsizetype first, qsizetype& used) {
    if (first >= args.size())
        throw CliError(ExitStatus::Usage, "no command given; " + UsageHint(""));
    if (const CommandSpec* spec = FindCommand(args, first, used))
        return *spec;
    // The known words before the first unknown one, to name what could follow.
    std::vector<std::string> words;
    // Grows `words` for as long as some command still lies below them, stopping at an option. For
    // "contacts lst" this keeps {"contacts"} and stops at "lst".
    for (qsizetype i = first; i < args.size() && !args[i].startsWith('-'); ++i) {
        std::vector<std::string> longer = words;
        longer.push_back(args[i].toStdString());
        if (CommandsUnder(longer).empty())
            break;
        words = std::move(longer);
    }
    if (!words.empty()) {
        std::string named;
        for (const std::string& word : words)
            named += (named.empty() ? "" : " ") + word;
        // A further plain word is named as unknown ("unknown command 'contacts lst'"); if words
        // ran out or an option follows, the command is incomplete ("'contacts' needs more").
        const std::string what = words.size() < std::size_t(args.size() - first) &&
                                         !args[first + qsizetype(words.size())].startsWith('-')
                                     ? "unknown command '" + named + " " +
                                           args[first + qsizetype(words.size())].toStdString() + "'"
                                     : "'" + named + "' needs more";
        throw CliError(ExitStatus::Usage,
                       what + ": did you mean " + JoinNames(CommandsUnder(words)) + "?");
    }
    // The first word already matches no command, so there is nothing to suggest.
    throw CliError(ExitStatus::Usage,
                   "unknown command '" + args[first].toStdString() + "'; " + UsageHint(""));
}

ExitStatus RunCommand(const CommandSpec& spec, const QStringList& rest, CliStreams& io,
                      const SettingsEnvironment& environment) {
    const std::string name = CommandName(spec);
    QCommandLineParser parser;
    // Lets a single dash carry several one-letter options, as -hx, rather than one long option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // Options may follow the FILE argument as well as precede it.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help = parser.addHelpOption();
    if (spec.addOptions != nullptr)
        spec.addOptions(parser);
    // parse treats the first element as the program name, so one is put in front of the command's
    // own arguments.
    if (!parser.parse(QStringList{QStringLiteral("corvane-cli")} + rest))
        throw CliError(ExitStatus::Usage,
                       name + ": " + parser.errorText().toStdString() + "; " + UsageHint(name));
    if (parser.isSet(help)) {
        io.out << CommandHelp(spec, parser) << std::flush;
        return ExitStatus::Ok;
    }
    // Extra positionals are usage errors; the message names the first one beyond the allowed
    // count.
    if (parser.positionalArguments().size() > spec.arguments)
        throw CliError(ExitStatus::Usage,
                       name + ": unexpected argument '" +
                           parser.positionalArguments().at(spec.arguments).toStdString() + "'; " +
                           UsageHint(name));
    // The parser stays alive until run returns, as the context only refers to it.
    CommandContext context{io, parser, environment};
    return spec.run(context);
}

ExitStatus Run(const QStringList& args, CliStreams& io, const SettingsEnvironment& environment) {
    // Index 0 is the program itself.
    qsizetype first = 1;
    // The program's own options come before the command.
    for (; first < args.size() && args[first].startsWith('-'); ++first) {
        const QString& option = args[first];
        if (option == "-h" || option == "--help" || option == "-?") {
            io.out << ProgramHelp() << std::flush;
            return ExitStatus::Ok;
        }
        if (option == "-V" || option == "--version") {
            io.out << "corvane-cli " << kVersion << "\n" << std::flush;
            return ExitStatus::Ok;
        }
        // Only --help and --version may precede the command, so a command's options must come
        // after its words.
        throw CliError(ExitStatus::Usage,
                       "unknown option '" + option.toStdString() + "'; " + UsageHint(""));
    }
    // "help COMMAND" is "COMMAND --help".
    if (first < args.size() && args[first] == "help") {
        // A bare "help" shows the program help.
        if (first + 1 == args.size()) {
            io.out << ProgramHelp() << std::flush;
            return ExitStatus::Ok;
        }
        qsizetype used = 0;
        const CommandSpec& spec = RequireCommand(args, first + 1, used);
        // The words after "help" are resolved as a command, and anything following them is
        // ignored.
        return RunCommand(spec, {QStringLiteral("--help")}, io, environment);
    }
    qsizetype used = 0;
    const CommandSpec& spec = RequireCommand(args, first, used);
    // The arguments after the command's words go to the command's parser.
    return RunCommand(spec, args.mid(first + used), io, environment);
}

}  // namespace

int RunCli(const QStringList& arguments, CliStreams& io, const SettingsEnvironment& environment) {
    // The shared code tells what it has to in its outcomes; a box shown all the
    // same becomes a message on standard error rather than a window.
    BoxesToStderr boxes(io);
    try {
        return ToInt(Run(arguments, io, environment));
    } catch (const CliError& error) {
        Tell(io, error.what());
        return ToInt(error.Status());
    } catch (const std::exception& error) {
        Tell(io, std::string("internal error: ") + error.what());
        return ToInt(ExitStatus::Software);
    }
}

SettingsEnvironment CliEnvironment() {
    SettingsEnvironment env = SettingsEnvironment::FromProcess();
    // applicationFilePath needs the QCoreApplication; without one, the process's own settings
    // places stay unchanged.
    if (QCoreApplication::instance() != nullptr) {
        const QString folder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
        // The INI path is worked out for a program named corvane in corvane-cli's own folder, with
        // the name encoded for the file system.
        env.iniPath =
            IniPathForProgram(QFile::encodeName(folder + QStringLiteral("/corvane")).toStdString());
    }
    return env;
}

}  // namespace corvane::cli
