/*
 * Puts the search on screen as a modal layer, supplying its panel, geometry, motion and
 * background. The form given at construction decides each of these: a rounded panel near the top
 * over a dimmed page, or an opaque page filling the window. The wide panel's height follows the
 * search's natural height, so layout requests from the search lead to a new layout.
 */
#include "features/shell/search/global_search_layer.h"

#include "features/shell/search/global_search.h"
#include "style/theme/box_shadow.h"
#include "style/theme/motion.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal panelRadius = 24;
// Negative starts the wide panel above its place, positive starts the full page below it.
constexpr qreal wideSlide = -12;
constexpr qreal narrowSlide = 24;

} // namespace

GlobalSearchLayer::GlobalSearchLayer(bool wide, state::Container& container)
    : Layer(Tier::modal), _wide(wide) {
    setObjectName(QStringLiteral("globalSearchLayer"));
    if (wide) {
        setBarrier(QColor(0, 0, 0, 82), true);
        setAccessibleName(QStringLiteral("Cerrar el buscador"));
    } else {
        setBarrier(Qt::transparent, false);
    }
    setDurations(openMs, closeMs);
    _search = new GlobalSearch(wide, container);
    // New results make the wide panel taller or shorter.
    _search->installEventFilter(this);
    setPanel(_search);
}

QRect GlobalSearchLayer::panelGeometry() const {
    if (!_wide)
        return rect();
    const int w = std::max(0, std::min(maxPanelWidth, width() - 2 * windowMargin));
    // A tenth of the height, at most 96: a height of 800 gives 80, and 1200 gives 96 instead of
    // 120.
    const int top = int(std::min(height() * 0.10, 96.0));
    // At 800 high the limit is 576; at 400 the 288 is raised to 320, then cut to the room left
    // below `top`. Longer results scroll.
    const int tallest =
        std::min(int(std::max(height() * 0.72, 320.0)), std::max(0, height() - top - windowMargin));
    const int h = std::min(_search->naturalHeight(w), tallest);
    return QRect((width() - w) / 2, top, w, std::max(0, h));
}

layers::Layer::PanelLook GlobalSearchLayer::panelLook(qreal progress) const {
    PanelLook look;
    // The curve shapes only the opening; closing follows the progress evenly. At an eased 0.5 the
    // wide panel stands 6 pixels above its place.
    const qreal eased = isClosing() ? progress : theme::motionCurve().valueForProgress(progress);
    look.opacity = progress;
    look.offset = QPointF(0, (1 - eased) * (_wide ? wideSlide : narrowSlide));
    return look;
}

void GlobalSearchLayer::paintPanelBackground(QPainter& painter, const QRectF& rect) const {
    const theme::AppTheme& t = theme::current();
    if (!_wide) {
        painter.fillRect(rect, t.scheme.background);
        return;
    }
    theme::paintBoxShadow(painter, rect, panelRadius, theme::shadows::modal);
    painter.setPen(Qt::NoPen);
    painter.setBrush(t.sheet.background);
    painter.drawRoundedRect(rect, panelRadius, panelRadius);
    // In the dark theme only a hairline tells the panel from the dimmed page.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(t.scheme.border, 1));
    // The half pixel inset keeps the 1 pixel line inside the panel's edge.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), panelRadius, panelRadius);
}

bool GlobalSearchLayer::eventFilter(QObject* watched, QEvent* event) {
    // The event is still passed on, so the search can lay out its own children.
    if (watched == _search && event->type() == QEvent::LayoutRequest)
        relayout();
    return Layer::eventFilter(watched, event);
}
