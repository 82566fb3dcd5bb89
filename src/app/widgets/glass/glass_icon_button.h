#pragma once

#include "widgets/basics/pressable.h"

class IconGlyph;

// A round glass button holding one glyph, with a tooltip. Without `onPressed` it is disabled
// but still shows its tooltip.
class GlassIconButton : public Pressable {
    Q_OBJECT
public:
    GlassIconButton(char32_t icon, std::function<void()> onPressed, const QString& tooltip,
                    int size = 40, QWidget* parent = nullptr);

    IconGlyph* glyph() const { return _glyph; }

private:
    GlassIconButton(IconGlyph* glyph, std::function<void()> onPressed, const QString& tooltip,
                    int size, QWidget* parent);

    IconGlyph* _glyph;
};
