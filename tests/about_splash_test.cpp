// The about box and the splash window through their real widgets.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/ui/program_windows.h"
#include "app/ui/tabout_box.h"
#include "app/ui/tform1.h"
#include "app/ui/tfrm_splash.h"
#include "platform/version_info.h"
#include "tests/support/box_recorder.h"
#include "tests/support/modal_script.h"
#include "tests/support/program_fixture.h"

namespace corvane {
namespace {

using test::ModalScript;

// The five texts the tests compare, title first, in the order both expected lists give them.
QStringList Texts(const TAboutBox& box) {
    return {box.windowTitle(), box.ProductName->text(), box.Version->text(), box.Copyright->text(),
            box.Comments->text()};
}

TEST(AboutBox, FilledFromTheVersionInformationEachTimeItIsShown) {
    test::ProgramFixture program;
    TForm1& form = program.Start();
    const QStringList expected = {"About Corvane", "Corvane", "Version: 2.0.3.2",
                                  "Copyright: Copyright (C) 2026 Corvane Software", "Corvane"};
    ModalScript modal;
    // Two showings, each with its own scripted step, check that the labels are filled again on
    // every showing and not only the first.
    for (int showing = 0; showing < 2; ++showing) {
        modal.ThenForm<TAboutBox>([&](TAboutBox& box) {
            box.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
            EXPECT_EQ(Texts(box), expected);
            QTest::mouseClick(box.OKButton, Qt::LeftButton);
            EXPECT_FALSE(box.isVisible());
            return box.result();
        });
        form.About1->trigger();
    }
    // The record lists the splash title and the about box title.
    EXPECT_EQ(modal.Shown(), (std::vector<std::string>{"SMS Client", "About Corvane"}));
}

TEST(AboutBox, WithoutVersionInformationTheLabelsKeepTheirTexts) {
    // A default VersionInfo carries no version data, so the box keeps the texts it was designed
    // with.
    const VersionInfo none;
    TAboutBox box(none, nullptr);
    box.show();
    EXPECT_EQ(Texts(box), (QStringList{"About Corvane", "Product Name", "Version ", "Copyright ",
                                       "Comments."}));
    EXPECT_TRUE(box.OKButton->isDefault());
    // The icon label holds a picture even without version data.
    EXPECT_FALSE(box.ProgramIcon->pixmap().isNull());
    // The designed size, kept without version data.
    EXPECT_EQ(box.size(), QSize(298, 213));
}

TEST(Splash, ShowsTheProgramAndItsMaker) {
    TfrmSplash splash;
    EXPECT_EQ(splash.windowTitle(), "SMS Client");
    EXPECT_EQ(splash.Label1->text(), "Corvane");
    EXPECT_EQ(splash.Label1->font().pixelSize(), 21);
    // Each of the three lines must fit within 201 pixels in its own font.
    for (const QLabel* line : {splash.Label1, splash.Label2, splash.Label3})
        EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), 201);
    EXPECT_EQ(splash.Label2->text(), QString::fromUtf8("© 2026 Corvane Software"));
    EXPECT_EQ(splash.Label3->text(), "Wexcombe Services Ltd");
    EXPECT_EQ(splash.Panel1->height(), 117);
    EXPECT_EQ(splash.Image1->size(), QSize(49, 41));
    EXPECT_FALSE(splash.Image1->pixmap().isNull());  // the program's icon
    // A title bar without system menu or buttons.
    EXPECT_FALSE(splash.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(splash.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(splash.windowFlags() & Qt::WindowMinimizeButtonHint);
}

// Once the program has started the splash is hidden; it stays a top-level window and is not
// reparented.
TEST(Splash, HiddenOnceTheProgramHasStarted) {
    test::ProgramFixture program;
    program.Start();
    EXPECT_FALSE(program.Windows().frmSplash->isVisible());
    EXPECT_TRUE(program.Windows().frmSplash->isWindow());
}

}  // namespace
}  // namespace corvane
