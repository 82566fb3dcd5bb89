#pragma once

#include "widgets/basics/tap_surface.h"

#include <QString>

#include <functional>
#include <optional>

class QVariantAnimation;
class TextBlock;

// One line of the side menu: an icon, the label and an optional trailing view (the expand
// chevron). A selected row stands on the sidebar's accent colour with the brand bar at its
// left edge; a nested row (a child page under an entry) is moved 28 pixels to the right. The
// widget includes the 2 pixels of space below the row, which take no taps.
class SideMenuRow : public TapSurface {
    Q_OBJECT
public:
    SideMenuRow(const QString& label, std::optional<char32_t> icon, bool nested,
                std::function<void()> onTap, QWidget* trailing = nullptr,
                QWidget* parent = nullptr);

    QString label() const { return _label; }
    bool isNested() const { return _nested; }
    bool isSelected() const { return _selected; }
    // The fill fades in or out over 200 ms unless `animate` is false.
    void setSelected(bool selected, bool animate = true);
    TextBlock* labelBlock() const { return _text; }
    QWidget* trailing() const { return _trailing; }

    // Where the row is drawn (without the space below it and the nesting offset).
    QRectF fillRect() const;
    // Where the brand bar is drawn when selected.
    QRectF barRect() const;
    // 0 unselected, 1 selected; in between while the fill animates.
    qreal selection() const { return _selection; }

    static constexpr int minHeight = 44;
    static constexpr int gapBelow = 2;
    static constexpr int nestedIndent = 28;
    static constexpr int selectMs = 200;

protected:
    QPainterPath focusRingPath() const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyWeight();

    QString _label;
    bool _nested;
    bool _selected = false;
    bool _hovered = false;
    qreal _selection = 0;
    TextBlock* _text = nullptr;
    QWidget* _trailing = nullptr;
    QVariantAnimation* _animation = nullptr;
};
