#include "widgets/basics/focus_ring.h"

#include "style/theme/theme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace focus_ring {

namespace {

bool isModifier(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

// Hears every input of the application, before the widgets do.
class Tracker : public Notifier {
public:
    Tracker() { qApp->installEventFilter(this); }

    bool keys = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!isModifier(static_cast<QKeyEvent*>(event)->key()))
                set(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            set(false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void set(bool driven) {
        if (driven == keys)
            return;
        keys = driven;
        emit changed(driven);
    }
};

Tracker* tracker() {
    static Tracker* instance = [] {
        auto* made = new Tracker;
        made->setParent(qApp);
        return made;
    }();
    return instance;
}

} // namespace

bool keysDrive() {
    return tracker()->keys;
}

Notifier* notifier() {
    return tracker();
}

QPainterPath roundedRect(const QRectF& r, qreal topLeft, qreal topRight, qreal bottomRight,
                         qreal bottomLeft) {
    const qreal most = std::min(r.width(), r.height()) / 2;
    const auto clamp = [most](qreal radius) { return std::clamp<qreal>(radius, 0, most); };
    topLeft = clamp(topLeft);
    topRight = clamp(topRight);
    bottomRight = clamp(bottomRight);
    bottomLeft = clamp(bottomLeft);
    QPainterPath path;
    path.moveTo(r.left() + topLeft, r.top());
    path.lineTo(r.right() - topRight, r.top());
    path.arcTo(QRectF(r.right() - 2 * topRight, r.top(), 2 * topRight, 2 * topRight), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottomRight);
    path.arcTo(QRectF(r.right() - 2 * bottomRight, r.bottom() - 2 * bottomRight, 2 * bottomRight,
                      2 * bottomRight),
               0, -90);
    path.lineTo(r.left() + bottomLeft, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270,
               -90);
    path.lineTo(r.left(), r.top() + topLeft);
    path.arcTo(QRectF(r.left(), r.top(), 2 * topLeft, 2 * topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

Overlay::Overlay(QWidget* owner, std::function<QPainterPath()> path)
    : QWidget(owner), _owner(owner), _path(std::move(path)) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    connect(theme::notifier(), &theme::ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
    place();
}

void Overlay::place() {
    if (!_owner)
        return;
    const QRectF ring = _path().boundingRect().adjusted(-penWidth, -penWidth, penWidth, penWidth);
    // Inside the owner when it fits there, else in the nearest ancestor with room for it.
    QWidget* host = _owner;
    if (!QRectF(_owner->rect()).contains(ring)) {
        for (QWidget* parent = _owner->parentWidget(); parent; parent = parent->parentWidget()) {
            host = parent;
            const QRectF mapped = ring.translated(_owner->mapTo(parent, QPoint(0, 0)));
            if (QRectF(parent->rect()).contains(mapped) || parent->isWindow())
                break;
            const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
            if (area && area->viewport() == parent)
                break;
        }
    }
    if (parentWidget() != host) {
        setParent(host);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    watchUpTo(host);
    const QPointF origin = host == _owner ? QPointF() : QPointF(_owner->mapTo(host, QPoint(0, 0)));
    const QRect box = ring.translated(origin).toAlignedRect().intersected(host->rect());
    _origin = origin - QPointF(box.topLeft());
    setGeometry(box);
    raise();
    show();
    update();
}

void Overlay::watchUpTo(QWidget* host) {
    for (const QPointer<QWidget>& widget : std::as_const(_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    _watched.clear();
    // The owner and every widget between it and the host move the ring when they move.
    for (QWidget* widget = _owner; widget && widget != host; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        _watched << widget;
    }
    if (host == _owner) {
        _owner->installEventFilter(this);
        _watched << _owner.data();
    }
}

bool Overlay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // Placed after the move is done, never inside the owner's own layout pass.
        QMetaObject::invokeMethod(this, &Overlay::place, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void Overlay::paintEvent(QPaintEvent*) {
    if (!_owner)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(_origin);
    painter.setPen(QPen(theme::current().scheme.focusRing, penWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(_path());
}

} // namespace focus_ring
