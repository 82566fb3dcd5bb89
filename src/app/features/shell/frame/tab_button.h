#pragma once

#include "widgets/basics/pressable.h"
#include "widgets/glass/glass.h"

#include <QString>

#include <functional>

// One slot of the glass tab bar: a 22-pixel icon above the label, in the primary colour when
// selected, else in the foreground colour. Shrinks to 0.88 while pressed.
class TabButton : public Pressable {
    Q_OBJECT
public:
    TabButton(char32_t icon, const QString& label, bool selected, std::function<void()> onTap,
              QWidget* parent = nullptr);

    QString label() const { return _label; }
    char32_t icon() const { return _icon; }
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);

    static constexpr qreal tabPressedScale = 0.88;

private:
    char32_t _icon;
    QString _label;
    bool _selected;
    QWidget* _face = nullptr;
};

// The round "Vender" button beside the bar: a 64 × 64 circle in the primary colour with a soft
// shadow, a white icon above the white label. Shrinks to 0.9 while pressed.
class SellButton : public Pressable {
    Q_OBJECT
public:
    SellButton(char32_t icon, std::function<void()> onTap, QWidget* parent = nullptr);

    static constexpr int diameter = 64;
    static constexpr qreal sellPressedScale = 0.9;
};

namespace tab_button {

// The primary circle of the sell button; a glass surface only for its shadows.
class SellSurface : public Glass {
    Q_OBJECT
public:
    explicit SellSurface(char32_t icon, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t _icon;
};

} // namespace tab_button
