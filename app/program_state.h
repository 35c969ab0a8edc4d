#pragma once

// The program-wide state, created before the windows and released after them:
// the settings, the data lists, the recipient lookup lists, the kept message and
// the server channel. It belongs to app/: each window is handed the parts it
// works on when it is created, never the whole.

#include <string>
#include <vector>

#include "messaging/editor_rules.h"
#include "session/server_channel.h"
#include "settings/app_settings.h"
#include "settings/settings_store.h"
#include "storage/data_files.h"
#include "storage/recipient_lists.h"

namespace corvane {

// The login that `settings` holds at the moment each login asks for it, the
// password where PasswordForLogin finds it (the keyring of the settings file
// `environment` names at that moment, or the settings).
LoginSource LoginFrom(AppSettings& settings, const SettingsEnvironment& environment);

struct ProgramState {
    ProgramState() = default;
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    // Where the settings are read from and written to.
    SettingsEnvironment Environment;
    corvane::AppSettings AppSettings;
    bool FirstRun = false;
    // Derived from AppSettings by ApplySettings.
    std::string SignatureSuffix;  // " <Signature>", or empty
    int MemoLimit = kMessageCharacters;

    DataList LogList{kLogFileName};
    DataList AddressList{kAddressFileName};
    DataList GroupList{kGroupFileName};

    // RecipientNames, RecipientNumbers and AddressNames, rebuilt by FillRecipientList.
    RecipientLists Recipients;
    // The editor's text kept for "&Restore Message".
    std::string SavedMessage;

    // The connection to the gateway; it reads the login from AppSettings, so it
    // comes after it.
    ServerChannel Channel{LoginFrom(AppSettings, Environment)};
};

// Brings the values derived from the settings up to date: the signature suffix,
// the editor's length limit and the server the next connection goes to. Run after
// the settings are loaded and after the setup dialog; the window then gives the
// editor its new limit.
void ApplySettings(ProgramState& state);

}  // namespace corvane
