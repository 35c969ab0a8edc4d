#pragma once

// A window's position and size, and a grid's column widths, as the layout store
// keeps them.

#include <vector>

#include "platform/window_geometry.h"

class QHeaderView;
class QWidget;

namespace corvane {

// Left and top of the window's frame, and the window's own width and height.
WindowGeometry GeometryOf(const QWidget& window);

// Moves and sizes the window, each property on its own so the window's size limits
// apply, then brings it back onto a visible screen area when it lies off every
// screen (a monitor unplugged, a smaller resolution): onto the nearest screen, at
// its size where that fits.
void SetGeometry(QWidget& window, const WindowGeometry& geometry);

// Centres the window's frame on the primary screen's available area, as the
// dialogs that open in the middle of the desktop do when shown.
void CentreOnScreen(QWidget& window);

// The width of each section of the header, in order.
std::vector<int> ColumnWidthsOf(const QHeaderView& header);
// Gives each section the width at its index; widths beyond the sections are ignored.
void SetColumnWidths(QHeaderView& header, const std::vector<int>& widths);

}  // namespace corvane
