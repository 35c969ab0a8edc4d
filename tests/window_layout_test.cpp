// Window and grid layouts kept in the registry file: the store itself, and the
// main window restoring its layout when created and saving it when closed.

#include "settings/window_layout.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <filesystem>

#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "platform/registry_file.h"
#include "platform/ui/notices.h"
#include "platform/ui/window_geometry.h"
#include "settings/settings_store.h"
#include "tests/support/box_recorder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_profile.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The key for the log window's layout under the program key, used to read back what
// SaveWindowLayout wrote for "WINLOG".
const std::string kLayoutKey = std::string(kProgramKey) + "WINLOG";

class WindowLayoutTest : public ::testing::Test {
  protected:
    const std::string& RegistryPath() const { return profile.Environment().registryPath; }

    // Opens the window's key under the program key, creating it when missing, and hands the
    // registry to access. A failing ASSERT here only leaves this helper, not the whole test.
    template <typename Access>
    void WithLayoutKey(const std::string& windowKey, Access access) {
        Registry registry(RegistryPath());
        ASSERT_TRUE(registry.OpenKey(std::string(kProgramKey) + windowKey, true));
        access(registry);
    }

    // Opening with create set to false tells whether the key exists without making it.
    bool LayoutKeyExists(const std::string& windowKey) {
        return Registry(RegistryPath()).OpenKey(std::string(kProgramKey) + windowKey, false);
    }

    test::TempProfile profile;
    test::BoxRecorder boxes;
};

// Fields run top, left, width, height. In "a stray value", Depth 9 is never read and only the
// fourth field becomes 420.
TEST_F(WindowLayoutTest, StoredValuesReplaceOnlyTheirOwnFields) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> stored;
        WindowGeometry expected;
    };
    const WindowGeometry designed{111, 225, 469, 558};
    const Case cases[] = {
        {"nothing stored", {}, designed},
        {"only Left", {{"Left", 40}}, {111, 40, 469, 558}},
        {"all four", {{"Top", 5}, {"Left", 6}, {"Width", 700}, {"Height", 500}}, {5, 6, 700, 500}},
        {"a stray value", {{"Depth", 9}, {"Height", 420}}, {111, 225, 469, 420}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // &c - cases is the case's index, so each case writes to its own key (W0, W1 and so on)
        // and values stored for one case cannot leak into the next.
        const std::string key = std::string("W") + std::to_string(&c - cases);
        for (const auto& [name, value] : c.stored)
            WithLayoutKey(key, [&](Registry& r) { r.WriteInteger(name, value); });
        WindowGeometry geometry = designed;
        // ShowNotices passes the restore's notices to the box presenter, where the BoxRecorder
        // catches them.
        ShowNotices(RestoreWindowLayout(RegistryPath(), key, geometry));
        EXPECT_EQ(geometry, c.expected);
    }
}

// Restoring from a missing key leaves the geometry unchanged but creates the key.
TEST_F(WindowLayoutTest, RestoringCreatesTheEmptyKeyOnFirstUse) {
    ASSERT_FALSE(LayoutKeyExists("WINADDBOOK"));
    WindowGeometry geometry{1, 2, 3, 4};
    ShowNotices(RestoreWindowLayout(RegistryPath(), "WINADDBOOK", geometry));
    EXPECT_EQ(geometry, (WindowGeometry{1, 2, 3, 4}));
    EXPECT_TRUE(LayoutKeyExists("WINADDBOOK"));
}

// A string stored under Top gives one exception box that names the value, and Width is still read.
TEST_F(WindowLayoutTest, WrongTypedValueIsShownAndTheOthersAreStillTaken) {
    WithLayoutKey("WINDOW", [](Registry& r) {
        r.WriteString("Top", "high");
        r.WriteInteger("Width", 300);
    });
    WindowGeometry geometry{1, 2, 3, 4};
    ShowNotices(RestoreWindowLayout(RegistryPath(), "WINDOW", geometry));
    EXPECT_EQ(geometry, (WindowGeometry{1, 2, 300, 4}));
    const std::vector<BoxRequest> shown = boxes.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, BoxKind::Exception);
    EXPECT_EQ(shown[0].text, "Invalid data type for 'Top'");
}

// Besides the values themselves, the positions of the quoted names in the file text must follow
// the order Top, Left, Width, Height.
TEST_F(WindowLayoutTest, SavesTheFourValuesInOrder) {
    ShowNotices(SaveWindowLayout(RegistryPath(), "WINLOG", {10, 20, 640, 480}));
    Registry registry(RegistryPath());
    ASSERT_TRUE(registry.OpenKey(kLayoutKey, false));
    EXPECT_EQ(registry.ReadInteger("Top"), 10);
    EXPECT_EQ(registry.ReadInteger("Left"), 20);
    EXPECT_EQ(registry.ReadInteger("Width"), 640);
    EXPECT_EQ(registry.ReadInteger("Height"), 480);
    const std::string text = test::ReadFileBytes(RegistryPath());
    const auto at = [&](const char* name) { return text.find(std::string("\"") + name + "\""); };
    EXPECT_LT(at("Top"), at("Left"));
    EXPECT_LT(at("Left"), at("Width"));
    EXPECT_LT(at("Width"), at("Height"));
}

// Column n is read from COLn only for n below the vector's size. With six columns, COL6, COL7 and
// COL10 are ignored, and the stored 51 replaces the preset 99.
TEST_F(WindowLayoutTest, GridColumnsBeyondTheCountAreIgnored) {
    WithLayoutKey("WINLOG", [](Registry& r) {
        for (int i = 0; i < 8; ++i)
            r.WriteInteger("COL" + std::to_string(i), 50 + i);
        r.WriteInteger("COL10", 7);
    });
    std::vector<int> widths(6, 64);
    widths[1] = 99;
    ShowNotices(RestoreGridColumns(RegistryPath(), "WINLOG", widths));
    EXPECT_EQ(widths, (std::vector<int>{50, 51, 52, 53, 54, 55}));

    // Columns with no stored width keep theirs.
    std::vector<int> more(12, 64);
    ShowNotices(RestoreGridColumns(RegistryPath(), "WINLOG", more));
    // With twelve columns, COL8, COL9 and COL11 are absent and keep 64, while COL10 gives 7.
    EXPECT_EQ(more, (std::vector<int>{50, 51, 52, 53, 54, 55, 56, 57, 64, 64, 7, 64}));
}

// The widths set on one header go through the registry and onto a second view of the same model,
// which must end up with the same six widths.
TEST_F(WindowLayoutTest, GridColumnWidthsGoThroughTheRegistryAndBack) {
    QStandardItemModel model(3, 6);
    QTableView grid;
    grid.setModel(&model);
    const std::vector<int> set = {40, 90, 120, 70, 64, 200};
    SetColumnWidths(*grid.horizontalHeader(), set);
    ShowNotices(
        SaveGridColumns(RegistryPath(), "WINLOG", ColumnWidthsOf(*grid.horizontalHeader())));

    QTableView other;
    other.setModel(&model);
    std::vector<int> widths = ColumnWidthsOf(*other.horizontalHeader());
    ShowNotices(RestoreGridColumns(RegistryPath(), "WINLOG", widths));
    SetColumnWidths(*other.horizontalHeader(), widths);
    EXPECT_EQ(ColumnWidthsOf(*other.horizontalHeader()), set);
}

// The main window: restored in its create steps, saved in its close steps.
class MainWindowLayoutTest : public WindowLayoutTest {
  protected:
    // Gives the profile a data folder and one setting, so creating the windows starts from an
    // existing profile rather than from one with no settings.
    MainWindowLayoutTest() {
        fs::create_directories(profile.DataFolder());
        profile.WithSettings([](Registry& r) { r.WriteInteger("ServerIPPort", 2708); });
    }
    std::unique_ptr<ProgramWindows> windows;
};

TEST_F(MainWindowLayoutTest, FirstStartKeepsTheDesignedLayoutAndCreatesTheKey) {
    windows = CreateProgramWindows(profile.Environment());
    EXPECT_EQ(GeometryOf(*windows->Form1), (WindowGeometry{111, 225, 469, 558}));
    EXPECT_TRUE(LayoutKeyExists("WINDOW"));
}

// Only the stored width of 100 changes; it is raised to 250, while the other three values are
// taken as stored.
TEST_F(MainWindowLayoutTest, StoredLayoutIsRestoredWithinTheSizeLimits) {
    WithLayoutKey("WINDOW", [](Registry& r) {
        r.WriteInteger("Top", 20);
        r.WriteInteger("Left", 30);
        r.WriteInteger("Width", 100);  // below the minimum width of 250
        r.WriteInteger("Height", 400);
    });
    windows = CreateProgramWindows(profile.Environment());
    EXPECT_EQ(GeometryOf(*windows->Form1), (WindowGeometry{20, 30, 250, 400}));
}

// The bad Left value gives one box, the Signature setting is still read afterwards, and x() keeps
// 225, the designed left.
TEST_F(MainWindowLayoutTest, WrongTypedValueIsShownAndTheStartGoesOn) {
    WithLayoutKey("WINDOW", [](Registry& r) { r.WriteString("Left", "x"); });
    profile.WithSettings([](Registry& r) { r.WriteString("Signature", "Ann"); });
    windows = CreateProgramWindows(profile.Environment());
    EXPECT_EQ(boxes.TakeTexts(), std::vector<std::string>{"Invalid data type for 'Left'"});
    EXPECT_EQ(windows->Form1->State().SignatureSuffix, " <Ann>");
    EXPECT_EQ(windows->Form1->x(), 225);
}

// Each stored window lies off the available screen. After creation, the frame's top-left corner
// must be on the screen and the size kept, except that a width larger than the screen is cut to
// the screen's width.
TEST_F(MainWindowLayoutTest, WindowStoredOffScreenComesBackOntoTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        WindowGeometry stored;
        QSize expectedSize;
    };
    const Case cases[] = {
        {"far right", {100, screen.right() + 2000, 469, 558}, {469, 558}},
        {"above", {-5000, 100, 469, 558}, {469, 558}},
        {"left, larger than the screen",
         {0, -9000, screen.width() + 500, 558},
         {screen.width(), 558}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowNotices(SaveWindowLayout(RegistryPath(), "WINDOW", c.stored));
        windows = CreateProgramWindows(profile.Environment());
        const QRect frame = windows->Form1->frameGeometry();
        EXPECT_EQ(windows->Form1->size(), c.expectedSize);
        EXPECT_TRUE(screen.contains(frame.topLeft())) << frame.x() << "," << frame.y();
        // The previous windows are destroyed before the next case stores its layout and creates
        // new ones.
        windows.reset();
    }
}

TEST_F(MainWindowLayoutTest, WindowPartlyOnScreenStaysWhereItWas) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A left edge 200 inside the screen's right edge leaves the window partly visible, so it is
    // not moved.
    const WindowGeometry stored{screen.top() + 10, screen.right() - 200, 469, 558};
    ShowNotices(SaveWindowLayout(RegistryPath(), "WINDOW", stored));
    windows = CreateProgramWindows(profile.Environment());
    EXPECT_EQ(GeometryOf(*windows->Form1), stored);
}

TEST_F(MainWindowLayoutTest, ClosingSavesTheLayout) {
    windows = CreateProgramWindows(profile.Environment());
    TForm1& form = *windows->Form1;
    form.move(60, 70);
    form.resize(500, 450);
    form.close();
    WindowGeometry saved{};
    ShowNotices(RestoreWindowLayout(RegistryPath(), "WINDOW", saved));
    // move(60, 70) sets x to 60 and y to 70, so the saved geometry reads top 70, left 60.
    EXPECT_EQ(saved, (WindowGeometry{70, 60, 500, 450}));
}

}  // namespace
}  // namespace corvane
