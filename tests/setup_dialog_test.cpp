// The setup dialog: the port as typed, the dialog through its real widgets, and
// the main window applying the settings after it, on the first run and from the
// menu. What it writes is read back from the registry file.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "platform/registry_file.h"
#include "platform/support.h"
#include "platform/ui/memo_edit.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/ui/sorted_list_box.h"
#include "settings/password_store.h"
#include "settings/settings_store.h"
#include "settings/setup_values.h"
#include "settings/ui/tsetup_dlg.h"
#include "tests/support/box_recorder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"
#include "tests/support/temp_profile.h"

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

TEST(PortFromText, TakesTheLeadingIntegerWithoutWrapping) {
    struct Case {
        const char* text;
        std::int32_t port;
    };
    // An optional sign is followed by digits up to the first non-digit. Leading blanks are not
    // skipped, and a lone sign or no digits gives 0. Values past the 32-bit range are clamped to
    // its ends.
    const Case cases[] = {
        {"2708", 2708},
        {"2708abc", 2708},
        {"abc", 0},
        {"", 0},
        {"+80", 80},
        {"-5", -5},
        {"-", 0},
        {" 2708", 0},  // a blank is not a number
        {"70000", 70000},
        {"4294969404", 2147483647},  // 2^32 + 2108: held, never wrapped to 2108
        {"99999999999999999999", 2147483647},
        {"-4294964588", -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortFromText(c.text), c.port) << '"' << c.text << '"';
}

TEST(PutServerDefaults, FillsOnlyWhatIsUnset) {
    AppSettings unset;
    PutServerDefaults(unset);
    EXPECT_EQ(unset.ServerIPAddress, "gateway.corvane.net");
    EXPECT_EQ(unset.ServerIPPort, 2708);

    AppSettings set;
    set.ServerIPAddress = "10.0.0.1";
    // A port of -1 counts as set and is kept, so a negative port is not treated as missing.
    set.ServerIPPort = -1;
    PutServerDefaults(set);
    EXPECT_EQ(set.ServerIPAddress, "10.0.0.1");
    EXPECT_EQ(set.ServerIPPort, -1);
}

// The program for a user of a temporary profile, started as at the desktop.
class SetupDialogTest : public ::testing::Test {
  protected:
    // The settings key as the registry file holds it.
    template <typename Access>
    void WithSettings(Access access) {
        // The file is opened afresh on each call, so it reads what the program last wrote. The
        // access gets a const Registry, so the checks cannot write.
        Registry registry(profile.Environment().registryPath);
        ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
        access(static_cast<const Registry&>(registry));
    }

    SetupDialogTest() {
        // Server output is discarded. The server must already be listening at any start, because
        // the start-up update check contacts it.
        server.SetOutput([](const std::string&) {}, [](const std::string&) {});
        EXPECT_TRUE(server.Listen()) << server.ErrorText();
    }

    // A user who has run the program before, with the server set up: the
    // simulator, which the start-up update check asks.
    void SetUpReturningUser() {
        // The data folder exists, so the load sees a later start and the setup dialog does not
        // open by itself.
        std::filesystem::create_directories(profile.DataFolder());
        profile.WithSettings([this](Registry& registry) {
            registry.WriteString("ServerIPAddress", "127.0.0.1");
            // The simulator's port, so the update check and any connection reach this test's
            // server.
            registry.WriteInteger("ServerIPPort", server.Port());
            registry.WriteString("ServerLoginName", "ann");
            WriteScrambledValue(registry, "ServerPassword", "s3cret");
            registry.WriteString("DefaultCountryCode", "44");
        });
    }

    // Creates the windows and shows the main window, with the setup dialog (if
    // it opens) handed to `setup`.
    TForm1& Start(std::function<void(TSetupDlg&)> setup = {}) {
        // The handler is queued before the windows are made, because on a first run the dialog
        // opens during Start.
        if (setup)
            modal.ThenShown<TSetupDlg>(std::move(setup));
        windows = CreateProgramWindows(profile.Environment());
        windows->Form1->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(windows->Form1));
        return *windows->Form1;
    }

    // Ends the program as the user does.
    void Stop() {
        // Closing before the reset lets the window run its close handling. The next Start then
        // builds new windows, which read the registry again.
        windows->Form1->close();
        windows.reset();
    }

    void OpenFromMenu(std::function<void(TSetupDlg&)> setup) {
        modal.ThenShown<TSetupDlg>(std::move(setup));
        // Triggering the menu action opens the dialog modally, and the queued handler runs while
        // it is shown and must close it.
        windows->Form1->Setup1->trigger();
    }

    static void Retype(QLineEdit* field, const QString& text) {
        // keyClicks only inserts, so the old text is selected and deleted first; the typing then
        // goes through the widget as a user's keys would.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // Declared first, so it is constructed before the profile and the windows that connect to it,
    // and destroyed after them.
    gateway::GatewayServer server{test::TestGatewayConfig()};
    test::TempProfile profile;
    test::BoxRecorder boxes;
    test::ModalScript modal;
    // Stop resets it, and each Start assigns a new set of windows.
    std::unique_ptr<ProgramWindows> windows;
};

TEST_F(SetupDialogTest, HasTheDesignedFieldsInTabOrder) {
    SetUpReturningUser();
    Start();
    OpenFromMenu([](TSetupDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Setup");
        EXPECT_EQ(dialog.size(), QSize(377, 242));
        EXPECT_EQ(dialog.GroupBox1->title(), "Server Details");
        const std::pair<QLabel*, const char*> labels[] = {
            {dialog.Label1, "IP Address:"},
            {dialog.Label3, "IP Port:"},
            {dialog.Label5, "Login:"},
            {dialog.Label6, "Password:"},
            {dialog.Label7, "Default Country Code:"},
            {dialog.Label4, "Signature:"},
        };
        for (const auto& [label, caption] : labels)
            EXPECT_EQ(label->text(), caption);
        for (QWidget* inBox :
             {dialog.edIPAddress, dialog.edIPPort, dialog.edLogin, dialog.edPassword})
            EXPECT_TRUE(dialog.GroupBox1->isAncestorOf(inBox));
        EXPECT_EQ(dialog.OKBtn->text(), "OK");
        // OK is the default button, so Return in a field accepts the dialog, which a later test
        // relies on.
        EXPECT_TRUE(dialog.OKBtn->isDefault());
        EXPECT_EQ(dialog.CancelBtn->text(), "Cancel");

        // Tab walks the fields in order, starting at the address.
        const QWidget* order[] = {dialog.edIPAddress, dialog.edIPPort,      dialog.edLogin,
                                  dialog.edPassword,  dialog.edCountryCode, dialog.edSignature,
                                  dialog.OKBtn,       dialog.CancelBtn};
        // The address field has focus when the dialog opens.
        EXPECT_EQ(QApplication::focusWidget(), order[0]);
        for (std::size_t i = 1; i < std::size(order); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
        }
        // Escape cancels the dialog, so the modal call returns.
        QTest::keyClick(dialog.edIPAddress, Qt::Key_Escape);
    });
}

TEST_F(SetupDialogTest, PasswordShowsStarsAndTakesTwentyCharacters) {
    SetUpReturningUser();
    Start();
    OpenFromMenu([](TSetupDlg& dialog) {
        EXPECT_EQ(dialog.edPassword->echoMode(), QLineEdit::Password);
        // Six stars, one for each character of the stored password.
        EXPECT_EQ(dialog.edPassword->displayText(), "******");
        // 25 characters are typed, but the field keeps only the first 20.
        Retype(dialog.edPassword, QString(25, 'p'));
        EXPECT_EQ(dialog.edPassword->text(), QString(20, 'p'));
        EXPECT_EQ(dialog.edPassword->displayText(), QString(20, '*'));
        QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    });
}

TEST_F(SetupDialogTest, FirstRunCancelledKeepsTheDefaultsForThisRunOnly) {
    TForm1& form = Start([](TSetupDlg& dialog) {
        // On a first run the dialog is filled from PutServerDefaults and the built-in country
        // code.
        EXPECT_EQ(dialog.edIPAddress->text(), "gateway.corvane.net");
        EXPECT_EQ(dialog.edIPPort->text(), "2708");
        EXPECT_EQ(dialog.edCountryCode->text(), "44");
        EXPECT_EQ(dialog.edLogin->text(), "");
        QTest::keyClicks(dialog.edLogin, "typed but cancelled");
        QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    });
    const ProgramState& state = form.State();
    EXPECT_TRUE(state.FirstRun);
    EXPECT_EQ(state.AppSettings.ServerIPAddress, "gateway.corvane.net");
    EXPECT_EQ(state.AppSettings.ServerIPPort, 2708);
    EXPECT_EQ(state.AppSettings.ServerLoginName, "");
    // A name rather than digits and dots, so the channel treats it as a host.
    EXPECT_EQ(state.Channel.Target(),
              (SocketTarget{SocketTarget::Kind::Host, "gateway.corvane.net", 2708}));
    // Cancel writes none of the six values, so the defaults live only in this run's state.
    WithSettings([](const Registry& registry) {
        for (const char* name : {"ServerIPAddress", "ServerIPPort", "Signature", "ServerLoginName",
                                 "ServerPassword", "DefaultCountryCode"})
            EXPECT_FALSE(registry.ValueExists(name)) << name;
    });
    Stop();

    // No port stored: the dialog opens again at the next start.
    Start([](TSetupDlg& dialog) { QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton); });
    // No longer a first run, because the first start made the data folder, yet the dialog opens
    // again since no port is stored.
    EXPECT_FALSE(windows->State.FirstRun);
    EXPECT_EQ(modal.Shown(), (Lines{"Setup", "Setup"}));
}

TEST_F(SetupDialogTest, OkWritesTheSixValuesInOrderAndTheyApplyAtOnce) {
    // The simulator's port, so that the next start's update check finds a server.
    const std::int32_t port = server.Port();
    TForm1& form = Start([port](TSetupDlg& dialog) {
        Retype(dialog.edIPAddress, "127.0.0.1");
        Retype(dialog.edIPPort, QString::number(port));
        QTest::keyClicks(dialog.edLogin, "ann");
        QTest::keyClicks(dialog.edPassword, "s3cret");
        Retype(dialog.edCountryCode, "353");
        QTest::keyClicks(dialog.edSignature, "Anne");
        // Return accepts through the default OK button.
        QTest::keyClick(dialog.edSignature, Qt::Key_Return);
    });
    // No keyring in the tests' own session: the password stays in the file, and
    // the user is told.
    EXPECT_EQ(boxes.TakeTexts(), Lines{kNoKeyringNotice});
    const ProgramState& state = form.State();
    EXPECT_EQ(state.SignatureSuffix, " <Anne>");
    // 804 minus the seven characters of " <Anne>".
    EXPECT_EQ(state.MemoLimit, 797);
    EXPECT_EQ(form.Memo1->MaxLength(), 797);
    EXPECT_EQ(state.Channel.Target(),
              (SocketTarget{SocketTarget::Kind::Address, "127.0.0.1", port}));
    EXPECT_EQ(state.AppSettings.DefaultCountryCode, "353");

    WithSettings([port](const Registry& registry) {
        EXPECT_EQ(registry.ReadString("ServerIPAddress"), "127.0.0.1");
        EXPECT_EQ(registry.ReadInteger("ServerIPPort"), port);
        EXPECT_EQ(registry.ReadString("Signature"), "Anne");
        EXPECT_EQ(registry.ReadString("ServerLoginName"), "ann");
        EXPECT_EQ(registry.ReadString("DefaultCountryCode"), "353");
    });
    const std::string text = test::ReadFileBytes(profile.Environment().registryPath);
    // Each name's quoted key must lie after the previous one in the file's text, which proves the
    // write order. Because last starts at 0, the first name must also lie past offset 0.
    std::size_t last = 0;
    for (const char* name : {"ServerIPAddress", "ServerIPPort", "Signature", "ServerLoginName",
                             "ServerPassword", "DefaultCountryCode"}) {
        const std::size_t at = text.find(std::string("\"") + name + "\"=");
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, last) << name;
        last = at;
    }
    Stop();

    // Stored with a port: the next start opens no dialog and reads them back.
    TForm1& again = Start();
    // The scrambled password is read back from the file, since no keyring holds it.
    EXPECT_EQ(again.State().AppSettings.ServerPassword, "s3cret");
    EXPECT_EQ(again.State().AppSettings.Signature, "Anne");
}

TEST_F(SetupDialogTest, TextWindows1252CannotHoldIsShownAndStoredAsQuestionMarks) {
    SetUpReturningUser();
    Start();
    OpenFromMenu([](TSetupDlg& dialog) {
        // Set directly. The field itself turns each character Windows-1252 cannot hold into a
        // question mark, as the next line checks.
        dialog.edSignature->setText(QString::fromUtf8("\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 \xC3\xA9"));
        EXPECT_EQ(dialog.edSignature->text(), QString::fromUtf8("???? \xC3\xA9"));
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    });
    boxes.TakeTexts();  // the keyring notice
    // The kept character is stored as its single Windows-1252 byte.
    EXPECT_EQ(windows->State.AppSettings.Signature, "???? \xE9");
    WithSettings(
        [](const Registry& registry) { EXPECT_EQ(registry.ReadString("Signature"), "???? \xE9"); });
}

TEST_F(SetupDialogTest, PasswordIsWrittenScrambledWithExactlyItsLength) {
    SetUpReturningUser();
    Start();
    // An empty password, one character, and the maximum of twenty characters.
    for (const std::string& password : {std::string(), std::string("a"), std::string(20, 'x')}) {
        SCOPED_TRACE(password.size());
        OpenFromMenu([&](TSetupDlg& dialog) {
            dialog.edPassword->clear();
            QTest::keyClicks(dialog.edPassword, QString::fromStdString(password));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        WithSettings([&](const Registry& registry) {
            // The limit of 100 is above any length used here, so the size check sees the whole
            // stored value.
            std::string stored = registry.ReadBinaryData("ServerPassword", 100);
            EXPECT_EQ(stored.size(), password.size());
            // Scrambling again with the same key gives back the plain text, as the equality below
            // requires.
            ScrambleBytes(stored, TRIGOLDEX);
            EXPECT_EQ(stored, password);
        });
        EXPECT_EQ(windows->State.AppSettings.ServerPassword, password);
    }
    // Told once, at the first OK, and never again.
    EXPECT_EQ(boxes.TakeTexts(), Lines{kNoKeyringNotice});
    Stop();
    Start();
    OpenFromMenu([](TSetupDlg& dialog) { QTest::mouseClick(dialog.OKBtn, Qt::LeftButton); });
    // After a restart, OK shows nothing, so the notice is not repeated.
    EXPECT_EQ(boxes.TakeTexts(), Lines{});
}

TEST_F(SetupDialogTest, PortIsTakenFromTheStartOfTheField) {
    struct Case {
        std::string typed;
        std::int32_t stored;
        bool opensAgain;
    };
    // The simulator's port, so that the next start's update check finds a server.
    const std::int32_t port = server.Port();
    // Text typed after the port is dropped. Text with no leading digits stores 0, and a zero port
    // makes the next start open the dialog again.
    for (const Case& c : {Case{std::to_string(port) + "abc", port, false}, Case{"abc", 0, true}}) {
        SCOPED_TRACE(c.typed);
        // A fresh profile for each case, so each starts as a first run and opens the dialog.
        test::TempProfile own;
        std::filesystem::create_directories(own.DataFolder());
        auto start = [&](bool expectSetup, std::function<void(TSetupDlg&)> setup) {
            if (expectSetup)
                modal.ThenShown<TSetupDlg>(std::move(setup));
            windows = CreateProgramWindows(own.Environment());
            windows->Form1->show();
        };
        start(true, [&](TSetupDlg& dialog) {
            Retype(dialog.edIPAddress, "127.0.0.1");
            Retype(dialog.edIPPort, QString::fromStdString(c.typed));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        EXPECT_EQ(windows->State.AppSettings.ServerIPPort, c.stored);
        EXPECT_EQ(boxes.TakeTexts(), Lines{kNoKeyringNotice});
        Registry registry(own.Environment().registryPath);
        ASSERT_TRUE(registry.OpenKey(kSettingsKey, false));
        EXPECT_EQ(registry.ReadInteger("ServerIPPort"), c.stored);
        Stop();
        // Counting the dialogs shown from here tells whether the second start opened one.
        const std::size_t before = modal.Shown().size();
        start(c.opensAgain, [](TSetupDlg& dialog) { dialog.close(); });
        EXPECT_EQ(modal.Shown().size() - before, c.opensAgain ? 1u : 0u);
        Stop();
    }
}

TEST_F(SetupDialogTest, ReopeningAfterCancelShowsTheValuesInEffect) {
    SetUpReturningUser();
    Start();
    OpenFromMenu([this](TSetupDlg& dialog) {
        EXPECT_EQ(dialog.edIPAddress->text(), "127.0.0.1");
        EXPECT_EQ(dialog.edIPPort->text(), QString::number(server.Port()));
        EXPECT_EQ(dialog.edLogin->text(), "ann");
        EXPECT_EQ(dialog.edPassword->text(), "s3cret");
        Retype(dialog.edIPAddress, "10.1.1.1");
        Retype(dialog.edSignature, "Zed");
        // Escape cancels, so nothing typed in this dialog is kept.
        QTest::keyClick(dialog.edSignature, Qt::Key_Escape);
    });
    OpenFromMenu([](TSetupDlg& dialog) {
        EXPECT_EQ(dialog.edIPAddress->text(), "127.0.0.1");
        // The field shows the signature in effect, which is still empty.
        EXPECT_EQ(dialog.edSignature->text(), "");
        dialog.close();
    });
    EXPECT_EQ(windows->State.SignatureSuffix, "");
    // An empty signature gives no suffix, so the memo keeps the full 804.
    EXPECT_EQ(windows->Form1->Memo1->MaxLength(), 804);
}

TEST_F(SetupDialogTest, ClosingAppliesTheSettingsAndRebuildsTheRecipientListEvenOnCancel) {
    SetUpReturningUser();
    TForm1& form = Start();
    ProgramState& state = windows->State;
    // What the dialog does not show changes too: applying recomputes from the settings.
    state.AppSettings.Signature = "Team";
    // The list box shows only the part before the comma.
    state.AddressList.Append("Ann,1");
    form.StatusBar1->SetPanelText(1, "Sending...");
    // Cancel still applies the settings: the suffix, the memo limit, the rebuilt list and the
    // cleared second status panel checked below all follow from it.
    OpenFromMenu([](TSetupDlg& dialog) { QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton); });
    EXPECT_EQ(state.SignatureSuffix, " <Team>");
    EXPECT_EQ(form.Memo1->MaxLength(), 797);
    EXPECT_EQ(form.ListBox1->ItemTexts(), QStringList{"Ann"});
    EXPECT_EQ(form.StatusBar1->PanelText(1), "");
}

// The port out of range reaches the connection, which refuses it plainly.
TEST(SetupDialogPort, OutOfRangeIsReportedAtTheNextConnectionNeverWrapped) {
    // A port above the range, one that wraps to a valid port in 32 bits, and a negative one. Each
    // is kept as read and must never turn into a usable port.
    for (const char* typed : {"70000", "4294969404", "-1"}) {
        SCOPED_TRACE(typed);
        test::ProgramFixture program;
        program.WriteDataFile("Addbook.dat", {"Ann,447700900001"});
        test::BoxRecorder boxes;
        test::ModalScript modal;
        TForm1& form = program.Start();
        // The start-up update check has asked the simulator; nothing after it.
        const std::size_t commandsAtStart = program.Server().ReceivedCommands().size();
        modal.ThenShown<TSetupDlg>([typed](TSetupDlg& dialog) {
            dialog.edIPPort->setText(typed);
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        form.Setup1->trigger();
        const std::int32_t port = form.State().Channel.Target().port;
        // The channel holds the out-of-range value as it is, not wrapped into 1 to 65535.
        EXPECT_TRUE(port < 1 || port > 65535) << port;
        program.Select({"Ann"});
        program.SetMemoText("Hello");
        // Sending needs a connection, which fails on the bad port.
        form.btnSend->click();
        Lines shown = boxes.TakeTexts();
        ASSERT_FALSE(shown.empty());
        // The keyring notice of the OK (the tests have no keyring) comes first.
        EXPECT_EQ(shown.front(), kNoKeyringNotice);
        shown.erase(shown.begin());
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), "Error Connecting to Server");
        // Nothing reached the server after the start-up check.
        EXPECT_EQ(program.Server().ReceivedCommands().size(), commandsAtStart);
    }
}

}  // namespace
}  // namespace corvane
