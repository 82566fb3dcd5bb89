/*
 * Turns a list of tabs and a selection into a row of equal slots with a sliding pill, plus a
 * separate round button for the new-sale tab. layoutFor does the index work without widgets;
 * rebuild makes the widgets from its result, and showSelection hands the highlight to the buttons
 * and to TabSlots, which owns the pill and its two animations. A changed tab list goes through
 * rebuild and appears without motion, while a changed selection alone keeps the widgets and may
 * animate. The tap handlers only call _onTab or _onMore; the selection changes through setTabs and
 * setSelection.
 */
#include "features/shell/frame/glass_tab_bar.h"

#include "navigation/paths.h"

#include "features/shell/frame/tab_button.h"
#include "style/reduced_motion.h"
#include "style/theme/app_theme.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "widgets/basics/layout_swap.h"
#include "widgets/glass/glass.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace glass_tab_bar {

namespace {} // namespace

// Only the first tab with the new-sale path leaves the bar. "Más" is appended last, so barTabs is
// never empty, and rebuild recognises "Más" by that last place.
Layout layoutFor(const QList<AppTab>& tabs, std::optional<int> selectedIndex, bool moreSelected) {
    Layout layout;
    int sellIndex = -1;
    for (int i = 0; i < tabs.size(); ++i) {
        if (tabs[i].path == paths::newSale()) {
            sellIndex = i;
            layout.sellTab = tabs[i];
            break;
        }
    }
    for (int i = 0; i < tabs.size(); ++i) {
        if (i != sellIndex)
            layout.barTabs << tabs[i];
    }
    layout.barTabs << tab_bar::moreTab();

    // The selected tab, else "Más" when it is marked; the sell tab highlights no slot.
    std::optional<int> current;
    // A given index wins over moreSelected even when it is out of range or the sell tab; "Más" is
    // then left unmarked.
    if (selectedIndex) {
        // Tabs after the sell tab move down one slot, because it takes none: with tabs A, sell, B,
        // index 0 stays slot 0, index 1 gives no slot and index 2 becomes slot 1. Without a sell
        // tab sellIndex is -1 and the index is used as it is.
        if (*selectedIndex >= 0 && *selectedIndex < tabs.size() && *selectedIndex != sellIndex)
            current =
                *selectedIndex < sellIndex || sellIndex < 0 ? *selectedIndex : *selectedIndex - 1;
    } else if (moreSelected) {
        current = int(layout.barTabs.size()) - 1;
    }
    layout.highlight = current;
    return layout;
}

} // namespace glass_tab_bar

namespace {

bool moves() {
    return theme::animationsEnabled() && !reduced_motion::isOn();
}

// The row of equal slots inside the glass, with the highlight pill painted behind them.
class TabSlots : public QWidget {
public:
    explicit TabSlots(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("tabSlots"));
        _slide = new QVariantAnimation(this);
        _slide->setEasingCurve(theme::motionCurve());
        connect(_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            _pill = v.toRectF();
            update();
        });
        _fade = new QVariantAnimation(this);
        _fade->setEasingCurve(QEasingCurve::InOutCubic);
        connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            _opacity = v.toReal();
            update();
        });
        connect(theme::notifier(), &theme::ThemeNotifier::changed, this,
                qOverload<>(&QWidget::update));
    }

    void setButtons(const QList<TabButton*>& buttons) {
        _buttons = buttons;
        placeButtons();
    }

    // The rectangle slides and the opacity fades independently. With no slot the rectangle gets no
    // new target, so there is still a pill to draw while it fades out.
    void setHighlight(std::optional<int> slot, bool animate) {
        const bool wasShown = _highlight.has_value();
        _highlight = slot;
        // isVisible() is false while the bar is being built or hidden, so the new state is then
        // applied at once.
        const bool run = animate && moves() && isVisible();
        if (slot) {
            const QRectF target = slotRect(*slot);
            _slide->stop();
            // Coming out of nothing, the pill appears in place: only sliding between slots.
            if (run && wasShown && !_pill.isNull() && _pill != target) {
                // Starting from the rectangle drawn now lets a change made during a slide carry on
                // from midway instead of jumping back.
                _slide->setStartValue(_pill);
                _slide->setEndValue(target);
                _slide->setDuration(theme::animationDuration(GlassTabBar::slideMs));
                _slide->start();
            } else {
                _pill = target;
            }
        }
        fadeTo(slot ? 1.0 : 0.0, run);
        update();
    }

    QRectF pillRect() const { return _highlight || _opacity > 0 ? _pill : QRectF(); }
    qreal pillOpacity() const { return _opacity; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        placeButtons();
        // A slide's target depends on the old width, so it is stopped and the pill jumps to its
        // slot. This also corrects the rectangle after rebuild, which sets the highlight before
        // the slots are laid out.
        if (_highlight) {
            _slide->stop();
            _pill = slotRect(*_highlight);
        }
    }

    void paintEvent(QPaintEvent*) override {
        if (_opacity <= 0 || _pill.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const bool dark = theme::current().brightness == theme::Brightness::dark;
        painter.setOpacity(_opacity);
        painter.setBrush(dark ? QColor(255, 255, 255, 0x24) : QColor(0, 0, 0, 0x12));
        const qreal r = _pill.height() / 2;
        painter.drawRoundedRect(_pill, r, r);
    }

private:
    QRectF slotRect(int slot) const {
        // Whole pixels, so the pill covers exactly the button of its slot.
        const int count = qMax(1, int(_buttons.size()));
        // Both edges come from the same formula, so one slot's right edge is the next one's left
        // edge, without gap or overlap. A width of 100 with three slots gives the edges 0, 33, 67
        // and 100.
        const int left = qRound(qreal(slot) * width() / count);
        const int right = qRound(qreal(slot + 1) * width() / count);
        return QRectF(left, 0, right - left, height());
    }

    void placeButtons() {
        for (int i = 0; i < _buttons.size(); ++i)
            _buttons[i]->setGeometry(slotRect(i).toRect());
    }

    void fadeTo(qreal target, bool animate) {
        // qFuzzyCompare does not work against zero, hence the + 1 on both sides. A running fade is
        // not skipped even at an equal value: when a fade from 1 to 0 has just begun, a call for 1
        // must still stop it.
        if (qFuzzyCompare(_opacity + 1, target + 1) &&
            _fade->state() != QAbstractAnimation::Running)
            return;
        _fade->stop();
        if (!animate) {
            _opacity = target;
            return;
        }
        _fade->setStartValue(_opacity);
        _fade->setEndValue(target);
        _fade->setDuration(theme::animationDuration(GlassTabBar::fadeMs));
        _fade->start();
    }

    QList<TabButton*> _buttons;
    std::optional<int> _highlight;
    QRectF _pill;
    qreal _opacity = 0;
    QVariantAnimation* _slide = nullptr;
    QVariantAnimation* _fade = nullptr;
};

} // namespace

GlassTabBar::GlassTabBar(QList<AppTab> tabs, std::optional<int> selectedIndex, bool moreSelected,
                         QWidget* parent)
    : QWidget(parent), _tabs(std::move(tabs)), _selectedIndex(selectedIndex),
      _moreSelected(moreSelected) {
    setObjectName(QStringLiteral("glassTabBar"));
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    rebuild();
}

void GlassTabBar::rebuild() {
    auto* row = static_cast<QHBoxLayout*>(layout());
    layout_swap::clear(row);
    _buttons.clear();
    _sell = nullptr;

    _layout = glass_tab_bar::layoutFor(_tabs, _selectedIndex, _moreSelected);
    auto* track = new TabSlots(nullptr);
    _slots = track;
    for (int i = 0; i < _layout.barTabs.size(); ++i) {
        const AppTab tab = _layout.barTabs[i];
        const bool more = i == _layout.barTabs.size() - 1;
        auto* button = new TabButton(
            tab.icon, tab.label, _layout.highlight == i,
            [this, tab, more] {
                // The callbacks are looked up at the tap, so setOnTab and setOnMore also reach
                // buttons already made, and a tap with no callback set does nothing.
                if (more) {
                    if (_onMore)
                        _onMore();
                } else if (_onTab) {
                    _onTab(tab);
                }
            },
            track);
        _buttons << button;
    }
    track->setButtons(_buttons);
    _glass = new Glass(track, radius, QMargins(padding, padding, padding, padding), this);
    _glass->setObjectName(QStringLiteral("tabBarGlass"));
    row->addWidget(_glass, 1);
    if (_layout.sellTab) {
        const AppTab sell = *_layout.sellTab;
        row->addSpacing(sellGap);
        _sell = new SellButton(
            sell.icon,
            [this, sell] {
                if (_onTab)
                    _onTab(sell);
            },
            this);
        row->addWidget(_sell, 0, Qt::AlignVCenter);
    }
    // The new TabSlots starts without a highlight, so it has to be given the current one here.
    showSelection(false);
}

void GlassTabBar::setTabs(const QList<AppTab>& tabs, std::optional<int> selectedIndex,
                          bool moreSelected) {
    if (tabs == _tabs) {
        setSelection(selectedIndex, moreSelected);
        return;
    }
    _tabs = tabs;
    _selectedIndex = selectedIndex;
    _moreSelected = moreSelected;
    rebuild();
}

void GlassTabBar::setSelection(std::optional<int> selectedIndex, bool moreSelected) {
    // Sending the same selection again leaves a running slide undisturbed.
    if (selectedIndex == _selectedIndex && moreSelected == _moreSelected)
        return;
    _selectedIndex = selectedIndex;
    _moreSelected = moreSelected;
    _layout = glass_tab_bar::layoutFor(_tabs, _selectedIndex, _moreSelected);
    showSelection(true);
}

void GlassTabBar::showSelection(bool animate) {
    for (int i = 0; i < _buttons.size(); ++i)
        _buttons[i]->setSelected(_layout.highlight == i);
    // The cast holds because rebuild stores nothing but a TabSlots in _slots.
    static_cast<TabSlots*>(_slots)->setHighlight(_layout.highlight, animate);
}

QRectF GlassTabBar::pillRect() const {
    return static_cast<const TabSlots*>(_slots)->pillRect();
}

qreal GlassTabBar::pillOpacity() const {
    return static_cast<const TabSlots*>(_slots)->pillOpacity();
}
