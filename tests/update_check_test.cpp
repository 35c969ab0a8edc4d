// The update check: version texts compared as numbers, the start-up check
// against the gateway simulator on 127.0.0.1 with the main window's later
// start-up steps, and the Help menu's update page. No browser is ever started.

#include "account/update_check.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTimer>

#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "app/ui/tfrm_splash.h"
#include "platform/registry_file.h"
#include "platform/ui/open_url.h"
#include "platform/ui/sorted_list_box.h"
#include "settings/settings_store.h"
#include "tests/support/box_recorder.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"
#include "tests/support/temp_profile.h"

namespace corvane {
namespace {

using test::BoxRecorder;
using Texts = std::vector<std::string>;

// ParseVersion must give four ints from a dot-separated text, or nullopt when fewer than four
// numbers come, when a separator other than a dot appears, when text stands before a number or
// when a number overflows int. Blanks are allowed before a number but not after it: " 2. 1" is
// read, while "2.0 .3.2" fails because a blank follows the 0.
TEST(Version, ReadAsFourNumbers) {
    using Numbers = std::array<int, 4>;
    struct Case {
        std::string text;
        std::optional<Numbers> numbers;
    };
    const Case cases[] = {
        {"2.0.3.2", Numbers{2, 0, 3, 2}},
        {"2.0.3.10", Numbers{2, 0, 3, 10}},
        {" 2. 1.+0.-1", Numbers{2, 1, 0, -1}},  // blanks and signs before each number
        {"3.0.0.0 beta", Numbers{3, 0, 0, 0}},  // what follows the fourth is ignored
        {"3.0.0.0.7", Numbers{3, 0, 0, 0}},
        {"", std::nullopt},
        {"2.0.3", std::nullopt},
        {"2.0.3.", std::nullopt},
        {"2.0 .3.2", std::nullopt},
        {"v2.0.3.2", std::nullopt},
        {"2,0,3,2", std::nullopt},
        {"500 Unknown command", std::nullopt},
        {"2.0.3.99999999999", std::nullopt},  // no int holds it
    };
    // The text is printed inside angle brackets so that leading blanks and the empty case are
    // visible in a failure message.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseVersion(c.text), c.numbers) << "<" << c.text << ">";
    }
}

TEST(Version, NewerComparesTheNumbersInOrder) {
    struct Case {
        const char* offered;
        const char* running;
        bool newer;
    };
    const Case cases[] = {
        {"2.0.3.10", "2.0.3.2", true},  // as numbers, not as texts
        {"2.0.3.2", "2.0.3.2", false},
        {"1.9.9.9", "2.0.3.2", false},
        {"3.0.0.0", "2.9.9.9", true},
        {"2.1.0.0", "2.0.9.9", true},
        {"2.0.4.0", "2.0.3.99", true},
        {"2.0.3.1", "2.0.3.2", false},
        // A text without four numbers is no version: never an offer.
        {"", "2.0.3.2", false},
        {"2.0.4", "2.0.3.2", false},
        {"newest", "2.0.3.2", false},
        {"9.9.9.9", "", false},  // no version information
        {"9.9.9.9", "2.0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNewerVersion(c.offered, c.running), c.newer)
            << c.offered << " vs " << c.running;
    }
}

// NewVersionQuestion takes the running version first and the offered one second, and its lines end
// in CRLF. UpdatePageAddress puts the version it is given into the version query value.
TEST(Version, QuestionAndPage) {
    EXPECT_EQ(NewVersionQuestion("2.0.3.2", "2.0.3.10"),
              "A new version of Corvane is available.\r\nYou are running version 2.0.3.2\r\nThe "
              "new version of the program is version 2.0.3.10\r\n\r\nWould you like to go "
              "on-line and download the new version?");
    EXPECT_EQ(UpdatePageAddress("2.0.3.2"),
              "https://www.corvane.net/checkupdate.php?app=corvane&version=2.0.3.2");
}

// The start-up check of the real program.
class StartupCheckTest : public ::testing::Test {
  protected:
    // The process-wide URL opener is replaced by one that only records the address and reports
    // success, so no browser starts. The destructor puts the earlier opener back. One contact is
    // written so that a full start fills the list with exactly one entry.
    StartupCheckTest() {
        previousOpener_ = SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        program.WriteDataFile("Addbook.dat", {"Ann,447700900001"});
    }
    ~StartupCheckTest() override { SetUrlOpener(std::move(previousOpener_)); }

    // The simulator answers the VERSION request with the newest_version set in its config.
    void Offer(const std::string& newest) { program.Server().Config().newest_version = newest; }

    // rfind at position 0 works as a prefix test, keeping only the commands that begin with
    // VERSION.
    Texts VersionCommands() {
        Texts lines;
        for (const std::string& command : program.Server().ReceivedCommands()) {
            if (command.rfind("VERSION", 0) == 0)
                lines.push_back(command);
        }
        return lines;
    }

    // The start-up went through: the recipient list filled, the splash gone.
    void ExpectStartedFully(TForm1& form) {
        // An active CloseProgramTimer would mean the program is on its way to closing, as it is
        // after an accepted offer.
        EXPECT_FALSE(form.CloseProgramTimer->isActive());
        EXPECT_EQ(form.ListBox1->count(), 1);
        EXPECT_FALSE(program.Windows().frmSplash->isVisible());
        EXPECT_TRUE(opened.empty());
    }

    // Members are constructed in declaration order, so the manual clock scope is in place before
    // the program fixture is constructed and is destroyed after it.
    test::ManualClockScope time;
    test::ProgramFixture program;
    BoxRecorder boxes;
    Texts opened;

  private:
    UrlOpener previousOpener_;
};

// The form is created without being shown, so the spy on Closed is connected before show() runs
// the start-up steps.
TEST_F(StartupCheckTest, ANewerVersionAcceptedOpensThePageAndEndsTheProgram) {
    Offer("2.0.3.10");
    boxes.Script(BoxAnswer::Yes);

    TForm1& form = program.Create();
    QSignalSpy closed(&form, &TForm1::Closed);
    form.show();

    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Corvane - New Version Available");
    EXPECT_EQ(shown[0].text, NewVersionQuestion("2.0.3.2", "2.0.3.10"));
    EXPECT_EQ(shown[0].buttons, BoxButtons::YesNo);
    // The page learns the running version, never the server's.
    EXPECT_EQ(opened, Texts{"https://www.corvane.net/checkupdate.php?app=corvane&version=2.0.3.2"});
    // The check sends exactly one VERSION command, carrying the program name.
    EXPECT_EQ(VersionCommands(), Texts{"VERSION Corvane"});
    // The later start-up steps are skipped and the splash stays up.
    EXPECT_EQ(form.ListBox1->count(), 0);
    EXPECT_TRUE(program.Windows().frmSplash->isVisible());

    // The program ends after show() returns rather than during it, so the test waits, up to 2000,
    // for Closed to be emitted once.
    EXPECT_TRUE(test::RunUntil([&] { return closed.count() == 1; }, 2000));
    EXPECT_FALSE(form.isVisible());
    // Closing still runs the close steps, which save the layout under the WINDOW key; 469 is the
    // width the layout tests expect on a first start.
    Registry registry(program.Windows().State.Environment.registryPath);
    ASSERT_TRUE(registry.OpenKey(std::string(kProgramKey) + "WINDOW", false));
    EXPECT_EQ(registry.ReadInteger("Width"), 469);
}

TEST_F(StartupCheckTest, ANewerVersionDeclinedLetsTheProgramStart) {
    Offer("3.0.0.0");
    boxes.Script(BoxAnswer::No);

    TForm1& form = program.Start();

    EXPECT_EQ(boxes.Take().size(), 1u);
    ExpectStartedFully(form);
}

// Each case builds its own clock and fixture, so every case starts from a fresh program and
// gateway, while the shared box recorder is emptied case by case.
TEST_F(StartupCheckTest, NoOfferForTheSameAnOlderOrNoVersion) {
    struct Case {
        const char* name;
        std::function<void(gateway::GatewayServer&)> arrange;
    };
    const Case cases[] = {
        {"equal", [](gateway::GatewayServer& s) { s.Config().newest_version = "2.0.3.2"; }},
        {"older", [](gateway::GatewayServer& s) { s.Config().newest_version = "1.9.9.9"; }},
        {"malformed", [](gateway::GatewayServer& s) { s.Config().newest_version = "2.0.4"; }},
        {"refused", [](gateway::GatewayServer& s) { s.ScriptReply("VERSION", {"500 What?"}); }},
        // No answer within 30 seconds: an empty version.
        {"silence", [](gateway::GatewayServer& s) { s.ScriptReply("VERSION", {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ManualClockScope clock;
        test::ProgramFixture fresh;
        fresh.WriteDataFile("Addbook.dat", {"Ann,447700900001"});
        c.arrange(fresh.Server());
        test::Later later;
        // Each time the callback runs while "VERSION Corvane" is the last command received, it
        // moves the manual clock on by 1000, so the silent case can get past its wait for an
        // answer without real time passing.
        later.Repeat(
            [&] {
                const Texts commands = fresh.Server().ReceivedCommands();
                if (!commands.empty() && commands.back() == "VERSION Corvane")
                    clock.clock.Advance(1000);
            },
            5);

        TForm1& form = fresh.Start();

        EXPECT_TRUE(boxes.Take().empty());
        EXPECT_FALSE(form.CloseProgramTimer->isActive());
        EXPECT_EQ(form.ListBox1->count(), 1);
        EXPECT_FALSE(fresh.Windows().frmSplash->isVisible());
        // Whether the reply was a version, a refusal or nothing at all, the channel must not be
        // left connected after the check.
        EXPECT_FALSE(form.State().Channel.IsConnected());
    }
    // The opener is checked once, after the loop, because no case may open the page.
    EXPECT_TRUE(opened.empty());
}

TEST_F(StartupCheckTest, NoConnectionIsToldAndTheStartGoesOn) {
    // With the greeting refused, the user gets exactly one box and the start still completes.
    program.Server().Faults().refuse_greeting = true;

    TForm1& form = program.Start();

    EXPECT_EQ(boxes.TakeTexts(), Texts{"Can't open connection to the server"});
    ExpectStartedFully(form);
}

TEST_F(StartupCheckTest, ClosingDuringTheCheckSkipsTheRestOfTheStart) {
    // The gateway never answers VERSION, so the check is still waiting when the callback closes
    // the form; the closed.count() guard keeps the callback from closing it a second time.
    program.Server().ScriptReply("VERSION", {});  // the answer never comes
    TForm1& form = program.Create();
    QSignalSpy closed(&form, &TForm1::Closed);
    test::Later later;
    later.Repeat(
        [&] {
            if (!VersionCommands().empty() && closed.count() == 0)
                form.close();
        },
        5);

    form.show();

    // By the time show() returns, the form has closed once and the recipient list was never
    // filled.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(form.ListBox1->count(), 0);
    EXPECT_TRUE(boxes.Take().empty());
    EXPECT_TRUE(opened.empty());
}

// No fixture is used here: an empty temporary profile produces a first run.
TEST(StartupCheckFirstRun, WithoutAServerNobodyIsAsked) {
    // A first start without any settings: the setup dialog comes next, and
    // before it there is no server to ask.
    test::TempProfile profile;
    BoxRecorder boxes;
    test::ModalScript modal;
    // The script rejects the first dialog shown, which this test expects to be the setup dialog.
    modal.Then([](QDialog&) { return int(QDialog::Rejected); });

    const std::unique_ptr<ProgramWindows> windows = CreateProgramWindows(profile.Environment());
    windows->Form1->show();

    EXPECT_TRUE(windows->State.FirstRun);
    EXPECT_TRUE(boxes.Take().empty());
    EXPECT_FALSE(windows->Form1->CloseProgramTimer->isActive());
    EXPECT_EQ(modal.Shown().size(), 1u);  // the setup dialog
}

TEST_F(StartupCheckTest, TheSplashIsUpWhileTheGatewayIsAsked) {
    bool splashSeen = false;
    test::Later later;
    // splashSeen records the splash's visibility the first time the callback finds a VERSION
    // command received, and it stays true once set.
    later.Repeat(
        [&] {
            if (!VersionCommands().empty() && !splashSeen)
                splashSeen = program.Windows().frmSplash->isVisible();
        },
        1);
    // The 100 delay keeps the VERSION request outstanding long enough for the callback to look at
    // the splash.
    program.Server().Faults().reply_delay_ms = 100;

    TForm1& form = program.Start();

    EXPECT_TRUE(splashSeen);
    ExpectStartedFully(form);
}

TEST_F(StartupCheckTest, TheHelpMenuOpensThePageForTheRunningVersion) {
    Offer("9.0.0.0");
    boxes.Script(BoxAnswer::No);
    TForm1& form = program.Start();
    boxes.Take();
    // The count taken here shows that the Help menu opens the page without asking the gateway
    // again.
    const std::size_t commands = program.Server().ReceivedCommands().size();

    form.CheckWebforUpdates1->trigger();

    EXPECT_EQ(opened, Texts{"https://www.corvane.net/checkupdate.php?app=corvane&version=2.0.3.2"});
    EXPECT_EQ(program.Server().ReceivedCommands().size(), commands);
    EXPECT_FALSE(form.CloseProgramTimer->isActive());
}

}  // namespace
}  // namespace corvane
