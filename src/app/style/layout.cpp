#include "style/layout.h"

#include <QWidget>

#include <algorithm>

namespace layout {

namespace {

// A dialog keeps 16 pixels of window on either side until it reaches its own cap.
constexpr qreal dialogWindowMargin = 32;
constexpr qreal dialogWidthCap = 400;

} // namespace

bool isWideLayout(qreal windowWidth) {
    return windowWidth >= wideLayoutMinWidth;
}

bool isWideLayout(const QWidget* widget) {
    if (!widget)
        return false;
    return isWideLayout(qreal(widget->window()->width()));
}

SheetConstraints sheetConstraints(QSizeF window, qreal heightFactor) {
    SheetConstraints constraints;
    if (window.width() >= sheetCardMinWidth)
        constraints.maxWidth = sheetMaxWidth;
    constraints.maxHeight = window.height() * heightFactor;
    return constraints;
}

QMarginsF readablePadding(const QMarginsF& base, qreal availableWidth) {
    const qreal extra =
        std::max<qreal>(0, (availableWidth - base.left() - base.right() - readableMaxWidth) / 2);
    return QMarginsF(base.left() + extra, base.top(), base.right() + extra, base.bottom());
}

qreal dialogMaxWidth(qreal windowWidth) {
    // Never negative: a tiny window would otherwise hand Qt an impossible maximum.
    return std::max<qreal>(0, std::min(windowWidth - dialogWindowMargin, dialogWidthCap));
}

} // namespace layout
