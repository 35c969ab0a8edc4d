// The program as a desktop program: its icon, the glyphs of its OK-, Cancel-
// and Close-kind buttons from the icon theme, and its windows under a dark
// palette.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "contacts/ui/tfrm_address.h"
#include "contacts/ui/tfrm_edit_entry.h"
#include "platform/ui/bit_button.h"
#include "platform/ui/panel_status_bar.h"
#include "platform/ui/program_icon.h"
#include "tests/support/temp_profile.h"

namespace corvane {
namespace {

// The icon must offer exactly these six square sizes. Sorting by width makes the check independent
// of the order in which availableSizes lists them.
TEST(ProgramIcon, HasEverySizeAndADrawing) {
    const QIcon icon = ProgramIcon();
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes,
              (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    for (const QSize& size : sizes) {
        const QImage image = icon.pixmap(size).toImage();
        // The image must have the exact requested size before its corner and centre pixels are
        // read.
        ASSERT_EQ(image.size(), size);
        // Transparent in the corner, drawn in the middle.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size.width();
        EXPECT_EQ(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255) << size.width();
    }
}

// An icon theme of its own in a temporary folder, the only one searched while
// the test runs; the application's theme comes back afterwards.
class IconThemeScope {
  public:
    // Saves the current search paths and theme name before changing them, so the destructor can
    // put both back.
    explicit IconThemeScope(const QStringList& iconNames)
        : savedPaths_(QIcon::themeSearchPaths()), savedName_(QIcon::themeName()) {
        const QString theme = dir_.path() + "/cv-test";
        // A minimal theme: an index.theme that declares one fixed 16-pixel actions folder. Icon
        // lookup needs this before it finds any file in that folder.
        QDir().mkpath(theme + "/16x16/actions");
        QFile index(theme + "/index.theme");
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        index.write(
            "[Icon Theme]\nName=cv-test\nDirectories=16x16/actions\n\n"
            "[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        // Every glyph is the same solid colour, so one pixel tells a theme glyph apart from one
        // drawn by the style.
        QImage glyph(16, 16, QImage::Format_ARGB32);
        glyph.fill(QColor(0x12, 0x34, 0x56));
        for (const QString& name : iconNames)
            EXPECT_TRUE(glyph.save(theme + "/16x16/actions/" + name + ".png"));
        // Only the temporary folder is searched, so any name not written here cannot be found in a
        // system theme.
        QIcon::setThemeSearchPaths({dir_.path()});
        QIcon::setThemeName("cv-test");
    }
    ~IconThemeScope() {
        QIcon::setThemeSearchPaths(savedPaths_);
        QIcon::setThemeName(savedName_);
    }

  private:
    // Members are destroyed after the destructor body, so the folder goes only once the theme
    // settings have been restored.
    QTemporaryDir dir_;
    QStringList savedPaths_;
    QString savedName_;
};

// Renders at 16×16 in one fixed format, so icons from different sources compare pixel by pixel.
QImage Drawn(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct KindCase {
    ButtonKind kind;
    const char* themeName;
    QStyle::StandardPixmap standard;
};
// Each button kind, the theme name it should look up, and the standard pixmap it falls back on.
constexpr KindCase kKinds[] = {
    {ButtonKind::OK, "dialog-ok", QStyle::SP_DialogOkButton},
    {ButtonKind::Cancel, "dialog-cancel", QStyle::SP_DialogCancelButton},
    {ButtonKind::Close, "window-close", QStyle::SP_DialogCloseButton},
};

TEST(ButtonKind, GlyphComesFromTheIconTheme) {
    IconThemeScope theme({"dialog-ok", "dialog-cancel", "window-close"});
    for (const KindCase& c : kKinds) {
        QPushButton button("&Go");
        SetButtonKind(button, c.kind);
        // name() gives the theme name under which the icon was looked up.
        EXPECT_EQ(button.icon().name(), c.themeName);
        // The centre pixel has the solid glyph colour, which shows the theme file was used.
        EXPECT_EQ(Drawn(button.icon()).pixel(8, 8), qRgb(0x12, 0x34, 0x56)) << c.themeName;
        // Setting the kind leaves the text unchanged, including its mnemonic ampersand.
        EXPECT_EQ(button.text(), "&Go");
    }
}

TEST(ButtonKind, WithoutAThemeGlyphTheStyleDrawsOne) {
    // Only dialog-ok exists here, so Cancel and Close must fall back; OK is skipped because its
    // glyph is present.
    IconThemeScope theme({"dialog-ok"});
    for (const KindCase& c : kKinds) {
        if (c.kind == ButtonKind::OK)
            continue;
        QPushButton button;
        SetButtonKind(button, c.kind);
        ASSERT_FALSE(button.icon().isNull()) << c.themeName;
        // The fallback is compared by rendered pixels with the style's own standard icon for that
        // kind.
        EXPECT_EQ(Drawn(button.icon()), Drawn(button.style()->standardIcon(c.standard)))
            << c.themeName;
    }
}

TEST(ButtonKind, BitmapButtonsOfTheWindowsAreOfTheirKinds) {
    IconThemeScope theme({"dialog-ok", "dialog-cancel"});
    test::TempProfile profile;
    // Builds every program window against a throwaway profile, so the real buttons can be
    // inspected.
    const std::unique_ptr<ProgramWindows> windows = CreateProgramWindows(profile.Environment());
    TForm1& form = *windows->Form1;
    EXPECT_EQ(form.btnSend->icon().name(), "dialog-ok");
    EXPECT_EQ(form.btnClose->icon().name(), "dialog-cancel");
    EXPECT_EQ(windows->frmAddress->btnOK->icon().name(), "dialog-ok");
    EXPECT_EQ(windows->frmEditEntry->BitBtn1->icon().name(), "dialog-ok");
    EXPECT_EQ(windows->frmEditEntry->BitBtn2->icon().name(), "dialog-cancel");
}

// The relative luminance and contrast ratio of the web content guidelines.
double Luminance(QRgb rgb) {
    // Linearises one 0–255 channel: at or below 0.03928 it divides by 12.92, and above that it
    // uses the 2.4 power curve. So 0 gives 0 and 255 gives 1.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Green weighs most. White comes to 1.0 and black to 0.
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

// The contrast between the most common colour inside a label's frame (its
// background) and the colour that stands out most from it (its text).
double RenderedContrast(QLabel& label) {
    // Grabs only the contents rectangle, so the frame's colours are not counted.
    const QImage image =
        label.grab(label.contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    // The colour that covers the most pixels is taken as the background.
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    // Starts at 1, the ratio of a colour with itself, so a label of a single colour scores 1.
    double contrast = 1;
    for (const auto& [rgb, count] : counts) {
        // With 0.05 added to each luminance, the larger over the smaller is the ratio; white on
        // black gives 1.05 / 0.05 = 21.
        const double a = Luminance(rgb) + 0.05;
        const double b = Luminance(background) + 0.05;
        contrast = std::max(contrast, std::max(a, b) / std::min(a, b));
    }
    return contrast;
}

// Dark surfaces with light text. Every role the checks below compare is set, so none is left at a
// light default.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(0x2d, 0x2d, 0x30), base(0x1e, 0x1e, 0x1e), text(0xe8, 0xe8, 0xe8);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x55));
    dark.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x44));
    dark.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x28));
    dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

class DarkPaletteTest : public ::testing::Test {
  protected:
    // Installs the dark palette before each test and restores the saved one afterwards, so later
    // tests see the usual palette.
    DarkPaletteTest() : saved_(QApplication::palette()) { QApplication::setPalette(DarkPalette()); }
    ~DarkPaletteTest() override { QApplication::setPalette(saved_); }

    QPalette saved_;
};

// No window paints colours of its own: each widget of each window (those added
// later too) takes the desktop's palette, so a dark theme darkens all of them.
TEST_F(DarkPaletteTest, EveryWidgetOfEveryWindowTakesTheDesktopPalette) {
    test::TempProfile profile;
    std::filesystem::create_directories(profile.DataFolder());
    const std::unique_ptr<ProgramWindows> windows = CreateProgramWindows(profile.Environment());
    // An application style sheet can override palettes, so it must be empty for the palette checks
    // to mean anything.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    const QPalette::ColorRole roles[] = {
        QPalette::Window, QPalette::WindowText, QPalette::Base,      QPalette::Text,
        QPalette::Button, QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText};
    int checked = 0;
    // allWidgets covers every widget that exists, hidden ones included.
    for (QWidget* widget : QApplication::allWidgets()) {
        const QString name =
            widget->metaObject()->className() + QString(" ") + widget->objectName();
        EXPECT_TRUE(widget->styleSheet().isEmpty()) << name.toStdString();
        // The palette the application gives this widget's class. Equality on every role means the
        // widget set no colours of its own.
        const QPalette desktop = QApplication::palette(widget);
        for (const QPalette::ColorRole role : roles) {
            EXPECT_EQ(widget->palette().color(QPalette::Active, role),
                      desktop.color(QPalette::Active, role))
                << name.toStdString() << " role " << role;
        }
        ++checked;
    }
    // More than 20 widgets must be checked, so the loop cannot pass merely because few or no
    // widgets were there to check.
    EXPECT_GT(checked, 20);
}

// The title band and the status bar panels, the places where a program is most
// tempted to paint its own colours, read well under the dark palette.
TEST_F(DarkPaletteTest, TitleBandAndStatusPanelsStayReadable) {
    test::TempProfile profile;
    std::filesystem::create_directories(profile.DataFolder());
    const std::unique_ptr<ProgramWindows> windows = CreateProgramWindows(profile.Environment());
    TForm1& form = *windows->Form1;
    // Gives panel 1 text to measure; the assert below requires that Panel9 and panel 0 already
    // have text.
    form.StatusBar1->SetPanelText(1, "Sending 1 of 1");
    QLabel* const samples[] = {form.Panel9, form.StatusBar1->Panel(0), form.StatusBar1->Panel(1)};
    for (QLabel* label : samples) {
        ASSERT_FALSE(label->text().isEmpty());
        // Text must stand out from the background by a ratio of at least 7.
        EXPECT_GE(RenderedContrast(*label), 7.0) << label->text().toStdString();
        // The background is the dark one, not a light one painted over it.
        const QImage image = label->grab().toImage();
        // A pixel two in from the right edge at mid-height must have luminance under 0.1, which
        // catches a light background painted over the dark one.
        EXPECT_LT(Luminance(image.pixel(image.width() - 2, image.height() / 2)), 0.1)
            << label->text().toStdString();
    }
}

}  // namespace
}  // namespace corvane
