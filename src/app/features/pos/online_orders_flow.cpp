/*
 * Lays items out from left to right and starts a new row when the next one would pass the right
 * edge. Measuring and placing share arrange, so the height reported for a width matches the rows
 * that setGeometry then builds.
 */
#include "features/pos/online_orders_flow.h"

#include <QWidget>

#include <algorithm>

ButtonFlow::ButtonFlow(int gap, QWidget* parent) : QLayout(parent), _gap(gap) {
    setContentsMargins(0, 0, 0, 0);
}

ButtonFlow::~ButtonFlow() {
    // The layout owns its items. takeAt gives null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ButtonFlow::addItem(QLayoutItem* item) {
    _items.append(item);
}

QLayoutItem* ButtonFlow::itemAt(int index) const {
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem* ButtonFlow::takeAt(int index) {
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

int ButtonFlow::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

// The largest single item is enough, since the others can wrap below it.
QSize ButtonFlow::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : _items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize ButtonFlow::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : _items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? _gap : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
}

void ButtonFlow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ButtonFlow::arrange(const QRect& rect, bool apply) const {
    int x = rect.x();
    int y = rect.y();
    int rowHeight = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const int width = std::min(hint.width(), std::max(rect.width(), 1));
        // QRect::right() is x + width - 1, hence the + 1. With width 100 and gap 8, a 60 wide
        // button puts the next at 68; if that is 40 wide it ends at 108 and wraps.
        if (x > rect.x() && x + width > rect.right() + 1) {
            x = rect.x();
            y += rowHeight + _gap;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), QSize(width, hint.height())));
        x += width + _gap;
        rowHeight = std::max(rowHeight, hint.height());
    }
    return y + rowHeight - rect.y();
}
