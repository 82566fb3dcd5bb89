#include "widgets/basics/text_block.h"

#include "style/theme/tabular_figures.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {

const QString ellipsis = QStringLiteral("…");
// A shrinking figure stops here rather than becoming unreadable.
constexpr int smallestShrunkPixelSize = 8;

} // namespace

TextBlock::TextBlock(const QString& text, QWidget* parent) : QWidget(parent), _text(text) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(text);
}

void TextBlock::setText(const QString& text) {
    if (text == _text)
        return;
    _text = text;
    setAccessibleName(text);
    changed();
}

void TextBlock::setColor(const theme::ThemeColor& color) {
    _color = color;
    update();
}

void TextBlock::setAlignment(Qt::Alignment alignment) {
    _alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void TextBlock::setWrap(bool wrap) {
    _wrap = wrap;
    changed();
}

void TextBlock::setMaxLines(int lines) {
    _maxLines = qMax(0, lines);
    changed();
}

void TextBlock::setTabular(bool tabular) {
    _tabular = tabular;
    changed();
}

void TextBlock::setShrinkToFit(bool shrink) {
    _shrink = shrink;
    if (shrink)
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    changed();
}

void TextBlock::setLineHeight(qreal factor) {
    _lineHeight = factor;
    changed();
}

void TextBlock::setTextStyle(const typography::TextStyle& style) {
    setFont(style.font());
    setLineHeight(style.lineHeight);
}

void TextBlock::changed() {
    _linesByWidth.clear();
    _widest.reset();
    updateGeometry();
    update();
}

qreal TextBlock::measure(const QFont& font, const QString& text) const {
    return _tabular ? theme::tabularAdvance(font, text)
                    : QFontMetricsF(font).horizontalAdvance(text);
}

qreal TextBlock::lineHeight(const QFont& font) const {
    if (_lineHeight > 0)
        return _lineHeight * font.pixelSize();
    return QFontMetricsF(font).lineSpacing();
}

QString TextBlock::elide(const QFont& font, const QString& text, qreal width) const {
    if (measure(font, text) <= width)
        return text;
    QString cut = text;
    while (!cut.isEmpty() && measure(font, cut + ellipsis) > width)
        cut.chop(1);
    return cut.trimmed() + ellipsis;
}

QFont TextBlock::fontFor(int width) const {
    QFont f = font();
    if (!_shrink || width <= 0)
        return f;
    while (f.pixelSize() > smallestShrunkPixelSize && measure(f, _text) > width)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

QStringList TextBlock::linesFor(int width) const {
    for (const auto& [known, lines] : std::as_const(_linesByWidth)) {
        if (known == width)
            return lines;
    }
    // A few widths: the present one, and those a layout tries on the way.
    constexpr qsizetype kept = 4;
    if (_linesByWidth.size() == kept)
        _linesByWidth.removeFirst();
    _linesByWidth.append({width, layOut(width)});
    return _linesByWidth.last().second;
}

QStringList TextBlock::layOut(int width) const {
    const QFont f = fontFor(width);
    const qreal w = width;
    if (_shrink || !_wrap) {
        const QString line = QString(_text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return {_shrink ? line : elide(f, line, w)};
    }
    QStringList lines;
    for (const QString& paragraph : _text.split(QLatin1Char('\n'))) {
        QString line;
        for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (measure(f, candidate) <= w) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            // A word wider than the line is broken where it must.
            while (measure(f, word) > w && word.size() > 1) {
                qsizetype n = word.size() - 1;
                while (n > 1 && measure(f, word.left(n)) > w)
                    --n;
                lines << word.left(n);
                word = word.mid(n);
            }
            line = word;
        }
        lines << line;
    }
    if (_maxLines > 0 && lines.size() > _maxLines) {
        const QString rest = lines.mid(_maxLines - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, _maxLines - 1);
        lines << elide(f, rest, w);
    }
    return lines;
}

QSize TextBlock::sizeHint() const {
    if (!_widest) {
        qreal widest = 0;
        for (const QString& paragraph : _text.split(QLatin1Char('\n')))
            widest = qMax(widest, measure(font(), paragraph));
        _widest = widest;
    }
    const int width = qCeil(*_widest);
    return QSize(width, heightForWidth(width));
}

QSize TextBlock::minimumSizeHint() const {
    // Wrapping, eliding or shrinking text fits any width the layout can spare.
    return QSize(0, qCeil(lineHeight(font())));
}

bool TextBlock::hasHeightForWidth() const {
    return _wrap && !_shrink;
}

int TextBlock::heightForWidth(int width) const {
    const int lines = (_wrap && !_shrink) ? int(linesFor(qMax(1, width)).size()) : 1;
    return qCeil(lines * lineHeight(font()));
}

void TextBlock::paintEvent(QPaintEvent*) {
    if (_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(_color.resolve());
    const QFont f = fontFor(width());
    painter.setFont(f);
    const QFontMetricsF metrics(f);
    const qreal step = lineHeight(font());
    // Lines sit in boxes of the line height, the glyphs centred in each box.
    const qreal baselineInBox =
        (step - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    qreal top = 0;
    if (_shrink)
        top = (height() - step) / 2;
    for (const QString& line : linesFor(width())) {
        const qreal advance = measure(f, line);
        qreal x = 0;
        if (_alignment & Qt::AlignRight)
            x = width() - advance;
        else if (_alignment & Qt::AlignHCenter)
            x = (width() - advance) / 2;
        const QPointF origin(x, top + baselineInBox);
        if (_tabular)
            theme::drawTabular(painter, origin, f, line);
        else
            painter.drawText(origin, line);
        top += step;
    }
}

void TextBlock::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        changed();
    QWidget::changeEvent(event);
}
