#pragma once

#include "widgets/basics/tap_surface.h"

class IconGlyph;
class TextBlock;

// The colour of a StatTile's glyph.
enum class StatTone { normal, positive, warning };

// A figure tile of dashboards and reports; the figure shrinks to stay on one line.
class StatTile : public TapSurface {
    Q_OBJECT
public:
    struct Options {
        QString label{};
        QString value{}; // already formatted
        QString caption{};
        char32_t icon = 0;
        StatTone tone = StatTone::normal;
        std::function<void()> onTap{};
    };

    explicit StatTile(Options options, QWidget* parent = nullptr);

    IconGlyph* iconGlyph() const { return _icon; }
    TextBlock* valueBlock() const { return _value; }
    TextBlock* captionBlock() const { return _caption; }

    static constexpr qreal radius = 22;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconGlyph* _icon = nullptr;
    TextBlock* _value;
    TextBlock* _caption = nullptr;
};
