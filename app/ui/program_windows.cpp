#include "app/ui/program_windows.h"

#include "app/ui/tform1.h"
#include "messaging/ui/tdlg_enter_number.h"

namespace corvane {

// The main window takes its dialogs with it.
ProgramWindows::~ProgramWindows() = default;

std::unique_ptr<ProgramWindows> CreateProgramWindows(
    std::optional<SettingsEnvironment> environment) {
    std::unique_ptr<ProgramWindows> windows(new ProgramWindows);
    windows->State.Environment =
        environment ? std::move(*environment) : SettingsEnvironment::FromProcess();

    windows->mainWindow_ = std::make_unique<TForm1>(windows->State, *windows);
    TForm1* form1 = windows->mainWindow_.get();
    windows->Form1 = form1;
    windows->dlgEnterNumber = new TdlgEnterNumber(form1);
    return windows;
}

}  // namespace corvane
