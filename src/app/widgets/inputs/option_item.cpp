/*
 * Paints one option button by hand and animates its look. setSelected drives _selection, and the
 * pressed and released signals drive _scale; each change repaints the button and emits lookChanged
 * so the owner can redraw what lies beneath. heightForWidth and paintEvent both build on
 * labelLines and lineHeight, so the text is drawn with the same breaks and steps that the height
 * was computed from.
 */
#include "widgets/inputs/option_item.h"

#include "style/fonts.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>
#include <QtMath>

namespace {

constexpr int glyphBox = 20;
constexpr int iconGap = 6;
constexpr int padX = 10;
constexpr int padY = 10;
constexpr int maxLines = 4;

// A tall option writes under its icon, smaller and always medium; a short one turns medium
// when chosen.
typography::TextStyle labelStyle(bool tall, bool checked) {
    if (tall)
        return typography::optionLabelTall;
    return typography::optionLabel.weighted(checked ? QFont::Medium : QFont::Normal);
}

// Blends each channel, alpha included, in a straight line: 40 to 240 at t = 0.25 gives 90. Keep t
// within 0 to 1, since QColor does not accept channels outside 0 to 255.
QColor mix(const QColor& from, const QColor& to, qreal t) {
    const auto channel = [t](int a, int b) { return qRound(a + (b - a) * t); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

} // namespace

OptionItem::OptionItem(const QString& label, std::optional<char32_t> icon, bool tall,
                       QWidget* parent)
    : QAbstractButton(parent), _icon(icon), _tall(tall) {
    setObjectName(QStringLiteral("optionItem"));
    setText(label);
    setAccessibleName(label);
    // setChecked has no effect on a button that is not checkable, and setSelected relies on it.
    setCheckable(true);
    setAutoExclusive(true);
    // Tab reaches the button but a click does not focus it, so a tap alone does not bring up the
    // focus ring.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // Breaks the label into lines; never shown.
    _measure = new TextBlock(label, this);
    _measure->hide();
    _measure->setMaxLines(maxLines);
    _measure->setTextStyle(labelStyle(_tall, isChecked()));

    _selectionAnimation = new QVariantAnimation(this);
    _selectionAnimation->setEasingCurve(theme::motionCurve());
    connect(_selectionAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _selection = v.toReal();
        update();
        emit lookChanged();
    });
    // Kept apart from the selection animation because both can run at once: the button may still
    // be growing back from a tap while the owner marks it chosen.
    _scaleAnimation = new QVariantAnimation(this);
    _scaleAnimation->setEasingCurve(theme::motionCurve());
    connect(_scaleAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _scale = v.toReal();
        update();
        emit lookChanged();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { animateScale(pressedScale); });
    // Qt also emits released when the pointer is dragged off a held button, so the full size
    // returns even without a click.
    connect(this, &QAbstractButton::released, this, [this] { animateScale(1); });
}

QFont OptionItem::labelFont() const {
    return labelStyle(_tall, isChecked()).font();
}

// The style's line height is a factor of its font size: size 14 with factor 1.5 steps 21 pixels
// per line.
qreal OptionItem::lineHeight() const {
    const typography::TextStyle style = labelStyle(_tall, isChecked());
    return style.lineHeight * style.size;
}

QStringList OptionItem::labelLines(int width) const {
    // The text gets the width inside the padding, 82 of 102. The lower bound of 1 covers a button
    // narrower than its own padding.
    return _measure->linesFor(qMax(1, width - 2 * padX));
}

void OptionItem::setSelected(bool selected, bool animate) {
    setChecked(selected);
    _measure->setFont(labelFont());
    const qreal target = selected ? 1 : 0;
    // A running animation must stop first, or its next step would overwrite the value set directly
    // below.
    _selectionAnimation->stop();
    const int ms = animate ? theme::animationDuration(animationMs) : 0;
    // Without animation the final look is set at once, and lookChanged still goes out because the
    // glow depends on it.
    if (ms <= 0) {
        _selection = target;
        update();
        emit lookChanged();
        return;
    }
    // Starting from the present value keeps a change of mind smooth: a button at 0.4 moves on from
    // 0.4 without a jump.
    _selectionAnimation->setStartValue(_selection);
    _selectionAnimation->setEndValue(target);
    _selectionAnimation->setDuration(ms);
    _selectionAnimation->start();
}

// Works like the animation in setSelected: a quick release at 0.985 grows back from there, not
// from 0.97.
void OptionItem::animateScale(qreal target) {
    _scaleAnimation->stop();
    const int ms = theme::animationDuration(animationMs);
    if (ms <= 0) {
        _scale = target;
        update();
        emit lookChanged();
        return;
    }
    _scaleAnimation->setStartValue(_scale);
    _scaleAnimation->setEndValue(target);
    _scaleAnimation->setDuration(ms);
    _scaleAnimation->start();
}

int OptionItem::heightForWidth(int width) const {
    const qreal text = labelLines(width).size() * lineHeight();
    const qreal icon = (_tall && _icon) ? glyphBox + iconGap : 0;
    const int natural = qCeil(2 * padY + icon + text);
    return qMax(_tall ? tallMinHeight : minHeight, natural);
}

QSize OptionItem::sizeHint() const {
    // The width of the whole label on one line; the padding added here is what labelLines takes
    // off again.
    const int width = qCeil(QFontMetricsF(labelFont()).horizontalAdvance(text())) + 2 * padX;
    return QSize(width, heightForWidth(width));
}

QSize OptionItem::minimumSizeHint() const {
    return QSize(0, _tall ? tallMinHeight : minHeight);
}

void OptionItem::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    update();
}

void OptionItem::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

void OptionItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const theme::ColorScheme& s = theme::current().scheme;
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QPointF centre = QRectF(rect()).center();
    // Moving the origin to the centre and back makes the box shrink evenly; scaling alone would
    // pull it towards the top left corner.
    painter.translate(centre);
    painter.scale(_scale, _scale);
    painter.translate(-centre);

    const QRectF box(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(s.muted, s.primary, _selection));
    painter.drawRoundedRect(box, radius, radius);
    if (hasFocus()) {
        painter.setPen(QPen(s.focusRing, 2));
        painter.setBrush(Qt::NoBrush);
        // A pen of 2 straddles its path, so an inset of 1 keeps the whole ring inside the widget,
        // where it is not clipped.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }

    const QColor content = mix(s.mutedForeground, s.primaryForeground, _selection);
    const QStringList lines = labelLines(width());
    const qreal step = lineHeight();
    const qreal iconPart = (_tall && _icon) ? glyphBox + iconGap : 0;
    // Icon and lines are centred as one block: at height 66 with an icon and one line of 20, it
    // starts at (66 - 26 - 20) / 2 = 10.
    qreal top = (height() - iconPart - lines.size() * step) / 2;
    painter.setPen(content);
    if (_tall && _icon) {
        painter.setFont(fonts::iconFont(glyphBox));
        painter.drawText(QRectF(0, top, width(), glyphBox), Qt::AlignCenter,
                         fonts::iconText(*_icon));
        top += iconPart;
    }
    const QFont font = labelFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // drawText with a point places the baseline, not the top. For a step of 20, ascent 12 and
    // descent 4, the baseline sits at 2 + 12 = 14 below the top of the line.
    const qreal baselineInBox =
        (step - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    for (const QString& line : lines) {
        const qreal x = (width() - metrics.horizontalAdvance(line)) / 2;
        painter.drawText(QPointF(x, top + baselineInBox), line);
        top += step;
    }
}
