/*
 * Draws the button's icon from an icon font and leaves the rest of the look to the style sheet.
 * Construction, setGlyph(), setBusy(), a theme change and the spinner's timer all end in
 * paintGlyph(), which rebuilds the icon from the variant, size, glyph, busy flag and angle held by
 * the button. The busy state wins over the glyph, which is kept meanwhile and drawn again when it
 * ends.
 */
#include "widgets/inputs/app_button.h"

#include "style/fonts.h"
#include "style/icons.h"
#include "style/reduced_motion.h"
#include "style/theme/theme.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {

// Regular and large share 18, which is also the fallback for a value outside the enum.
int glyphSizeFor(AppButton::Size size) {
    switch (size) {
    case AppButton::Size::small:
        return 16;
    case AppButton::Size::icon:
        return 20;
    case AppButton::Size::regular:
    case AppButton::Size::large:
        break;
    }
    return 18;
}

QColor labelColor(AppButton::Variant variant, const theme::ButtonTheme& b) {
    switch (variant) {
    case AppButton::Variant::primary:
        return b.primary.label;
    case AppButton::Variant::secondary:
        return b.secondary.label;
    case AppButton::Variant::outline:
        return b.outline.label;
    case AppButton::Variant::ghost:
        return b.ghost.label;
    case AppButton::Variant::destructive:
        return b.destructive.label;
    case AppButton::Variant::link:
        return b.linkLabel;
    }
    return b.primary.label;
}

// The style puts the icon right against the label; the gap is drawn into the picture.
constexpr int labelGap = 2;

// Draws the glyph at the left of a transparent picture whose last `gap` columns stay empty. The
// pixmap is allocated in device pixels but painted in logical ones: size 18, gap 2 and ratio 2
// give 40 by 36 device pixels for a 20 by 18 icon.
QPixmap glyphPixmap(char32_t glyph, int size, int gap, const QColor& color, qreal ratio,
                    int angle = 0) {
    QPixmap pixmap(QSize(size + gap, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing |
                           QPainter::SmoothPixmapTransform);
    // Turns about the middle of the glyph's square, not of the wider picture, or the spinner would
    // wobble by the label gap.
    if (angle != 0) {
        painter.translate(size / 2.0, size / 2.0);
        painter.rotate(angle);
        painter.translate(-size / 2.0, -size / 2.0);
    }
    painter.setFont(fonts::iconFont(size));
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, fonts::iconText(glyph));
    return pixmap;
}

// One turn a second, in steps small enough to read as smooth.
constexpr int spinStepDegrees = 30;
// Whole-number division gives 83, so twelve steps make a turn of 996 ms.
constexpr int spinStepMs = 1000 * spinStepDegrees / 360;

} // namespace

AppButton::AppButton(const QString& text, Variant variant, Size size, char32_t icon,
                     QWidget* parent)
    : QPushButton(text, parent), _variant(variant), _size(size), _glyph(icon) {
    setObjectName(QStringLiteral("appButton"));
    // Set before the first polish, so the style sheet's rules for them apply.
    if (variant != Variant::primary)
        setProperty("variant", variantName(variant));
    if (size != Size::regular)
        setProperty("buttonSize", sizeName(size));
    setCursor(Qt::PointingHandCursor);
    if (size == Size::icon && !text.isEmpty()) {
        // An icon button has no room for its label: it becomes the name and the tooltip.
        setAccessibleName(text);
        setToolTip(text);
        // With the text empty, paintGlyph() also drops the label gap, which keeps the glyph
        // centred.
        setText(QString());
    }
    connect(theme::notifier(), &theme::ThemeNotifier::changed, this, &AppButton::paintGlyph);
    paintGlyph();
}

QString AppButton::variantName(Variant variant) {
    switch (variant) {
    case Variant::primary:
        return QStringLiteral("primary");
    case Variant::secondary:
        return QStringLiteral("secondary");
    case Variant::outline:
        return QStringLiteral("outline");
    case Variant::ghost:
        return QStringLiteral("ghost");
    case Variant::destructive:
        return QStringLiteral("destructive");
    case Variant::link:
        return QStringLiteral("link");
    }
    return {};
}

QString AppButton::sizeName(Size size) {
    switch (size) {
    case Size::regular:
        return QStringLiteral("regular");
    case Size::small:
        return QStringLiteral("small");
    case Size::large:
        return QStringLiteral("large");
    case Size::icon:
        return QStringLiteral("icon");
    }
    return {};
}

void AppButton::setGlyph(char32_t glyph) {
    _glyph = glyph;
    paintGlyph();
}

void AppButton::setBusy(bool busy) {
    // A repeated call must not set a turning spinner back to 0.
    if (busy == _busy)
        return;
    _busy = busy;
    _angle = 0;
    setEnabled(!busy);
    // Under reduced motion no timer runs, and the spinner is drawn once at angle 0.
    if (busy && !reduced_motion::isOn()) {
        if (!_spin) {
            _spin = new QTimer(this);
            connect(_spin, &QTimer::timeout, this, [this] {
                // 330 plus 30 wraps to 0, so the angle stays below 360.
                _angle = (_angle + spinStepDegrees) % 360;
                paintGlyph();
            });
        }
        _spin->start(spinStepMs);
    } else if (_spin) {
        _spin->stop();
    }
    // Shows the first spinner frame at once instead of after the first tick, or brings the glyph
    // back.
    paintGlyph();
}

void AppButton::paintGlyph() {
    if (_busy) {
        // Drawn as the disabled button's label is: the button is disabled while busy.
        const int size = glyphSizeFor(_size);
        const QColor color = theme::withOpacity(labelColor(_variant, theme::current().button), 0.5);
        const int gap = text().isEmpty() ? 0 : labelGap;
        const QPixmap frame =
            glyphPixmap(icons::loaderCircle, size, gap, color, devicePixelRatioF(), _angle);
        QIcon icon;
        icon.addPixmap(frame, QIcon::Normal);
        // The same frame is given for both modes: without a disabled picture Qt would derive a
        // greyed one from the normal one, which is already at half opacity.
        icon.addPixmap(frame, QIcon::Disabled);
        setIcon(icon);
        setIconSize(QSize(size + gap, size));
        return;
    }
    if (_glyph == 0) {
        // An empty icon is set so that a spinner or an earlier glyph does not stay behind.
        setIcon(QIcon());
        return;
    }
    // Drawn again for each theme: a style sheet's colour does not reach an icon.
    const int size = glyphSizeFor(_size);
    const QColor color = labelColor(_variant, theme::current().button);
    const qreal ratio = devicePixelRatioF();
    const int gap = text().isEmpty() ? 0 : labelGap;
    QIcon icon;
    icon.addPixmap(glyphPixmap(_glyph, size, gap, color, ratio), QIcon::Normal);
    icon.addPixmap(glyphPixmap(_glyph, size, gap, theme::withOpacity(color, 0.5), ratio),
                   QIcon::Disabled);
    setIcon(icon);
    // The icon size has to include the gap, or Qt would scale the picture down to fit the square.
    setIconSize(QSize(size + gap, size));
}
