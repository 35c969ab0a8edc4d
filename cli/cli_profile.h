#pragma once

// The desktop program's setup as corvane-cli reads it: the settings in effect,
// the address book and the groups. Looking changes nothing on disk: no first
// run is prepared, no file or lock file is made.

#include <string>
#include <vector>

#include "cli/cli_io.h"
#include "session/server_channel.h"
#include "settings/app_settings.h"
#include "settings/settings_store.h"
#include "storage/data_files.h"

namespace corvane::cli {

struct CliProfile {
    AppSettings settings;
    // No data folder yet: the desktop program has never been set up here.
    bool firstRun = false;
};

// The settings in effect (ReadSettings). A value that cannot be read is told on
// standard error and left out, as the desktop program does.
CliProfile ReadProfile(const SettingsEnvironment& environment, CliStreams& io);

// The entries of a data file as it is now, read under its lock when the lock
// file exists; none when there is no file. Throws CliError (66) when the file
// is there but cannot be read.
std::vector<std::string> ReadDataEntries(const std::string& dataFolder,
                                         const std::string& fileName);

// The same as a list, for the lookups that take one.
DataList ReadDataList(const std::string& dataFolder, const std::string& fileName);

// The login of `settings`, its password found where the password store keeps
// it (CORVANE_PASSWORD_FILE first, then the settings file or the keyring).
// `settings` must outlive the channel that uses it.
LoginSource LoginOf(AppSettings& settings, const std::string& registryPath);

// Where the password comes from for corvane-cli: "password file", "keyring",
// "settings file", or empty when none is kept.
std::string PasswordPlace(const AppSettings& settings);

// Throws CliError (78) when no gateway is set up: no server address or no port.
void RequireServer(const AppSettings& settings);

}  // namespace corvane::cli
