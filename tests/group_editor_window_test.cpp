// The group editor and the new group dialog through their real widgets, opened
// from the main window's menu, with boxes and modal dialogs answered by script.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "contacts/ui/tfrm_edit_groups.h"
#include "contacts/ui/tfrm_new_group.h"
#include "platform/ui/sorted_list_box.h"
#include "tests/support/box_recorder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

// Drives the real group editor and new-group dialog, opened through the main window's Groups menu
// action, and then checks the groups file bytes, the in-memory group list and the main window's
// recipient list. Each test writes data files, starts the program and queues a ModalScript handler
// before it triggers the action. The handler runs while the modal editor is open and must close it
// by OK, Cancel or the close box. BoxRecorder captures each message box and answers it with what
// was scripted, so prompts can be counted and read back. Because the editor is modal, code after a
// trigger runs only once the handler has closed it.
class GroupEditorTest : public ::testing::Test {
  protected:
    // Addbook.dat is always written, but Groups.dat only when groups are given, so Start({})
    // begins with no group entries. The four default contacts are the ones the editor lists.
    TForm1& Start(const Lines& groups,
                  const Lines& contacts = {"Ann,1", "Bob,2", "Carol,3", "Dave,4"}) {
        program.WriteDataFile("Addbook.dat", contacts);
        if (!groups.empty())
            program.WriteDataFile("Groups.dat", groups);
        return program.Start();
    }

    // Opens the group editor from the menu; `act` works on it and must close it.
    void OpenGroupEditor(std::function<void(TfrmEditGroups&)> act) {
        // Queued before trigger: trigger returns only after the modal editor closes, so a handler
        // queued afterwards would never run.
        modal.ThenShown<TfrmEditGroups>(std::move(act));
        program.Form().Groups1->trigger();
    }

    // The next new group dialog gets `name` typed and is closed with OK.
    void NameNewGroup(const QString& name) {
        // The dialog must open with an empty field. It is then given the name as keystrokes and
        // accepted with OK, the path a user takes.
        modal.ThenShown<TfrmNewGroup>([name](TfrmNewGroup& dialog) {
            EXPECT_EQ(dialog.Edit1->text(), "");
            QTest::keyClicks(dialog.Edit1, name);
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        });
    }

    // Picks the group at `index` of the group box as the user does.
    static void Pick(TfrmEditGroups& editor, int index) {
        // setCurrentIndex does not emit activated, and the editor reacts to activated, so the test
        // emits that signal itself to act as a user's pick.
        editor.cbGrpNames->setCurrentIndex(index);
        emit editor.cbGrpNames->activated(index);
    }

    static void SelectNames(SortedListBox& list, const QStringList& names) {
        for (const QString& name : names) {
            // An exact match that must find one item, so a missing or doubled name fails here.
            // ASSERT only leaves this helper, and the calling test carries on.
            const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            found.front()->setSelected(true);
        }
    }

    static QStringList ComboItems(const QComboBox& combo) {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        return items;
    }

    // Raw bytes, so the quoting and the CRLF ends of each line are checked too.
    std::string GroupsFile() const {
        return test::ReadFileBytes(program.DataFolder() + "/Groups.dat");
    }
    // In the main window's recipient list, groups appear with a leading space, which puts them
    // ahead of contact names, as the expected lists show.
    QStringList RecipientItems() { return program.Form().ListBox1->ItemTexts(); }

    test::ProgramFixture program;
    test::BoxRecorder boxes;
    test::ModalScript modal;
};

// The editor's fixed size, labels, button texts, default button and multi-selection lists.
TEST_F(GroupEditorTest, HasTheDesignedControls) {
    Start({"Team,Ann"});
    OpenGroupEditor([](TfrmEditGroups& editor) {
        EXPECT_EQ(editor.windowTitle(), "Edit Groups");
        EXPECT_EQ(editor.size(), QSize(455, 380));
        EXPECT_FALSE(editor.cbGrpNames->isEditable());
        EXPECT_EQ(editor.btnNewGroup->text(), "New Group");
        EXPECT_EQ(editor.Label1->text(), "Not in group");
        EXPECT_EQ(editor.Label2->text(), "In group");
        EXPECT_EQ(editor.lbNameList->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_EQ(editor.lbGroupList->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_EQ(editor.Select1->text(), ">");
        EXPECT_EQ(editor.SelectAll->text(), ">>");
        EXPECT_EQ(editor.Remove1->text(), "<");
        EXPECT_EQ(editor.RemoveAll->text(), "<<");
        EXPECT_EQ(editor.btnOK->text(), "OK");
        EXPECT_TRUE(editor.btnOK->isDefault());
        EXPECT_EQ(editor.btnCancel->text(), "Cancel");
        editor.close();
    });
}

// The empty entry is skipped and the groups keep their file order. The first group is picked on
// opening and its members are taken out of the name list.
TEST_F(GroupEditorTest, ShowsTheFirstGroupWithTheGroupsInFileOrder) {
    Start({"Zed,Dave", "Team,Carol,bob,Gone", "", "alpha,Ann"});
    OpenGroupEditor([](TfrmEditGroups& editor) {
        EXPECT_EQ(ComboItems(*editor.cbGrpNames), (QStringList{"Zed", "Team", "alpha"}));
        EXPECT_EQ(editor.cbGrpNames->currentText(), "Zed");
        EXPECT_EQ(editor.CurrentGroupName, "Zed");
        EXPECT_EQ(editor.lbGroupList->ItemTexts(), QStringList{"Dave"});
        EXPECT_EQ(editor.lbNameList->ItemTexts(), (QStringList{"Ann", "Bob", "Carol"}));

        // A member stored in another case is found and listed as stored; a
        // deleted contact is not shown.
        Pick(editor, 1);
        EXPECT_EQ(editor.lbGroupList->ItemTexts(), (QStringList{"bob", "Carol"}));
        EXPECT_EQ(editor.lbNameList->ItemTexts(), (QStringList{"Ann", "Dave"}));
        EXPECT_FALSE(editor.GroupChanged);
        editor.close();
    });
}

// With no groups, all three boxes are empty until a group is named. Then every contact is offered.
TEST_F(GroupEditorTest, NoGroupsThenANewGroupWithNoMemberSavesNothing) {
    Start({});
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        EXPECT_EQ(editor.cbGrpNames->count(), 0);
        EXPECT_EQ(editor.lbNameList->count(), 0);
        EXPECT_EQ(editor.lbGroupList->count(), 0);
        NameNewGroup("Team");
        QTest::mouseClick(editor.btnNewGroup, Qt::LeftButton);
        EXPECT_EQ(ComboItems(*editor.cbGrpNames), QStringList{"Team"});
        EXPECT_EQ(editor.cbGrpNames->currentText(), "Team");
        EXPECT_EQ(editor.lbNameList->ItemTexts(), (QStringList{"Ann", "Bob", "Carol", "Dave"}));
        // OK on a group with no member stores nothing, so no group entry is saved or listed.
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(GroupsFile(), "");
    EXPECT_TRUE(program.Form().State().GroupList.Entries().empty());
    EXPECT_EQ(RecipientItems(), (QStringList{"Ann", "Bob", "Carol", "Dave"}));
}

// The new group is quoted because its name has a space. It sorts before "Zed" because the quote
// sorts before letters, and each line ends in CRLF.
TEST_F(GroupEditorTest, NewGroupWithMembersIsSavedAndListed) {
    Start({"Zed,Dave"});
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        NameNewGroup("Front Desk");
        QTest::mouseClick(editor.btnNewGroup, Qt::LeftButton);
        SelectNames(*editor.lbNameList, {"Carol", "Ann"});
        QTest::mouseClick(editor.Select1, Qt::LeftButton);
        EXPECT_TRUE(editor.GroupChanged);
        // Moved names are shown sorted, not in the order they were selected.
        EXPECT_EQ(editor.lbGroupList->ItemTexts(), (QStringList{"Ann", "Carol"}));
        EXPECT_EQ(editor.lbNameList->ItemTexts(), (QStringList{"Bob", "Dave"}));
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(GroupsFile(), "\"Front Desk\",Ann,Carol\r\nZed,Dave\r\n");
    EXPECT_EQ(RecipientItems(),
              (QStringList{" Front Desk", " Zed", "Ann", "Bob", "Carol", "Dave"}));
}

// The group starts out listed in the recipient list, and RemoveAll followed by OK drops both its
// line and its recipient entry.
TEST_F(GroupEditorTest, MovingAllNamesOutRemovesTheGroup) {
    Start({"Team,Ann,Bob", "Zed,Dave"});
    EXPECT_TRUE(RecipientItems().contains(" Team"));
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        Pick(editor, 0);
        QTest::mouseClick(editor.RemoveAll, Qt::LeftButton);
        EXPECT_EQ(editor.lbGroupList->count(), 0);
        EXPECT_EQ(editor.lbNameList->count(), 4);
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(GroupsFile(), "Zed,Dave\r\n");
    EXPECT_FALSE(RecipientItems().contains(" Team"));
}

// Move buttons with nothing to move leave GroupChanged false. The second SelectAll finds the name
// list empty.
TEST_F(GroupEditorTest, ButtonsWithNothingToMoveChangeNothing) {
    Start({"Team,Ann"});
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        QTest::mouseClick(editor.Select1, Qt::LeftButton);  // nothing selected
        QTest::mouseClick(editor.Remove1, Qt::LeftButton);
        EXPECT_FALSE(editor.GroupChanged);
        QTest::mouseClick(editor.SelectAll, Qt::LeftButton);
        QTest::mouseClick(editor.SelectAll, Qt::LeftButton);
        EXPECT_EQ(editor.lbGroupList->ItemTexts(), (QStringList{"Ann", "Bob", "Carol", "Dave"}));
        SelectNames(*editor.lbGroupList, {"Bob", "Dave"});
        QTest::mouseClick(editor.Remove1, Qt::LeftButton);
        EXPECT_EQ(editor.lbGroupList->ItemTexts(), (QStringList{"Ann", "Carol"}));
        EXPECT_EQ(editor.lbNameList->ItemTexts(), (QStringList{"Bob", "Dave"}));
        EXPECT_TRUE(editor.GroupChanged);
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(GroupsFile(), "Team,Ann,Carol\r\n");
}

// Dave stays selected in the group list while Bob and Carol move in unselected, so the later
// Remove1 moves only Dave back.
TEST_F(GroupEditorTest, NamesMovedInKeepTheSelectionOfTheOtherList) {
    Start({"Team,Ann,Dave"});
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        SelectNames(*editor.lbGroupList, {"Dave"});
        SelectNames(*editor.lbNameList, {"Carol", "Bob"});
        QTest::mouseClick(editor.Select1, Qt::LeftButton);
        EXPECT_EQ(editor.lbGroupList->ItemTexts(), (QStringList{"Ann", "Bob", "Carol", "Dave"}));
        EXPECT_EQ(editor.lbGroupList->SelectedTexts(), QStringList{"Dave"});
        EXPECT_TRUE(editor.lbNameList->SelectedTexts().isEmpty());
        QTest::mouseClick(editor.Remove1, Qt::LeftButton);
        EXPECT_EQ(editor.lbNameList->ItemTexts(), QStringList{"Dave"});
        EXPECT_EQ(editor.lbGroupList->ItemTexts(), (QStringList{"Ann", "Bob", "Carol"}));
        editor.close();
    });
}

// Each answer gets a fresh ProgramFixture with the same files, while the test's own modal script
// and box recorder are reused. Either answer shows Zed with GroupChanged cleared, and the close
// box at the end saves nothing, so the file shows only what the prompt wrote.
TEST_F(GroupEditorTest, PickingAnotherGroupAsksToSaveTheChanges) {
    struct Case {
        BoxAnswer answer;
        std::string file;
    };
    for (const Case& c :
         {Case{BoxAnswer::Yes, "Team,Ann,Bob\r\nZed,Dave\r\n"}, Case{BoxAnswer::No, ""}}) {
        // Labels any failure inside the loop with the answer that was scripted.
        SCOPED_TRACE(c.answer == BoxAnswer::Yes ? "Yes" : "No");
        test::ProgramFixture fresh;
        fresh.WriteDataFile("Addbook.dat", {"Ann,1", "Bob,2", "Dave,4"});
        fresh.WriteDataFile("Groups.dat", {"Team,Ann", "Zed,Dave"});
        fresh.Start();
        modal.ThenShown<TfrmEditGroups>([&](TfrmEditGroups& editor) {
            SelectNames(*editor.lbNameList, {"Bob"});
            QTest::mouseClick(editor.Select1, Qt::LeftButton);
            boxes.Script(c.answer);
            Pick(editor, 1);
            const std::vector<BoxRequest> shown = boxes.Take();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, "Save Group Changes?");
            EXPECT_EQ(shown[0].title, "Corvane");
            EXPECT_EQ(shown[0].buttons, BoxButtons::YesNo);
            EXPECT_FALSE(editor.GroupChanged);
            EXPECT_EQ(editor.CurrentGroupName, "Zed");
            EXPECT_EQ(editor.lbGroupList->ItemTexts(), QStringList{"Dave"});
            // Without changes, picking asks nothing.
            Pick(editor, 0);
            EXPECT_EQ(boxes.Take().size(), 0u);
            editor.close();
        });
        // Blocks until the handler closes the editor. An empty c.file means the groups file must
        // be left as written.
        fresh.Form().Groups1->trigger();
        EXPECT_EQ(test::ReadFileBytes(fresh.DataFolder() + "/Groups.dat"),
                  c.file.empty() ? "Team,Ann\r\nZed,Dave\r\n" : c.file);
    }
}

// Yes at the prompt writes the file at once: the editor is later closed with the close box, yet
// Bob is saved.
TEST_F(GroupEditorTest, NewGroupAsksToSaveTheChangesOfTheGroupShown) {
    Start({"Team,Ann"});
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        SelectNames(*editor.lbNameList, {"Bob"});
        QTest::mouseClick(editor.Select1, Qt::LeftButton);
        boxes.Script(BoxAnswer::Yes);
        NameNewGroup("Night");
        QTest::mouseClick(editor.btnNewGroup, Qt::LeftButton);
        EXPECT_EQ(boxes.TakeTexts(), Lines{"Save Group Changes?"});
        EXPECT_EQ(editor.CurrentGroupName, "Night");
        EXPECT_FALSE(editor.GroupChanged);
        EXPECT_EQ(editor.lbGroupList->count(), 0);
        editor.close();
    });
    EXPECT_EQ(GroupsFile(), "Team,Ann,Bob\r\n");
}

// The first dialog is cancelled with its Cancel button and the second with its close box. Neither
// adds a group, and the unsaved move into Team stays pending until OK.
TEST_F(GroupEditorTest, CancellingTheNewGroupDialogChangesNothing) {
    Start({"Team,Ann"});
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        SelectNames(*editor.lbNameList, {"Bob"});
        QTest::mouseClick(editor.Select1, Qt::LeftButton);
        modal.ThenShown<TfrmNewGroup>([](TfrmNewGroup& dialog) {
            QTest::keyClicks(dialog.Edit1, "Night");
            QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        });
        QTest::mouseClick(editor.btnNewGroup, Qt::LeftButton);
        modal.ThenShown<TfrmNewGroup>([](TfrmNewGroup& dialog) {
            QTest::keyClicks(dialog.Edit1, "Night");
            dialog.close();
        });
        QTest::mouseClick(editor.btnNewGroup, Qt::LeftButton);
        EXPECT_EQ(program.Windows().frmNewGroup->NewGroupName(), "");
        EXPECT_EQ(ComboItems(*editor.cbGrpNames), QStringList{"Team"});
        EXPECT_EQ(editor.CurrentGroupName, "Team");
        EXPECT_TRUE(editor.GroupChanged);
        EXPECT_EQ(editor.lbGroupList->ItemTexts(), (QStringList{"Ann", "Bob"}));
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(GroupsFile(), "Team,Ann,Bob\r\n");
}

// The combo then holds "Team" twice, with the new one picked at index 2. Saving replaces the
// stored Team entry instead of adding a second one.
TEST_F(GroupEditorTest, NewGroupNamedAsAnExistingOneReplacesIt) {
    Start({"Team,Ann", "Zed,Dave"});
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        NameNewGroup("Team");
        QTest::mouseClick(editor.btnNewGroup, Qt::LeftButton);
        EXPECT_EQ(ComboItems(*editor.cbGrpNames), (QStringList{"Team", "Zed", "Team"}));
        EXPECT_EQ(editor.cbGrpNames->currentIndex(), 2);
        SelectNames(*editor.lbNameList, {"Carol"});
        QTest::mouseClick(editor.Select1, Qt::LeftButton);
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(GroupsFile(), "Team,Carol\r\nZed,Dave\r\n");
}

// Group names are matched exactly, so "team" and "Team" are separate groups and only the picked
// one is emptied.
TEST_F(GroupEditorTest, GroupsWhoseNamesDifferOnlyInCaseAreEachShown) {
    Start({"team,Ann", "Team,Bob,Carol"});
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        EXPECT_EQ(editor.lbGroupList->ItemTexts(), QStringList{"Ann"});
        Pick(editor, 1);
        EXPECT_EQ(editor.CurrentGroupName, "Team");
        EXPECT_EQ(editor.lbGroupList->ItemTexts(), (QStringList{"Bob", "Carol"}));
        QTest::mouseClick(editor.RemoveAll, Qt::LeftButton);
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    // Only the group picked changed.
    EXPECT_EQ(GroupsFile(), "team,Ann\r\n");
}

// Gone is never listed, and the save stores the listed members, so Gone leaves the file even
// though only Dave was moved.
TEST_F(GroupEditorTest, DeletedContactIsDroppedOnTheNextSave) {
    Start({"Team,Ann,Gone,Bob"});
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        SelectNames(*editor.lbNameList, {"Dave"});
        QTest::mouseClick(editor.Select1, Qt::LeftButton);
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(GroupsFile(), "Team,Ann,Bob,Dave\r\n");
}

// Cancel throws away the unsaved RemoveAll on Zed but keeps what the prompt already wrote.
TEST_F(GroupEditorTest, CancelRebuildsTheListAndTheCloseBoxDoesNothing) {
    Start({"Team,Ann", "Zed,Dave"});
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        // Saved at the prompt: stays saved after Cancel.
        SelectNames(*editor.lbNameList, {"Bob"});
        QTest::mouseClick(editor.Select1, Qt::LeftButton);
        boxes.Script(BoxAnswer::Yes);
        Pick(editor, 1);
        EXPECT_EQ(boxes.TakeTexts(), Lines{"Save Group Changes?"});
        QTest::mouseClick(editor.RemoveAll, Qt::LeftButton);
        QTest::mouseClick(editor.btnCancel, Qt::LeftButton);
        EXPECT_FALSE(editor.GroupChanged);
    });
    EXPECT_EQ(GroupsFile(), "Team,Ann,Bob\r\nZed,Dave\r\n");

    // The close box neither saves nor rebuilds the recipient list.
    program.Form().ListBox1->clear();
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        QTest::mouseClick(editor.SelectAll, Qt::LeftButton);
        editor.close();
    });
    EXPECT_EQ(GroupsFile(), "Team,Ann,Bob\r\nZed,Dave\r\n");
    EXPECT_TRUE(RecipientItems().isEmpty());
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        EXPECT_FALSE(editor.GroupChanged);
        QTest::mouseClick(editor.btnCancel, Qt::LeftButton);
    });
    // Cancel rebuilds it: two groups plus four contacts.
    EXPECT_EQ(RecipientItems().size(), 6);
}

// The file is changed after the program has started, and the editor reads it again when opened.
// Cancel's rebuild then lists the new group.
TEST_F(GroupEditorTest, GroupsWrittenByAnotherProgramAreReadAgainWhenOpened) {
    Start({"Team,Ann"});
    program.WriteDataFile("Groups.dat", {"Night,Bob", "Team,Ann"});
    OpenGroupEditor([](TfrmEditGroups& editor) {
        EXPECT_EQ(ComboItems(*editor.cbGrpNames), (QStringList{"Night", "Team"}));
        QTest::mouseClick(editor.btnCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(RecipientItems().contains(" Night"));
}

TEST_F(GroupEditorTest, FailedSaveIsReportedAndTheGroupKeptInMemory) {
    Start({"Team,Ann"});
    ProgramState& state = program.Form().State();
    // Pointing the list's folder at the groups file itself makes the write fail, which the test
    // expects to be reported.
    state.GroupList.SetFolder(program.DataFolder() + "/Groups.dat");
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        SelectNames(*editor.lbNameList, {"Bob"});
        QTest::mouseClick(editor.Select1, Qt::LeftButton);
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    const Lines shown = boxes.TakeTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Error writing to data file: ", 0), 0u) << shown[0];
    EXPECT_EQ(GroupsFile(), "Team,Ann\r\n");
    // The change is kept in memory and the recipient list still shows the group, although the file
    // is unchanged.
    EXPECT_EQ(state.GroupList.Entries(), Lines{"Team,Ann,Bob"});
    EXPECT_TRUE(RecipientItems().contains(" Team"));
}

// A change whose save failed is not lost with the editor: the groups stay
// unsaved, so the next OK writes them even though nothing was moved this time.
TEST_F(GroupEditorTest, AChangeThatFailedToSaveIsWrittenByTheNextOk) {
    Start({"Team,Ann"});
    {
        // The limit holds only inside this block, so later writes are not limited.
        test::FileSizeLimit limit(4);  // no room for the groups file
        OpenGroupEditor([&](TfrmEditGroups& editor) {
            SelectNames(*editor.lbNameList, {"Bob"});
            QTest::mouseClick(editor.Select1, Qt::LeftButton);
            QTest::mouseClick(editor.btnOK, Qt::LeftButton);
        });
    }
    const Lines shown = boxes.TakeTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Error writing to data file: ", 0), 0u) << shown[0];
    EXPECT_EQ(GroupsFile(), "Team,Ann\r\n");

    // Another program writes the file meanwhile: the unsaved change is not
    // thrown away by reading the file again.
    program.WriteDataFile("Groups.dat", {"Night,Carol", "Team,Ann"});
    OpenGroupEditor([&](TfrmEditGroups& editor) {
        // The unsaved list is not replaced by the file: Night is not offered and Team still has
        // Bob. GroupChanged is false, yet OK still saves because the list itself is marked
        // unsaved.
        EXPECT_EQ(ComboItems(*editor.cbGrpNames), QStringList{"Team"});
        EXPECT_EQ(editor.lbGroupList->ItemTexts(), (QStringList{"Ann", "Bob"}));
        EXPECT_FALSE(editor.GroupChanged);
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    // The other version is kept beside it, as for any list saved whole.
    const Lines kept = boxes.TakeTexts();
    ASSERT_EQ(kept.size(), 1u);
    // The save reports that the file was changed by another program. The file ends up holding this
    // program's version, and the list is no longer unsaved.
    EXPECT_NE(kept[0].find("Groups.dat was changed by another program"), std::string::npos);
    EXPECT_EQ(GroupsFile(), "Team,Ann,Bob\r\n");
    EXPECT_FALSE(program.Form().State().GroupList.Unsaved());
}

// Built directly, without the main window.
TEST(NewGroupDialog, IsAFixedDialogThatStartsEmpty) {
    TfrmNewGroup dialog;
    EXPECT_EQ(dialog.windowTitle(), "New Group Name");
    EXPECT_EQ(dialog.size(), QSize(226, 108));
    EXPECT_EQ(dialog.Label1->text(), "New Group Name");
    EXPECT_EQ(dialog.Button1->text(), "OK");
    EXPECT_TRUE(dialog.Button1->isDefault());
    EXPECT_EQ(dialog.Button2->text(), "Cancel");
    dialog.Edit1->setText("left over");
    // Showing the dialog clears any text left from before.
    dialog.show();
    EXPECT_EQ(dialog.Edit1->text(), "");
    // A name made of spaces is taken as typed.
    QTest::keyClicks(dialog.Edit1, "  ");
    // Return triggers the default OK button, and the name is kept untrimmed.
    QTest::keyClick(dialog.Edit1, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.NewGroupName(), "  ");
}

}  // namespace
}  // namespace corvane
