/*
 * Gives Layer the geometry, opening motion and card of a centred dialog. Layer drives the progress
 * and asks for panelGeometry, panelLook and paintPanelBackground as it lays out and paints. An
 * event filter on the content makes the card follow changes in its size.
 */
#include "widgets/layers/dialog_layer.h"

#include "style/theme/box_shadow.h"
#include "style/theme/motion.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>

#include <algorithm>

namespace layers {

namespace {} // namespace

DialogLayer::DialogLayer(QWidget* content, qreal maxWidth) : _maxWidth(maxWidth) {
    setObjectName(QStringLiteral("dialogLayer"));
    setBarrier(QColor(0, 0, 0, 138), true);
    setDurations(220, 130);
    setPanel(content);
    // A field that grows (a text area) makes the card taller.
    if (content)
        content->installEventFilter(this);
}

QRect DialogLayer::panelGeometry() const {
    QWidget* content = panel();
    if (!content)
        return {};
    // Pending layout changes are applied first, so the size hints below are current.
    if (content->layout())
        content->layout()->activate();
    // The width comes from maxWidth and the window, not from the content: a maxWidth of 480 in a
    // window 400 wide gives 368, with 16 free on each side.
    const int w = int(std::max<qreal>(0, std::min<qreal>(_maxWidth, width() - 2 * windowMargin)));
    const int natural =
        content->hasHeightForWidth() ? content->heightForWidth(w) : content->sizeHint().height();
    // The window's limit beats even the content's minimum height.
    const int h = std::min(std::max(natural, content->minimumSizeHint().height()),
                           height() - 2 * windowMargin);
    return QRect((width() - w) / 2, (height() - h) / 2, w, std::max(0, h));
}

Layer::PanelLook DialogLayer::panelLook(qreal progress) const {
    PanelLook look;
    if (isClosing()) {
        look.opacity = progress;
        return look;
    }
    // Opacity is full at 160/220 of the progress, about 0.73, while the scale goes on growing to
    // 1. At progress 0.5 the opacity is about 0.69.
    look.opacity = std::min<qreal>(1, progress * 220.0 / 160.0);
    look.scale = 0.96 + 0.04 * theme::motionCurve().valueForProgress(progress);
    return look;
}

void DialogLayer::paintPanelBackground(QPainter& painter, const QRectF& rect) const {
    const theme::DialogTheme& dialog = theme::current().dialog;
    theme::paintBoxShadow(painter, rect, dialog.radius, theme::shadows::modal);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dialog.background);
    painter.drawRoundedRect(rect, dialog.radius, dialog.radius);
}

bool DialogLayer::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed and still reaches the content. While the panel is hidden behind
    // its snapshot, relayout just repaints.
    if (watched == panel() && event->type() == QEvent::LayoutRequest)
        relayout();
    return Layer::eventFilter(watched, event);
}

} // namespace layers
