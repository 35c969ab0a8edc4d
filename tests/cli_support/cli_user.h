#pragma once

// A user of corvane-cli for a test: settings and data files in a temporary
// folder, pointed at a gateway simulator on 127.0.0.1 in the test's own
// process, and corvane-cli run for them, as a process (its output and exit
// status) or, where the test moves the clock, in the test's process.

#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gateway/gateway_config.h"
#include "gateway/gateway_server.h"
#include "tests/support/temp_profile.h"

namespace corvane::test {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;

    // Standard output cut into lines (without their line ends).
    std::vector<std::string> OutLines() const;
    // Each line of standard output read as a JSON object; a line that is none
    // fails the test.
    std::vector<QJsonObject> Json() const;
};

class CliUser {
  public:
    // A simulator with the test accounts and credit for thousands of messages.
    explicit CliUser(gateway::GatewayConfig config = DefaultConfig());
    static gateway::GatewayConfig DefaultConfig();

    gateway::GatewayServer& Server() { return server_; }
    const gateway::GatewayServer& Server() const { return server_; }
    TempProfile& Profile() { return profile_; }
    const std::string& Root() const { return profile_.Root(); }
    std::string DataFolder() const { return profile_.DataFolder(); }

    // The settings of a set-up user: the simulator's address and port, the
    // login "ann" with "s3cret", country code 44, and the data folder.
    void SetUp(const std::string& login = "ann", const std::string& password = "s3cret");
    void StoreString(const std::string& name, const std::string& value);
    void StoreInteger(const std::string& name, int value);
    // Writes a data file as the desktop program does, one entry per list of fields.
    void WriteDataFile(const std::string& fileName,
                       const std::vector<std::vector<std::string>>& entries);
    std::vector<std::string> LogLines() const;

    // The environment the program runs in: this user's homes, no first-run
    // defaults of the machine, the C locale with UTF-8.
    QProcessEnvironment Environment() const;

    // corvane-cli as a process, with `input` on its standard input; the test's
    // event loop serves the simulator meanwhile.
    CliResult Run(const QStringList& args, const std::string& input = {});
    CliResult Run(const QStringList& args, const std::string& input,
                  const QProcessEnvironment& environment,
                  const std::function<void()>& childSetUp = {});
    // Started and left running, for a test that does something while it runs.
    std::unique_ptr<QProcess> Start(const QStringList& args, const std::string& input,
                                    const QProcessEnvironment& environment,
                                    const std::function<void()>& childSetUp = {});
    CliResult Finish(QProcess& process, int timeout_ms = 120'000);

    // corvane-cli in this process, with a terminal or a pipe as its input.
    CliResult RunHere(const QStringList& args, const std::string& input = {},
                      bool inputIsTerminal = false, bool errorIsTerminal = false);

  private:
    TempProfile profile_;
    gateway::GatewayServer server_;
};

}  // namespace corvane::test
