#pragma once

// The window flags of a dialog with a fixed-size dialog border: a title, the
// system menu and a close box, no resizing and no minimise or maximise boxes.

#include <Qt>

namespace corvane {

inline constexpr Qt::WindowFlags kDialogBorder = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                 Qt::WindowCloseButtonHint;

}  // namespace corvane
