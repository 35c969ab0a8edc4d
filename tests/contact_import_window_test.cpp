// Importing and exporting contacts through the windows: the main window's File
// menu and the address book's actions, the standard file dialog answered by
// script, the preview through its real widgets, and a message sent to an
// imported contact through the gateway simulator.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "contacts/address_grid_model.h"
#include "contacts/contact_export.h"
#include "contacts/import_preview_model.h"
#include "contacts/ui/import_preview_dialog.h"
#include "contacts/ui/tfrm_address.h"
#include "platform/ui/sorted_list_box.h"
#include "platform/win1252.h"
#include "tests/support/box_recorder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gateway_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

QString FixturePath(const char* name) {
    return QStringLiteral(CORVANE_FIXTURES "/contacts/") + QLatin1String(name);
}

class ContactImportWindowTest : public ::testing::Test {
  protected:
    // Each test runs under UK English as the default locale, and the destructor restores the
    // system locale, so texts that depend on the locale compare the same on any machine.
    ContactImportWindowTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    ~ContactImportWindowTest() override { QLocale::setDefault(QLocale::system()); }

    // The next file dialog chooses `path`, or is cancelled when it is empty.
    void ChooseFile(const QString& path, const QString& filter = QString()) {
        // Queues a handler for the next QFileDialog the program runs. It first checks that both
        // CSV and vCard patterns are offered, then either rejects the dialog or selects the filter
        // and file and accepts. The int it returns serves as the dialog's result.
        modal.ThenForm<QFileDialog>([path, filter](QFileDialog& dialog) {
            EXPECT_TRUE(dialog.nameFilters().join(u' ').contains(u"*.csv"));
            EXPECT_TRUE(dialog.nameFilters().join(u' ').contains(u"*.vcf"));
            if (path.isEmpty())
                return int(QDialog::Rejected);
            if (!filter.isEmpty())
                dialog.selectNameFilter(filter);
            dialog.selectFile(path);
            return int(QDialog::Accepted);
        });
    }

    // The preview, once shown: waits until the file is read, then `act`.
    void Preview(std::function<void(ImportPreviewDialog&)> act) {
        // The handler waits up to 60 seconds for the reading to end before acting, since the
        // preview reads the file in pieces while the event loop keeps running.
        modal.ThenShown<ImportPreviewDialog>([act = std::move(act)](ImportPreviewDialog& dialog) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.Reading(); }, 60'000));
            act(dialog);
        });
    }

    // Flattens the grid into one string per row: the cell texts joined by '|', then " [x]" or " [
    // ]" when column 0 has a check state. Rows that cannot be ticked get no mark, so they read
    // differently from unticked ones.
    static std::vector<std::string> GridRows(const ImportPreviewDialog& dialog) {
        const QAbstractItemModel& model = *dialog.grdRows->model();
        std::vector<std::string> rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            std::string text;
            for (int column = 0; column < model.columnCount(); ++column)
                text += (column ? "|" : "") +
                        FromQString(model.data(model.index(row, column)).toString());
            const QVariant tick = model.data(model.index(row, 0), Qt::CheckStateRole);
            text += tick.isValid() ? (tick.toInt() == Qt::Checked ? " [x]" : " [ ]") : "";
            rows.push_back(text);
        }
        return rows;
    }

    // Returns a data file's raw bytes, so the saved encoding, quoting and line ends are all
    // compared.
    std::string DataFile(const std::string& name) const {
        return test::ReadFileBytes(program.DataFolder() + "/" + name);
    }

    QString TempPath(const char* name) const { return temp.path() + u'/' + QLatin1String(name); }

    test::ProgramFixture program;
    test::BoxRecorder boxes;
    test::ModalScript modal;
    QTemporaryDir temp;
};

TEST_F(ContactImportWindowTest, FileMenuGetsTheTwoEntriesBeforeExit) {
    TForm1& form = program.Start();
    const QList<QAction*> entries = form.File1->actions();
    // There must be exactly four entries, in this order: import, export, a separator, then Exit.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0], form.ImportContacts1);
    EXPECT_EQ(entries[1], form.ExportContacts1);
    EXPECT_TRUE(entries[2]->isSeparator());
    EXPECT_EQ(entries[3], form.Exit1);
    EXPECT_EQ(form.ImportContacts1->text(), "&Import Contacts...");
    EXPECT_EQ(form.ExportContacts1->text(), "&Export Contacts...");
    EXPECT_TRUE(form.ImportContacts1->isEnabled());
    EXPECT_TRUE(form.ExportContacts1->isEnabled());
}

TEST_F(ContactImportWindowTest, AVCardIsPreviewedImportedAndSentTo) {
    // The book already has a contact in a group that the first imported contact also names. The
    // import must therefore add a member to an existing group as well as create new groups.
    program.WriteDataFile("Addbook.dat", {"\"Bob Smith\",447700900111"});
    program.WriteDataFile("Groups.dat", {"Friends,\"Bob Smith\""});
    TForm1& form = program.Start();
    ChooseFile(FixturePath("vcard40.vcf"));
    Preview([](ImportPreviewDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Import Contacts");
        EXPECT_TRUE(dialog.pbReading->isHidden());
        EXPECT_TRUE(dialog.btnOK->isEnabled());
        // Names are shown as the book will store them; a character outside Windows-1252 becomes
        // '?'. The last column lists which fields the conversion changed, and every new row starts
        // ticked.
        EXPECT_EQ(GridRows(dialog),
                  Lines({"\xC5sa Lindqvist|+46 70 123 45 67|Friends; Book club|New|number [x]",
                         "Thi Minh Nguyen|+84 90 333 4444||New|name [x]",
                         "Acme, Inc.|+1 555 0100|Suppliers,Local; Work|New| [x]",
                         "Mum ?|07700 900 222||New|name [x]"}));
        // What the file said, where the conversion changed it.
        EXPECT_EQ(
            dialog.grdRows->model()->data(dialog.grdRows->model()->index(3, 1), Qt::ToolTipRole),
            QStringLiteral("In the file: Mum ❤️, 07700 900 222"));
        // Three of the four rows are converted, while all four are new and ticked.
        EXPECT_EQ(dialog.lblCounts->text(),
                  "4 rows: 4 new, 0 already present, 0 with another number, 0 without a "
                  "number; 3 converted. OK adds 4 contacts.");
        // Unticked by a click in its box: "Mum ?" stays out.
        const QRect box = dialog.grdRows->visualRect(dialog.grdRows->model()->index(3, 0));
        // The click lands 8 pixels inside the left edge of the cell in column 0, where the check
        // box is drawn. It unticks the row at once, and the counts line follows.
        QTest::mouseClick(dialog.grdRows->viewport(), Qt::LeftButton, {},
                          QPoint(box.left() + 8, box.center().y()));
        EXPECT_EQ(dialog.Plan()[3].ticked, false);
        EXPECT_TRUE(dialog.lblCounts->text().endsWith(u"OK adds 3 contacts."));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    form.ImportContacts1->trigger();

    // The saved entries quote names and numbers, end in CRLF and hold single-byte text. The
    // existing entry keeps its unquoted number as it was written.
    EXPECT_EQ(DataFile("Addbook.dat"),
              "\"Bob Smith\",447700900111\r\n\"\xC5sa Lindqvist\",\"+46 70 123 45 67\"\r\n"
              "\"Thi Minh Nguyen\",\"+84 90 333 4444\"\r\n\"Acme, Inc.\",\"+1 555 0100\"\r\n");
    // The existing group gains the new member, and each new group gets its own entry after the
    // existing groups. A group name holding a comma is quoted.
    EXPECT_EQ(DataFile("Groups.dat"),
              "Friends,\"Bob Smith\",\"\xC5sa Lindqvist\"\r\n\"Book club\",\"\xC5sa Lindqvist\"\r\n"
              "\"Suppliers,Local\",\"Acme, Inc.\"\r\nWork,\"Acme, Inc.\"\r\n");
    const QStringList items = form.ListBox1->ItemTexts();
    // The main list shows group names with a leading blank next to contact names, and the unticked
    // contact is not there.
    EXPECT_TRUE(items.contains(" Book club"));
    EXPECT_TRUE(items.contains("Thi Minh Nguyen"));
    EXPECT_FALSE(items.contains("Mum ?"));

    // And a message to one of them goes out to the number as imported.
    program.Select({"Thi Minh Nguyen"});
    program.SetMemoText("Hello");
    form.btnSend->click();
    // The message line carries the number with its blanks and '+' removed.
    EXPECT_EQ(program.MessLines(), Lines({"MESS 0,V,1,84903334444,Hello,"}));
    EXPECT_EQ(boxes.TakeTexts(), Lines({"Thi Minh Nguyen - Sent OK"}));
}

TEST_F(ContactImportWindowTest, ANameWithAnotherNumberIsReplacedWhenChosen) {
    program.WriteDataFile("Addbook.dat", {"\"Ann Lee\",\"07700 900001\""});
    TForm1& form = program.Start();
    ChooseFile(FixturePath("duplicates.vcf"));
    Preview([](ImportPreviewDialog& dialog) {
        // Within the file, a row repeating the stored name and number is present, and so is a row
        // writing the stored number with a country prefix. Only the different number gives an
        // other-number row. A repeat of a new row later in the same file also counts as present.
        EXPECT_EQ(GridRows(dialog),
                  Lines({"Ann Lee|07700 900001||Already present (skipped)|",
                         "Ann Lee|07700 900001||Already present (skipped)|",
                         "Ann Lee|+44 7700 900001||Already present (skipped)|",
                         "Ann Lee|07700 900999||Other number (stored: 07700 900001): keep| [x]",
                         "Carl Numberless|||No number (skipped)|",
                         "Dora Empty|||No number (skipped)|", "Eve New|07700 900555|Team|New| [x]",
                         "Eve New|07700 900555||Already present (skipped)|"}));
        EXPECT_FALSE(dialog.btnReplace->isEnabled());  // the first row is selected
        // Replace becomes available only while the selection holds an other-number row.
        dialog.grdRows->selectRow(3);
        EXPECT_TRUE(dialog.btnReplace->isEnabled());
        QTest::mouseClick(dialog.btnReplace, Qt::LeftButton);
        EXPECT_EQ(FromQString(
                      dialog.grdRows->model()
                          ->data(dialog.grdRows->model()->index(3, ImportPreviewModel::StateColumn))
                          .toString()),
                  "Other number (stored: 07700 900001): replace");
        EXPECT_EQ(dialog.lblCounts->text(),
                  "8 rows: 1 new, 4 already present, 1 with another number, 2 without a number; "
                  "0 converted. OK adds 1 contact and replaces 1 number.");
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    form.ImportContacts1->trigger();
    // The stored number is rewritten in its place, and the new contact is appended, with its group
    // written to Groups.dat.
    EXPECT_EQ(DataFile("Addbook.dat"),
              "\"Ann Lee\",\"07700 900999\"\r\n\"Eve New\",\"07700 900555\"\r\n");
    EXPECT_EQ(DataFile("Groups.dat"), "Team,\"Eve New\"\r\n");
}

TEST_F(ContactImportWindowTest, CancelChangesNothing) {
    program.WriteDataFile("Addbook.dat", {"Ann,1"});
    TForm1& form = program.Start();
    ChooseFile(FixturePath("google.csv"));
    Preview([](ImportPreviewDialog& dialog) {
        EXPECT_EQ(dialog.grdRows->model()->rowCount(), 5);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    form.ImportContacts1->trigger();
    ChooseFile(QString());  // the file dialog cancelled: no preview at all
    form.ImportContacts1->trigger();
    EXPECT_EQ(DataFile("Addbook.dat"), "Ann,1\r\n");
    EXPECT_EQ(DataFile("Groups.dat"), "");
    // Both the file on disk and the list in memory keep their single entry.
    EXPECT_EQ(form.State().AddressList.Entries(), Lines({"Ann,1"}));
}

TEST_F(ContactImportWindowTest, ALargeFileIsPreviewedWhileTheWindowStaysAnswerable) {
    std::string text = "Name,Mobile\r\n";
    for (int i = 0; i < 50'000; ++i)
        text += "Contact " + std::to_string(i) + ",07700 " + std::to_string(100000 + i) + "\r\n";
    const QString path = TempPath("large.csv");
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    program.WriteDataFile("Addbook.dat", {"Ann,1"});
    TForm1& form = program.Start();

    // Cancel while it reads: nothing changes.
    ChooseFile(path);
    // Cancel must stop the reading at once: Reading() is false right after the click. OK stays
    // disabled while the reading goes on.
    modal.ThenShown<ImportPreviewDialog>([](ImportPreviewDialog& dialog) {
        EXPECT_TRUE(dialog.Reading());
        EXPECT_FALSE(dialog.btnOK->isEnabled());
        EXPECT_TRUE(dialog.btnCancel->isEnabled());
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        EXPECT_FALSE(dialog.Reading());
    });
    form.ImportContacts1->trigger();
    EXPECT_EQ(DataFile("Addbook.dat"), "Ann,1\r\n");

    // Read to the end: the event loop runs all along, and the progress moves.
    ChooseFile(path);
    modal.ThenShown<ImportPreviewDialog>([](ImportPreviewDialog& dialog) {
        int turns = 0;
        std::set<int> progress;
        // A zero-interval timer fires only when the event loop is free. More than 10 firings show
        // that the reading yields to the loop, and more than 5 distinct progress values show that
        // the bar moves.
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            ++turns;
            progress.insert(dialog.pbReading->value());
        });
        heartbeat.start(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.Reading(); }, 120'000));
        heartbeat.stop();
        EXPECT_GT(turns, 10);
        EXPECT_GT(progress.size(), 5u);
        EXPECT_EQ(dialog.grdRows->model()->rowCount(), 50'000);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    form.ImportContacts1->trigger();
    // 50,001 is the existing entry plus the 50,000 imported rows, and the main list shows every
    // one of them.
    EXPECT_EQ(form.State().AddressList.Count(), 50'001u);
    EXPECT_EQ(form.ListBox1->count(), 50'001);
}

TEST_F(ContactImportWindowTest, BadFilesAreRefusedBeforeAnyPreview) {
    const QString binary = TempPath("photo.vcf");
    std::ofstream(binary.toStdString(), std::ios::binary)
        << std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11);
    const QString names = TempPath("names.csv");
    std::ofstream(names.toStdString(), std::ios::binary) << "Name,Mobile\r\nAnn,\r\nBob,n/a\r\n";
    program.WriteDataFile("Addbook.dat", {"Ann,1"});
    TForm1& form = program.Start();

    // A binary file and a missing one are each refused with a message box, and no preview opens.
    ChooseFile(binary);
    form.ImportContacts1->trigger();
    EXPECT_EQ(boxes.TakeTexts(), Lines({"The file \"photo.vcf\" is not a contacts file (CSV or "
                                        "vCard text). Nothing was imported."}));
    ChooseFile(TempPath("gone.csv"));
    form.ImportContacts1->trigger();
    EXPECT_EQ(boxes.TakeTexts(), Lines({"Cannot find the file \"gone.csv\"."}));

    // No contact with a number: the preview closes as soon as it knows.
    ChooseFile(names);
    // ThenForm is used instead of ThenShown, so the handler shows the dialog itself. It then waits
    // for the dialog to hide itself, which happens once the file turns out to hold no usable row,
    // and returns the dialog's result as the result of exec.
    modal.ThenForm<ImportPreviewDialog>([](ImportPreviewDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 10'000));
        return dialog.result();
    });
    form.ImportContacts1->trigger();
    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(
        shown[0].text,
        "The file \"names.csv\" holds no contact with a mobile number. Nothing was imported.");
    EXPECT_EQ(shown[0].title, "Corvane");
    EXPECT_EQ(DataFile("Addbook.dat"), "Ann,1\r\n");
}

TEST_F(ContactImportWindowTest, SpaceTicksAndUnticksTheSelectedRows) {
    TForm1& form = program.Start();
    ChooseFile(FixturePath("libreoffice_semicolon.csv"));
    Preview([](ImportPreviewDialog& dialog) {
        // Shift+Down extends the selection from row 1 to row 2. Space then flips the ticks of both
        // selected rows together, leaving row 0 ticked; the second press ticks them again, and the
        // third unticks them before OK.
        dialog.grdRows->setFocus();
        dialog.grdRows->selectRow(1);
        QTest::keyClick(dialog.grdRows, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(dialog.grdRows, Qt::Key_Space);
        EXPECT_FALSE(dialog.Plan()[1].ticked);
        EXPECT_FALSE(dialog.Plan()[2].ticked);
        EXPECT_TRUE(dialog.Plan()[0].ticked);
        QTest::keyClick(dialog.grdRows, Qt::Key_Space);
        EXPECT_TRUE(dialog.Plan()[1].ticked);
        QTest::keyClick(dialog.grdRows, Qt::Key_Space);
        QTest::keyClick(&dialog, Qt::Key_Return);  // OK is the default button
    });
    form.ImportContacts1->trigger();
    // The contacts from the semicolon-separated file are stored as single-byte text, with names
    // and numbers quoted.
    EXPECT_EQ(DataFile("Addbook.dat"),
              "\"Ren\xE9"
              "e Dubois\",\"06 12 34 56 78\"\r\n"
              "\"Fran\xE7ois Lef\xE8vre\",\"0033 6 11 22 33 44\"\r\n"
              "\"\x80uro Desk \x96 Sales\",\"+44 20 7946 0321\"\r\n");
}

TEST_F(ContactImportWindowTest, ExportWritesTheChosenFormatPrivately) {
    program.WriteDataFile("Addbook.dat", {"Ann,07700900001", "\"Bo Ek\",\"+46 8 123\""});
    program.WriteDataFile("Groups.dat", {"Team,Ann"});
    TForm1& form = program.Start();
    // The records are taken from the program's lists before any export, so each written file can
    // be compared with the text the export functions give for them.
    const std::vector<ContactRecord> records =
        ContactRecords(form.State().AddressList, form.State().GroupList);

    ChooseFile(TempPath("out.vcf"));
    form.ExportContacts1->trigger();
    EXPECT_EQ(boxes.TakeTexts(), Lines({"Exported 2 contacts to out.vcf."}));
    EXPECT_EQ(test::ReadFileBytes(TempPath("out.vcf").toStdString()),
              VCardContactsText(records).toStdString());
    struct stat info {};
    ASSERT_EQ(::stat(TempPath("out.vcf").toStdString().c_str(), &info), 0);
    // The exported file gets owner-only permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A name without a known ending takes the format of the file type chosen.
    ChooseFile(TempPath("out"), QStringLiteral("CSV files (*.csv)"));
    form.ExportContacts1->trigger();
    boxes.TakeTexts();
    const QStringList written = QDir(temp.path()).entryList(QDir::Files);
    // Either file name is accepted; only the contents are required to be the CSV text.
    const QString csv = written.contains("out.csv") ? TempPath("out.csv") : TempPath("out");
    EXPECT_EQ(test::ReadFileBytes(csv.toStdString()), CsvContactsText(records).toStdString());

    // A file that exists is replaced only when the user says so.
    const std::string before = test::ReadFileBytes(TempPath("out.vcf").toStdString());
    ChooseFile(TempPath("out.vcf"));
    // The answer No leaves the file as it was. The question joins the full path and the question
    // with a CR.
    boxes.Script(BoxAnswer::No);
    form.ExportContacts1->trigger();
    EXPECT_EQ(boxes.TakeTexts(),
              Lines({FromQString(TempPath("out.vcf")) +
                     " already exists.\rDo you want to replace it?"}));
    EXPECT_EQ(test::ReadFileBytes(TempPath("out.vcf").toStdString()), before);
    // A third contact makes the new export differ from the old one, so the replacement is visible.
    form.State().AddressList.Append("Cy,3");
    ChooseFile(TempPath("out.vcf"));
    boxes.Script(BoxAnswer::Yes);
    form.ExportContacts1->trigger();
    EXPECT_EQ(boxes.TakeTexts().back(), "Exported 3 contacts to out.vcf.");
    EXPECT_NE(test::ReadFileBytes(TempPath("out.vcf").toStdString()), before);

    // Where it cannot be written: said, and nothing else.
    ChooseFile(TempPath("no folder/out.csv"));
    form.ExportContacts1->trigger();
    // Only the failure message appears, with no message about an export after it.
    const Lines texts = boxes.TakeTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].starts_with("Cannot write the file \"out.csv\": ")) << texts[0];
}

TEST_F(ContactImportWindowTest, TheAddressBookImportsWithoutAControlOfItsOwn) {
    program.WriteDataFile("Addbook.dat", {"Zed,1"});
    TForm1& form = program.Start();
    modal.ThenShown<TfrmAddress>([](TfrmAddress& book) {
        EXPECT_EQ(book.SGrid->contextMenuPolicy(), Qt::ActionsContextMenu);
        EXPECT_EQ(book.SGrid->actions(),
                  QList<QAction*>({book.ImportContacts1, book.ExportContacts1}));
        EXPECT_EQ(book.ImportContacts1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
        EXPECT_EQ(book.Model().rowCount(), 1);
        QTest::keyClick(book.SGrid, Qt::Key_I, Qt::ControlModifier);
        // The grid shows the book with the imported contacts, in name order.
        EXPECT_EQ(book.Model().rowCount(), 5);
        EXPECT_EQ(FromQString(book.Model().data(book.Model().index(0, 0)).toString()),
                  "Acme Plumbing");
        QTest::mouseClick(book.btnOK, Qt::LeftButton);
    });
    ChooseFile(FixturePath("google.csv"));
    Preview([](ImportPreviewDialog& dialog) { QTest::mouseClick(dialog.btnOK, Qt::LeftButton); });
    form.AddressBook1->trigger();
    EXPECT_TRUE(form.ListBox1->ItemTexts().contains("Ravi Shankar"));
    // Five entries are the existing one plus four imported, and the count is confirmed in the
    // program's own list after the book closes.
    EXPECT_EQ(form.State().AddressList.Count(), 5u);
}

}  // namespace
}  // namespace corvane
