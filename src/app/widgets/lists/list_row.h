#pragma once

#include "style/theme/theme_color.h"
#include "widgets/basics/tap_surface.h"

#include <optional>

class IconGlyph;
class TextBlock;

// A settings-like row of a ListSection: glyph or leading control, title and subtitle, value,
// trailing control and chevron.
class ListRow : public TapSurface {
    Q_OBJECT
public:
    struct Options {
        QString title{};
        char32_t icon = 0;
        theme::ThemeColor iconColor = QColor::fromRgba(0xFF0A84FF);
        QWidget* leading = nullptr; // in place of the glyph (a picture, an avatar)
        QString subtitle{};
        QString value{};
        QWidget* trailing = nullptr; // a switch, a badge
        std::function<void()> onTap{};
        std::optional<bool> showChevron{}; // none: shown for plain tappable rows
        bool destructive = false;
        bool accent = false;
        bool centered = false;
    };

    explicit ListRow(Options options, QWidget* parent = nullptr);

    // Whether the separators of a section must clear a glyph or leading control.
    bool hasLeadingVisual() const { return _hasLeadingVisual; }
    bool hasChevron() const { return _chevron != nullptr; }
    TextBlock* titleBlock() const { return _title; }
    // Null without a subtitle.
    TextBlock* subtitleBlock() const { return _subtitle; }
    TextBlock* valueBlock() const { return _value; }

    // Which corners the section rounds around this row, so the press stays inside them.
    void setRoundedEnds(bool top, bool bottom);

    static constexpr int minHeight = 52;

protected:
    QPainterPath focusRingPath() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _titleColumn = nullptr;
    TextBlock* _title = nullptr;
    TextBlock* _subtitle = nullptr;
    TextBlock* _value = nullptr;
    IconGlyph* _chevron = nullptr;
    bool _hasLeadingVisual = false;
    bool _roundTop = false;
    bool _roundBottom = false;
};
