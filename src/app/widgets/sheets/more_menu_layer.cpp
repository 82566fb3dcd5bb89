#include "widgets/sheets/more_menu_layer.h"

#include "style/theme/box_shadow.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/sheets/menu_entry_surface.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A menu entry: label at the start, glyph at the end, the fill colour under the pointer.
class MenuEntry : public MenuEntrySurface {
public:
    MenuEntry(const MenuAction& action, std::function<void()> onTap)
        : MenuEntrySurface(std::move(onTap)) {
        setObjectName(QStringLiteral("menuAction"));
        setSemanticLabel(action.label);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setMinimumSize(200, 46);
        const theme::ThemeColor color =
            action.destructive ? theme::ColorRole::destructive : theme::ColorRole::foreground;
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(12);
        auto* label = new TextBlock(action.label);
        label->setTextStyle(typography::body);
        label->setColor(color);
        label->setWrap(false);
        row->addWidget(label, 1, Qt::AlignVCenter);
        if (action.icon)
            row->addWidget(new IconGlyph(action.icon, 18, color), 0, Qt::AlignVCenter);
    }

protected:
    // The entry under the keys is filled, as the one under the pointer: no ring.
    QPainterPath focusRingPath() const override { return {}; }

    void paintEvent(QPaintEvent*) override {
        if (!isPressed() && !underMouse() && !showsFocusRing())
            return;
        // Inset so the highlight stays inside the card's rounded corners.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::ThemeColor(theme::ColorRole::fill).resolve());
        painter.drawRoundedRect(QRectF(rect()).adjusted(6, 0, -6, 0), 10, 10);
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
            update();
        return MenuEntrySurface::event(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        // Opening the menu hands the first entry the focus; it shows while the keys drive.
        update();
        MenuEntrySurface::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        update();
        MenuEntrySurface::focusOutEvent(event);
    }
};

} // namespace

MoreMenuLayer::MoreMenuLayer(const QList<MenuAction>& actions, QWidget* anchor) : _anchor(anchor) {
    setObjectName(QStringLiteral("moreMenu"));
    setBarrier(Qt::transparent, true);
    setDurations(140, 110);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("moreMenuPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(0);
    for (const MenuAction& action : actions) {
        // Chosen: the menu closes first, then the action runs.
        const auto onSelected = action.onSelected;
        column->addWidget(new MenuEntry(action, [this, onSelected] {
            finish();
            if (onSelected)
                onSelected();
        }));
    }
    setPanel(panel);
    if (anchor)
        _anchorRect = QRect(anchor->mapTo(anchor->window(), QPoint(0, 0)), anchor->size());
}

QRect MoreMenuLayer::panelGeometry() const {
    if (!panel())
        return {};
    const QSize size = panel()->sizeHint().expandedTo(panel()->minimumSizeHint());
    // Under the button, kept inside the window; it hangs from the button's right edge when the
    // button sits in the right half.
    const QRect anchor = _anchorRect;
    int x = anchor.center().x() > width() / 2 ? anchor.right() + 1 - size.width() : anchor.left();
    x = qBound(8, x, qMax(8, width() - size.width() - 8));
    const int y = qMin(anchor.bottom() + 1 + gap, qMax(8, height() - size.height() - 8));
    return QRect(QPoint(x, y), size);
}

layers::Layer::PanelLook MoreMenuLayer::panelLook(qreal progress) const {
    PanelLook look;
    look.opacity = progress;
    look.scale = 0.96 + 0.04 * progress;
    look.offset = QPointF(0, -4 * (1 - progress));
    return look;
}

void MoreMenuLayer::paintPanelBackground(QPainter& painter, const QRectF& rect) const {
    theme::paintBoxShadow(painter, rect, radius, theme::shadows::menu);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::current().scheme.popover);
    painter.drawRoundedRect(rect, radius, radius);
}
