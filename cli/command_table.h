#pragma once

// The table of corvane-cli's commands. A command is one file in cli/commands/
// that fills a CommandSpec and registers it with a CommandRegistration at
// namespace scope; cli/CMakeLists.txt compiles every file there into the
// program, and the program's help, the dispatch and `--help` of the command
// come from the table:
//
//   namespace {
//   void AddOptions(QCommandLineParser& parser) { AddJsonOption(parser); }
//   ExitStatus Run(CommandContext& context) { ...; return ExitStatus::Ok; }
//   const CommandRegistration kRegistration({
//       {"log", "list"}, "[--json]", "List the message log",
//       "Lists every message in the log, oldest first.", &AddOptions, &Run});
//   }  // namespace
//
// A command ends early by throwing CliError (exit_status.h); its results go to
// context.io.out through the helpers of output.h, its messages for people to
// context.io.err through Tell.

#include <QCommandLineParser>
#include <string>
#include <vector>

#include "cli/cli_io.h"
#include "cli/exit_status.h"
#include "settings/settings_store.h"

namespace corvane::cli {

struct CommandContext {
    CliStreams& io;
    // The command's own options, parsed; read them by name.
    const QCommandLineParser& options;
    // Where the settings and the data are found.
    const SettingsEnvironment& environment;
};

struct CommandSpec {
    // The words that name the command: {"send"}, {"contacts", "list"}.
    std::vector<std::string> words;
    // What follows the words in the usage line: "--to RECIPIENT [options]".
    std::string synopsis;
    // One line for the program's list of commands.
    std::string summary;
    // The command's --help text above its options; may hold several paragraphs.
    std::string description;
    // Adds the command's options (-h and --help are added for every command).
    void (*addOptions)(QCommandLineParser& parser) = nullptr;
    ExitStatus (*run)(CommandContext& context) = nullptr;
    // How many arguments beside the options the command takes at most (a FILE);
    // any more end the program as bad usage.
    int arguments = 0;
};

// Adds a command to the table while the program starts.
class CommandRegistration {
  public:
    explicit CommandRegistration(CommandSpec spec);
};

// Every command, by its words in alphabetical order.
const std::vector<CommandSpec>& Commands();

// "contacts list"
std::string CommandName(const CommandSpec& spec);

// The --json option that every command with results offers, and whether it is set.
void AddJsonOption(QCommandLineParser& parser,
                   const char* what = "Print each result as a JSON object on a line of its own.");
bool WantsJson(const CommandContext& context);

}  // namespace corvane::cli
