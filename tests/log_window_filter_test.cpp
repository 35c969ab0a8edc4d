// The log window's filter row, sorting, export, statistics and resend through
// their real widgets, the program started against the gateway simulator on
// 127.0.0.1, boxes and modal forms answered by script.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QStackedBarSeries>
#include <functional>

#include "account/log_statistics.h"
#include "account/ui/tfrm_log_statistics.h"
#include "account/ui/tsmslog.h"
#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "tests/support/box_recorder.h"
#include "tests/support/csv_reader.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

using test::BoxRecorder;
using test::ModalScript;
using Texts = std::vector<std::string>;

// Windows-1252: e diaeresis \xEB, u diaeresis \xFC, e acute \xE9.
const Texts kLog = {
    "1,\"05 May 2008 14:03:09\",QUEUED,,Ann,\"Meeting moved to 3pm\"",
    "2,\"06 May 2008 09:00:00\",SENT,\"06 May 2008 09:00:20\",\"Zo\xEB M\xFCller\","
    "\"Caf\xE9 at noon\"",
    "3,\"30 Apr 2008 23:59:59\",RECEIVED,\"01 May 2008 00:00:10\",447700900123,\"Price$c $a5\"",
    "4,\"01 Jun 2007 08:00:00\",FAILED,,\"Front Desk\",\"Re$c report\"",
    "5,\"15 Dec 2007 12:00:00\",SENTR,,Ann,\"Old, $bquoted$b text\"",
    "7",
    "8,\"20 Jan 2008 10:00:00\",SENT,,Bob,Hello",
};
// Bob has no entry here, so the resend test finds him gone from the address book; Ann's number is
// what the search "900111" and the second resent message go by.
const Texts kAddressBook = {
    "Ann,447700900111",
    "\"Front Desk\",447700900222",
    "\"Zo\xEB M\xFCller\",447700900333",
};

// The English locale lets the fixture's month names read as times; the destructor puts the system
// locale back so later tests are unaffected.
class LogWindowFilterTest : public ::testing::Test {
  protected:
    LogWindowFilterTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    ~LogWindowFilterTest() override { QLocale::setDefault(QLocale::system()); }

    // Both data files are written before the program starts so it reads them on start. The default
    // CLOG reply reports no state changes, so every refresh leaves the fixture's states as
    // written.
    TForm1& Start() {
        program.WriteDataFile("Log.dat", kLog);
        program.WriteDataFile("Addbook.dat", kAddressBook);
        // Nothing new about the pending entries unless a test says otherwise.
        program.Server().ScriptReply("CLOG", {"265 End of log"});
        return program.Start();
    }

    // Opens the log from the menu; `inside` runs once its first refresh has
    // ended, and the window is closed with its Close button after.
    void OpenLog(const std::function<void(Tsmslog&)>& inside) {
        // The script has to be registered before the menu action fires, since the log window opens
        // from that trigger and the script's lambda supplies the window's result.
        ModalScript modal;
        modal.ThenForm<Tsmslog>([&](Tsmslog& log) {
            ShowAndWait(log);
            inside(log);
            // The test body may already have closed the window itself, as the Escape test does, so
            // Close is clicked only while it is still visible.
            if (log.isVisible())
                QTest::mouseClick(log.btnClose, Qt::LeftButton);
            EXPECT_FALSE(log.isVisible());
            return log.result();
        });
        program.Form().Log1->trigger();
    }

    // The spy is created before show() so the Refreshed signal from the first refresh cannot fire
    // unseen; the wait then expects exactly one.
    static void ShowAndWait(Tsmslog& log) {
        QSignalSpy refreshed(&log, &Tsmslog::Refreshed);
        log.show();
        EXPECT_TRUE(test::RunUntil([&] { return refreshed.count() == 1; }));
    }

    // Same order as ShowAndWait: spy first, then the click, so the one Refreshed that this refresh
    // emits is counted.
    static void PressRefresh(Tsmslog& log) {
        QSignalSpy refreshed(&log, &Tsmslog::Refreshed);
        QTest::mouseClick(log.btnRefresh, Qt::LeftButton);
        EXPECT_TRUE(test::RunUntil([&] { return refreshed.count() == 1; }));
    }

    // Reads the grid's model as displayed, so the lists reflect the current filter and sort rather
    // than the log file's order.
    static QStringList Column(const Tsmslog& log, int column) {
        QStringList cells;
        const QAbstractItemModel& model = *log.DBGrid1->model();
        for (int row = 0; row < model.rowCount(); ++row)
            cells << model.index(row, column).data().toString();
        return cells;
    }
    static QStringList Ids(const Tsmslog& log) { return Column(log, 0); }

    // sectionViewportPosition already allows for horizontal scrolling, so the click lands
    // mid-section in viewport coordinates.
    static void ClickHeading(Tsmslog& log, int column) {
        QHeaderView& header = *log.DBGrid1->horizontalHeader();
        const QPoint middle(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                            header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    }

    // Typed a key at a time; a letter no key makes, as an input method puts it in.
    static void Retype(QLineEdit* edit, const QString& text) {
        edit->clear();
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(edit, c.toLatin1());
            else
                edit->insert(QString(c));
        }
    }

    // A manual clock keeps "now" fixed; the statistics test relies on it being May 2008.
    test::ManualClockScope time;
    test::ProgramFixture program;
    BoxRecorder boxes;
    QTemporaryDir folder;
};

// Seven entries, including the damaged line "7", make the "of 7" total in every count label.
TEST_F(LogWindowFilterTest, TheFilterRowNarrowsTheGridAsTheUserTypes) {
    Start();
    OpenLog([&](Tsmslog& log) {
        EXPECT_EQ(Ids(log), (QStringList{"1", "2", "3", "4", "5", "7", "8"}));
        EXPECT_EQ(log.lblCount->text(), "7 of 7 messages");

        struct Case {
            QString search;
            QStringList ids;
        };
        // "900111" finds 1 and 5 because both go to Ann, whose number holds it. "price: $" and
        // "\"quoted\"" match entries 3 and 5 only after the stored escapes are undone.
        const Case cases[] = {
            {"ZOE", {"2"}},                      // accents and case ignored
            {QString::fromUtf8("café"), {"2"}},  // typed with the accent
            {"900111", {"1", "5"}},              // the contact's number
            {"price: $", {"3"}},                 // the message as typed
            {"\"quoted\"", {"5"}},               // quotes as typed
            {".*", {}},                          // no pattern: plain text
            {"[", {}},
        };
        for (const Case& c : cases) {
            Retype(log.edSearch, c.search);
            EXPECT_EQ(Ids(log), c.ids) << c.search.toStdString();
            EXPECT_EQ(log.lblCount->text(), QStringLiteral("%1 of 7 messages").arg(c.ids.size()));
        }
        log.edSearch->clear();

        // SENTR is shown as SENT, and chosen with it.
        log.cbStatus->setCurrentIndex(log.cbStatus->findText("Sent"));
        // Entry 5 is stored as SENTR, yet it appears here and its status cell reads SENT.
        EXPECT_EQ(Ids(log), (QStringList{"2", "5", "8"}));
        EXPECT_EQ(Column(log, 2), (QStringList{"SENT", "SENT", "SENT"}));
        log.cbStatus->setCurrentIndex(log.cbStatus->findText("Pending"));
        EXPECT_EQ(Ids(log), QStringList{"1"});
        // Five choices: All, Pending, Sent, Received and Failed.
        EXPECT_EQ(log.cbStatus->count(), 5);
        log.cbStatus->setCurrentIndex(log.cbStatus->findText("All"));

        // With only From set to 1 May 2008, entry 3 (30 Apr) and the 2007 and January entries drop
        // out, as does 7, which has no time.
        Retype(log.edFrom, "2008-05-01");
        EXPECT_EQ(Ids(log), (QStringList{"1", "2"}));
        // From after To: the fields say so and nothing can be shown.
        Retype(log.edTo, "2008-04-30");
        // The reversed range empties the grid but leaves the total at 7.
        EXPECT_EQ(Ids(log), QStringList{});
        EXPECT_EQ(log.lblCount->text(), "0 of 7 messages");
        EXPECT_TRUE(log.edFrom->toolTip().contains("From is after To"));
        EXPECT_TRUE(log.edTo->toolTip().contains("From is after To"));
        Retype(log.edTo, "2008-05-05");
        EXPECT_EQ(Ids(log), QStringList{"1"});
        EXPECT_FALSE(log.edFrom->toolTip().contains("after"));
        // A date that does not read is said so, and sets no limit.
        Retype(log.edFrom, "2008-13-01");
        EXPECT_TRUE(log.edFrom->toolTip().contains("Not a date"));
        EXPECT_EQ(Ids(log), (QStringList{"1", "3", "4", "5", "8"}));
    });
}

TEST_F(LogWindowFilterTest, AHeadingClickSortsByTimeNotByText) {
    Start();
    OpenLog([&](Tsmslog& log) {
        const QHeaderView& header = *log.DBGrid1->horizontalHeader();
        // By time, not by text: as text, "01 Jun 2007" would sort before "05 May 2008" only by its
        // leading digits. Here it comes second because June 2007 is the earliest date.
        ClickHeading(log, 1);
        // Across days, months and years; a line without a time first.
        EXPECT_EQ(Ids(log), (QStringList{"7", "4", "5", "8", "3", "1", "2"}));
        EXPECT_EQ(header.sortIndicatorSection(), 1);
        ClickHeading(log, 1);
        EXPECT_EQ(Ids(log), (QStringList{"2", "1", "3", "8", "5", "4", "7"}));
        // The third click brings back the log's order.
        ClickHeading(log, 1);
        EXPECT_EQ(Ids(log), (QStringList{"1", "2", "3", "4", "5", "7", "8"}));
        EXPECT_EQ(header.sortIndicatorSection(), -1);

        // Entries without a status time keep log order at the front, then 3 (1 May 00:00:10)
        // before 2 (6 May).
        ClickHeading(log, 3);
        EXPECT_EQ(Ids(log), (QStringList{"1", "4", "5", "7", "8", "3", "2"}));
        // The column widths are not touched by sorting.
        EXPECT_EQ(header.count(), 6);
    });
}

TEST_F(LogWindowFilterTest, SortAndFilterStayWhileARefreshUpdatesStates) {
    Start();
    // The first reply is used by the refresh on opening and the second by the pressed refresh. The
    // later checks show that the second reply leaves entry 1 RECEIVED and entry 5 FAILED.
    program.Server().ScriptReplyOnce("CLOG", {"265 End of log"});
    program.Server().ScriptReplyOnce("CLOG", {"268 1 39573.75", "261 5", "265 End of log"});
    OpenLog([&](Tsmslog& log) {
        QTest::keyClicks(log.edSearch, "ann");
        ClickHeading(log, 2);  // by status
        EXPECT_EQ(Ids(log), (QStringList{"1", "5"}));
        EXPECT_EQ(Column(log, 2), (QStringList{"QUEUED", "SENT"}));

        PressRefresh(log);
        EXPECT_EQ(log.edSearch->text(), "ann");
        EXPECT_EQ(log.DBGrid1->horizontalHeader()->sortIndicatorSection(), 2);
        // Still sorted by status, so the changed states reverse the order: FAILED before RECEIVED.
        EXPECT_EQ(Ids(log), (QStringList{"5", "1"}));
        EXPECT_EQ(Column(log, 2), (QStringList{"FAILED", "RECEIVED"}));
        EXPECT_EQ(log.lblCount->text(), "2 of 7 messages");
        // As after every refresh, the last row is current.
        EXPECT_EQ(log.CurrentRow(), 2);

        // Entry 1 is no longer QUEUED, so Pending together with the kept "ann" search now shows
        // nothing.
        log.cbStatus->setCurrentIndex(log.cbStatus->findText("Pending"));
        EXPECT_EQ(Ids(log), QStringList{});
    });
}

TEST_F(LogWindowFilterTest, KeyboardFindsClearsAndOpensNothingNew) {
    Start();
    OpenLog([&](Tsmslog& log) {
        // The window has to be active before Ctrl+F can move focus into the search field.
        log.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
        log.DBGrid1->setFocus();
        QTest::keyClick(log.DBGrid1, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), log.edSearch);
        QTest::keyClicks(QApplication::focusWidget(), "hello");
        EXPECT_EQ(Ids(log), QStringList{"8"});

        // Enter in the search field and in the grid opens nothing and closes nothing.
        QTest::keyClick(log.edSearch, Qt::Key_Return);
        log.DBGrid1->setFocus();
        QTest::keyClick(log.DBGrid1, Qt::Key_Return);
        QTest::keyClick(log.DBGrid1, Qt::Key_Enter);
        EXPECT_TRUE(log.isVisible());

        // Escape clears the search and leaves the window open.
        QTest::keyClick(log.edSearch, Qt::Key_Escape);
        EXPECT_EQ(log.edSearch->text(), "");
        EXPECT_EQ(Ids(log).size(), 7);
        EXPECT_TRUE(log.isVisible());
        // Once it is empty, Escape closes the window as before.
        QTest::keyClick(log.edSearch, Qt::Key_Escape);
        EXPECT_FALSE(log.isVisible());
    });
}

TEST_F(LogWindowFilterTest, ExportWritesTheRowsAsShown) {
    Start();
    const QString path = folder.filePath("report.csv");
    OpenLog([&](Tsmslog& log) {
        log.cbStatus->setCurrentIndex(log.cbStatus->findText("Sent"));
        // The first click sorts IDs ascending and the second descending, giving 8, 5, 2 among the
        // Sent rows.
        ClickHeading(log, 0);
        ClickHeading(log, 0);  // IDs, highest first
        EXPECT_EQ(Ids(log), (QStringList{"8", "5", "2"}));

        ModalScript dialogs;
        dialogs.ThenForm<QFileDialog>([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            dialog.selectFile(path);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(log.btnExport, Qt::LeftButton);
    });

    // The file begins with a UTF-8 byte order mark. After it, names and texts are UTF-8 instead of
    // the log's Windows-1252, times are ISO, and messages appear as typed with escapes undone.
    const std::string bytes = test::ReadFileBytes(path.toStdString());
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    const std::optional<test::CsvRecords> records = test::ReadCsv(bytes.substr(3));
    ASSERT_TRUE(records.has_value()) << bytes;
    const test::CsvRecords expected = {
        {"ID", "Sent", "Status", "Status time", "Recipient", "Message"},
        {"8", "2008-01-20T10:00:00", "SENT", "", "Bob", "Hello"},
        {"5", "2007-12-15T12:00:00", "SENT", "", "Ann", "Old, \"quoted\" text"},
        {"2", "2008-05-06T09:00:00", "SENT", "2008-05-06T09:00:20", "Zo\xC3\xAB M\xC3\xBCller",
         "Caf\xC3\xA9 at noon"},
    };
    EXPECT_EQ(*records, expected);
    struct stat info {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0);
    // Only the owner may read or write the exported file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LogWindowFilterTest, ExportAsksBeforeReplacingAndSaysWhenItCannotWrite) {
    Start();
    const QString path = folder.filePath("report.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    // A plain file with this name makes any path beneath it unwritable, which the third export
    // uses.
    QFile blocker(folder.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto exportTo = [&](Tsmslog& log, const QString& target) {
        ModalScript dialogs;
        dialogs.ThenForm<QFileDialog>([&](QFileDialog& dialog) {
            dialog.selectFile(target);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(log.btnExport, Qt::LeftButton);
    };
    OpenLog([&](Tsmslog& log) {
        // Answering No must leave the old report byte for byte.
        boxes.Script(BoxAnswer::No);
        exportTo(log, path);
        std::vector<BoxRequest> shown = boxes.Take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].buttons, BoxButtons::YesNo);
        EXPECT_NE(shown[0].text.find("already exists"), std::string::npos);
        EXPECT_EQ(test::ReadFileBytes(path.toStdString()), "old report");

        boxes.Script(BoxAnswer::Yes);
        exportTo(log, path);
        EXPECT_EQ(boxes.Take().size(), 1u);
        // Past the three bytes of the byte order mark, the replaced file starts with the header
        // row.
        EXPECT_EQ(test::ReadFileBytes(path.toStdString()).substr(3, 3), "ID,");

        const QString unwritable = folder.filePath("not-a-folder/report.csv");
        exportTo(log, unwritable);
        shown = boxes.Take();
        ASSERT_EQ(shown.size(), 1u);
        // The failure box must start with this sentence and the target path, followed by a
        // carriage return.
        EXPECT_EQ(shown[0].text.rfind(
                      "The log could not be exported to " + unwritable.toStdString() + ":\r", 0),
                  0u)
            << shown[0].text;
        EXPECT_NE(shown[0].text.find("Nothing was written."), std::string::npos);
        EXPECT_TRUE(log.isVisible());
    });
    // Only the two files the test made remain, hidden ones included, so neither export leaves a
    // partial or temporary file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"not-a-folder", "report.csv"}));
}

TEST_F(LogWindowFilterTest, StatisticsShowTheLogsFiguresAsChartAndTable) {
    Start();
    OpenLog([&](Tsmslog& log) {
        ModalScript dialogs;
        dialogs.ThenShown<TfrmLogStatistics>([&](TfrmLogStatistics& statistics) {
            // Twelve months up to the clock's, May 2008.
            const QAbstractItemModel& months = *statistics.gridMonths->model();
            // Twelve rows, June 2007 to May 2008, taken from the fixed clock. Each row holds the
            // month, counts for Pending, Sent, Received and Failed, and a total. Entry 4 (Failed,
            // June 2007) is the first row's only message.
            ASSERT_EQ(months.rowCount(), 12);
            auto row = [](const QAbstractItemModel& model, int r) {
                QStringList cells;
                for (int c = 0; c < model.columnCount(); ++c)
                    cells << model.index(r, c).data().toString();
                return cells;
            };
            EXPECT_EQ(months.headerData(1, Qt::Horizontal).toString(), "Pending");
            EXPECT_EQ(row(months, 0), (QStringList{"2007-06", "0", "0", "0", "1", "1"}));
            EXPECT_EQ(row(months, 6), (QStringList{"2007-12", "0", "1", "0", "0", "1"}));
            EXPECT_EQ(row(months, 7), (QStringList{"2008-01", "0", "1", "0", "0", "1"}));
            // Entry 3 counts in April by its sent time, 30 Apr 23:59:59, although its state time
            // is in May.
            EXPECT_EQ(row(months, 10), (QStringList{"2008-04", "0", "0", "1", "0", "1"}));
            // May holds entry 1 (Pending) and entry 2 (Sent), so the total is 2.
            EXPECT_EQ(row(months, 11), (QStringList{"2008-05", "1", "1", "0", "0", "2"}));
            const QAbstractItemModel& recipients = *statistics.gridRecipients->model();
            ASSERT_EQ(recipients.rowCount(), 5);
            EXPECT_EQ(row(recipients, 0), (QStringList{"Ann", "1", "1", "0", "0", "2"}));
            EXPECT_EQ(row(recipients, 4),
                      (QStringList{QString::fromUtf8("Zoë Müller"), "0", "1", "0", "0", "1"}));

            // The chart holds the same figures.
            auto* series =
                qobject_cast<QStackedBarSeries*>(statistics.chartMonths->chart()->series().at(0));
            ASSERT_NE(series, nullptr);
            ASSERT_EQ(series->count(), 4);
            // Each of the four bar sets is one state, in the table's column order, with one bar
            // per month.
            for (int state = 0; state < 4; ++state) {
                const QBarSet& set = *series->barSets().at(state);
                EXPECT_EQ(set.label(), months.headerData(state + 1, Qt::Horizontal).toString());
                for (int month = 0; month < 12; ++month)
                    EXPECT_EQ(int(set.at(month)),
                              months.index(month, state + 1).data().toString().toInt());
            }

            QTest::mouseClick(statistics.btnCopy, Qt::LeftButton);
            const QString copied = QApplication::clipboard()->text();
            // The clipboard holds the same text StatisticsText builds from the figures:
            // tab-separated cells, one line per row.
            EXPECT_EQ(copied, QString::fromUtf8(StatisticsText(statistics.Figures())));
            EXPECT_TRUE(copied.contains("2008-05\t1\t1\t0\t0\t2\n"));
            QTest::mouseClick(statistics.btnClose, Qt::LeftButton);
        });
        QTest::mouseClick(log.btnStatistics, Qt::LeftButton);
    });
}

TEST_F(LogWindowFilterTest, ResendFillsTheMainWindowAndSendsNothing) {
    TForm1& form = Start();
    ModalScript modal;
    modal.ThenForm<Tsmslog>([&](Tsmslog& log) {
        ShowAndWait(log);
        // The rows of the number, of Ann and of Bob (removed from the address
        // book since), the number's row first.
        ClickHeading(log, 4);
        EXPECT_EQ(Column(log, 4).mid(0, 5), (QStringList{"", "447700900123", "Ann", "Ann", "Bob"}));
        QItemSelectionModel& selection = *log.DBGrid1->selectionModel();
        const QAbstractItemModel& model = *log.DBGrid1->model();
        selection.clearSelection();
        // Selecting rows 1, 2 and 4 picks the number, one Ann row and Bob.
        for (int row : {1, 2, 4})
            selection.select(model.index(row, 5), QItemSelectionModel::Select);
        EXPECT_TRUE(log.btnResend->isEnabled());
        QTest::mouseClick(log.btnResend, Qt::LeftButton);
        EXPECT_FALSE(log.isVisible());
        return log.result();
    });
    form.Log1->trigger();

    const Texts shown = boxes.TakeTexts();
    ASSERT_EQ(shown.size(), 1u);
    // Bob is named in one box and left out, while the number and Ann are selected.
    EXPECT_EQ(shown[0], "Not in the address book any more, so not selected:\rBob");
    // The number as the number it was; Ann as the contact.
    EXPECT_EQ(program.SelectedTexts(), (Texts{"447700900123", "Ann"}));
    // The memo gets the first selected row's message with its escapes undone, and nothing is sent
    // yet.
    EXPECT_EQ(program.MemoText(), "Price: $5");
    EXPECT_TRUE(program.MessLines().empty());

    // Send sends to both, the number as it was typed.
    program.Server().ScriptReply("MESS", {"250 4242"});
    QTest::mouseClick(form.btnSend, Qt::LeftButton);
    boxes.Take();
    const Texts sent = program.MessLines();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].find(",447700900123,"), std::string::npos) << sent[0];
    // Ann's message goes to her address-book number, while the number's message goes to it exactly
    // as typed.
    EXPECT_NE(sent[1].find(",447700900111,"), std::string::npos) << sent[1];
    const Texts logged = program.LogFileLines();
    // Each send appends one log line after the seven fixture entries, in the order sent.
    ASSERT_EQ(logged.size(), kLog.size() + 2);
    EXPECT_NE(logged[kLog.size()].find(",447700900123,"), std::string::npos);
    EXPECT_NE(logged[kLog.size() + 1].find(",Ann,"), std::string::npos);
}

}  // namespace
}  // namespace corvane
