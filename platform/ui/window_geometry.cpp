/*
 * Saves and restores window geometry and header column widths. SetGeometry applies stored values,
 * then KeepOnScreen checks that the frame's top band can still be grabbed on some screen. If not,
 * it shrinks the window to fit the screen whose centre is nearest and moves it inside that
 * screen's available area.
 */
#include "platform/ui/window_geometry.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace corvane {

namespace {

// How much of a window's top band must show on some screen for it to count as
// reachable: enough to grab it by its title bar.
constexpr int kVisibleWidth = 100;
constexpr int kVisibleHeight = 30;

// A frame counts as reachable when one screen shows the required part of its top band. For a frame
// 50 pixels wide, 50 visible pixels of width are enough.
bool Reachable(const QRect& frame) {
    const QRect topBand(frame.left(), frame.top(), frame.width(),
                        std::min(frame.height(), kVisibleHeight));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(topBand);
        if (seen.width() >= std::min(kVisibleWidth, frame.width()) &&
            seen.height() >= std::min(kVisibleHeight, frame.height()))
            return true;
    }
    return false;
}

// Squared distance between centres, in long long so large coordinates cannot overflow int. If
// there are no screens, the primary screen is returned, which may be null.
const QScreen* NearestScreen(const QRect& frame) {
    const QScreen* nearest = QGuiApplication::primaryScreen();
    long long best = LLONG_MAX;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QPoint offset = screen->availableGeometry().center() - frame.center();
        const long long distance = 1LL * offset.x() * offset.x() + 1LL * offset.y() * offset.y();
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

void KeepOnScreen(QWidget& window) {
    const QRect frame = window.frameGeometry();
    if (Reachable(frame))
        return;
    const QScreen* screen = NearestScreen(frame);
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    // The frame around the window belongs to the window manager; keep room for it.
    const QSize extra = frame.size() - window.size();
    // For example, on an available area of 1920x1040 with a border of 10x30, a 2000x900 window
    // becomes 1910x900. The frame is then 1920 wide and lands at the area's left edge.
    const QSize fitted(std::min(window.width(), available.width() - extra.width()),
                       std::min(window.height(), available.height() - extra.height()));
    if (fitted != window.size())
        window.resize(fitted);
    // The frame is read again after the resize, because the size limits may have kept a size other
    // than the fitted one.
    const QRect sized = window.frameGeometry();
    const int left =
        std::clamp(sized.left(), available.left(), available.right() + 1 - sized.width());
    const int top =
        std::clamp(sized.top(), available.top(), available.bottom() + 1 - sized.height());
    // The max keeps the top-left corner inside the area even when the window, held by its size
    // limits, is larger than the area.
    window.move(std::max(left, available.left()), std::max(top, available.top()));
}

}  // namespace

WindowGeometry GeometryOf(const QWidget& window) {
    return {window.y(), window.x(), window.width(), window.height()};
}

void SetGeometry(QWidget& window, const WindowGeometry& geometry) {
    // KeepOnScreen runs after both the move and the resize, so it checks the final frame.
    window.move(geometry.Left, geometry.Top);
    window.resize(geometry.Width, geometry.Height);
    KeepOnScreen(window);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

std::vector<int> ColumnWidthsOf(const QHeaderView& header) {
    std::vector<int> widths;
    widths.reserve(std::size_t(header.count()));
    for (int i = 0; i < header.count(); ++i)
        widths.push_back(header.sectionSize(i));
    return widths;
}

void SetColumnWidths(QHeaderView& header, const std::vector<int>& widths) {
    // If there are fewer widths than sections, the remaining sections keep their current width.
    const int count = std::min<int>(header.count(), int(widths.size()));
    for (int i = 0; i < count; ++i)
        header.resizeSection(i, widths[std::size_t(i)]);
}

}  // namespace corvane
