#include "app/program_state.h"

namespace corvane {

LoginSource LoginFrom(const AppSettings& settings) {
    return [&settings] { return LoginValues{settings.ServerLoginName, settings.ServerPassword}; };
}

void ApplySettings(ProgramState& state) {
    state.SignatureSuffix = SignatureSuffix(state.AppSettings);
    state.MemoLimit = MemoLimit(state.SignatureSuffix);
    state.Channel.SetTarget(ApplySettingsToSocket(state.AppSettings));
}

}  // namespace corvane
