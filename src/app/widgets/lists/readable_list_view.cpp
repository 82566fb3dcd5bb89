/*
 * Stacks the given controls in one column inside a scroll area and keeps the column's margins in
 * step with the visible width. The constructor builds the column and sets the first margins; after
 * that an event filter on the viewport runs updatePadding at each resize. The layout's own margins
 * hold the result, and contentPadding reads it back from there.
 */
#include "widgets/lists/readable_list_view.h"

#include "style/layout.h"

#include <QEvent>
#include <QVBoxLayout>

ReadableListView::ReadableListView(const QList<QWidget*>& children, const QMarginsF& basePadding,
                                   QWidget* parent)
    : QScrollArea(parent), _base(basePadding) {
    setObjectName(QStringLiteral("readableListView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // The page's own background shows through.
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("readableListContent"));
    content->setAutoFillBackground(false);
    _column = new QVBoxLayout(content);
    _column->setSpacing(0);
    for (QWidget* child : children)
        _column->addWidget(child);
    // Takes the height left over, so a short list stays at the top instead of spreading out.
    _column->addStretch(1);
    setWidget(content);
    viewport()->installEventFilter(this);
    updatePadding();
}

QMargins ReadableListView::contentPadding() const {
    return _column->contentsMargins();
}

void ReadableListView::updatePadding() {
    // The visible width: a scroll bar that appears narrows it.
    const QMarginsF padding = layout::readablePadding(_base, viewport()->width());
    const QMargins rounded(qRound(padding.left()), qRound(padding.top()), qRound(padding.right()),
                           qRound(padding.bottom()));
    // Compared after rounding, so a resize that leaves the whole-pixel margins alone does not
    // start another layout pass.
    if (rounded != _column->contentsMargins())
        _column->setContentsMargins(rounded);
}

bool ReadableListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && event->type() == QEvent::Resize)
        updatePadding();
    return QScrollArea::eventFilter(watched, event);
}
