/*
 * Computes segment widths and the scroll offset of a track from the natural widths of its labels:
 * equal segments where they fit, otherwise natural widths with the spare room shared out,
 * otherwise a scrolling track.
 */
#include "widgets/inputs/segmented_layout.h"

#include "style/theme/app_theme.h"
#include "style/typography.h"

#include <QFontMetricsF>

#include <algorithm>
#include <numeric>

namespace segmented_layout {

namespace {

constexpr qreal labelPadding = 28;
constexpr qreal iconAllowance = 22;

qreal sum(const QList<qreal>& values) {
    return std::accumulate(values.begin(), values.end(), qreal(0));
}

} // namespace

qreal naturalWidth(const QString& label, bool hasIcon, qreal textScale) {
    const QFont font = typography::label.scaled(textScale).font();
    return QFontMetricsF(font).horizontalAdvance(label) + labelPadding +
           (hasIcon ? iconAllowance : 0);
}

Widths segmentWidths(const QList<qreal>& naturalWidths, std::optional<qreal> maxWidth) {
    Widths result;
    const qsizetype count = naturalWidths.size();
    if (!maxWidth || count == 0) {
        result.widths = naturalWidths;
        return result;
    }
    const qreal available = *maxWidth - 2 * trackPadding;
    const qreal total = sum(naturalWidths);
    if (total > available) {
        result.widths = naturalWidths;
        result.scrolls = true;
        return result;
    }
    const qreal widest = *std::max_element(naturalWidths.begin(), naturalWidths.end());
    // Equal segments need room for the widest: naturals 60, 80 and 100 in a track of 306 leave 300
    // after the padding, so each gets 100.
    if (widest * count <= available) {
        result.widths = QList<qreal>(count, available / count);
        return result;
    }
    // The same naturals in a track of 276 leave 270, and the spare 30 makes them 70, 90 and 110.
    const qreal share = (available - total) / count;
    for (qreal natural : naturalWidths)
        result.widths << natural + share;
    return result;
}

qreal keepInViewOffset(const QList<qreal>& naturalWidths, std::optional<int> chosen,
                       qreal maxWidth) {
    if (!chosen || *chosen < 0 || *chosen >= naturalWidths.size())
        return 0;
    const qreal left = sum(naturalWidths.mid(0, *chosen));
    // For those naturals in a track of 200, choosing the last wants 140 + 3 + 50 - 100 = 93, but
    // the furthest offset is 246 - 200 = 46.
    const qreal wanted = left + trackPadding + naturalWidths[*chosen] / 2 - maxWidth / 2;
    const qreal furthest = sum(naturalWidths) + 2 * trackPadding - maxWidth;
    return std::clamp<qreal>(wanted, 0, std::max<qreal>(0, furthest));
}

} // namespace segmented_layout
