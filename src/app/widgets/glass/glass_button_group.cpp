/*
 * Lays the given widgets edge to edge in one row and hands that row to the glass surface, which
 * takes a single child.
 */
#include "widgets/glass/glass_button_group.h"

#include "style/theme/app_theme.h"

#include <QHBoxLayout>

namespace {

QWidget* row(const QList<QWidget*>& children) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* child : children)
        layout->addWidget(child);
    return box;
}

} // namespace

GlassButtonGroup::GlassButtonGroup(const QList<QWidget*>& children, int height, QWidget* parent)
    : Glass(row(children), theme::pillRadius, QMargins(4, 0, 4, 0), parent) {
    setObjectName(QStringLiteral("glassButtonGroup"));
    setFixedHeight(height);
    // Fixed both ways, so a surrounding layout keeps the capsule at its hint instead of stretching
    // it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
