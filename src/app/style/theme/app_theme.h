#pragma once

#include "style/theme/color_scheme.h"
#include "style/typography.h"

#include <QFont>
#include <QMargins>

#include <optional>

namespace theme {

// A corner radius this large makes a capsule or a circle; painters clamp it to half the
// shorter side.
inline constexpr qreal pillRadius = 999;

// The family at a size in logical pixels. Only the regular and semi-bold faces ship, so a
// medium weight resolves to regular.
QFont uiFont(qreal pixelSize, QFont::Weight weight = QFont::Normal);

struct TextStyles {
    QFont h1Large;
    QFont h1;
    QFont h2;
    QFont h3;
    QFont h4;
    QFont p;
    QFont blockquote;
    QFont table;
    QFont list;
    QFont lead;
    QFont large;
    QFont small;
    QFont muted;
};

struct ButtonColors {
    QColor background;
    QColor hover;
    QColor label;
    QColor pressed;
};

struct ButtonSize {
    int height = 0;
    int horizontalPadding = 0;
    int width = 0; // 0: as wide as the label and padding need
};

struct ButtonTheme {
    qreal radius = pillRadius;
    QFont label;
    qreal lineHeight = typography::button.lineHeight;
    ButtonColors primary;
    ButtonColors destructive;
    ButtonColors secondary;
    ButtonColors outline;
    ButtonColors ghost;
    QColor linkLabel;
    ButtonSize regular{44, 20};
    ButtonSize small{36, 14};
    ButtonSize large{52, 28};
    ButtonSize icon{44, 0, 44};
};

// Inputs, text areas and selects.
struct InputTheme {
    QColor background;
    qreal radius = 12;
    qreal borderWidth = 1.5;
    QColor border;
    QColor focusedBorder;
    QMargins padding{14, 12, 14, 12};
};

struct CardTheme {
    QColor background;
    int padding = 16;
    qreal radius = 22;
};

struct SwitchTheme {
    QColor thumb;
    QColor trackOn;
    QColor trackOff;
    int width = 51;
    int height = 31;
    int margin = 2;
    int animationMs = 220;
};

struct DialogTheme {
    qreal radius = 28;
    QColor background;
    QFont title;
    qreal titleLineHeight = typography::heading.lineHeight;
    int closeButtonSize = 32;
    int closeTop = 14;
    int closeRight = 14;
};

// Sheets from the bottom edge: only the top corners are rounded.
struct SheetTheme {
    qreal topRadius = 28;
    QColor background;
    int closeButtonSize = 36;
    int closeTop = 14;
    int closeLeft = 14;
};

struct AppTheme {
    Brightness brightness = Brightness::light;
    ColorScheme scheme;
    QString fontFamily;
    TextStyles text;
    ButtonTheme button;
    InputTheme input;
    CardTheme card;
    SwitchTheme toggle;
    DialogTheme dialog;
    SheetTheme sheet;
    qreal radius = 12;
};

AppTheme appTheme(Brightness brightness);

struct SearchDecoration {
    qreal radius = pillRadius;
    qreal borderWidth = 1.5;
    QColor border;
    QColor focusedBorder;
    std::optional<QColor> fill; // none: the field's own background shows
};

SearchDecoration searchDecoration(const ColorScheme& scheme);

} // namespace theme
