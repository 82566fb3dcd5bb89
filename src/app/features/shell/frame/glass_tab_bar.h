#pragma once

#include "features/shell/frame/tab_bar.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class Glass;
class QVariantAnimation;
class SellButton;
class TabButton;

namespace glass_tab_bar {

// How the bar shows a choice of tabs: the slots, the sell button and the highlighted slot.
struct Layout {
    // The first tab to the point of sale, shown as the round button beside the bar.
    std::optional<AppTab> sellTab;
    // The other tabs, then "Más".
    QList<AppTab> barTabs;
    // The highlighted slot of barTabs; none on the point of sale and with nothing selected.
    std::optional<int> highlight;

    bool operator==(const Layout&) const = default;
};

Layout layoutFor(const QList<AppTab>& tabs, std::optional<int> selectedIndex, bool moreSelected);

} // namespace glass_tab_bar

// The floating bar of the narrow frame, 64 pixels high: a glass capsule divided into one equal
// slot per tab plus "Más", with a pill behind the highlighted slot that slides between slots,
// and, when the tabs include the point of sale, the round "Vender" button beside it. It holds
// no choice of its own: the frame tells it what is selected.
class GlassTabBar : public QWidget {
    Q_OBJECT
public:
    GlassTabBar(QList<AppTab> tabs, std::optional<int> selectedIndex, bool moreSelected,
                QWidget* parent = nullptr);

    // Rebuilds the slots only when the tabs changed, then shows the selection.
    void setTabs(const QList<AppTab>& tabs, std::optional<int> selectedIndex, bool moreSelected);
    // The pill slides to the new slot over 420 ms and fades in or out over 200 ms.
    void setSelection(std::optional<int> selectedIndex, bool moreSelected);

    const QList<AppTab>& tabs() const { return _tabs; }
    const glass_tab_bar::Layout& barLayout() const { return _layout; }
    std::optional<int> highlight() const { return _layout.highlight; }
    const QList<TabButton*>& buttons() const { return _buttons; }
    // Null without a sell tab.
    SellButton* sellButton() const { return _sell; }
    Glass* surface() const { return _glass; }
    // Where the pill is drawn now, in the slots' coordinates, and how opaque.
    QRectF pillRect() const;
    qreal pillOpacity() const;

    static constexpr int barHeight = 64;
    static constexpr int radius = 32;
    static constexpr int padding = 4;
    static constexpr int sellGap = 10;
    static constexpr int slideMs = 420;
    static constexpr int fadeMs = 200;

    // What a tap on a tab (the sell button included) and on "Más" asks for.
    void setOnTab(std::function<void(const AppTab& tab)> onTab) { _onTab = std::move(onTab); }
    void setOnMore(std::function<void()> onMore) { _onMore = std::move(onMore); }

private:
    void rebuild();
    void showSelection(bool animate);

    QList<AppTab> _tabs;
    std::function<void(const AppTab&)> _onTab;
    std::function<void()> _onMore;
    std::optional<int> _selectedIndex;
    bool _moreSelected = false;
    glass_tab_bar::Layout _layout;
    Glass* _glass = nullptr;
    QWidget* _slots = nullptr;
    QList<TabButton*> _buttons;
    SellButton* _sell = nullptr;
};
