#pragma once

// Buttons of a kind, OK, Cancel or Close, like the classic toolkit's bitmap
// buttons: the caption with the kind's glyph beside it. The glyph comes from the
// desktop's icon theme ("dialog-ok", "dialog-cancel", "window-close"), and from
// the style's standard icons when the theme has none, so the buttons look like
// the other programs on the same desktop. Every OK-, Cancel- or Close-kind button
// gets its glyph here.

#include <QIcon>

class QAbstractButton;
class QStyle;

namespace corvane {

enum class ButtonKind { OK, Cancel, Close };

// The glyph of a kind: the icon theme's, else `style`'s standard icon.
QIcon ButtonKindGlyph(ButtonKind kind, const QStyle& style);

// Gives the button the glyph of its kind, in its own style.
void SetButtonKind(QAbstractButton& button, ButtonKind kind);

}  // namespace corvane
