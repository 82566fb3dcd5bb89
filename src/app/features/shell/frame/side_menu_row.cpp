/*
 * Draws and animates one line of the side menu on top of the tap handling of its base class. The
 * current selection is a flag, while the painted selection is a number from 0 to 1 that the
 * animation moves and paintEvent uses as opacity. The fill, brand bar, focus ring and press area
 * all derive from fillRect(), so a change to the nesting offset or the gap below carries through
 * to them. The layout margins repeat the same offsets and must stay in step.
 */
#include "features/shell/frame/side_menu_row.h"

#include "style/reduced_motion.h"
#include "style/theme/app_colors_x.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/focus_ring.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/brand/brand_gradient.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int sidePadding = 12;
constexpr int iconSize = 18;
constexpr int iconGap = 12;
constexpr qreal radius = 8;
constexpr qreal barWidth = 3;
constexpr qreal barTop = 12;
constexpr qreal barBottom = 14;

// The brand's four colours, evenly spaced from top to bottom.
QLinearGradient barGradient(const QRectF& bar) {
    // Only the colours of the brand's stops are used; their positions are worked out anew. Four
    // colours land at 0, 1/3, 2/3 and 1, and a single one at 0, which avoids dividing by zero.
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    const QGradientStops brand = brand_gradient::stops();
    for (int i = 0; i < brand.size(); ++i)
        gradient.setColorAt(brand.size() > 1 ? qreal(i) / (brand.size() - 1) : 0, brand[i].second);
    return gradient;
}

} // namespace

SideMenuRow::SideMenuRow(const QString& label, std::optional<char32_t> icon, bool nested,
                         std::function<void()> onTap, QWidget* trailing, QWidget* parent)
    : TapSurface(std::move(onTap), parent), _label(label), _nested(nested), _trailing(trailing) {
    setObjectName(QStringLiteral("sideMenuRow"));
    setSemanticLabel(label);
    setArrowStop(true);
    // 44 pixels of row and 2 of space below make 46.
    setMinimumHeight(minHeight + gapBelow);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    // The label's side starts at 12 pixels, or at 28 + 12 = 40 when nested. The bottom margin
    // keeps the content centred on the fill instead of on the whole widget.
    row->setContentsMargins((nested ? nestedIndent : 0) + sidePadding, 0, sidePadding, gapBelow);
    row->setSpacing(0);
    if (icon) {
        row->addWidget(new IconGlyph(*icon, iconSize, theme::ColorRole::foreground), 0,
                       Qt::AlignVCenter);
        row->addSpacing(iconGap);
    }
    _text = new TextBlock(label);
    _text->setObjectName(QStringLiteral("sideMenuRowLabel"));
    _text->setMaxLines(1);
    _text->setWrap(false);
    _text->setColor(theme::ColorRole::foreground);
    // The label's own width is ignored, so a long one cannot push the menu wider.
    _text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _text->setAttribute(Qt::WA_TransparentForMouseEvents);
    applyWeight();
    row->addWidget(_text, 1, Qt::AlignVCenter);
    if (trailing) {
        // A tap on the chevron must reach the row, which is what opens the entry.
        trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }

    _animation = new QVariantAnimation(this);
    _animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _selection = value.toReal();
        update();
    });
    // Colours are read from the theme at each paint, so a theme change needs just a repaint.
    connect(theme::notifier(), &theme::ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
}

void SideMenuRow::applyWeight() {
    _text->setFont(
        (_selected ? typography::menuEntry.weighted(QFont::Medium) : typography::menuEntry).font());
}

void SideMenuRow::setSelected(bool selected, bool animate) {
    if (selected == _selected)
        return;
    _selected = selected;
    applyWeight();
    setAccessibleDescription(selected ? QStringLiteral("seleccionado") : QString());
    const qreal target = selected ? 1 : 0;
    // Stopping first and starting from the current value lets a change in mid-fade turn back
    // smoothly: a row deselected at 0.4 fades from 0.4 to 0.
    _animation->stop();
    const int ms = animate && !reduced_motion::isOn() ? theme::animationDuration(selectMs) : 0;
    // Without a duration the value is set directly, and the row repaints itself because no
    // animation step will do it.
    if (ms <= 0) {
        _selection = target;
        update();
        return;
    }
    _animation->setStartValue(_selection);
    _animation->setEndValue(target);
    _animation->setDuration(ms);
    _animation->start();
}

QRectF SideMenuRow::fillRect() const {
    const qreal left = _nested ? nestedIndent : 0;
    // In a menu 272 pixels wide, a nested row 46 high gives a fill 244 wide and 44 high, starting
    // at 28.
    return QRectF(left, 0, width() - left, height() - gapBelow);
}

QRectF SideMenuRow::barRect() const {
    const QRectF fill = fillRect();
    // The bottom distance is measured from the widget's edge and so includes the gap: in a row 46
    // high the bar is 46 - 12 - 14 = 20 tall, with 12 pixels of fill above and below it.
    return QRectF(fill.left(), barTop, barWidth, qMax<qreal>(0, height() - barTop - barBottom));
}

QPainterPath SideMenuRow::focusRingPath() const {
    // Just around the row, so the brand bar of a selected row stays whole.
    const qreal out = focus_ring::penWidth;
    QPainterPath path;
    // The radius grows by the same amount as the rectangle, which keeps the ring's corners
    // parallel to the fill's.
    path.addRoundedRect(fillRect().adjusted(-out, -out, out, out), radius + out, radius + out);
    return path;
}

void SideMenuRow::mousePressEvent(QMouseEvent* event) {
    // The space below the row and left of a nested row belongs to no row.
    if (!fillRect().contains(event->position())) {
        // Ignoring the event passes it on to the parent, and the base class never starts a press.
        event->ignore();
        return;
    }
    TapSurface::mousePressEvent(event);
}

void SideMenuRow::enterEvent(QEnterEvent* event) {
    _hovered = true;
    update();
    TapSurface::enterEvent(event);
}

void SideMenuRow::leaveEvent(QEvent* event) {
    _hovered = false;
    update();
    TapSurface::leaveEvent(event);
}

void SideMenuRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF fill = fillRect();
    const theme::ColorScheme& scheme = theme::current().scheme;
    if (_selection > 0) {
        painter.setBrush(theme::withOpacity(AppColorsX::sidebarAccent(scheme), _selection));
        painter.drawRoundedRect(fill, radius, radius);
        const QRectF bar = barRect();
        painter.setOpacity(_selection);
        painter.setBrush(barGradient(bar));
        painter.drawRoundedRect(bar, barWidth / 2, barWidth / 2);
        // Back to full opacity, or the tint below would fade along with the selection.
        painter.setOpacity(1);
    }
    // The pointer over the row tints it lightly; a press tints it fully.
    if (isPressed() || (_hovered && isInteractive())) {
        painter.setBrush(theme::withOpacity(AppColorsX::fill(scheme), isPressed() ? 1.0 : 0.5));
        painter.drawRoundedRect(fill, radius, radius);
    }
}
