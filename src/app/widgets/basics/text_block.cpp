#include "widgets/basics/text_block.h"

#include "style/theme/tabular_figures.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <utility>

namespace {

const QString ellipsis = QStringLiteral("…");
// A shrinking figure stops here rather than becoming unreadable.
constexpr int smallestShrunkPixelSize = 8;

qreal advanceOf(const QFont& font, const QString& text, bool tabular) {
    return tabular ? theme::tabularAdvance(font, text)
                   : QFontMetricsF(font).horizontalAdvance(text);
}

// Figures of equal width are drawn in cells as wide as the widest digit, so laying out that
// digit in place of every digit gives the widths and breaks they are drawn with.
QString laidOutForm(const QFont& font, const QString& text, bool tabular) {
    if (!tabular)
        return text;
    const QFontMetricsF metrics(font);
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    QString form = text;
    for (QChar& c : form) {
        if (c >= u'0' && c <= u'9')
            c = widest;
    }
    return form;
}

// Lays `text` out in lines of `width` and hands each line to `take` until it returns false:
// one pass however long the text, where measuring every candidate line would be quadratic.
template <typename Take>
void layOut(const QFont& font, const QString& text, bool tabular, qreal width,
            QTextOption::WrapMode mode, Take take) {
    QTextLayout layout(laidOutForm(font, text, tabular), font);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (!take(line))
            break;
    }
    layout.endLayout();
}

} // namespace

TextBlock::TextBlock(const QString& text, QWidget* parent) : QWidget(parent), _text(text) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(text);
}

TextBlock* TextBlock::styled(const QString& text, const typography::TextStyle& style,
                             const theme::ThemeColor& color) {
    auto* block = new TextBlock(text);
    block->setTextStyle(style);
    block->setColor(color);
    return block;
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
    return advanceOf(font, text, _tabular);
}

qreal TextBlock::lineHeight(const QFont& font) const {
    if (_lineHeight > 0)
        return _lineHeight * font.pixelSize();
    return QFontMetricsF(font).lineSpacing();
}

QString TextBlock::elided(const QFont& font, const QString& text, qreal width, bool tabular) {
    if (advanceOf(font, text, tabular) <= width)
        return text;
    // The longest start that leaves room for the ellipsis: the first line of a layout that may
    // break anywhere.
    const qreal room = width - advanceOf(font, ellipsis, tabular);
    qsizetype kept = 0;
    if (room > 0)
        layOut(font, text, tabular, room, QTextOption::WrapAnywhere, [&](const QTextLine& line) {
            if (line.naturalTextWidth() <= room)
                kept = line.textLength();
            return false;
        });
    return text.left(kept).trimmed() + ellipsis;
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
    _linesByWidth.append({width, linesAt(width)});
    return _linesByWidth.last().second;
}

QStringList TextBlock::linesAt(int width) const {
    const QFont f = fontFor(width);
    const qreal w = width;
    if (_shrink || !_wrap) {
        const QString line = QString(_text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return {_shrink ? line : elided(f, line, w, _tabular)};
    }
    // Past the last line allowed, only what can still stand on that line is laid out.
    QStringList lines;
    qreal tail = 0; // the lines from the last allowed one on, joined as that line would show them
    const qreal blank = measure(f, QStringLiteral(" "));
    const auto add = [&](QString line) {
        if (_maxLines > 0 && lines.size() >= _maxLines - 1)
            tail += (lines.size() >= _maxLines ? blank : 0) + measure(f, line);
        lines << std::move(line);
    };
    const auto full = [&] { return _maxLines > 0 && lines.size() > _maxLines && tail > w; };
    for (const QString& paragraph : _text.split(QLatin1Char('\n'))) {
        if (full())
            break;
        const QString words =
            paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        if (words.isEmpty()) {
            add(QString());
            continue;
        }
        layOut(f, words, _tabular, w, QTextOption::WrapAtWordBoundaryOrAnywhere,
               [&](const QTextLine& line) {
                   QString text = words.mid(line.textStart(), line.textLength());
                   if (text.endsWith(QLatin1Char(' ')))
                       text.chop(1);
                   add(std::move(text));
                   return !full();
               });
    }
    if (_maxLines > 0 && lines.size() > _maxLines) {
        const QString rest = lines.mid(_maxLines - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, _maxLines - 1);
        lines << elided(f, rest, w, _tabular);
    }
    return lines;
}

QSize TextBlock::sizeHint() const {
    if (!_widest) {
        qreal widest = 0;
        for (const QString& paragraph : _text.split(QLatin1Char('\n'))) {
            widest = qMax(widest, measure(font(), paragraph));
            if (!_wrap || _shrink)
                continue;
            // The wrapper's own width of the line, which shaping can make wider than the sum of
            // advances: at any less it breaks the line.
            const QString words =
                paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
            layOut(font(), words, _tabular, 1e6, QTextOption::WrapAtWordBoundaryOrAnywhere,
                   [&widest](const QTextLine& line) {
                       widest = qMax(widest, line.naturalTextWidth());
                       return true;
                   });
        }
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
