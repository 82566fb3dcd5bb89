/*
 * Draws two brand-coloured widgets by hand: a pressable pill with a moving outline, and a text
 * filled with the gradient. RainbowPill builds its face and hands it to Pressable, which takes the
 * press, while the face places the label and paints the ground, the outline and the plus icon. The
 * face's looping animation runs between show and hide, and each of its ticks just asks for a
 * repaint, which then reads the phase.
 */
#include "widgets/brand/brand_accents.h"

#include "style/fonts.h"
#include "style/icons.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/focus_ring.h"
#include "widgets/basics/text_block.h"
#include "widgets/brand/brand_gradient.h"
#include "widgets/brand/marching_dashes.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <QtMath>

namespace {

constexpr int pillHeight = 44;
constexpr int circleSize = 30;
// (44 - 30) / 2 = 7, so the circle has the same margin at the left as above and below.
constexpr int circleInset = 7;
constexpr int labelGap = 10;
constexpr int trailingPadding = 18;
constexpr int marchMs = 2400;

// The pill's face; the Pressable around it gives the press.
class PillFace : public QWidget {
public:
    explicit PillFace(TextBlock* label) {
        setFixedHeight(pillHeight);
        auto* row = new QHBoxLayout(this);
        // The circle is painted, not laid out, so the left margin keeps its place free: 7 + 30 +
        // 10 = 47.
        row->setContentsMargins(circleInset + circleSize + labelGap, 0, trailingPadding, 0);
        row->setSpacing(0);
        // The layout makes the face the label's parent, and so its owner.
        row->addWidget(label, 0, Qt::AlignVCenter);
        _march = new QVariantAnimation(this);
        _march->setObjectName(QStringLiteral("march"));
        _march->setStartValue(0.0);
        _march->setEndValue(1.0);
        _march->setDuration(marchMs);
        _march->setLoopCount(-1);
        connect(_march, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // With animations off the march never starts, and the outline is painted at phase 0.
        if (theme::animationsEnabled())
            _march->start();
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        _march->stop();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const theme::AppTheme& t = theme::current();
        const QRectF box = QRectF(rect());
        const qreal radius = box.height() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::withOpacity(t.scheme.card, 0.7));
        painter.drawRoundedRect(box, radius, radius);
        const qreal phase =
            _march->state() == QAbstractAnimation::Running ? _march->currentValue().toReal() : 0.0;
        // Without a radius the ends are half circles: 44 high less the 2 px stroke gives 42, so a
        // radius of 21.
        MarchingDashes(phase, std::nullopt, 2, 9, 6).paint(painter, box);

        const QRectF circle(circleInset, (box.height() - circleSize) / 2, circleSize, circleSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(t.scheme.primary);
        painter.drawEllipse(circle);
        painter.setFont(fonts::iconFont(16));
        painter.setPen(t.scheme.primaryForeground);
        painter.drawText(circle, Qt::AlignCenter, fonts::iconText(icons::plus));
    }

private:
    QVariantAnimation* _march = nullptr;
};

TextBlock* pillLabel(const QString& text) {
    auto* label = new TextBlock(text);
    label->setObjectName(QStringLiteral("rainbowPillLabel"));
    label->setTextStyle(typography::bodyStrong);
    label->setColor(theme::ColorRole::foreground);
    label->setWrap(false);
    return label;
}

} // namespace

// The label is made first because both the base class and _label need the same pointer.
RainbowPill::RainbowPill(const QString& label, std::function<void()> onPressed, QWidget* parent)
    : RainbowPill(pillLabel(label), std::move(onPressed), parent) {}

// Pressable is built before _label is set, so the face must take the label from the parameter.
// _label is only a view of it.
RainbowPill::RainbowPill(TextBlock* label, std::function<void()> onPressed, QWidget* parent)
    : Pressable(new PillFace(label), std::move(onPressed), 0.94, false, label->text(), parent),
      _label(label) {
    setObjectName(QStringLiteral("rainbowPill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Around the moving outline, not over it.
    setFocusRingShape(-1, focus_ring::outsideGap);
}

QString RainbowPill::label() const {
    return _label->text();
}

GradientText::GradientText(const QString& text, const QFont& style, QWidget* parent)
    : QWidget(parent), _text(text) {
    setFont(style);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Rounded up, since a text 80.2 wide would lose its edge in 80 pixels.
QSize GradientText::sizeHint() const {
    const QFontMetricsF metrics(font());
    return QSize(qCeil(metrics.horizontalAdvance(_text)), qCeil(metrics.height()));
}

QSize GradientText::minimumSizeHint() const {
    return sizeHint();
}

void GradientText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetricsF metrics(font());
    const qreal textWidth = metrics.horizontalAdvance(_text);
    // No wider than the text, so the gradient ends with the last glyph even when the widget is
    // stretched.
    const QRectF box(0, (height() - metrics.height()) / 2, qMin<qreal>(textWidth, width()),
                     metrics.height());
    painter.setFont(font());
    // Glyphs are filled with the pen's brush, not the painter's, so the gradient goes into the
    // pen.
    painter.setPen(QPen(QBrush(brand_gradient::across(box)), 1));
    // One more pixel leaves room for the last glyph's edge; the gradient keeps the unwidened box.
    painter.drawText(box.adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignVCenter, _text);
}
