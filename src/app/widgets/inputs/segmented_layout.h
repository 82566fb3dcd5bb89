#pragma once

#include <QList>
#include <QString>

#include <optional>

// How a segmented track measures and places its segments; pure, so the rules can be checked
// without drawing.
namespace segmented_layout {

// Space between the track's edge and its segments, on every side.
inline constexpr qreal trackPadding = 3;

// The label on one line in the family at 14 pixels, semi-bold, plus 28, plus 22 with an icon.
qreal naturalWidth(const QString& label, bool hasIcon, qreal textScale = 1.0);

struct Widths {
    QList<qreal> widths;
    // The natural widths do not fit: the track is wider than its place and scrolls.
    bool scrolls = false;

    bool operator==(const Widths&) const = default;
};

// Segment widths for a track at most maxWidth wide (none: unbounded).
Widths segmentWidths(const QList<qreal>& naturalWidths, std::optional<qreal> maxWidth);

// The scroll offset that centres the chosen segment of a scrolling track, held within the
// track's ends; 0 with no choice.
qreal keepInViewOffset(const QList<qreal>& naturalWidths, std::optional<int> chosen,
                       qreal maxWidth);

} // namespace segmented_layout
