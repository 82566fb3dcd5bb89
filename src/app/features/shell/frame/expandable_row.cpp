/*
 * Shows a navigation item as a header row that folds its child pages in and out below it. A tap on
 * the header goes through setOpen, which turns the chevron, animates the height limit of the
 * children's container and then reports the new state. Both animations start from the present
 * position, so a tap in mid-movement reverses smoothly, and both jump to the end when the theme
 * gives a duration of zero.
 */
#include "features/shell/frame/expandable_row.h"

#include "style/fonts.h"
#include "style/icons.h"
#include "style/theme/motion.h"
#include "widgets/lists/list_row.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int childIndent = 44;
constexpr int separatorIndent = 60;
constexpr qreal separatorHeight = 0.6;

// The hairline above each page row, drawn from the separator indent on.
class ChildSeparator : public QWidget {
public:
    ChildSeparator() {
        setFixedHeight(1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The line is thinner than the one-pixel widget, so with antialiasing it comes out as a
        // fainter pixel row.
        painter.fillRect(QRectF(separatorIndent, 0, width() - separatorIndent, separatorHeight),
                         theme::ThemeColor(theme::ColorRole::separator).resolve());
    }
};

} // namespace

// Points forward when closed and down when open, turning between the two.
class ExpandableRow::Chevron : public QWidget {
public:
    // The angle starts at its resting place, so a row that is built open does not turn on first
    // sight.
    explicit Chevron(bool open) : _angle(open ? 90 : 0) {
        setObjectName(QStringLiteral("expandChevron"));
        setFixedSize(18, 18);
        // Clicks pass through to the header row beneath, so a tap on the arrow toggles like one
        // beside it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    qreal angle() const { return _angle; }

    void turnTo(qreal target) {
        // Two turns must not write the angle at once. Stopping also schedules the old animation's
        // deletion, as it was started with DeleteWhenStopped.
        if (_turn)
            _turn->stop();
        const int duration = theme::animationDuration(ExpandableRow::turnMs);
        if (duration == 0) {
            _angle = target;
            update();
            return;
        }
        _turn = new QVariantAnimation(this);
        // Starts from the angle now drawn: a closing that begins at 40 degrees turns from 40 to 0,
        // without a jump to 90.
        _turn->setStartValue(_angle);
        _turn->setEndValue(target);
        _turn->setDuration(duration);
        _turn->setEasingCurve(theme::motionCurve());
        connect(_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            _angle = value.toReal();
            update();
        });
        _turn->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // Moves the origin to the centre, 9 by 9 in this 18 pixel square, so the glyph turns in
        // place. Rotation is clockwise, which makes the right-pointing glyph point down at 90.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(_angle);
        painter.translate(-width() / 2.0, -height() / 2.0);
        painter.setFont(fonts::iconFont(18));
        painter.setPen(theme::ThemeColor(theme::ColorRole::mutedForeground, 0.6).resolve());
        painter.drawText(QRectF(rect()), Qt::AlignCenter, fonts::iconText(icons::chevronRight));
    }

private:
    qreal _angle;
    QPointer<QVariantAnimation> _turn;
};

// onGo is called without a check when a child is tapped, so it must not be empty; onToggled may
// be. Building the row open does not report a toggle.
ExpandableRow::ExpandableRow(NavItem item, const theme::ThemeColor& tileColor, bool open,
                             std::function<void(const QString&)> onGo,
                             std::function<void(bool)> onToggled, QWidget* parent)
    : QWidget(parent), _item(std::move(item)), _open(open), _onToggled(std::move(onToggled)) {
    setObjectName(QStringLiteral("expandableRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _chevron = new Chevron(open);
    // Reads from _item, because the item parameter has already been moved from.
    _header = new ListRow({.title = _item.label,
                           .icon = _item.icon.value_or(0),
                           .iconColor = tileColor,
                           .trailing = _chevron,
                           .onTap = [this] { setOpen(!_open); },
                           .showChevron = false});
    _header->setObjectName(QStringLiteral("expandableHeader"));
    column->addWidget(_header);

    _children = new QWidget;
    _children->setObjectName(QStringLiteral("expandableChildren"));
    auto* rows = new QVBoxLayout(_children);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const NavItem& child : _item.children) {
        rows->addWidget(new ChildSeparator);
        // Each row holds its own copies of the callback and the path, so neither depends on the
        // constructor's arguments after it returns.
        auto* row = new ListRow({.title = child.label,
                                 .onTap = [onGo, path = child.path] { onGo(path); },
                                 .showChevron = true});
        row->setObjectName(QStringLiteral("expandableChild"));
        _childRows << row;
        auto* indented = new QWidget;
        auto* box = new QVBoxLayout(indented);
        box->setContentsMargins(childIndent, 0, 0, 0);
        box->addWidget(row);
        rows->addWidget(indented);
    }
    _children->setVisible(open);
    column->addWidget(_children);
}

// Setting the present state does nothing and reports nothing, so a caller may pass the state back
// from onToggled without a loop. _open changes first because _animateHeight reads it.
void ExpandableRow::setOpen(bool open) {
    if (open == _open)
        return;
    _open = open;
    _chevron->turnTo(open ? 90 : 0);
    _animateHeight();
    if (_onToggled)
        _onToggled(open);
}

void ExpandableRow::_animateHeight() {
    // Qt emits finished only when an animation reaches its end, so stopping early does not run the
    // handler below and the height stays where it was.
    if (_animation)
        _animation->stop();
    const int full = _children->sizeHint().height();
    const int duration = theme::animationDuration(openMs);
    if (duration == 0) {
        _children->setMaximumHeight(QWIDGETSIZE_MAX);
        _children->setVisible(_open);
        return;
    }
    // Continues from the height on screen. With a full height of 120, a closing reversed at 70
    // grows from 70 to 120; a hidden container starts at 0.
    const int from = _children->isVisible() ? _children->height() : 0;
    // The limit is set before the container is shown, or it could appear at full height for a
    // moment.
    _children->setMaximumHeight(from);
    _children->setVisible(true);
    _animation = new QVariantAnimation(this);
    _animation->setStartValue(from);
    _animation->setEndValue(_open ? full : 0);
    _animation->setDuration(duration);
    _animation->setEasingCurve(theme::motionCurve());
    connect(_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { _children->setMaximumHeight(value.toInt()); });
    connect(_animation, &QVariantAnimation::finished, this, [this] {
        // The limit serves only the movement. Lifting it lets open rows grow later, and hiding the
        // closed ones keeps them out of the layout and the focus order.
        _children->setMaximumHeight(QWIDGETSIZE_MAX);
        _children->setVisible(_open);
    });
    _animation->start(QAbstractAnimation::DeleteWhenStopped);
}
