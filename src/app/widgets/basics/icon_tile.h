#pragma once

#include "widgets/basics/icon_glyph.h"

// A white glyph on a filled square with rounded corners (rows use a side of 30).
class IconTile : public IconGlyph {
    Q_OBJECT
public:
    IconTile(char32_t icon, const theme::ThemeColor& color, int size, QWidget* parent = nullptr);
};
