// The log window through its real widgets: opened from the main window's menu
// against the gateway simulator on 127.0.0.1, with boxes and the modal loop
// answered by script.

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>

#include "account/log_table_model.h"
#include "account/ui/tsmslog.h"
#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "platform/registry_file.h"
#include "platform/ui/panel_status_bar.h"
#include "settings/settings_store.h"
#include "tests/support/box_recorder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

using test::BoxRecorder;
using test::ModalScript;
using Texts = std::vector<std::string>;

// Builds one log line in the comma-separated form the log file holds: the id, the quoted send
// time, the status, the delivery time (quoted, or left empty), then the name and the text. For
// example, Entry(2, "QUEUED") gives 2,"05 May 2008 14:03:09",QUEUED,,Ann,Hi.
std::string Entry(int id, const std::string& status, const std::string& delivered = "") {
    return std::to_string(id) + ",\"05 May 2008 14:03:09\"," + status + "," +
           (delivered.empty() ? "" : "\"" + delivered + "\"") + ",Ann,Hi";
}

class LogWindowTest : public ::testing::Test {
  protected:
    // A fixed English (United Kingdom) locale keeps the dates and texts the grid shows comparable
    // with the literals below. The destructor puts the system locale back for later tests.
    LogWindowTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~LogWindowTest() override { QLocale::setDefault(QLocale::system()); }

    TForm1& Start(const Texts& log) {
        // The log file is written before the program starts, so that start-up loads it.
        program.WriteDataFile("Log.dat", log);
        TForm1& form = program.Start();
        // Counting the connections made so far lets a test tell whether opening the log made a
        // connection of its own.
        connectionsAtStart = program.Server().ConnectionsAccepted();
        return form;
    }

    // Reaches the log window without it being passed in, as from a Later callback that runs while
    // the window is up.
    Tsmslog& Log() { return *program.Windows().smslog; }

    // Opens the log from the menu; `inside` runs while it is up, once its first
    // refresh has ended, and the window is closed with its Close button after.
    void OpenLog(const std::function<void(Tsmslog&)>& inside) {
        ModalScript modal;
        modal.ThenForm<Tsmslog>([&](Tsmslog& log) {
            // The spy is made before show(), so the signal from the first refresh, which the
            // showing starts, cannot be missed.
            QSignalSpy refreshed(&log, &Tsmslog::Refreshed);
            log.show();
            EXPECT_TRUE(test::RunUntil([&] { return refreshed.count() == 1; }));
            inside(log);
            QTest::mouseClick(log.btnClose, Qt::LeftButton);
            EXPECT_FALSE(log.isVisible());
            // The dialog's result is handed back to the modal script as the outcome of the modal
            // run that the menu action started.
            return log.result();
        });
        // Triggering the Log menu entry runs the window modally, and the script registered above
        // acts inside that run.
        program.Form().Log1->trigger();
    }

    // Runs Refresh as the user does and waits until it has ended.
    static void PressRefresh(Tsmslog& log) {
        // Made before the click, so a refresh that ends at once is still counted.
        QSignalSpy refreshed(&log, &Tsmslog::Refreshed);
        QTest::mouseClick(log.btnRefresh, Qt::LeftButton);
        EXPECT_TRUE(test::RunUntil([&] { return refreshed.count() == 1; }));
    }

    // Reads each row's display text for one column: 0 is the id, 2 the shown status and 3 the
    // delivery time.
    static QStringList Column(const Tsmslog& log, int column) {
        QStringList cells;
        const QAbstractItemModel& model = *log.DBGrid1->model();
        for (int row = 0; row < model.rowCount(); ++row)
            cells << model.index(row, column).data().toString();
        return cells;
    }

    // The registry key under which the log window keeps its position, size and column widths.
    std::string LayoutKey() const { return std::string(kProgramKey) + "WINLOG"; }

    // Gives nullopt when the key or the value is absent, so a test can tell a missing value from a
    // stored zero. The key is opened without being created.
    std::optional<int> StoredInteger(const std::string& name) {
        Registry registry(program.Windows().State.Environment.registryPath);
        if (!registry.OpenKey(LayoutKey(), false) || !registry.ValueExists(name))
            return std::nullopt;
        return registry.ReadInteger(name);
    }

    void StoreInteger(const std::string& name, int value) {
        Registry registry(program.Windows().State.Environment.registryPath);
        // The key is created if needed; if that fails, the ASSERT ends this helper at once.
        ASSERT_TRUE(registry.OpenKey(LayoutKey(), true));
        registry.WriteInteger(name, value);
    }

    // Members are built in the order declared, so the manual clock exists before the program and
    // is destroyed after it. The gateway waits below run on this clock.
    test::ManualClockScope time;
    test::ProgramFixture program;
    BoxRecorder boxes;
    int connectionsAtStart = 0;
};

TEST_F(LogWindowTest, ShowingAsksAboutPendingEntriesAndShowsTheWholeLog) {
    TForm1& form = Start({Entry(1, "SENT", "05 May 2008 14:03:29"), Entry(2, "QUEUED"),
                          Entry(3, "SENTR"), Entry(4, "QUEUED")});
    // The test expects 268 to mark entry 3 received with its delivery time, 261 to mark entry 2
    // failed and 269 to turn entry 4 into SENTR. 265 ends the reply.
    program.Server().ScriptReply("CLOG",
                                 {"268 3 39573.75", "261 2", "269 4 39573.6", "265 End of log"});
    form.StatusBar1->SetPanelText(1, "Sending...");

    OpenLog([&](Tsmslog& log) {
        EXPECT_EQ(log.windowTitle(), "Corvane Log");
        EXPECT_EQ(log.Panel1->text(), "SMS Message Log");
        EXPECT_EQ(Column(log, 0), (QStringList{"1", "2", "3", "4"}));
        // SENTR is kept in the log and shown as SENT.
        EXPECT_EQ(Column(log, 2), (QStringList{"SENT", "FAILED", "RECEIVED", "SENT"}));
        EXPECT_EQ(Column(log, 3),
                  (QStringList{"05 May 2008 14:03:29", "", "05 May 2008 18:00:00", ""}));
        // Rows count from 1 here; after loading, the last row is current.
        EXPECT_EQ(log.CurrentRow(), 4);
        EXPECT_TRUE(log.btnRefresh->isEnabled());
        EXPECT_TRUE(log.btnClose->isEnabled());
        // Set because the answers changed entries, which is also why the file below is rewritten.
        EXPECT_TRUE(log.LogChanged);
    });

    const Texts expected = {Entry(1, "SENT", "05 May 2008 14:03:29"), Entry(2, "FAILED"),
                            Entry(3, "RECEIVED", "05 May 2008 18:00:00"), Entry(4, "SENTR")};
    EXPECT_EQ(form.State().LogList.Entries(), expected);
    EXPECT_EQ(program.LogFileLines(), expected);
    // The query names the three entries without a final status, 4,3,2, in descending id order.
    // Entry 1, already delivered, is left out.
    EXPECT_EQ(program.Server().ReceivedCommands().back(), "CLOG 4,3,2");
    // The log's work leaves the main window's progress panel empty and the connection closed.
    EXPECT_EQ(form.StatusBar1->PanelText(1), "");
    EXPECT_FALSE(form.State().Channel.IsConnected());
}

TEST_F(LogWindowTest, AnEmptyLogMakesNoConnectionAndTheRowButtonsDoNoHarm) {
    TForm1& form = Start({});

    OpenLog([&](Tsmslog& log) {
        EXPECT_EQ(log.DBGrid1->model()->rowCount(), 0);
        EXPECT_EQ(log.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), "ID");
        // With no rows the current row is 0, and each row button leaves it there.
        EXPECT_EQ(log.CurrentRow(), 0);
        for (QPushButton* button : {log.btnFirst, log.btnPrev, log.btnNext, log.btnLast}) {
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(log.CurrentRow(), 0);
        }
    });

    EXPECT_EQ(program.Server().ConnectionsAccepted(), connectionsAtStart);
    EXPECT_FALSE(form.State().Channel.IsConnected());
    EXPECT_TRUE(program.LogFileLines().empty());
}

TEST_F(LogWindowTest, RowButtonsMoveOneRowAtATime) {
    Start({Entry(1, "SENT"), Entry(2, "SENT"), Entry(3, "FAILED")});
    struct Step {
        // A pointer to member lets one table drive every button. At the first row Prev stays at 1,
        // and at the last row Next stays at 3.
        QPushButton* Tsmslog::*button;
        int row;
    };
    const Step steps[] = {
        {&Tsmslog::btnFirst, 1}, {&Tsmslog::btnPrev, 1},  {&Tsmslog::btnNext, 2},
        {&Tsmslog::btnNext, 3},  {&Tsmslog::btnNext, 3},  {&Tsmslog::btnPrev, 2},
        {&Tsmslog::btnLast, 3},  {&Tsmslog::btnFirst, 1},
    };

    OpenLog([&](Tsmslog& log) {
        // Nothing pending: no connection, and the last row is current.
        EXPECT_EQ(program.Server().ConnectionsAccepted(), connectionsAtStart);
        EXPECT_EQ(log.CurrentRow(), 3);
        for (const Step& step : steps) {
            QTest::mouseClick(log.*step.button, Qt::LeftButton);
            EXPECT_EQ(log.CurrentRow(), step.row);
        }
    });
}

TEST_F(LogWindowTest, TheBottomBandIsLaidOutOnResize) {
    Start({});
    OpenLog([&](Tsmslog& log) {
        // For each width, Close sits 10 pixels in from Panel3's right edge and 10 down, and is 31
        // high. Panel4 starts at 10,10, Refresh sits 10 pixels right of Panel4, and btnLast fills
        // Panel4's last quarter: a 200-pixel Panel4 gives a quarter of 50 and btnLast at x 150.
        for (int width : {498, 700, 400}) {
            log.resize(width, 427);
            // Lets the resize and relayout events run before any geometry is read.
            QCoreApplication::processEvents();
            const int panelWidth = log.Panel3->width();
            EXPECT_EQ(log.btnClose->geometry(), QRect(panelWidth - log.btnClose->width() - 10, 10,
                                                      log.btnClose->width(), 31));
            EXPECT_EQ(log.Panel4->geometry().topLeft(), QPoint(10, 10));
            EXPECT_EQ(log.Panel4->height(), 31);
            EXPECT_EQ(log.btnRefresh->geometry().topLeft(),
                      QPoint(log.Panel4->geometry().right() + 1 + 10, 10));
            const int quarter = log.Panel4->width() / 4;
            EXPECT_EQ(log.btnLast->geometry(), QRect(3 * quarter, 0, quarter, 31));
        }
    });
}

TEST_F(LogWindowTest, LayoutAndColumnWidthsAreKept) {
    Start({Entry(1, "SENT")});
    OpenLog([&](Tsmslog& log) {
        log.move(60, 70);
        log.resize(520, 300);
        log.DBGrid1->horizontalHeader()->resizeSection(1, 150);
    });
    // Closing the window wrote its position, its size and the widths COL0 to COL5, one for each of
    // the six columns, and no COL6.
    EXPECT_EQ(StoredInteger("Left"), 60);
    EXPECT_EQ(StoredInteger("Top"), 70);
    EXPECT_EQ(StoredInteger("Width"), 520);
    EXPECT_EQ(StoredInteger("Height"), 300);
    EXPECT_EQ(StoredInteger("COL1"), 150);
    EXPECT_TRUE(StoredInteger("COL5").has_value());
    EXPECT_FALSE(StoredInteger("COL6").has_value());

    // Stored values come back at the next showing; further columns are not read.
    StoreInteger("COL0", 33);
    // COL9 is beyond the six columns, so it is not read back, as the header count shows.
    StoreInteger("COL9", 77);
    OpenLog([&](Tsmslog& log) {
        EXPECT_EQ(log.width(), 520);
        EXPECT_EQ(log.height(), 300);
        const QHeaderView& header = *log.DBGrid1->horizontalHeader();
        EXPECT_EQ(header.sectionSize(0), 33);
        EXPECT_EQ(header.sectionSize(1), 150);
        EXPECT_EQ(header.count(), 6);
        // A width the user has just set survives Refresh.
        log.DBGrid1->horizontalHeader()->resizeSection(4, 123);
        // Refresh reloads the grid, yet both the width just set and the stored one are kept.
        PressRefresh(log);
        EXPECT_EQ(header.sectionSize(4), 123);
        EXPECT_EQ(header.sectionSize(0), 33);
    });
}

TEST_F(LogWindowTest, OnceAnAnswerChangedTheLogEveryRefreshSavesIt) {
    TForm1& form = Start({Entry(1, "QUEUED"), Entry(2, "QUEUED")});
    const std::string logFile = program.DataFolder() + "/Log.dat";
    // Nothing for the showing and the first Refresh, then one answer.
    program.Server().ScriptReplyOnce("CLOG", {"265 End of log"});
    program.Server().ScriptReplyOnce("CLOG", {"265 End of log"});
    program.Server().ScriptReplyOnce("CLOG", {"261 1", "265 End of log"});
    program.Server().ScriptReply("CLOG", {"265 End of log"});

    OpenLog([&](Tsmslog& log) {
        // Nothing changed yet: the file is not written.
        std::filesystem::remove(logFile);
        PressRefresh(log);
        EXPECT_FALSE(std::filesystem::exists(logFile));
        EXPECT_FALSE(log.LogChanged);

        // This Refresh gets 261 1, which marks entry 1 failed and sets LogChanged.
        PressRefresh(log);
        EXPECT_TRUE(log.LogChanged);
        EXPECT_EQ(program.LogFileLines(), (Texts{Entry(1, "FAILED"), Entry(2, "QUEUED")}));

        // A refresh that changes nothing still writes the log.
        std::filesystem::remove(logFile);
        PressRefresh(log);
        EXPECT_EQ(program.LogFileLines(), (Texts{Entry(1, "FAILED"), Entry(2, "QUEUED")}));
    });
    EXPECT_EQ(form.State().LogList.Entries(), (Texts{Entry(1, "FAILED"), Entry(2, "QUEUED")}));
}

TEST_F(LogWindowTest, AFailedSaveIsReportedAndLosesNothing) {
    Texts entries;
    // Two hundred entries, with only the last one pending, make a file large enough that a limit
    // 100 bytes under its size stops the log from being written.
    for (int id = 1; id <= 200; ++id)
        entries.push_back(Entry(id, id == 200 ? "QUEUED" : "SENT"));
    TForm1& form = Start(entries);
    program.Server().ScriptReply("CLOG", {"268 200 39573.75", "265 End of log"});
    const Texts before = program.LogFileLines();
    const auto logSize = std::filesystem::file_size(program.DataFolder() + "/Log.dat");

    {
        // Room for the settings, not for the whole log.
        test::FileSizeLimit limit(logSize - 100);
        OpenLog([&](Tsmslog& log) {
            const Texts shown = boxes.TakeTexts();
            ASSERT_EQ(shown.size(), 1u);
            // rfind at position 0 checks that the text begins with the prefix; the whole message
            // is printed on failure.
            EXPECT_EQ(shown[0].rfind("Error writing to data file: ", 0), 0u) << shown[0];
            EXPECT_EQ(Column(log, 2).back(), "RECEIVED");
        });
    }
    // The file is as it was; the log in memory has the answer, and the next
    // refresh saves it.
    EXPECT_EQ(program.LogFileLines(), before);
    EXPECT_EQ(form.State().LogList[199], Entry(200, "RECEIVED", "05 May 2008 18:00:00"));
    // Shown again with no size limit, the window writes the file to match memory.
    OpenLog([](Tsmslog&) {});
    EXPECT_EQ(program.LogFileLines(), form.State().LogList.Entries());
}

TEST_F(LogWindowTest, AFailedLoginIsToldAndTheLogStillShows) {
    // A stored password that the gateway refuses makes the login fail.
    program.StoreScrambled("ServerPassword", "wrong");
    Start({Entry(1, "QUEUED")});

    OpenLog([&](Tsmslog& log) {
        const std::vector<BoxRequest> shown = boxes.Take();
        ASSERT_EQ(shown.size(), 2u);
        // The first box carries the gateway's 530 reply, and the second the program's own message.
        EXPECT_EQ(shown[0].text.substr(0, 3), "530");
        EXPECT_EQ(shown[1].text, "Unable to login to server");
        EXPECT_EQ(shown[1].title, "Corvane");
        EXPECT_EQ(Column(log, 2), QStringList{"QUEUED"});
    });
    // The failed login leaves no connection open.
    EXPECT_FALSE(program.Windows().State.Channel.IsConnected());
}

TEST_F(LogWindowTest, WhileTheGatewayIsAwaitedTheWindowCannotBeClosedOrRefreshed) {
    Start({Entry(1, "QUEUED"), Entry(2, "QUEUED")});
    // One answer, then silence: the 20 seconds run out on the test clock.
    program.Server().ScriptReply("CLOG", {"261 2"});
    bool checked = false;
    test::Later later;
    later.Repeat(
        [&] {
            const Texts commands = program.Server().ReceivedCommands();
            if (commands.empty() || commands.back().rfind("CLOG", 0) != 0)
                return;
            Tsmslog& log = Log();
            // The first such call checks that both buttons are disabled and that neither Escape
            // nor the close box closes the window; checked records that this ran.
            if (!checked) {
                checked = true;
                EXPECT_FALSE(log.btnRefresh->isEnabled());
                EXPECT_FALSE(log.btnClose->isEnabled());
                log.reject();  // Escape
                log.close();   // the close box
                EXPECT_TRUE(log.isVisible());
            }
            // Each call moves the test clock on by one second, so the wait ends without real
            // delay.
            time.clock.Advance(1000);
        },
        5);

    OpenLog([&](Tsmslog& log) {
        EXPECT_TRUE(checked);
        // Entry 2 got its 261 answer before the silence, while entry 1, never answered, stays
        // queued; the change is saved.
        EXPECT_EQ(Column(log, 2), (QStringList{"QUEUED", "FAILED"}));
    });
    EXPECT_EQ(program.LogFileLines(), (Texts{Entry(1, "QUEUED"), Entry(2, "FAILED")}));
}

}  // namespace
}  // namespace corvane
