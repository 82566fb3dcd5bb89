/*
 * Measures and draws text with every digit in a cell of equal width, so that changing numbers do
 * not make the text jitter. Both functions split the text into the same runs and advance by the
 * same amounts, so a measured width matches what is drawn. Change one and the other has to follow.
 */
#include "style/theme/tabular_figures.h"

#include <QFontMetricsF>
#include <QPainter>

namespace theme {

namespace {

qreal digitCell(const QFontMetricsF& metrics) {
    qreal widest = 0;
    // The widest of the ten digits sets the cell, so no digit's advance exceeds it.
    for (char c = '0'; c <= '9'; ++c)
        widest = qMax(widest, metrics.horizontalAdvance(QLatin1Char(c)));
    return widest;
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Calls run(text, isDigit) for each stretch of digits or of other characters.
template <typename Run> void forEachRun(QStringView text, Run run) {
    qsizetype start = 0;
    while (start < text.size()) {
        const bool digits = isDigit(text[start]);
        // Starting one past the first character guarantees progress. "12:30" yields "12", ":" and
        // "30"; empty text yields no run.
        qsizetype end = start + 1;
        while (end < text.size() && isDigit(text[end]) == digits)
            ++end;
        run(text.mid(start, end - start), digits);
        start = end;
    }
}

} // namespace

qreal tabularAdvance(const QFont& font, QStringView text) {
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    qreal width = 0;
    forEachRun(text, [&](QStringView run, bool digits) {
        width += digits ? cell * run.size() : metrics.horizontalAdvance(run.toString());
    });
    return width;
}

void drawTabular(QPainter& painter, QPointF origin, const QFont& font, QStringView text) {
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    painter.save();
    painter.setFont(font);
    qreal x = origin.x();
    forEachRun(text, [&](QStringView run, bool digits) {
        if (!digits) {
            // Other characters are drawn as a whole run, which keeps their kerning.
            const QString part = run.toString();
            painter.drawText(QPointF(x, origin.y()), part);
            x += metrics.horizontalAdvance(part);
            return;
        }
        for (QChar digit : run) {
            const qreal own = metrics.horizontalAdvance(digit);
            // The digit is centred: an advance of 6 in a cell of 10 starts 2 further right.
            painter.drawText(QPointF(x + (cell - own) / 2, origin.y()), QString(digit));
            x += cell;
        }
    });
    painter.restore();
}

} // namespace theme
