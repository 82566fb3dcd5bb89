/*
 * Paints a translucent rounded panel around a child and leaves its drop shadows to an ancestor,
 * since a widget cannot paint outside its own rectangle. The panel looks for a suitable ancestor
 * and registers with a helper object there, which filters that ancestor's paint events and calls
 * back to have the shadows drawn. Moves, resizes and theme changes are gathered into one queued
 * search for the ancestor. The registration and the stored host pointer have to stay in step, so
 * both change in setHost.
 */
#include "widgets/glass/glass.h"

#include "style/theme/shadows.h"
#include "style/theme/theme.h"
#include "widgets/basics/pressable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool isDark() {
    return theme::current().brightness == theme::Brightness::dark;
}

// Caps the radius at half the shorter side: 40 on a box of 100 by 48 becomes 24, which gives fully
// round ends.
qreal clampRadius(qreal radius, const QSizeF& size) {
    return qMin(radius, qMin(size.width(), size.height()) / 2);
}

// Widgets that paint a surface of their own hold the shadows of the glass on them.
bool paintsSurface(const QWidget* widget) {
    return widget->autoFillBackground() || widget->property("paintsSurface").toBool();
}

// The rim: in light themes a dark hairline along the outer edge, and in both a 1-pixel line
// half a pixel in whose white fades from the top-left and bottom-right corners towards the
// middle.
void paintRim(QPainter& p, const QRectF& rect, qreal radius, bool dark) {
    p.setBrush(Qt::NoBrush);
    if (!dark) {
        // Half the pen's width of 0.6, so the line stays inside the rectangle and is not clipped.
        const qreal half = 0.3;
        const QRectF outline = rect.adjusted(half, half, -half, -half);
        const qreal r = clampRadius(radius, outline.size());
        p.setPen(QPen(QColor(0, 0, 0, 30), 0.6));
        p.drawRoundedRect(outline, r, r);
    }
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // The radius shrinks by the same half pixel as the rectangle, which keeps the corners
    // concentric.
    const qreal r = clampRadius(radius - 0.5, inner.size());
    QLinearGradient sheen(inner.topLeft(), inner.bottomRight());
    const qreal bright = dark ? 0.26 : 0.95;
    const qreal faint = dark ? 0.04 : 0.25;
    sheen.setColorAt(0.0, QColor::fromRgbF(1, 1, 1, bright));
    sheen.setColorAt(0.35, QColor::fromRgbF(1, 1, 1, faint));
    sheen.setColorAt(0.65, QColor::fromRgbF(1, 1, 1, faint));
    sheen.setColorAt(1.0, QColor::fromRgbF(1, 1, 1, bright * 0.8));
    p.setPen(QPen(QBrush(sheen), 1.0));
    p.drawRoundedRect(inner, r, r);
}

// Paints the shadows of its glass descendants right after the widget painted itself.
class ShadowHost : public QObject {
public:
    // Returns the helper already among the widget's children or makes one, so that several panels
    // share one event filter. The class has no Q_OBJECT, which rules out qobject_cast.
    static ShadowHost* of(QWidget* widget) {
        for (QObject* child : widget->children()) {
            if (auto* host = dynamic_cast<ShadowHost*>(child))
                return host;
        }
        return new ShadowHost(widget);
    }

    void add(Glass* glass) {
        if (!_glasses.contains(glass))
            _glasses << glass;
    }

    // The host object stays on the widget: glasses come and go as layouts change.
    void remove(Glass* glass) {
        _glasses.removeAll(glass);
        // Entries whose panel has been destroyed have turned null and are swept out as well.
        _glasses.removeAll(nullptr);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The sendEvent below comes through this filter again; _delivering lets that inner event
        // pass to the widget, where it would otherwise recurse without end.
        if (watched != _widget || event->type() != QEvent::Paint || _glasses.isEmpty() ||
            _delivering)
            return false;
        // The widget paints itself first (through every other filter, such as a scroll area's
        // on its viewport), then the shadows go on top.
        _delivering = true;
        QCoreApplication::sendEvent(_widget, event);
        _delivering = false;
        QPainter painter(_widget);
        // Outside this region the old pixels are kept, and a translucent shadow laid over them a
        // second time would darken them.
        painter.setClipRegion(static_cast<QPaintEvent*>(event)->region());
        for (const auto& glass : std::as_const(_glasses)) {
            if (glass && glass->shadowHost() == _widget && glass->isVisible())
                glass->paintShadows(painter, _widget);
        }
        // The widget has already handled the event through sendEvent; passing it on would paint
        // the widget over the shadows.
        return true;
    }

private:
    // Being a child of the widget, the helper is destroyed with it.
    explicit ShadowHost(QWidget* widget) : QObject(widget), _widget(widget) {
        widget->installEventFilter(this);
    }

    QWidget* _widget;
    QList<QPointer<Glass>> _glasses;
    bool _delivering = false;
};

} // namespace

Glass::Glass(QWidget* child, qreal radius, QMargins padding, QWidget* parent)
    : QWidget(parent), _child(child), _radius(radius) {
    // Makes a panel nested inside this one stop here when it looks for a host.
    setProperty("paintsSurface", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    connect(theme::notifier(), &theme::ThemeNotifier::changed, this, &Glass::shadowGeometryChanged);
}

Glass::~Glass() {
    setHost(nullptr);
}

// Returns the scale and writes its fixed point, in this widget's coordinates, to centre, which
// must not be null. Only a direct Pressable parent counts, and its middle is then the fixed point.
qreal Glass::visualScale(QPointF* centre) const {
    if (auto* pressable = qobject_cast<const Pressable*>(parentWidget())) {
        *centre = mapFromParent(QRectF(pressable->rect()).center());
        return pressable->scale();
    }
    *centre = QRectF(rect()).center();
    return 1.0;
}

// The area the shadows cover, in this widget's coordinates, with the press scale applied. With the
// centre at 50 and a scale of 0.9, an edge at -20 moves to 50 - 70 * 0.9 = -13.
QRectF Glass::shadowBounds() const {
    QRectF bounds = rect();
    for (const auto& shadow : theme::shadows::glass(theme::current().brightness))
        bounds = bounds.united(QRectF(rect()).marginsAdded(theme::shadowExtent(shadow)));
    QPointF centre;
    const qreal scale = visualScale(&centre);
    if (!qFuzzyCompare(scale, 1.0)) {
        bounds = QRectF(centre + (bounds.topLeft() - centre) * scale,
                        centre + (bounds.bottomRight() - centre) * scale);
    }
    return bounds;
}

void Glass::paintShadows(QPainter& painter, const QWidget* host) const {
    const QPointF origin = mapTo(host, QPointF(0, 0));
    QPointF centre;
    const qreal scale = visualScale(&centre);
    painter.save();
    // The transforms act on the box from the last to the first: its centre goes to the origin, it
    // is scaled there, then moved to its place on the host. The host must be an ancestor for mapTo
    // to work.
    painter.translate(origin + centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    const QRectF box(rect());
    const qreal r = clampRadius(_radius, box.size());
    for (const auto& shadow : theme::shadows::glass(theme::current().brightness))
        theme::paintBoxShadow(painter, box, r, shadow);
    painter.restore();
}

// Walks outwards to the first ancestor that is a window, paints a surface of its own or has room
// for the whole shadow. A parent with 8 pixels of margin around a shadow reaching 20 is passed
// over, unless one of the other two conditions holds. A hidden panel has no host.
QWidget* Glass::findHost() const {
    if (!isVisible())
        return nullptr;
    const QRectF bounds = shadowBounds();
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        const QRectF inAncestor = bounds.translated(mapTo(ancestor, QPointF(0, 0)));
        if (ancestor->isWindow() || paintsSurface(ancestor) ||
            QRectF(ancestor->rect()).contains(inAncestor))
            return ancestor;
    }
    return nullptr;
}

void Glass::setHost(QWidget* host) {
    invalidateShadow();
    if (host == _host)
        return;
    if (_host)
        ShadowHost::of(_host)->remove(this);
    _host = host;
    if (_host)
        ShadowHost::of(_host)->add(this);
    watchAncestors();
}

// Moves the event filter from the previous ancestors to those below the present host. Without a
// host the walk goes up to the topmost parent.
void Glass::watchAncestors() {
    for (const auto& widget : std::as_const(_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    _watched.clear();
    // A move of any widget between this one and the host moves the shadows on the host.
    for (QWidget* w = parentWidget(); w && w != _host; w = w->parentWidget()) {
        w->installEventFilter(this);
        _watched << w;
    }
}

// Asks the host to repaint where the shadows were last noted, then notes and repaints the area
// they cover now. A hidden panel leaves the noted area empty.
void Glass::invalidateShadow() {
    if (_host && !_paintedBounds.isNull())
        _host->update(_paintedBounds);
    _paintedBounds = QRect();
    if (_host && isVisible()) {
        // Rounded outwards to whole pixels, plus one pixel for antialiased edges: a span from 10.4
        // to 20.2 becomes 10 to 21, then 9 to 22.
        _paintedBounds = shadowBounds()
                             .translated(mapTo(_host.data(), QPointF(0, 0)))
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1);
        _host->update(_paintedBounds);
    }
}

void Glass::shadowGeometryChanged() {
    // Coalesced: a layout pass moves many widgets at once.
    if (_refreshQueued)
        return;
    _refreshQueued = true;
    // With this as context the call is dropped if the panel is destroyed first. The flag is
    // cleared before the search, so a change during it can queue another.
    QTimer::singleShot(0, this, [this] {
        _refreshQueued = false;
        setHost(findHost());
    });
    // The old place is cleared now, before anything else paints there.
    invalidateShadow();
}

bool Glass::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
        shadowGeometryChanged();
        break;
    case QEvent::Hide:
        // Deregisters at once instead of waiting for the queued search; one that is still pending
        // finds the panel hidden and also ends with no host.
        setHost(nullptr);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool Glass::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ParentChange:
        shadowGeometryChanged();
        break;
    default:
        break;
    }
    // The watched widgets still have to handle these events themselves.
    return false;
}

const QPixmap& Glass::rim(qreal dpr) {
    // Redrawn only when the size, radius or brightness changed.
    const QString key = QStringLiteral("%1x%2 %3 %4 %5")
                            .arg(width())
                            .arg(height())
                            .arg(_radius)
                            .arg(isDark())
                            .arg(dpr);
    if (key != _rimKey) {
        _rimKey = key;
        // The pixmap is sized in device pixels while painting stays in logical ones: 100 by 40 at
        // a ratio of 2 gives 200 by 80.
        _rim = QPixmap(size() * dpr);
        _rim.setDevicePixelRatio(dpr);
        _rim.fill(Qt::transparent);
        QPainter p(&_rim);
        p.setRenderHint(QPainter::Antialiasing);
        paintRim(p, QRectF(rect()), _radius, isDark());
    }
    return _rim;
}

// Draws only the body and the rim; the shadows are already on the host beneath. The body's colours
// are slightly transparent, so what lies behind shows through, and the cached rim goes on last to
// stay visible.
void Glass::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const qreal r = clampRadius(_radius, box.size());
    QLinearGradient body(box.topLeft(), box.bottomLeft());
    if (isDark()) {
        body.setColorAt(0, QColor(64, 64, 68, 225));
        body.setColorAt(1, QColor(44, 44, 48, 225));
    } else {
        body.setColorAt(0, QColor(255, 255, 255, 240));
        body.setColorAt(1, QColor(246, 246, 249, 225));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(box, r, r);
    painter.drawPixmap(0, 0, rim(devicePixelRatioF()));
}
