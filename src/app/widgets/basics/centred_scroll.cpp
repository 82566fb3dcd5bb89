/*
 * Builds a page of stretches around the given column and keeps its right margin in step with the
 * vertical bar as that shows and hides.
 */
#include "widgets/basics/centred_scroll.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

CentredScroll::CentredScroll(QWidget* column, Options options, QWidget* parent)
    : QScrollArea(parent), _margins(options.margins) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    _page = new QVBoxLayout(page);
    column->setMaximumWidth(options.maxWidth);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The column takes nearly all the width until its maximum stops it, and the side stretches
    // share the rest: at most 600 in 1000 leaves 200 each.
    row->addWidget(column, 100);
    row->addStretch(1);
    if (options.centreVertically)
        _page->addStretch(1);
    _page->addLayout(row);
    _page->addStretch(1);
    setWidget(page);

    verticalScrollBar()->installEventFilter(this);
    reserveBar();
}

bool CentredScroll::eventFilter(QObject* watched, QEvent* event) {
    if (watched == verticalScrollBar() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        reserveBar();
    return QScrollArea::eventFilter(watched, event);
}

void CentredScroll::reserveBar() {
    QMargins margins = _margins;
    // With a bar 14 wide and a right margin of 20, the margin is 34 while the bar is hidden and 20
    // while it takes its own 14.
    if (!verticalScrollBar()->isVisibleTo(this))
        margins.setRight(margins.right() + verticalScrollBar()->sizeHint().width());
    _page->setContentsMargins(margins);
}
