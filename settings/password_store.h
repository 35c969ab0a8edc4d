#pragma once

// Where the account password is kept: in the desktop's keyring (the freedesktop
// Secret Service: GNOME Keyring, KWallet) when there is one, else in the settings
// file as "ServerPassword", scrambled, as the program has always kept it. And the
// one place every front end asks for the password a login sends.
//
// Every keyring access waits for the keyring's answer with the event loop
// running, so windows keep painting and handling input meanwhile; a keyring that
// has not answered after kKeyringAnswerSeconds (by the current clock) counts as
// absent for that attempt. Nothing here prints or shows the password.

#include <string>
#include <string_view>

#include "platform/notice.h"
#include "settings/app_settings.h"
#include "settings/settings_store.h"

namespace corvane {

// The keyring entry's service name; its key is the settings file's full path, so
// two settings files (two accounts) never share one entry.
inline constexpr const char* kKeyringService = "Corvane";
inline constexpr int kKeyringAnswerSeconds = 5;

// The environment variable that names a password file for the command-line
// program; the file must be private to the user (mode 0600 or 0400).
inline constexpr const char* kPasswordFileVariable = "CORVANE_PASSWORD_FILE";

// The box the setup dialog shows, once, when it has to keep the password in the
// settings file.
inline constexpr const char* kNoKeyringNotice =
    "No keyring is available: the password is kept in the settings file";

enum class KeyringAnswer {
    Done,         // read (the password is in the outcome), stored or deleted
    NotFound,     // the keyring answered: it holds no password for this settings file
    Unavailable,  // no session bus, no Secret Service, locked and not unlocked, a
                  // refusal, or no answer in time
};

struct KeyringOutcome {
    KeyringAnswer answer = KeyringAnswer::Unavailable;
    std::string password;  // what a read found (Windows-1252)
    std::string reason;    // why the keyring was unavailable, for the user
};

// True when there is a D-Bus session bus to ask: $DBUS_SESSION_BUS_ADDRESS is set,
// or $XDG_RUNTIME_DIR holds the bus socket. Without one the keyring is never asked
// (and no bus is ever started for it).
bool SessionBusPresent();

// The password the keyring keeps for the settings file `settingsFile`.
KeyringOutcome ReadKeyringPassword(const std::string& settingsFile);
// Stores it and reads it back: Done only when the keyring gives back the same
// password, so a keyring that drops it unasked never counts as keeping it.
KeyringOutcome WriteKeyringPassword(const std::string& settingsFile, const std::string& password);
// Done also when there was nothing to delete.
KeyringOutcome DeleteKeyringPassword(const std::string& settingsFile);

// At start: a password still in the settings file moves into the keyring, and
// "ServerPassword" is removed from the file once the keyring has confirmed it
// ("PasswordInKeyring" then says where it went); a keyring that refuses or is
// absent leaves the file as it is. A password kept in the keyring is read from
// it. Told: a settings file kept as a copy, a value that could not be removed
// (the password then stays kept in the file).
Notices PreparePassword(AppSettings& settings, const std::string& registryPath);

// What became of the password at the setup dialog's OK.
enum class PasswordKept {
    Keyring,       // the keyring confirmed it; the file's value is to go
    SettingsFile,  // no keyring took it: the file keeps it, scrambled
};

// Puts settings.ServerPassword into the keyring, or else marks it to be kept in
// the settings file; SaveSettings then writes or removes "ServerPassword" to
// match.
PasswordKept KeepPassword(AppSettings& settings, const std::string& registryPath);

// The setup dialog's OK, and the command-line program's settings: the password
// is kept (KeepPassword), then the settings are saved (SaveSettings). With
// `passwordTaken` false the password stays where and as it is kept, which is
// how a password the keyring has not given in this run is left alone. The
// first time the password has to stay in the settings file for want of a
// keyring, kNoKeyringNotice is told after what SaveSettings told, and recorded
// in the file ("KeyringNoticeShown") so that it is told once.
SettingsSave SaveSetup(AppSettings& settings, const std::string& registryPath, bool passwordTaken);

// Whether a login honours CORVANE_PASSWORD_FILE: the command-line program does,
// the desktop program does not.
enum class PasswordFileUse { Ignore, Honour };

struct PasswordLookup {
    std::string password;
    // Set when there is no password to send; the login is not to be tried.
    // Never holds the password.
    std::string problem;
};

// The password for the next login, in this order: the file CORVANE_PASSWORD_FILE
// names, when honoured and set (refused unless private to the user); the settings
// file's while it keeps one; the keyring's. When the keyring gives none, the
// password the program last had from it; a problem when it never had one. The
// keyring's password brings settings.ServerPassword up to date.
PasswordLookup PasswordForLogin(AppSettings& settings, const std::string& registryPath,
                                PasswordFileUse use);

// The password in a password file: its first line (without CR LF), UTF-8 or
// else Windows-1252. Refused with a problem unless it is a regular file owned by
// the user that no one else may read or write.
PasswordLookup ReadPasswordFile(const std::string& path);
// The password in the text of the password file at `path` (named in a problem).
PasswordLookup PasswordFromFileText(std::string_view text, const std::string& path);

}  // namespace corvane
