#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QtGlobal>

#include <optional>

class QWidget;

// Window-width breakpoints and size limits shared by the frame, sheets, dialogs and pages.
// All sizes are logical pixels.
namespace layout {

// From this window width on the frame has the side menu; below it, the tab bar.
inline constexpr qreal wideLayoutMinWidth = 900;
// From this window width on sheets open as centred cards instead of from the bottom edge.
inline constexpr qreal sheetCardMinWidth = 600;
inline constexpr qreal sheetMaxWidth = 560;
// Widest a page's content may grow; longer lines stop being readable.
inline constexpr qreal readableMaxWidth = 760;

bool isWideLayout(qreal windowWidth);
// Decided by the widget's window, not the widget, so every page agrees with the frame.
bool isWideLayout(const QWidget* widget);

struct SheetConstraints {
    qreal minWidth = 0;
    std::optional<qreal> maxWidth; // absent: as wide as the window
    qreal minHeight = 0;
    qreal maxHeight = 0;
};

SheetConstraints sheetConstraints(QSizeF window, qreal heightFactor = 0.9);

// The base padding widened equally left and right so the content is at most readableMaxWidth
// wide and centred.
QMarginsF readablePadding(const QMarginsF& base, qreal availableWidth);

// Widest an ordinary or alert dialog may be on a window this wide.
qreal dialogMaxWidth(qreal windowWidth);

} // namespace layout
