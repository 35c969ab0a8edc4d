#pragma once

// Loading the user's settings at start: where the data folder is, the first-run
// defaults from the INI file beside the program, and the values kept in the
// registry; and the server the settings name.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notice.h"
#include "platform/socket_target.h"
#include "settings/app_settings.h"

namespace corvane {

class Registry;

// The program's registry key; the settings and each window layout are subkeys.
inline constexpr std::string_view kProgramKey = "\\Software\\Corvane\\SMSClient\\";
inline const std::string kSettingsKey = std::string(kProgramKey) + "Settings";

// Set (1) in the settings file while the desktop's keyring keeps the password
// in place of "ServerPassword" (password_store.h).
inline constexpr const char* kPasswordInKeyring = "PasswordInKeyring";

// The password and the sender number are read back from at most this many bytes;
// their editors keep the texts within it.
inline constexpr std::size_t kScrambledValueLimit = 50;

// What the load reads from outside the program, so tests can point it elsewhere.
struct SettingsEnvironment {
    std::string dataHome;      // $XDG_DATA_HOME, else $HOME/.local/share (may be empty)
    std::string homeDir;       // $HOME
    std::string iniPath;       // the INI file beside the program file
    std::string registryPath;  // DefaultRegistryPath()

    // dataHome is the desktop's default one, made (mode 0700) when missing.
    bool makeDataHome = false;
    // The system configuration folders ($XDG_CONFIG_DIRS, else /etc/xdg), where
    // an installed program's INI file lies as Corvane/Corvane.INI.
    std::vector<std::string> configFolders;

    static SettingsEnvironment FromProcess();
};

// <dataHome>/Corvane/Data when dataHome is an existing folder, else <homeDir>/Corvane/Data.
std::string DataFolderDefault(const SettingsEnvironment& env);

// The INI file the first run reads: the one beside the program when it exists,
// else the first Corvane/Corvane.INI found in the system configuration folders;
// empty when there is none.
std::string FirstRunIniPath(const SettingsEnvironment& env);

struct SettingsLoad {
    // No folder was found at DataFolderDefault: it was created, recorded as
    // "DBName" and seeded from the INI file (FirstRunIniPath).
    bool FirstRun = false;
    // What the window shows, in order: a settings file kept as a copy, each
    // value that could not be read (the exception box's text).
    Notices Told;
};

// Fills `settings`. A missing default data home is made first. A registry value
// that cannot be read is told and keeps its previous contents; the load goes on
// with the next value.
SettingsLoad LoadSettings(AppSettings& settings, const SettingsEnvironment& env);

struct [[nodiscard]] SettingsSave {
    bool Saved = false;
    // What the window shows, in order: a settings file kept as a copy, the value
    // that could not be written (the exception box's text).
    Notices Told;
};

// A ServerIPAddress of digits and dots only (or empty) is a numeric address,
// anything else a host name to resolve; the port is ServerIPPort.
SocketTarget ApplySettingsToSocket(const AppSettings& settings);

// The setup dialog's writer: stores the server address, port, signature, login
// name, password (scrambled) and country code under the settings key, in that
// order; a password kept in the keyring is removed from the file instead, and
// "PasswordInKeyring" says so. A value that cannot be written is told and ends
// the writing; not Saved then.
SettingsSave SaveSettings(const AppSettings& settings, const std::string& registryPath);

// The sender number dialog's writer: "SenderNumber", scrambled. Not Saved, with
// the error told, when it cannot be written.
SettingsSave SaveSenderNumber(const std::string& senderNumber, const std::string& registryPath);

// Stores `text` scrambled with TRIGOLDEX as binary data of the text's length,
// under the key open in `registry`. Throws RegistryError when it cannot be saved.
void WriteScrambledValue(Registry& registry, const std::string& name, const std::string& text);

}  // namespace corvane
