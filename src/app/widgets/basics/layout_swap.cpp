#include "widgets/basics/layout_swap.h"

#include <QLayout>
#include <QWidget>

namespace layout_swap {

void replace(QLayout* layout, QWidget* old, QWidget* fresh) {
    delete layout->replaceWidget(old, fresh);
    discard(old);
}

void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
}

void discard(QWidget* widget) {
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace layout_swap
