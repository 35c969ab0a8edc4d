/*
 * Picks a button kind's glyph. A fixed table gives each kind an icon theme name and a style
 * standard icon. The theme icon is used when the desktop theme has it; otherwise the style's icon
 * is used.
 */
#include "platform/ui/bit_button.h"

#include <QAbstractButton>
#include <QStyle>

namespace corvane {

namespace {

struct KindGlyph {
    const char* themeName;
    QStyle::StandardPixmap standard;
};

KindGlyph GlyphOf(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::OK:
            return {"dialog-ok", QStyle::SP_DialogOkButton};
        case ButtonKind::Cancel:
            return {"dialog-cancel", QStyle::SP_DialogCancelButton};
        case ButtonKind::Close:
            // Close leaves the switch to share the last return, which also serves any value
            // outside the enum.
            break;
    }
    return {"window-close", QStyle::SP_DialogCloseButton};
}

}  // namespace

QIcon ButtonKindGlyph(ButtonKind kind, const QStyle& style) {
    const KindGlyph glyph = GlyphOf(kind);
    const QString name = QString::fromLatin1(glyph.themeName);
    // Checking first keeps fromTheme from returning an empty icon when the theme lacks the name.
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return style.standardIcon(glyph.standard);
}

void SetButtonKind(QAbstractButton& button, ButtonKind kind) {
    button.setIcon(ButtonKindGlyph(kind, *button.style()));
}

}  // namespace corvane
