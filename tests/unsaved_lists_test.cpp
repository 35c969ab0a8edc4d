// Changes to the address book or the groups whose save failed are not lost with
// the window that made them: at exit the program tries once more to write them,
// and tells the user when that fails too.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "contacts/ui/tfrm_address.h"
#include "contacts/ui/tfrm_edit_entry.h"
#include "contacts/ui/tfrm_edit_groups.h"
#include "platform/ui/sorted_list_box.h"
#include "tests/support/box_recorder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

struct ListCase {
    const char* name;
    const char* fileName;
    Lines contacts;  // Addbook.dat at start; Groups.dat holds Team, of Ann
    // Makes a change through the list's window; its save fails.
    std::function<void(test::ProgramFixture&, test::ModalScript&)> change;
    std::string saved;  // the file once the change is written
};

const ListCase kLists[] = {
    {"AddressBook",
     "Addbook.dat",
     {"Ann,1"},
     [](test::ProgramFixture& program, test::ModalScript& modal) {
         modal.ThenShown<TfrmAddress>([&modal](TfrmAddress& book) {
             modal.ThenShown<TfrmEditEntry>([](TfrmEditEntry& editor) {
                 QTest::keyClicks(editor.Edit1, "Bob");
                 QTest::keyClicks(editor.Edit2, "2");
                 QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
             });
             QTest::mouseClick(book.btnNew, Qt::LeftButton);
             QTest::mouseClick(book.btnOK, Qt::LeftButton);
         });
         program.Form().AddressBook1->trigger();
     },
     "Ann,1\r\nBob,2\r\n"},
    {"Groups",
     "Groups.dat",
     {"Ann,1", "Bob,2"},
     [](test::ProgramFixture& program, test::ModalScript& modal) {
         modal.ThenShown<TfrmEditGroups>([](TfrmEditGroups& editor) {
             editor.lbNameList->item(0)->setSelected(true);  // Bob
             QTest::mouseClick(editor.Select1, Qt::LeftButton);
             QTest::mouseClick(editor.btnOK, Qt::LeftButton);
         });
         program.Form().Groups1->trigger();
     },
     "Team,Ann,Bob\r\n"},
};

class UnsavedListAtExit : public testing::TestWithParam<ListCase> {
  protected:
    // Starts the program and makes the case's change while no file can be written.
    void StartAndFailToSave() {
        program.WriteDataFile("Addbook.dat", GetParam().contacts);
        program.WriteDataFile("Groups.dat", {"Team,Ann"});
        program.Start();
        {
            test::FileSizeLimit limit(4);
            GetParam().change(program, modal);
        }
        const Lines shown = boxes.TakeTexts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind("Error writing to data file: ", 0), 0u) << shown[0];
        EXPECT_TRUE(ListOf(GetParam().fileName).Unsaved());
    }

    DataList& ListOf(const std::string& fileName) {
        ProgramState& state = program.Form().State();
        return fileName == "Groups.dat" ? state.GroupList : state.AddressList;
    }
    std::string File() const {
        return test::ReadFileBytes(program.DataFolder() + "/" + GetParam().fileName);
    }

    test::ProgramFixture program;
    test::BoxRecorder boxes;
    test::ModalScript modal;
};

TEST_P(UnsavedListAtExit, IsWrittenAtExit) {
    StartAndFailToSave();
    program.Form().Exit1->trigger();
    EXPECT_FALSE(program.Form().isVisible());
    EXPECT_EQ(File(), GetParam().saved);
    EXPECT_TRUE(boxes.Take().empty());
}

TEST_P(UnsavedListAtExit, TellsTheUserWhenItCannotBeWrittenAtExitEither) {
    StartAndFailToSave();
    const std::string before = File();
    {
        test::FileSizeLimit limit(4);
        program.Form().Exit1->trigger();
    }
    EXPECT_FALSE(program.Form().isVisible());
    EXPECT_EQ(File(), before);
    const Lines shown = boxes.TakeTexts();
    // (The limit stops the window layout's save too, which says so in a box of its own.)
    ASSERT_GE(shown.size(), 1u);
    const std::string lost = "The changes to " + std::string(GetParam().fileName) +
                             " could not be saved before closing and are lost: ";
    EXPECT_EQ(shown[0].rfind(lost, 0), 0u) << shown[0];
    EXPECT_GT(shown[0].size(), lost.size());
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].find("data file"), std::string::npos) << shown[i];
}

INSTANTIATE_TEST_SUITE_P(Lists, UnsavedListAtExit, testing::ValuesIn(kLists),
                         [](const testing::TestParamInfo<ListCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace corvane
