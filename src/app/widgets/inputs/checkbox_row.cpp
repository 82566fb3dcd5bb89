/*
 * Paints a checkbox beside a wrapping text and leaves the value to the caller. A click does not
 * change the tick by itself, because nextCheckState() is overridden to do nothing; it passes the
 * wanted value to the callback, and the caller answers with setValue(). Height follows from width
 * through the text, which resizeEvent() places and paintEvent() then aligns the box to.
 */
#include "widgets/inputs/checkbox_row.h"

#include "style/theme/theme.h"
#include "widgets/basics/text_block.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int rowPadding = 4;

} // namespace

CheckboxRow::CheckboxRow(const QString& text, bool value, std::function<void(bool)> onChanged,
                         QWidget* parent)
    : QAbstractButton(parent), _onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("checkboxRow"));
    setText(text);
    setAccessibleName(text);
    setCheckable(true);
    setChecked(value);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setEnabled(bool(_onChanged));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    _text = new TextBlock(text, this);
    _text->setObjectName(QStringLiteral("checkboxText"));
    _text->setFont(theme::current().text.p);
    _text->setColor(theme::ColorRole::foreground);
    // Clicks on the text fall through to the row, so both parts act as one button.
    _text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // isChecked() still holds the old value when this runs, so its opposite is what the user asked
    // for.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_onChanged)
            _onChanged(!isChecked());
    });
}

void CheckboxRow::setValue(bool value) {
    // setChecked() does not emit clicked, so the new value is not reported back to the caller.
    setChecked(value);
    update();
}

int CheckboxRow::heightForWidth(int width) const {
    const int text = _text->heightForWidth(std::max(1, width - boxSize - gap));
    return std::max(boxSize, text) + 2 * rowPadding;
}

QSize CheckboxRow::sizeHint() const {
    const int width = boxSize + gap + _text->sizeHint().width();
    return QSize(width, heightForWidth(width));
}

QSize CheckboxRow::minimumSizeHint() const {
    return QSize(boxSize + gap + 40, boxSize + 2 * rowPadding);
}

void CheckboxRow::resizeEvent(QResizeEvent*) {
    const int x = boxSize + gap;
    const int w = std::max(1, width() - x);
    const int h = _text->heightForWidth(w);
    _text->setGeometry(x, (height() - h) / 2, w, h);
}

void CheckboxRow::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    update();
}

void CheckboxRow::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

void CheckboxRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::ColorScheme& s = theme::current().scheme;
    if (!isEnabled())
        painter.setOpacity(0.5);
    // The box sits beside the text's first line.
    const qreal firstLine = std::min<qreal>(_text->height(), 1.5 * _text->font().pixelSize());
    // With a 16-pixel font the first line counts as 24, so the box of 20 starts 2 pixels below the
    // top of the text. A text block shorter than that is used at its own height.
    const qreal top = _text->y() + (firstLine - boxSize) / 2;
    // Half of the 1.5-pixel outline falls outside the path, so the inset of 0.75 keeps it within
    // the 20 pixels.
    const QRectF box(0.75, std::max<qreal>(0.75, top), boxSize - 1.5, boxSize - 1.5);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(s.primary);
        painter.drawRoundedRect(box, 6, 6);
        QPainterPath check;
        // The points are fractions of the box, so the tick keeps its shape if boxSize changes.
        check.moveTo(box.left() + box.width() * 0.26, box.top() + box.height() * 0.53);
        check.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.70);
        check.lineTo(box.left() + box.width() * 0.75, box.top() + box.height() * 0.33);
        painter.setPen(QPen(s.primaryForeground, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    } else {
        painter.setPen(QPen(theme::withOpacity(s.mutedForeground, 0.6), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 6, 6);
    }
    if (hasFocus()) {
        painter.setPen(QPen(s.focusRing, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 8, 8);
    }
}
