#include "widgets/lists/item_view.h"

#include "style/theme/theme.h"
#include "widgets/lists/item_delegate.h"
#include "widgets/lists/item_model.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

ItemView::ItemView(ItemModel* model, ItemForm form, QScrollArea* area, QWidget* parent)
    : QListView(parent), _form(form), _area(area) {
    setObjectName(QStringLiteral("itemView"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(0);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    // The page's own background shows between the items.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    if (form == ItemForm::cards) {
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setItemDelegate(new ItemCardDelegate(this));
    } else if (form == ItemForm::tiles) {
        setItemDelegate(new ItemTileDelegate(this));
    } else {
        setItemDelegate(new ItemRowDelegate(this));
    }
    setModel(model);
    connect(model, &ItemModel::rowHeightChanged, this, [this] {
        scheduleDelayedItemsLayout();
        settle();
    });
    connect(theme::notifier(), &theme::ThemeNotifier::changed, viewport(),
            qOverload<>(&QWidget::update));
    updateCells();
}

int ItemView::columnsFor(int width) {
    return std::clamp(width / cardStep, minColumns, maxColumns);
}

int ItemView::cardHeightFor(int cardWidth) {
    return qRound(cardWidth / cardAspect);
}

QRect ItemView::cardRect(const QRect& cell) const {
    // Column k of n starts at k (W + gap) / n, so n cards and n - 1 gaps fill the width W.
    const int width = viewport()->width();
    const int column = gridSize().width() > 0 ? cell.x() / gridSize().width() : 0;
    const int left = column * (width + cardGap) / _columns;
    const int right = (column + 1) * (width + cardGap) / _columns - cardGap;
    // Narrower than its gaps the view leaves its cards no room, never a negative one.
    return QRect(left, cell.top(), qMax(0, right - left), qMax(0, cell.height() - cardGap));
}

QRect ItemView::visualRect(const QModelIndex& index) const {
    const QRect cell = QListView::visualRect(index);
    // Repaints must reach the part of a card that stands beside its cell.
    return _form == ItemForm::cards && cell.isValid() ? cell.united(cardRect(cell)) : cell;
}

void ItemView::updateCells() {
    if (_form != ItemForm::cards)
        return;
    const int width = viewport()->width();
    _columns = columnsFor(width);
    // A pixel short of the width: the view wraps a line that reaches its edge.
    // n cards and the n - 1 gaps between them fill the width.
    const int card = qMax(1, (width - (_columns - 1) * cardGap) / _columns);
    const QSize cell(qMax(1, (width - 1) / _columns), cardHeightFor(card) + cardGap);
    if (cell != gridSize())
        setGridSize(cell);
}

int ItemView::step() const {
    if (_form == ItemForm::cards)
        return gridSize().height();
    const QModelIndex first = model()->index(0, 0);
    return first.isValid() ? qMax(1, sizeHintForIndex(first).height()) : 1;
}

void ItemView::settle() {
    executeDelayedItemsLayout();
    takeHeight();
    // An empty list is no stop for the Tab key.
    setFocusPolicy(model()->rowCount() > 0 ? Qt::StrongFocus : Qt::NoFocus);
}

void ItemView::takeHeight() {
    const int height = model() && model()->rowCount() > 0 ? contentsSize().height() : 0;
    if (height != this->height())
        setFixedHeight(height);
}

void ItemView::updateGeometries() {
    QListView::updateGeometries();
    takeHeight();
}

void ItemView::scrollTo(const QModelIndex& index, ScrollHint) {
    if (!index.isValid() || !_area || !_area->widget() || !isVisible())
        return;
    const QRect item = visualRect(index);
    const int itemTop = mapTo(_area->widget(), item.topLeft()).y();
    const int itemBottom = itemTop + item.height();
    QScrollBar* bar = _area->verticalScrollBar();
    const int shown = _area->viewport()->height();
    // The first line brings the header back along with it when both fit.
    const int top = index.row() < _columns && itemBottom <= shown ? 0 : itemTop;
    if (top < bar->value())
        bar->setValue(top);
    else if (itemBottom > bar->value() + shown)
        bar->setValue(itemBottom - shown);
}

QModelIndex ItemView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const int count = model()->rowCount();
    if ((action == MovePageUp || action == MovePageDown) && current.isValid() && _area) {
        // A page is what the scroll area shows, in whole lines of items.
        const int lines = qMax(1, _area->viewport()->height() / step());
        const int delta = lines * _columns * (action == MovePageDown ? 1 : -1);
        return model()->index(std::clamp(current.row() + delta, 0, count - 1), 0);
    }
    return QListView::moveCursor(action, modifiers);
}

void ItemView::keyPressEvent(QKeyEvent* event) {
    _keyboard = true;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        viewport()->update(visualRect(currentIndex()));
        emit itemActivated(currentIndex());
        event->accept();
        return;
    }
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (currentIndex() == before && before.isValid())
        viewport()->update(visualRect(before));
}

void ItemView::setPressed(const QModelIndex& index) {
    if (index == _pressed)
        return;
    const QModelIndex old = _pressed;
    _pressed = index;
    for (const QModelIndex& changed : {old, index})
        if (changed.isValid())
            viewport()->update(visualRect(changed));
}

void ItemView::mousePressEvent(QMouseEvent* event) {
    _keyboard = false;
    _doubleClicked = false;
    if (event->button() == Qt::LeftButton)
        setPressed(indexAt(event->position().toPoint()));
    QListView::mousePressEvent(event);
}

void ItemView::mouseMoveEvent(QMouseEvent* event) {
    // Moving off the item lets go of it, so the release is no tap.
    if (_pressed.isValid() && indexAt(event->position().toPoint()) != _pressed)
        setPressed({});
    QListView::mouseMoveEvent(event);
}

void ItemView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex pressed = _pressed;
    const bool second = std::exchange(_doubleClicked, false);
    if (event->button() == Qt::LeftButton)
        setPressed({});
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !second && pressed.isValid() &&
        indexAt(event->position().toPoint()) == pressed)
        emit itemActivated(pressed);
}

void ItemView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click activated the item already; the second one only presses it.
    mousePressEvent(event);
    _doubleClicked = true;
}

void ItemView::wheelEvent(QWheelEvent* event) {
    // This view never scrolls: the list's scroll area takes the wheel (and passes on what it
    // cannot use, as it would have).
    if (_area)
        QCoreApplication::sendEvent(_area->viewport(), event);
    else
        event->ignore();
}

void ItemView::focusInEvent(QFocusEvent* event) {
    _keyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QListView::focusInEvent(event);
    // The focus makes the first item current; it is selected too, as any current item is.
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void ItemView::resizeEvent(QResizeEvent* event) {
    const bool wider = event->size().width() != event->oldSize().width();
    if (!wider) {
        // Only the height changed, which this view sets itself: nothing to lay out again.
        QAbstractItemView::resizeEvent(event);
        return;
    }
    updateCells();
    QListView::resizeEvent(event);
    scheduleDelayedItemsLayout();
    settle();
}
