#pragma once

// The program: its state and every window, each created once at start and kept
// for the run. The state comes first and goes last, so no window ever finds it
// gone. The main window owns the dialogs as their Qt parent; the pointers here
// are for reaching them, and none is null once CreateProgramWindows returns.

#include <memory>
#include <optional>

#include "app/program_state.h"
#include "settings/settings_store.h"

namespace corvane {

class TForm1;
class TSetupDlg;
class TfrmAddress;
class TfrmEditGroups;
class TfrmNewGroup;
class TfrmEditEntry;
class TdlgEnterNumber;
class Tsmslog;
class TAboutBox;
class TfrmSplash;
class TOKRightDlg;
class TDlgMobSetup;
class TfrmUsage;
class TfrmLogStatistics;

class ProgramWindows {
  public:
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    ProgramState State;

    // In the order they are created.
    TForm1* Form1 = nullptr;
    TSetupDlg* SetupDlg = nullptr;
    Tsmslog* smslog = nullptr;
    TfrmAddress* frmAddress = nullptr;
    TAboutBox* AboutBox = nullptr;
    TfrmSplash* frmSplash = nullptr;
    TfrmEditGroups* frmEditGroups = nullptr;
    TfrmNewGroup* frmNewGroup = nullptr;
    TOKRightDlg* OKRightDlg = nullptr;
    TDlgMobSetup* DlgMobSetup = nullptr;
    TfrmEditEntry* frmEditEntry = nullptr;
    TdlgEnterNumber* dlgEnterNumber = nullptr;
    TfrmUsage* frmUsage = nullptr;
    TfrmLogStatistics* frmLogStatistics = nullptr;

  private:
    friend std::unique_ptr<ProgramWindows> CreateProgramWindows(std::optional<SettingsEnvironment>);
    ProgramWindows() = default;

    std::unique_ptr<TForm1> mainWindow_;
};

// Creates the windows in their order, the main window first; its create steps
// read the settings from `environment`, or from the process's own environment.
std::unique_ptr<ProgramWindows> CreateProgramWindows(
    std::optional<SettingsEnvironment> environment = std::nullopt);

}  // namespace corvane
