/*
 * Creates the program state and every window in a fixed order, then wires the windows together.
 * The main window is made first because every dialog is created as its child, and Qt deletes the
 * children with it. Each dialog receives only the parts of the state it uses. Links that need two
 * windows are made once both exist.
 */
#include "app/ui/program_windows.h"

#include "account/ui/tdlg_mob_setup.h"
#include "account/ui/tfrm_log_statistics.h"
#include "account/ui/tfrm_usage.h"
#include "account/ui/tok_right_dlg.h"
#include "account/ui/tsmslog.h"
#include "app/ui/tabout_box.h"
#include "app/ui/tform1.h"
#include "app/ui/tfrm_splash.h"
#include "contacts/ui/tfrm_address.h"
#include "contacts/ui/tfrm_edit_entry.h"
#include "contacts/ui/tfrm_edit_groups.h"
#include "contacts/ui/tfrm_new_group.h"
#include "messaging/ui/tdlg_enter_number.h"
#include "settings/ui/tsetup_dlg.h"
#include "settings/window_layout.h"

namespace corvane {

// The main window takes its dialogs with it.
ProgramWindows::~ProgramWindows() = default;

std::unique_ptr<ProgramWindows> CreateProgramWindows(
    std::optional<SettingsEnvironment> environment) {
    std::unique_ptr<ProgramWindows> windows(new ProgramWindows);
    // Set before any window exists, so every window reads the settings location chosen here,
    // either from the caller or from the process.
    windows->State.Environment =
        environment ? std::move(*environment) : SettingsEnvironment::FromProcess();

    windows->mainWindow_ = std::make_unique<TForm1>(windows->State, *windows);
    TForm1* form1 = windows->mainWindow_.get();
    windows->Form1 = form1;
    // Each window gets the parts of the state it works on.
    ProgramState& state = windows->State;
    const std::string& registryPath = state.Environment.registryPath;
    // Built from the same registry path the setup dialogs receive.
    const LayoutStore layouts(registryPath);
    windows->SetupDlg = new TSetupDlg(state.AppSettings, registryPath, form1);
    // The log window and DlgMobSetup both take State.Channel, so they work on the same connection
    // object.
    windows->smslog = new Tsmslog(state.LogList, state.AddressList, state.Channel, layouts,
                                  *form1->StatusBar1, form1);
    windows->frmAddress = new TfrmAddress(state.AddressList, state.AppSettings, layouts, form1);
    windows->AboutBox = new TAboutBox(form1);
    windows->frmSplash = new TfrmSplash(form1);
    windows->frmEditGroups = new TfrmEditGroups(state.GroupList, state.Recipients, form1);
    windows->frmNewGroup = new TfrmNewGroup(form1);
    windows->OKRightDlg = new TOKRightDlg(form1);
    windows->DlgMobSetup = new TDlgMobSetup(state.AppSettings, state.Channel, registryPath, form1);
    windows->frmEditEntry = new TfrmEditEntry(form1);
    windows->dlgEnterNumber = new TdlgEnterNumber(form1);
    windows->frmUsage = new TfrmUsage(form1);
    windows->frmLogStatistics = new TfrmLogStatistics(form1);

    // The contacts and groups windows: the dialogs they open, created after
    // them, and the recipient list they have rebuilt.
    windows->frmAddress->SetEntryEditor(*windows->frmEditEntry);
    windows->frmEditGroups->SetNewGroupDialog(*windows->frmNewGroup);
    // Whenever the contacts or groups window rebuilds its lists, the main window refills its
    // recipient list.
    QObject::connect(windows->frmAddress, &TfrmAddress::RecipientListChanged, form1,
                     &TForm1::FillRecipientList);
    QObject::connect(windows->frmEditGroups, &TfrmEditGroups::RecipientListChanged, form1,
                     &TForm1::FillRecipientList);

    // The log window: its statistics, and the messages it hands back to send again.
    windows->smslog->SetStatisticsDialog(*windows->frmLogStatistics);
    // The entries the log window picks for resending arrive at the main window through this
    // signal.
    QObject::connect(windows->smslog, &Tsmslog::ResendRequested, form1, &TForm1::ResendFromLog);
    return windows;
}

}  // namespace corvane
