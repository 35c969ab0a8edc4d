/*
 * Builds the login source the server channel reads from, and refreshes the values derived from the
 * settings.
 */
#include "app/program_state.h"

#include <utility>

#include "settings/password_store.h"

namespace corvane {

LoginSource LoginFrom(AppSettings& settings, const SettingsEnvironment& environment) {
    // Captures both by reference and reads them only when a login asks, so they must outlive the
    // channel, and later setting changes are seen.
    return [&settings, &environment] {
        PasswordLookup password =
            PasswordForLogin(settings, environment.registryPath, PasswordFileUse::Ignore);
        return LoginValues{settings.ServerLoginName, std::move(password.password),
                           std::move(password.problem)};
    };
}

void ApplySettings(ProgramState& state) {
    // MemoLimit is computed from this suffix, so it must be set first.
    state.SignatureSuffix = SignatureSuffix(state.AppSettings);
    state.MemoLimit = MemoLimit(state.SignatureSuffix);
    state.Channel.SetTarget(ApplySettingsToSocket(state.AppSettings));
}

}  // namespace corvane
