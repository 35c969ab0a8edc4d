// The main window's life: the create steps, the first show, the button layout
// and the close.

#include "app/ui/tform1.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <utility>

#include "account/ui/account_queries_view.h"
#include "account/ui/log_resend_view.h"
#include "account/ui/tdlg_mob_setup.h"
#include "account/ui/tsmslog.h"
#include "account/ui/update_check_view.h"
#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tabout_box.h"
#include "app/ui/tfrm_splash.h"
#include "contacts/ui/recipient_list.h"
#include "contacts/ui/tfrm_address.h"
#include "contacts/ui/tfrm_edit_groups.h"
#include "messaging/ui/message_editor.h"
#include "messaging/ui/send_operation.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/memo_edit.h"
#include "platform/ui/modal.h"
#include "platform/ui/notices.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/ui/sorted_list_box.h"
#include "platform/ui/window_geometry.h"
#include "platform/version_info.h"
#include "settings/password_store.h"
#include "settings/ui/tsetup_dlg.h"
#include "settings/window_layout.h"

namespace corvane {

namespace {
constexpr const char* kMainWindowKey = "WINDOW";
}  // namespace

TForm1::TForm1(ProgramState& state, const ProgramWindows& windows)
    : state_(state), windows_(windows) {
    CreateControls();
    ConnectHandlers();
    FormCreate();
}

// The state outlives the window, not just its close steps: a handler still
// waiting for the server when the window closes must find its lists intact
// rather than write an emptied log back to disk.
TForm1::~TForm1() = default;

void TForm1::ConnectHandlers() {
    Panel3->installEventFilter(this);
    connect(btnClose, &QPushButton::clicked, this, Guarded([this] { btnCloseClick(); }));
    connect(Exit1, &QAction::triggered, this, Guarded([this] { Exit1Click(); }));
    connect(CloseProgramTimer, &QTimer::timeout, this,
            Guarded([this] { CloseProgramTimerTimer(); }));
    connect(Memo1, &MemoEdit::textChanged, this, Guarded([this] { Memo1Change(); }));
    Memo1->installEventFilter(this);
    connect(ClearMessage1, &QAction::triggered, this, Guarded([this] { ClearMessage1Click(); }));
    connect(RestoreMessage1, &QAction::triggered, this,
            Guarded([this] { RestoreMessage1Click(); }));
    connect(btnSend, &QPushButton::clicked, this, Guarded([this] { btnSendClick(); }));
    connect(AddressBook1, &QAction::triggered, this, Guarded([this] { AddressBook1Click(); }));
    connect(Groups1, &QAction::triggered, this, Guarded([this] { Groups1Click(); }));
    connect(Setup1, &QAction::triggered, this, Guarded([this] { Setup1Click(); }));
    // Account services and help.
    connect(Log1, &QAction::triggered, this, Guarded([this] { Log1Click(); }));
    connect(Credit1, &QAction::triggered, this, Guarded([this] { Credit1Click(); }));
    connect(Usage1, &QAction::triggered, this, Guarded([this] { Usage1Click(); }));
    connect(SendersNumber1, &QAction::triggered, this, Guarded([this] { SendersNumber1Click(); }));
    connect(CheckWebforUpdates1, &QAction::triggered, this,
            Guarded([this] { CheckWebforUpdates1Click(); }));
    connect(About1, &QAction::triggered, this, Guarded([this] { About1Click(); }));
}

void TForm1::FormCreate() {
    ProgramState& state = state_;
    const SettingsLoad loaded = LoadSettings(state.AppSettings, state.Environment);
    state.FirstRun = loaded.FirstRun;
    ShowNotices(loaded.Told);

    ApplySettings(state);
    Memo1->SetMaxLength(state.MemoLimit);
    Memo1Change();

    WindowGeometry geometry = GeometryOf(*this);
    ShowNotices(RestoreWindowLayout(state.Environment.registryPath, kMainWindowKey, geometry));
    SetGeometry(*this, geometry);

    LoadDataFile(state.LogList, state.AppSettings.DataFolder);
    LoadDataFile(state.AddressList, state.AppSettings.DataFolder);
    LoadDataFile(state.GroupList, state.AppSettings.DataFolder);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The program never hides its main window, so only the first show counts.
    RunShowSteps(*this, *event, ShowPlace::AsPlaced, [this] {
        if (std::exchange(shown_, true))
            return;
        FormShow();
    });
}

void TForm1::FormShow() {
    // The splash shows (and paints) while the start-up steps run.
    windows_.frmSplash->show();
    QCoreApplication::processEvents();
    CheckForNewVersion();

    // The update check may have asked to close the program, or the program may
    // have closed while the check waited for the gateway: nothing more to set up,
    // and the splash stays until the program has ended.
    if (CloseProgramTimer->isActive() || closed_)
        return;

    Panel3Resize();
    // A password still in the settings file moves into the keyring; the wait
    // for the keyring runs the event loop, the splash still up.
    ShowNotices(PreparePassword(state_.AppSettings, state_.Environment.registryPath));
    if (closed_)
        return;
    if (state_.AppSettings.ServerIPPort == 0 || state_.FirstRun)
        Setup1Click();
    FillRecipientList();
    Memo1Change();
    StatusBar1->SetPanelText(1, std::string());
    windows_.frmSplash->hide();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The main window always lets the close proceed.
    event->accept();
    // A second close (the close timer keeps ticking until the program has ended)
    // finds the close steps done.
    if (closed_)
        return;
    closed_ = true;
    Guarded([this] { FormClose(); })();
    emit Closed();
}

void TForm1::FormClose() {
    // A send or any other exchange still waiting for the server ends here: nothing
    // more goes out once the user has asked to quit.
    state_.Channel.Shutdown();
    ShowNotices(
        SaveWindowLayout(state_.Environment.registryPath, kMainWindowKey, GeometryOf(*this)));
    CloseProgramTimer->stop();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel3 && event->type() == QEvent::Resize) {
        Guarded([this] { Panel3Resize(); })();
    }
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        bool handled = false;
        Guarded([&] { handled = Memo1KeyPress(static_cast<QKeyEvent*>(event)); })();
        if (handled)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::Panel3Resize() {
    const int button_height = Panel3->height() - 20;
    btnClose->setGeometry(Panel3->width() - btnClose->width() - 10, 10, btnClose->width(),
                          button_height);
    btnSend->setGeometry(btnClose->x() - btnSend->width() - 10, 10, btnSend->width(),
                         button_height);

    // The window's own width: the frame around it belongs to the window manager,
    // and the size the window opens with and keeps is its own size too.
    ListBox1->setFixedWidth((width() - 30) / 3);

    // The labels stand over the list and the editor; place those first.
    Panel1->layout()->activate();
    Label1->move(Panel4->mapFrom(this, ListBox1->mapTo(this, QPoint(0, 0))).x(), Label1->y());
    Label2->move(Panel4->mapFrom(this, Memo1->mapTo(this, QPoint(0, 0))).x(), Label2->y());
}

void TForm1::btnCloseClick() {
    close();
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::CloseProgramTimerTimer() {
    btnCloseClick();
}

void TForm1::Memo1Change() {
    UpdateMessageCounter(*Memo1, *StatusBar1);
}

bool TForm1::Memo1KeyPress(QKeyEvent* event) {
    return FilterEditorKey(*Memo1, event);
}

void TForm1::ClearMessage1Click() {
    ClearMessage(state_.SavedMessage, *Memo1, *RestoreMessage1);
    Memo1Change();
}

void TForm1::RestoreMessage1Click() {
    RestoreMessage(state_.SavedMessage, *Memo1);
    Memo1Change();
}

void TForm1::FillRecipientList() {
    corvane::FillRecipientList(state_.Recipients, state_.GroupList, state_.AddressList, *ListBox1,
                               *StatusBar1);
}

void TForm1::btnSendClick() {
    const SendParts parts{state_.Channel,     state_.LogList,     state_.GroupList,
                          state_.Recipients,  state_.AppSettings, state_.SignatureSuffix,
                          state_.SavedMessage};
    SendOperation(parts, {Memo1, ListBox1, RadioGroup1, btnSend, btnClose, StatusBar1,
                          RestoreMessage1, windows_.dlgEnterNumber})
        .Run();
}

void TForm1::AddressBook1Click() {
    ShowModal(*windows_.frmAddress);
}

void TForm1::Groups1Click() {
    ShowModal(*windows_.frmEditGroups);
}

void TForm1::Setup1Click() {
    // The settings apply however the dialog was closed: Cancel keeps the
    // defaults it put in for this run.
    ShowModal(*windows_.SetupDlg);
    ApplySettings(state_);
    Memo1->SetMaxLength(state_.MemoLimit);
    Memo1Change();
    FillRecipientList();
}

void TForm1::Log1Click() {
    ShowModal(*windows_.smslog);
}

void TForm1::Credit1Click() {
    ShowCreditSummary(state_.Channel, *this, *StatusBar1);
}

void TForm1::Usage1Click() {
    ShowUsage(state_.Channel, *windows_.frmUsage, *this, *StatusBar1);
}

void TForm1::SendersNumber1Click() {
    ShowModal(*windows_.DlgMobSetup);
}

void TForm1::CheckWebforUpdates1Click() {
    OpenUpdatePage(ReadVersionString("FileVersion"));
}

void TForm1::About1Click() {
    ShowModal(*windows_.AboutBox);
}

void TForm1::ResendFromLog(const LogResend& resend) {
    SelectResendRecipients(resend, state_.Recipients, state_.SignatureSuffix, *ListBox1, *Memo1);
    Memo1Change();
    raise();
    activateWindow();
    Memo1->setFocus();
}

void TForm1::CheckForNewVersion() {
    corvane::CheckForNewVersion(state_.Channel, *this, *CloseProgramTimer,
                                ReadVersionString("FileVersion"));
}

}  // namespace corvane
