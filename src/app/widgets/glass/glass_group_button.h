#pragma once

#include "style/theme/theme_color.h"
#include "widgets/basics/pressable.h"

class IconGlyph;

// One button of a GlassButtonGroup: a glyph in a target 40 pixels wide and as high as the
// group.
class GlassGroupButton : public Pressable {
    Q_OBJECT
public:
    GlassGroupButton(char32_t icon, std::function<void()> onPressed, const QString& tooltip,
                     const theme::ThemeColor& color = theme::ColorRole::foreground,
                     QWidget* parent = nullptr);

    IconGlyph* glyph() const { return _glyph; }
    QSize sizeHint() const override { return QSize(targetWidth, targetWidth); }

    static constexpr int targetWidth = 40;

private:
    GlassGroupButton(IconGlyph* glyph, std::function<void()> onPressed, const QString& tooltip,
                     QWidget* parent);

    IconGlyph* _glyph;
};
