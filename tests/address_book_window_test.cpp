// The address book window and its entry editor through their real widgets, opened
// from the main window's menu, with boxes and modal dialogs answered by script.

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "contacts/address_grid_model.h"
#include "contacts/ui/tfrm_address.h"
#include "contacts/ui/tfrm_edit_entry.h"
#include "platform/registry_file.h"
#include "platform/ui/notices.h"
#include "platform/ui/sorted_list_box.h"
#include "platform/ui/window_geometry.h"
#include "platform/win1252.h"
#include "settings/window_layout.h"
#include "tests/support/box_recorder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

// Fixture around a whole program, with a recorder for message boxes and a script of steps. Each
// step runs against the next window of its type to come up.
class AddressBookWindowTest : public ::testing::Test {
  protected:
    TForm1& Start(const Lines& contacts) {
        // With no contacts no file is written, so the program starts without an address file.
        if (!contacts.empty())
            program.WriteDataFile("Addbook.dat", contacts);
        return program.Start();
    }

    // Opens the address book from the menu; `act` works on it while it is up
    // and must close it.
    void OpenAddressBook(std::function<void(TfrmAddress&)> act) {
        // The step is queued before the trigger, because the trigger returns only after the book
        // has closed.
        modal.ThenShown<TfrmAddress>(std::move(act));
        program.Form().AddressBook1->trigger();
    }

    // The next entry editor gets these texts typed into its fields and is
    // closed with OK, or with Cancel.
    void TypeIntoEditor(const std::string& name, const std::string& number, bool ok = true) {
        // The lambda captures by value because the step runs later, after the caller's strings may
        // be gone.
        modal.ThenShown<TfrmEditEntry>([=](TfrmEditEntry& editor) {
            QTest::keyClicks(editor.Edit1, QString::fromStdString(name));
            QTest::keyClicks(editor.Edit2, QString::fromStdString(number));
            // BitBtn1 is OK and BitBtn2 is Cancel.
            QTest::mouseClick(ok ? editor.BitBtn1 : editor.BitBtn2, Qt::LeftButton);
        });
    }

    // Reads every row through the model as "name|number", converted back to 8-bit strings by
    // FromQString.
    static std::vector<std::string> GridRows(const TfrmAddress& book) {
        const AddressGridModel& model = book.Model();
        std::vector<std::string> rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            rows.push_back(FromQString(model.data(model.index(row, 0)).toString()) + "|" +
                           FromQString(model.data(model.index(row, 1)).toString()));
        }
        return rows;
    }

    std::string AddressFile() const {
        // Raw bytes of the file, so line ends and quoting are compared exactly.
        return test::ReadFileBytes(program.DataFolder() + "/Addbook.dat");
    }

    // The main window's recipient list, which shows whether the book has been built into it again.
    QStringList RecipientItems() { return program.Form().ListBox1->ItemTexts(); }

    test::ProgramFixture program;
    test::BoxRecorder boxes;
    test::ModalScript modal;
};

TEST_F(AddressBookWindowTest, HasTheDesignedControls) {
    Start({"Ann,1"});
    OpenAddressBook([](TfrmAddress& book) {
        EXPECT_EQ(book.windowTitle(), "Corvane Address Book");
        // The designed sizes of the window, its panels and the grid's columns and rows.
        EXPECT_EQ(book.size(), QSize(524, 363));
        EXPECT_EQ(book.minimumHeight(), 150);
        EXPECT_EQ(book.Panel1->text(), "Corvane Address Book");
        EXPECT_TRUE(book.Panel1->font().bold());
        EXPECT_EQ(book.Panel1->font().pixelSize(), 24);
        EXPECT_EQ(book.Panel1->height(), 50);
        EXPECT_EQ(book.Panel2->height(), 55);
        EXPECT_EQ(book.SGrid->model()->headerData(0, Qt::Horizontal).toString(), "Name");
        EXPECT_EQ(book.SGrid->columnWidth(0), 189);
        EXPECT_EQ(book.SGrid->columnWidth(1), 312);
        EXPECT_EQ(book.SGrid->verticalHeader()->defaultSectionSize(), 18);
        // The grid selects whole rows and takes no typing, so all changes go through the buttons.
        EXPECT_EQ(book.SGrid->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(book.SGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(book.SGrid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        const std::pair<QPushButton*, const char*> buttons[] = {
            {book.Button1, "<<"},       {book.Button2, "<"},    {book.Button3, ">"},
            {book.Button4, ">>"},       {book.btnEdit, "Edit"}, {book.btnNew, "Add"},
            {book.btnDelete, "Delete"}, {book.btnOK, "OK"},
        };
        for (const auto& [button, caption] : buttons)
            EXPECT_EQ(button->text(), caption);
        // The timer that opens the first-entry prompt is idle when the book has contacts.
        EXPECT_EQ(book.Timer1->interval(), 200);
        EXPECT_FALSE(book.Timer1->isActive());
        QTest::mouseClick(book.btnOK, Qt::LeftButton);
    });
}

TEST_F(AddressBookWindowTest, BottomPanelLaysItsButtonsOut) {
    Start({"Ann,1"});
    OpenAddressBook([](TfrmAddress& book) {
        // Three widths, one at the designed 524, one wider and one narrower, check that OK follows
        // the right edge while the other buttons keep fixed left positions.
        for (const int width : {524, 700, 450}) {
            SCOPED_TRACE(width);
            book.resize(width, 400);
            QCoreApplication::processEvents();
            const int panelWidth = book.Panel2->width();
            EXPECT_EQ(book.btnOK->geometry(),
                      QRect(panelWidth - book.btnOK->width() - 10, 10, book.btnOK->width(), 35));
            const std::pair<QPushButton*, int> lefts[] = {
                {book.Button1, 10},  {book.Button2, 49}, {book.Button3, 89},    {book.Button4, 128},
                {book.btnEdit, 177}, {book.btnNew, 246}, {book.btnDelete, 315},
            };
            for (const auto& [button, left] : lefts) {
                EXPECT_EQ(button->x(), left);
                EXPECT_EQ(button->y(), 10);
                EXPECT_EQ(button->height(), 35);
            }
        }
        QTest::mouseClick(book.btnOK, Qt::LeftButton);
    });
}

TEST_F(AddressBookWindowTest, EmptyBookPromptsForTheFirstEntry) {
    struct Case {
        const char* name;
        const char* typedName;
        const char* typedNumber;
        bool ok;
        Lines boxes;
        bool staysOpen;
        std::string file;
    };
    const Case cases[] = {
        {"Cancel closes the book", "Ann", "1", false, {}, false, ""},
        {"OK with a blank number closes the book",
         "Ann",
         "",
         true,
         {"ERROR: Name or Number cannopt be left blank"},
         false,
         ""},
        {"OK with both fields adds the contact and stays",
         "Ann Smith",
         "07700 900123",
         true,
         {},
         true,
         "\"Ann Smith\",\"07700 900123\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a program with no address file, so it makes its own fixture instead of
        // using the shared one.
        test::ProgramFixture fresh;
        fresh.Start();
        modal.ThenShown<TfrmAddress>([&](TfrmAddress& book) {
            // An empty book starts the prompt timer and shows the single blank row.
            EXPECT_TRUE(book.Timer1->isActive());
            EXPECT_EQ(GridRows(book), Lines{"|"});
            // The editor step is queued from inside the book, so it answers the prompt that the
            // timer opens.
            TypeIntoEditor(c.typedName, c.typedNumber, c.ok);
            // The prompt opens by itself 200 ms after the window.
            QTRY_VERIFY_WITH_TIMEOUT(!book.Timer1->isActive(), 2000);
            EXPECT_EQ(boxes.TakeTexts(), c.boxes);
            // Cancel or a blank field closes the whole book; only a complete entry leaves it open.
            EXPECT_EQ(book.isVisible(), c.staysOpen);
            if (book.isVisible()) {
                EXPECT_EQ(GridRows(book), Lines{"Ann Smith|07700 900123"});
                book.close();
            }
        });
        fresh.Form().AddressBook1->trigger();
        // Only the case that added a contact leaves a file with that contact.
        EXPECT_EQ(test::ReadFileBytes(fresh.DataFolder() + "/Addbook.dat"), c.file);
        // Closed by the prompt or the close box: the recipient list is not rebuilt.
        EXPECT_TRUE(fresh.Form().ListBox1->ItemTexts().isEmpty());
    }
}

// Each of the three Add clicks is answered by a queued editor step: a blank name, a blank number,
// then Cancel. None of them changes the grid.
TEST_F(AddressBookWindowTest, AddWithABlankFieldAddsNothing) {
    Start({"Ann,1"});
    OpenAddressBook([&](TfrmAddress& book) {
        TypeIntoEditor("", "0123");
        QTest::mouseClick(book.btnNew, Qt::LeftButton);
        EXPECT_EQ(boxes.TakeTexts(), Lines{"ERROR: Name or Number cannopt be left blank"});
        TypeIntoEditor("Bob", "");
        QTest::mouseClick(book.btnNew, Qt::LeftButton);
        EXPECT_EQ(boxes.TakeTexts(), Lines{"ERROR: Name or Number cannopt be left blank"});
        TypeIntoEditor("Bob", "0123", false);
        QTest::mouseClick(book.btnNew, Qt::LeftButton);
        EXPECT_EQ(GridRows(book), Lines{"Ann|1"});
        QTest::mouseClick(book.btnOK, Qt::LeftButton);
    });
    // After OK the program's list still holds only the first contact.
    EXPECT_EQ(program.Form().State().AddressList.Entries(), Lines{"Ann,1"});
}

TEST_F(AddressBookWindowTest, ContactsAreSavedInByteOrderAndShownSoNextTime) {
    Start({});
    OpenAddressBook([&](TfrmAddress& book) {
        // The prompt opens 200 ms after the window. Waiting 300 ms lets it take this first editor
        // step and add depot before the Add click takes the second.
        TypeIntoEditor("depot", "0123 456");
        QTest::qWait(300);  // the first-entry prompt adds depot
        TypeIntoEditor("Stores", "+44 7700");
        QTest::mouseClick(book.btnNew, Qt::LeftButton);
        // In the order added until the window closes.
        EXPECT_EQ(GridRows(book), (Lines{"depot|0123 456", "Stores|+44 7700"}));
        QTest::mouseClick(book.btnOK, Qt::LeftButton);
    });
    // The number exactly as typed: an added contact is not normalised.
    EXPECT_EQ(AddressFile(), "Stores,\"+44 7700\"\r\ndepot,\"0123 456\"\r\n");
    EXPECT_EQ(RecipientItems(), (QStringList{"depot", "Stores"}));

    OpenAddressBook([&](TfrmAddress& book) {
        // Opened again, the grid shows the order the file was saved in.
        EXPECT_EQ(GridRows(book), (Lines{"Stores|+44 7700", "depot|0123 456"}));
        book.close();
    });
}

TEST_F(AddressBookWindowTest, EditNormalisesTheNumberOfTheCurrentRowOnly) {
    // With default code 44, the edited "07700 900999" loses its space and its trunk 0 becomes 44,
    // giving 447700900999.
    program.StoreString("DefaultCountryCode", "44");
    Start({"Ann,1", "Bob,\"07700 900123\""});
    OpenAddressBook([&](TfrmAddress& book) {
        // Row 1 is current, so the edit acts on Bob and leaves Ann as she is.
        book.SetCurrentRow(1);
        modal.ThenShown<TfrmEditEntry>([](TfrmEditEntry& editor) {
            // Only the number can change.
            EXPECT_FALSE(editor.Edit1->isEnabled());
            EXPECT_EQ(editor.Edit1->text(), "Bob");
            EXPECT_EQ(editor.Edit2->text(), "07700 900123");
            // Focus starts in the number field, the only one that can change.
            EXPECT_EQ(QApplication::focusWidget(), editor.Edit2);
            editor.Edit2->setText("07700 900999");
            // Return in the number field accepts the dialog, as OK is the default button.
            QTest::keyClick(editor.Edit2, Qt::Key_Return);
        });
        QTest::mouseClick(book.btnEdit, Qt::LeftButton);
        EXPECT_EQ(GridRows(book), (Lines{"Ann|1", "Bob|447700900999"}));

        // Cancel changes nothing.
        modal.ThenShown<TfrmEditEntry>([](TfrmEditEntry& editor) {
            editor.Edit2->setText("999");
            QTest::mouseClick(editor.BitBtn2, Qt::LeftButton);
        });
        // Cancel after changing the text leaves the row and the book untouched.
        QTest::mouseClick(book.btnEdit, Qt::LeftButton);
        EXPECT_EQ(GridRows(book), (Lines{"Ann|1", "Bob|447700900999"}));
        book.close();
    });
    // Once the book has closed, the editor's name field is enabled again although Edit had
    // disabled it.
    EXPECT_TRUE(program.Windows().frmEditEntry->Edit1->isEnabled());
    EXPECT_EQ(AddressFile(), "Ann,1\r\nBob,447700900999\r\n");
}

// The name has 35 characters and the number 22, both longer than typing allows in the editor's
// fields. OK without any change writes them back whole.
TEST_F(AddressBookWindowTest, EditKeepsANameOrNumberLongerThanTheFieldsTakeWhole) {
    const std::string longName(35, 'N');
    const std::string longNumber = "4477009001234567890123";
    Start({longName + "," + longNumber});
    OpenAddressBook([&](TfrmAddress& book) {
        modal.ThenShown<TfrmEditEntry>([&](TfrmEditEntry& editor) {
            // The number field shows all 22 digits here.
            EXPECT_EQ(editor.Edit2->text(), QString::fromStdString(longNumber));
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(book.btnEdit, Qt::LeftButton);
        book.close();
    });
    EXPECT_EQ(AddressFile(), longName + "," + longNumber + "\r\n");
}

TEST_F(AddressBookWindowTest, DoubleClickOnARowEditsIt) {
    Start({"Ann,1", "Bob,2"});
    OpenAddressBook([&](TfrmAddress& book) {
        modal.ThenShown<TfrmEditEntry>([](TfrmEditEntry& editor) {
            EXPECT_EQ(editor.Edit1->text(), "Bob");
            QTest::mouseClick(editor.BitBtn2, Qt::LeftButton);
        });
        QWidget* cells = book.SGrid->viewport();
        const QRect bob = book.SGrid->visualRect(book.SGrid->model()->index(1, 1));
        // The single click makes row 1 current, and the double click then opens the editor on it.
        QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, bob.center());
        QTest::mouseDClick(cells, Qt::LeftButton, Qt::NoModifier, bob.center());
        EXPECT_EQ(book.CurrentRow(), 1u);
        book.close();
    });
}

TEST_F(AddressBookWindowTest, DeletedRowIsMarkedAndCannotBeEdited) {
    Start({"Ann,1", "Bob,2"});
    OpenAddressBook([&](TfrmAddress& book) {
        book.SetCurrentRow(0);
        // Answering No leaves the row as it was; the Yes that follows marks it.
        boxes.Script(BoxAnswer::No);
        QTest::mouseClick(book.btnDelete, Qt::LeftButton);
        EXPECT_EQ(GridRows(book), (Lines{"Ann|1", "Bob|2"}));

        boxes.Script(BoxAnswer::Yes);
        QTest::mouseClick(book.btnDelete, Qt::LeftButton);
        EXPECT_EQ(GridRows(book), (Lines{"##Deleted|##Deleted", "Bob|2"}));

        // Edit on the marked row only brings up a box; no editor step is queued for it.
        QTest::mouseClick(book.btnEdit, Qt::LeftButton);

        // Deleting the marked row again asks about "##Deleted" and changes nothing.
        boxes.Script(BoxAnswer::Yes);
        QTest::mouseClick(book.btnDelete, Qt::LeftButton);
        const std::vector<BoxRequest> shown = boxes.Take();
        // Four boxes: the confirmations answered No and Yes, the refusal to edit, and the second
        // confirmation, which names the marker text.
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[0].text, "Delete Ann - Are you sure?");
        EXPECT_EQ(shown[0].title, "SMS");
        EXPECT_EQ(shown[0].buttons, BoxButtons::YesNo);
        EXPECT_EQ(shown[1].text, "Delete Ann - Are you sure?");
        EXPECT_EQ(shown[2].text, "Can't edit a deleted message");
        EXPECT_EQ(shown[2].title, "SMS");
        EXPECT_EQ(shown[3].text, "Delete ##Deleted - Are you sure?");
        // The model still has both rows: a deleted row is marked, not removed.
        EXPECT_EQ(book.Model().Rows().Count(), 2u);
        // The recipient list changes only when OK closes the book.
        EXPECT_EQ(RecipientItems(), (QStringList{"Ann", "Bob"}));
        QTest::mouseClick(book.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(AddressFile(), "Bob,2\r\n");
    EXPECT_EQ(RecipientItems(), QStringList{"Bob"});
}

TEST_F(AddressBookWindowTest, TwoContactsOfOneNameAreEditedAndDeletedByTheirOwnRow) {
    Start({"Ann,111", "Ann,222", "Carol,333"});
    OpenAddressBook([&](TfrmAddress& book) {
        // Both rows are named Ann; row 1 stands for the second entry, 222.
        book.SetCurrentRow(1);
        modal.ThenShown<TfrmEditEntry>([](TfrmEditEntry& editor) {
            EXPECT_EQ(editor.Edit2->text(), "222");
            editor.Edit2->setText("447700900222");
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(book.btnEdit, Qt::LeftButton);
        EXPECT_EQ(program.Form().State().AddressList.Entries(),
                  (Lines{"Ann,111", "Ann,447700900222", "Carol,333"}));

        // The edit leaves row 1 on the same entry, so the delete acts on the contact just edited.
        book.SetCurrentRow(1);
        boxes.Script(BoxAnswer::Yes);
        QTest::mouseClick(book.btnDelete, Qt::LeftButton);
        EXPECT_EQ(boxes.TakeTexts(), Lines{"Delete Ann - Are you sure?"});
        EXPECT_EQ(GridRows(book), (Lines{"Ann|111", "##Deleted|##Deleted", "Carol|333"}));
        QTest::mouseClick(book.btnOK, Qt::LeftButton);
    });
    // The contact of the first row, still shown, is the one kept.
    EXPECT_EQ(AddressFile(), "Ann,111\r\nCarol,333\r\n");
}

// The empty line shows as a blank row. Edit and delete on it each report an error with nothing
// after the colon, and the line stays in the file.
TEST_F(AddressBookWindowTest, EntriesWithoutFieldsAreShownAndReportedButKept) {
    Start({"", "Ann,1"});
    OpenAddressBook([&](TfrmAddress& book) {
        EXPECT_EQ(GridRows(book), (Lines{"|", "Ann|1"}));
        book.SetCurrentRow(0);
        modal.ThenShown<TfrmEditEntry>([](TfrmEditEntry& editor) {
            editor.Edit2->setText("5");
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(book.btnEdit, Qt::LeftButton);
        boxes.Script(BoxAnswer::Yes);
        QTest::mouseClick(book.btnDelete, Qt::LeftButton);
        const std::vector<BoxRequest> shown = boxes.Take();
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0].text, "Error updating record: ");
        EXPECT_EQ(shown[0].title, "Corvane");
        EXPECT_EQ(shown[1].text, "Delete  - Are you sure?");
        EXPECT_EQ(shown[2].text, "Error deleting record: ");
        EXPECT_EQ(GridRows(book), (Lines{"|", "Ann|1"}));
        book.close();
    });
    // The empty line is written back as an empty CRLF line ahead of Ann.
    EXPECT_EQ(AddressFile(), "\r\nAnn,1\r\n");
}

TEST_F(AddressBookWindowTest, RowButtonsMoveTheCurrentRow) {
    Start({"A,1", "B,2", "C,3", "D,4"});
    OpenAddressBook([](TfrmAddress& book) {
        EXPECT_EQ(book.CurrentRow(), 0u);
        struct Step {
            QPushButton* button;
            std::size_t row;
        };
        // "<" on the first row stays at 0, ">" on the last stays at 3, and "<<" and ">>" jump to
        // the ends.
        const Step steps[] = {{book.Button2, 0}, {book.Button3, 1}, {book.Button3, 2},
                              {book.Button4, 3}, {book.Button3, 3}, {book.Button2, 2},
                              {book.Button1, 0}};
        for (const Step& step : steps) {
            QTest::mouseClick(step.button, Qt::LeftButton);
            EXPECT_EQ(book.CurrentRow(), step.row) << step.button->text().toStdString();
        }
        book.close();
    });
}

TEST_F(AddressBookWindowTest, CloseBoxSavesButLeavesTheRecipientListAsItWas) {
    Start({"Ann,1"});
    OpenAddressBook([&](TfrmAddress& book) {
        TypeIntoEditor("Bob", "2");
        QTest::mouseClick(book.btnNew, Qt::LeftButton);
        book.close();
    });
    // The close box writes the file, but the recipient list is built again only when the book is
    // left by OK, as the second opening shows.
    EXPECT_EQ(AddressFile(), "Ann,1\r\nBob,2\r\n");
    EXPECT_EQ(RecipientItems(), QStringList{"Ann"});

    OpenAddressBook([](TfrmAddress& book) { QTest::mouseClick(book.btnOK, Qt::LeftButton); });
    EXPECT_EQ(RecipientItems(), (QStringList{"Ann", "Bob"}));
}

TEST_F(AddressBookWindowTest, BookWrittenByAnotherProgramIsReadAgainWhenOpened) {
    Start({"Ann,1"});
    // The file is written again after the program has started, without the program being told.
    program.WriteDataFile("Addbook.dat", {"Ann,1", "Bob,2"});
    OpenAddressBook([](TfrmAddress& book) {
        EXPECT_EQ(GridRows(book), (Lines{"Ann|1", "Bob|2"}));
        book.close();
    });
    // Closing writes back what was read on opening, so Bob is not lost.
    EXPECT_EQ(AddressFile(), "Ann,1\r\nBob,2\r\n");
}

TEST_F(AddressBookWindowTest, FailedSaveIsReportedAndLosesNothing) {
    Start({"Ann,1"});
    ProgramState& state = program.Form().State();
    // A data folder that cannot be written to: a path through a file.
    state.AddressList.SetFolder(program.DataFolder() + "/Addbook.dat");
    OpenAddressBook([&](TfrmAddress& book) {
        TypeIntoEditor("Bob", "2");
        QTest::mouseClick(book.btnNew, Qt::LeftButton);
        book.close();
    });
    const std::vector<std::string> shown = boxes.TakeTexts();
    ASSERT_EQ(shown.size(), 1u);
    // Only the fixed start of the message is checked; the rest of it follows from the failing
    // path.
    EXPECT_EQ(shown[0].rfind("Error writing to data file: ", 0), 0u) << shown[0];
    EXPECT_EQ(AddressFile(), "Ann,1\r\n");
    // The new contact stays in memory after the failed write, so the next save, with a writable
    // folder, puts it in the file.
    EXPECT_EQ(state.AddressList.Entries(), (Lines{"Ann,1", "Bob,2"}));

    state.AddressList.SetFolder(program.DataFolder());
    OpenAddressBook([](TfrmAddress& book) { book.close(); });
    EXPECT_EQ(AddressFile(), "Ann,1\r\nBob,2\r\n");
}

// A line of 10 MB in the address book is no contact: it is left out of the
// lists, the contacts around it load, and it survives in a copy when the book is
// next written, the user told.
TEST_F(AddressBookWindowTest, AnOverlongLineCostsOnlyItself) {
    // Ten times 2 to the 20th characters inside quotes, followed by a number field.
    const std::string overlong = "\"" + std::string(10 << 20, 'x') + "\",447700900009";
    Start({"Ann,1", overlong, "Bob,2"});
    // (Compared whole: a failure must not print ten megabytes.)
    EXPECT_TRUE(RecipientItems() == (QStringList{"Ann", "Bob"}));
    EXPECT_TRUE(program.Form().State().AddressList.Entries() == (Lines{"Ann,1", "Bob,2"}));
    // Loading shows nothing; the notice comes when the book is next written.
    EXPECT_TRUE(boxes.Take().empty());

    OpenAddressBook([](TfrmAddress& book) {
        EXPECT_TRUE(GridRows(book) == (Lines{"Ann|1", "Bob|2"}));
        book.close();
    });
    const std::vector<std::string> shown = boxes.TakeTexts();
    ASSERT_EQ(shown.size(), 1u);
    // The kept copy's name starts with the file's path and ".damaged-"; what follows is not
    // checked.
    EXPECT_EQ(shown[0].rfind("Addbook.dat could not be read in full. The original file was kept "
                             "as " +
                                 program.DataFolder() + "/Addbook.dat.damaged-",
                             0),
              0u)
        << shown[0].substr(0, 200);
    // A carriage return separates this line of the notice from the one before.
    EXPECT_NE(shown[0].find("\r1 damaged line was left out of Addbook.dat"), std::string::npos);
    // The rewritten file holds only the two contacts.
    EXPECT_EQ(AddressFile(), "Ann,1\r\nBob,2\r\n");
}

TEST_F(AddressBookWindowTest, LayoutIsKeptUnderItsOwnKeyAndBroughtBackOnScreen) {
    Start({"Ann,1"});
    // The registry path the window layout is stored under, read and written directly below.
    const std::string& registryPath = program.Form().State().Environment.registryPath;
    OpenAddressBook([](TfrmAddress& book) {
        book.move(40, 50);
        book.resize(600, 300);
        book.close();
    });
    WindowGeometry saved{};
    ShowNotices(RestoreWindowLayout(registryPath, "WINADDBOOK", saved));
    // The stored values put 50 before 40, the reverse of the move call's x and y.
    EXPECT_EQ(saved, (WindowGeometry{50, 40, 600, 300}));
    OpenAddressBook([](TfrmAddress& book) {
        EXPECT_EQ(GeometryOf(book), (WindowGeometry{50, 40, 600, 300}));
        book.close();
    });

    // Stored for a screen that is no longer there.
    ShowNotices(SaveWindowLayout(registryPath, "WINADDBOOK", {-4000, 9000, 600, 300}));
    OpenAddressBook([](TfrmAddress& book) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(book.frameGeometry().topLeft()));
        EXPECT_EQ(book.size(), QSize(600, 300));
        book.close();
    });
}

// Types `text` into `widget` key by key, characters beyond ASCII included.
void Type(QWidget* widget, const QString& text) {
    // ASCII goes through keyClick. Any other character is sent as a key press carrying only its
    // text, with no key code.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }
}

// The entry editor on its own, as a user types into it.
class EntryEditorTest : public ::testing::Test {
  protected:
    TfrmEditEntry editor;
};

TEST_F(EntryEditorTest, NumberFieldTakesOnlyDigitsPlusSpaceAndBackspace) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Typing drops letters, tabs, brackets, hyphens and characters beyond ASCII, and keeps digits,
    // spaces and the plus sign.
    const Case cases[] = {
        {"07700 900123", "07700 900123"},
        {"+44 (0)7700-900", "+44 07700900"},
        {"abc12\txyz3", "123"},
        {"\xC3\xA9\xE2\x82\xAC"
         "9",
         "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        editor.Edit2->clear();
        Type(editor.Edit2, QString::fromUtf8(c.typed));
        EXPECT_EQ(editor.Edit2->text(), QString::fromUtf8(c.kept));
    }
    // Backspace passes the filter and removes the last kept character, "9".
    QTest::keyClick(editor.Edit2, Qt::Key_Backspace);
    EXPECT_EQ(editor.Edit2->text(), "");
    // Only typing is filtered.
    editor.Edit2->setText("0123");
    editor.Edit2->selectAll();
    editor.Edit2->insert("tel 1");
    EXPECT_EQ(editor.Edit2->text(), "tel 1");
}

TEST_F(EntryEditorTest, FieldsStopAtTheirLengths) {
    // Typing stops the name field at 30 characters and the number field at 20.
    QTest::keyClicks(editor.Edit1, QString(31, 'n'));
    EXPECT_EQ(editor.Edit1->text(), QString(30, 'n'));
    QTest::keyClicks(editor.Edit2, QString(25, '7'));
    EXPECT_EQ(editor.Edit2->text(), QString(20, '7'));
    // setText is cut to 20 characters as well.
    editor.Edit2->setText(QString(25, '8'));
    EXPECT_EQ(editor.Edit2->text(), QString(20, '8'));
}

TEST_F(EntryEditorTest, IsAFixedDialogWithoutACloseBox) {
    EXPECT_EQ(editor.windowTitle(), "Edit Entry");
    EXPECT_EQ(editor.size(), QSize(362, 138));
    // With no close box and no system menu, only OK or Cancel can close the editor.
    EXPECT_FALSE(editor.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(editor.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_EQ(editor.Label3->text(), "Personal Address Book");
    EXPECT_TRUE(editor.Label3->font().bold());
    EXPECT_EQ(editor.Label3->height(), 25);
    EXPECT_EQ(editor.Label1->text(), "Name: ");
    EXPECT_EQ(editor.Label2->text(), "Mobile Number: ");
    // OK is the default button, so Return accepts the dialog.
    EXPECT_TRUE(editor.BitBtn1->isDefault());
    EXPECT_EQ(editor.BitBtn1->text(), "OK");
    EXPECT_EQ(editor.BitBtn2->text(), "Cancel");
}

}  // namespace
}  // namespace corvane
