#pragma once

// corvane-cli from its arguments to its exit status: the program's own options
// (--help, --version), finding the command in the table, parsing the command's
// options with QCommandLineParser, running it, and turning what went wrong
// into a message on standard error and an exit status.

#include <QStringList>

#include "cli/cli_io.h"
#include "settings/settings_store.h"

namespace corvane::cli {

// `arguments` as QCoreApplication::arguments() gives them, the program first.
int RunCli(const QStringList& arguments, CliStreams& io, const SettingsEnvironment& environment);

// Where corvane-cli finds the settings: the desktop program's places. The INI
// file of the first run is the one beside the desktop program, which lies in
// the same folder as corvane-cli.
SettingsEnvironment CliEnvironment();

}  // namespace corvane::cli
