// Edit > Templates... in the real main window: templates kept, renamed, deleted
// and used, Templates.dat as it is on disk, and a damaged file kept aside.

#include <gtest/gtest.h>

#include <fstream>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "messaging/ui/tdlg_template_name.h"
#include "messaging/ui/tdlg_templates.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/win1252.h"
#include "tests/support/box_recorder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

using test::BoxRecorder;
using test::ModalScript;

// Names come in row order, top to bottom, which the tests compare against the expected sort.
std::vector<std::string> ListedNames(const TdlgTemplates& dialog) {
    std::vector<std::string> names;
    for (int row = 0; row < dialog.lbTemplates->count(); ++row)
        names.push_back(FromQString(dialog.lbTemplates->item(row)->text()));
    return names;
}

void SelectTemplate(TdlgTemplates& dialog, const std::string& name) {
    const QList<QListWidgetItem*> found =
        dialog.lbTemplates->findItems(ToQString(name), Qt::MatchExactly);
    // Exactly one exact match is required; a failed ASSERT ends only this helper, not the calling
    // test.
    ASSERT_EQ(found.size(), 1) << name;
    // Rename and Delete in the tests below act on the item made current here.
    dialog.lbTemplates->setCurrentItem(found.front());
}

// Answers the name dialog with `name`.
void ThenName(ModalScript& modal, std::string name, std::string expectStart = {}) {
    // The handler copies name and expectStart, because it runs only when the program later shows
    // the name form; the field is expected to be empty for a new template and to hold the old name
    // on a rename.
    modal.ThenForm<TdlgTemplateName>([name, expectStart](TdlgTemplateName& dialog) {
        EXPECT_EQ(FromQString(dialog.edName->text()), expectStart);
        dialog.edName->setText(ToQString(name));
        return int(QDialog::Accepted);
    });
}

class TemplatesWindowTest : public ::testing::Test {
  protected:
    std::string TemplateFile() const {
        return test::ReadFileBytes(program.DataFolder() + "/Templates.dat");
    }
    void WriteTemplateFile(const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the program reads it.
        std::ofstream(program.DataFolder() + "/Templates.dat", std::ios::binary) << bytes;
    }

    test::ProgramFixture program;
    BoxRecorder boxes;
};

TEST_F(TemplatesWindowTest, TemplatesAreKeptRenamedDeletedAndUsed) {
    TForm1& form = program.Start();
    ModalScript modal;

    // Two messages kept from the editor.
    program.SetMemoText("Dear {first}, the shop opens at 9.");
    // The Templates form is queued first, and the name form that Add opens inside it takes the
    // handler queued next by ThenName, although that call comes after this one.
    modal.ThenShown<TdlgTemplates>([&](TdlgTemplates& dialog) {
        EXPECT_TRUE(ListedNames(dialog).empty());
        EXPECT_FALSE(dialog.btnUse->isEnabled());
        dialog.btnAdd->click();
        EXPECT_EQ(ListedNames(dialog), std::vector<std::string>{"Opening"});
        EXPECT_EQ(dialog.memoText->toPlainText(), "Dear {first}, the shop opens at 9.");
        dialog.btnClose->click();
    });
    ThenName(modal, "Opening");
    form.Templates1->trigger();
    // A text with spaces is stored in quotes after the name and a comma, and each line ends in CR
    // LF.
    EXPECT_EQ(TemplateFile(), "Opening,\"Dear {first}, the shop opens at 9.\"\r\n");

    program.SetMemoText("Closed today");
    modal.ThenShown<TdlgTemplates>([&](TdlgTemplates& dialog) {
        dialog.btnAdd->click();
        // " closed " was trimmed to closed and sorts before Opening, so the order ignores case; by
        // byte value 'O' would come before 'c'. The new template becomes the current row.
        EXPECT_EQ(ListedNames(dialog), (std::vector<std::string>{"closed", "Opening"}));
        EXPECT_EQ(dialog.lbTemplates->currentRow(), 0);
        // Renamed, it moves into its place by name.
        SelectTemplate(dialog, "Opening");
        dialog.btnRename->click();
        EXPECT_EQ(ListedNames(dialog), (std::vector<std::string>{"closed", "Morning"}));
        dialog.btnClose->click();
    });
    // The two name forms come in order: Add's first, then Rename's, which starts with the old
    // name.
    ThenName(modal, " closed ");
    ThenName(modal, "Morning", "Opening");
    form.Templates1->trigger();
    EXPECT_EQ(TemplateFile(),
              "closed,\"Closed today\"\r\nMorning,\"Dear {first}, the shop opens at 9.\"\r\n");

    // Deleting asks first; No keeps it.
    boxes.Script(BoxAnswer::No);
    // Answers are used in order: the first Delete gets No and keeps both templates, and the second
    // gets Yes.
    boxes.Script(BoxAnswer::Yes);
    program.SetMemoText("typed");
    modal.ThenShown<TdlgTemplates>([&](TdlgTemplates& dialog) {
        SelectTemplate(dialog, "closed");
        dialog.btnDelete->click();
        EXPECT_EQ(ListedNames(dialog).size(), 2u);
        dialog.btnDelete->click();
        EXPECT_EQ(ListedNames(dialog), std::vector<std::string>{"Morning"});
        // Use puts the text into the editor and closes the dialog.
        dialog.btnUse->click();
    });
    form.Templates1->trigger();
    const std::vector<BoxRequest> asked = boxes.Take();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "Delete the template \"closed\"?");
    EXPECT_EQ(asked[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(TemplateFile(), "Morning,\"Dear {first}, the shop opens at 9.\"\r\n");
    EXPECT_EQ(program.MemoText(), "Dear {first}, the shop opens at 9.");
    // The text it replaced is kept for Restore Message.
    EXPECT_EQ(form.State().SavedMessage, "typed");
    EXPECT_TRUE(form.RestoreMessage1->isEnabled());
    // The counter counts the text as it goes to a typed number.
    EXPECT_EQ(form.StatusBar1->PanelText(0), "27/160");
    EXPECT_EQ(form.CounterNote->text(), "fields empty for a typed number");
}

TEST_F(TemplatesWindowTest, ANameTakenIgnoringCaseOrAnEmptyEditorIsRefused) {
    WriteTemplateFile("Opening,\"We open at 9\"\r\n");
    TForm1& form = program.Start();
    ModalScript modal;
    program.SetMemoText("");
    modal.ThenShown<TdlgTemplates>([&](TdlgTemplates& dialog) {
        EXPECT_EQ(ListedNames(dialog), std::vector<std::string>{"Opening"});
        dialog.btnAdd->click();  // nothing to keep: no name asked for
        dialog.btnClose->click();
    });
    // No name form is queued for this opening, since Add asks for none; a queued handler left
    // unused would fail the test when modal goes.
    form.Templates1->trigger();
    program.SetMemoText("Another");
    modal.ThenShown<TdlgTemplates>([&](TdlgTemplates& dialog) {
        dialog.btnAdd->click();
        dialog.btnClose->click();
    });
    // OPENING clashes with Opening because names are compared ignoring case; the refusal leaves
    // both the file and the editor as they were.
    ThenName(modal, "OPENING");
    form.Templates1->trigger();

    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "There is no message in the editor to keep as a template.");
    EXPECT_EQ(shown[1].text, "There is already a template of that name.");
    EXPECT_EQ(shown[1].icon, BoxIcon::Exclamation);
    EXPECT_EQ(TemplateFile(), "Opening,\"We open at 9\"\r\n");
    EXPECT_EQ(program.MemoText(), "Another");
}

TEST_F(TemplatesWindowTest, AHundredIsTheMost) {
    std::string file;
    // 100 + i keeps each name at three digits, T100 to T199, so their order by name is the order
    // written.
    for (int i = 0; i < 100; ++i)
        file += "T" + std::to_string(100 + i) + ",x\r\n";
    WriteTemplateFile(file);
    TForm1& form = program.Start();
    ModalScript modal;
    program.SetMemoText("One more");
    modal.ThenShown<TdlgTemplates>([&](TdlgTemplates& dialog) {
        EXPECT_EQ(dialog.lbTemplates->count(), 100);
        // The hundred-and-first template is refused before any name is asked for, so no name form
        // is queued.
        dialog.btnAdd->click();
        dialog.btnClose->click();
    });
    form.Templates1->trigger();
    EXPECT_EQ(
        boxes.TakeTexts(),
        std::vector<std::string>{"At most 100 templates can be kept. Delete one to make room."});
    EXPECT_EQ(TemplateFile(), file);
}

// Lines that are no template are kept in a copy of the whole file, the user is
// told where, and the file is written again with what could be read.
TEST_F(TemplatesWindowTest, ADamagedTemplateFileIsKeptAsideAndTheRestLoads) {
    // Lonely has one field and Three,fields,here has three, so neither is a template; good repeats
    // Good ignoring case. Only Good and Later load.
    const std::string damaged =
        "Good,\"Hello {name}\"\r\nLonely\r\nThree,fields,here\r\ngood,\"name "
        "taken\"\r\nLater,fine\r\n";
    WriteTemplateFile(damaged);
    TForm1& form = program.Start();
    ModalScript modal;
    modal.ThenShown<TdlgTemplates>([&](TdlgTemplates& dialog) {
        EXPECT_EQ(ListedNames(dialog), (std::vector<std::string>{"Good", "Later"}));
        dialog.btnClose->click();
    });
    form.Templates1->trigger();

    const std::vector<std::string> texts = boxes.TakeTexts();
    ASSERT_EQ(texts.size(), 1u);
    const std::string told =
        "Templates.dat could not be read in full. The original file was kept as ";
    ASSERT_EQ(texts[0].substr(0, told.size()), told);
    // The rest of the box text is taken as the path of the copy, which must hold the damaged bytes
    // unchanged.
    const std::string copy = texts[0].substr(told.size());
    EXPECT_EQ(test::ReadFileBytes(copy), damaged);
    EXPECT_EQ(QDir(QString::fromStdString(program.DataFolder()))
                  .entryList({"Templates.dat.damaged-*"})
                  .size(),
              1);
    EXPECT_EQ(TemplateFile(), "Good,\"Hello {name}\"\r\nLater,fine\r\n");

    // Opened again, the file is whole: nothing more to keep or tell.
    modal.ThenShown<TdlgTemplates>([&](TdlgTemplates& dialog) { dialog.btnClose->click(); });
    form.Templates1->trigger();
    EXPECT_TRUE(boxes.Take().empty());
}

// A line that cannot be read at all (a zero byte in it) is set aside as in the
// other data files; the user is told when the dialog opens, not at a later change.
TEST_F(TemplatesWindowTest, ATemplateFileWithAZeroByteIsKeptAsideWhenTheDialogOpens) {
    // The length 36 is given because a std::string built from the literal alone would end at the
    // zero byte; the lines are 11, 13 and 12 bytes.
    const std::string damaged = std::string("First,one\r\nBro\0ken,two\r\nLast,three\r\n", 36);
    WriteTemplateFile(damaged);
    TForm1& form = program.Start();
    ModalScript modal;
    std::vector<std::string> listed;
    modal.ThenShown<TdlgTemplates>([&](TdlgTemplates& dialog) {
        listed = ListedNames(dialog);
        dialog.btnClose->click();
    });
    form.Templates1->trigger();

    const std::vector<std::string> texts = boxes.TakeTexts();
    ASSERT_EQ(texts.size(), 1u);
    const std::string told =
        "Templates.dat could not be read in full. The original file was kept as ";
    ASSERT_EQ(texts[0].substr(0, told.size()), told);
    // Here the path ends at the first CR in the box text; the text from there on is not part of
    // it.
    EXPECT_EQ(test::ReadFileBytes(texts[0].substr(told.size(), texts[0].find('\r') - told.size())),
              damaged);
    // The line before the zero byte loads, whatever becomes of the lines after it.
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), "First");
    const std::string now = TemplateFile();
    EXPECT_EQ(now.find('\0'), std::string::npos);
    // The first 11 bytes are the first line, kept exactly as written.
    EXPECT_EQ(now.substr(0, 11), "First,one\r\n");
}

}  // namespace
}  // namespace corvane
