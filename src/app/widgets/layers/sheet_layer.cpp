/*
 * Wraps the content in a surface widget, which serves as the panel, and shows it either standing
 * on the window's bottom edge or centred as a card. The Look given at construction drives the
 * durations, geometry, motion and painting. Geometry is worked out afresh from the window's size
 * and the content's hints on each call, and the bottom form's slide uses it too. An event filter
 * on the surface keeps the corner button in place as the surface is resized.
 */
#include "widgets/layers/sheet_layer.h"

#include "style/theme/motion.h"
#include "style/theme/theme.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace layers {

namespace {

constexpr int dragHandleSpace = 24;

// Runs clockwise from the bottom left. Qt measures angles anticlockwise from three o'clock, so the
// first arc starts at 180 (left) and sweeps -90 to the top, and the second goes from 90 (top) to
// the right side.
QPainterPath surfacePath(const QRectF& rect, qreal radius, bool allCorners) {
    QPainterPath path;
    if (allCorners) {
        path.addRoundedRect(rect, radius, radius);
        return path;
    }
    // Square bottom corners: the sheet stands on the window's edge.
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + radius);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(rect.right() - radius, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * radius, rect.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace

SheetLayer::SheetLayer(QWidget* content, Look look)
    : Layer(Tier::modal), _look(look), _content(content) {
    setObjectName(QStringLiteral("sheetLayer"));
    setBarrier(QColor(0, 0, 0, 204), true);
    if (_look.form == Form::bottom)
        setDurations(250, 200);
    else
        setDurations(220, 130);

    auto* surface = new QWidget;
    surface->setObjectName(QStringLiteral("sheetSurface"));
    auto* column = new QVBoxLayout(surface);
    // The top margin reserves the strip in which paintPanelBackground draws the handle; without it
    // the content would cover it.
    column->setContentsMargins(0, _look.dragHandle ? dragHandleSpace : 0, 0, 0);
    column->setSpacing(0);
    if (content)
        column->addWidget(content);
    surface->installEventFilter(this);
    setPanel(surface);
}

// Height the surface wants at this width. Activating the layout first makes pending changes of the
// content count in the hints. The result is never less than the surface's minimum hint.
int SheetLayer::naturalHeight(int width) const {
    QWidget* surface = panel();
    if (!surface)
        return 0;
    if (surface->layout())
        surface->layout()->activate();
    const int natural = surface->hasHeightForWidth() ? surface->heightForWidth(width)
                                                     : surface->sizeHint().height();
    return std::max(natural, surface->minimumSizeHint().height());
}

QRect SheetLayer::panelGeometry() const {
    const int windowWidth = width();
    const int windowHeight = height();
    const bool centred = _look.form == Form::centred;
    // The margin applies to the centred form only; a bottom sheet may touch the window's sides.
    const qreal margin = centred ? _look.margin : 0;

    qreal w = windowWidth - 2 * margin;
    if (_look.maxWidth)
        w = std::min(w, *_look.maxWidth);
    w = std::max<qreal>(w, 0);

    // Whichever limit is tighter wins: with a height of 800, a factor of 0.9 and a margin of 16,
    // that is min(720, 768) = 720.
    qreal maxHeight = std::min(windowHeight * _look.maxHeightFactor, windowHeight - 2 * margin);
    // QWIDGETSIZE_MAX is Qt's value for no maximum. A real maximum concerns the content alone, so
    // the handle's 24 pixels are added to get the surface's.
    if (_content && _content->maximumHeight() < QWIDGETSIZE_MAX)
        maxHeight = std::min<qreal>(maxHeight, _content->maximumHeight() +
                                                   (_look.dragHandle ? dragHandleSpace : 0));
    // A height factor fixes the height whatever the content needs; without one the sheet fits its
    // content. Both stop at maxHeight.
    const qreal h = _look.heightFactor ? std::min(windowHeight * *_look.heightFactor, maxHeight)
                                       : std::min<qreal>(naturalHeight(int(w)), maxHeight);

    const int x = int((windowWidth - w) / 2);
    const int y = centred ? int((windowHeight - h) / 2) : int(windowHeight - h);
    return QRect(x, y, int(w), int(std::max<qreal>(h, 0)));
}

// A bottom sheet slides by its own height: at progress 0 it lies just below the window's edge, at
// 1 it is in place, and its opacity stays 1.
Layer::PanelLook SheetLayer::panelLook(qreal progress) const {
    PanelLook look;
    if (_look.form == Form::bottom) {
        const qreal eased = theme::easeOutCurve().valueForProgress(progress);
        look.offset = QPointF(0, (1 - eased) * panelGeometry().height());
        return look;
    }
    // A centred sheet only fades when closing; it keeps its full size.
    if (isClosing()) {
        look.opacity = progress;
        return look;
    }
    // Fades in over the first 160 of its 220 ms while it grows from 96 %.
    look.opacity = std::min<qreal>(1, progress * 220.0 / 160.0);
    // The growth takes the whole opening, so it goes on after the fade has reached full opacity at
    // progress 160 / 220, about 0.73.
    look.scale = 0.96 + 0.04 * theme::motionCurve().valueForProgress(progress);
    return look;
}

void SheetLayer::paintPanelBackground(QPainter& painter, const QRectF& rect) const {
    const bool allCorners = _look.form == Form::centred;
    const theme::AppTheme& t = theme::current();
    // Drawn first so that the surface covers the part of the shadow beneath it.
    if (_look.shadow)
        theme::paintBoxShadow(painter, rect, _look.radius, *_look.shadow);
    const QColor color = _look.surface == Surface::sheet ? t.sheet.background : t.scheme.background;
    const QPainterPath path = surfacePath(rect, _look.radius, allCorners);
    painter.fillPath(path, color);
    if (_look.surface == Surface::background) {
        // The page's own colour: in the dark theme only a hairline tells it from the barrier.
        painter.strokePath(
            surfacePath(rect.adjusted(0.5, 0.5, -0.5, -0.5), _look.radius, allCorners),
            QPen(t.scheme.border, 1));
    }
    if (_look.dragHandle) {
        // The bar is 32 by 4 and starts 10 pixels down, which leaves 10 below it in the strip of
        // 24.
        const QRectF handle(rect.center().x() - 16, rect.top() + 10, 32, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::withOpacity(t.scheme.mutedForeground, 0.4));
        painter.drawRoundedRect(handle, 2, 2);
    }
}

// Replaces the corner button and deletes the previous one. The panel becomes the parent and so the
// owner of the new one; null just removes it. show() is needed because setParent hides a widget.
void SheetLayer::setCornerButton(QWidget* button) {
    delete _closeButton.data();
    _closeButton = button;
    if (button && panel()) {
        button->setParent(panel());
        button->show();
        placeCloseButton();
    }
}

bool SheetLayer::eventFilter(QObject* watched, QEvent* event) {
    // The button is in no layout, so nothing else moves it when the surface changes width.
    if (watched == panel() && event->type() == QEvent::Resize)
        placeCloseButton();
    return Layer::eventFilter(watched, event);
}

void SheetLayer::placeCloseButton() {
    if (!_closeButton || !panel())
        return;
    const QSize size = _closeButton->sizeHint();
    // Sits 14 pixels from the top and right edges: on a panel 400 wide, a button of 32 starts at
    // 354. Raising it keeps it above the content.
    _closeButton->setGeometry(panel()->width() - 14 - size.width(), 14, size.width(),
                              size.height());
    _closeButton->raise();
}

} // namespace layers
