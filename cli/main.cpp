// corvane-cli: Corvane's command line. It runs without a display and beside the
// desktop program, on the same settings, contacts, groups and message log.

#include <QCoreApplication>
#include <csignal>

#include "cli/cli_app.h"
#include "cli/cli_io.h"
#include "cli/stop_request.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane-cli"));
    // A reader of the results that went away (`| head -1`) must not end a send
    // half way, before its accepted messages are logged; a file grown past its
    // size limit fails the write, as a full disk does.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    corvane::cli::InstallStopHandlers();
    corvane::cli::CliStreams io = corvane::cli::ProcessStreams();
    return corvane::cli::RunCli(QCoreApplication::arguments(), io, corvane::cli::CliEnvironment());
}
