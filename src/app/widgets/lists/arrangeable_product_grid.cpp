/*
 * Turns a long press and drag, a Ctrl and arrow key or an accessibility action into one request,
 * "put this id where that id is", and leaves the cards as they are until setCards brings the new
 * order. Mouse events of the view's viewport run through eventFilter into _press, the press
 * timer's _lift, _follow while the pointer moves and _drop at release; keys and actions meet in
 * moveBy. The delegate reads the dragged and target ids while painting, so a change to either goes
 * with a repaint of the rows concerned. Cards are remembered by id, not row, because setCards may
 * come in the middle of a press or drag.
 */
#include "widgets/lists/arrangeable_product_grid.h"

#include "platform/repeating_timer.h"
#include "style/theme/box_shadow.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"
#include "widgets/lists/item_delegate.h"
#include "widgets/lists/item_model.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace arrangeable_grid::detail {

// The lifted card under the pointer, over the whole window so it may leave the grid. It takes
// no mouse: the grid's viewport keeps the press and every move of the drag.
class DragPicture : public QWidget {
public:
    DragPicture(QPixmap card, QWidget* parent) : QWidget(parent), _card(std::move(card)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        const QMarginsF extent = theme::shadowExtent(theme::shadows::menu);
        // toMargins rounds to the nearest pixel, so a shadow reaching 11.4 would be cut at 11; the
        // extra pixel on each side makes that 12.
        _margins = extent.toMargins() + QMargins(1, 1, 1, 1);
        // Sized in device-independent pixels: a 320 by 400 pixmap at ratio 2 gives a 160 by 200
        // card, plus the room for the shadow.
        resize(_card.deviceIndependentSize().toSize().grownBy(_margins));
    }
    QMargins margins() const { return _margins; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).marginsRemoved(_margins.toMarginsF());
        const qreal radius = ArrangeableProductGrid::cardRadius;
        // The shadow lies outside the box, so it has to be painted before the clip that rounds off
        // the grabbed card's square corners.
        theme::paintBoxShadow(painter, box, radius, theme::shadows::menu);
        QPainterPath clip;
        clip.addRoundedRect(box, radius, radius);
        painter.setClipPath(clip);
        painter.drawPixmap(box.topLeft(), _card);
    }

private:
    QPixmap _card;
    QMargins _margins;
};

} // namespace arrangeable_grid::detail

namespace {

using arrangeable_grid::detail::DragPicture;

constexpr int sideMargin = 12;
constexpr int topMargin = 4;
constexpr int bottomMargin = 16;
constexpr qreal leftBehindOpacity = 0.3;
// The pointer's reach for the edge scroller: a box this big centred on it.
constexpr int reachWidth = 24;
constexpr int reachHeight = 100;

// The cards as the sale grid paints them, with the lifted one's place faded and a frame on the
// card a drop would land on.
class ArrangeableCardDelegate : public ItemCardDelegate {
public:
    ArrangeableCardDelegate(ItemView* view, ArrangeableProductGrid* grid)
        : ItemCardDelegate(view), _view(view), _grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const qint64 id = idAt(index);
        // Saved around the base paint so that the fade ends with this card and does not reach the
        // next one drawn by the same painter.
        painter->save();
        if (_grid->dragged() == id)
            painter->setOpacity(leftBehindOpacity);
        ItemCardDelegate::paint(painter, option, index);
        painter->restore();
        if (_grid->dropTarget() != id)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The pen straddles its path, so a frame 3 wide is inset by 1.5 to stay inside the card;
        // the radius drops from 12 to 10.5 so the frame's outer edge follows the card's corner.
        const qreal half = ArrangeableProductGrid::highlightWidth / 2.0;
        const QRectF card = QRectF(_view->cardRect(option.rect)).adjusted(half, half, -half, -half);
        painter->setPen(
            QPen(theme::current().scheme.primary, ArrangeableProductGrid::highlightWidth));
        painter->setBrush(Qt::NoBrush);
        const qreal radius = ArrangeableProductGrid::cardRadius - half;
        painter->drawRoundedRect(card, radius, radius);
        painter->restore();
    }

    // Relies on setCards having stored a qint64 in the entry's item; with another type there
    // any_cast throws std::bad_any_cast.
    static qint64 idAt(const QModelIndex& index) {
        const auto* model = static_cast<const ItemModel*>(index.model());
        return std::any_cast<qint64>(model->entries()[size_t(index.row())].item);
    }

private:
    ItemView* _view;
    ArrangeableProductGrid* _grid;
};

// Climbs to the nearest grid above the view and accepts it when this is that grid's own card view.
// Another view nested deeper in a grid gets null, as does one with no grid above it.
ArrangeableProductGrid* gridOf(QObject* view) {
    for (QObject* up = view->parent(); up; up = up->parent())
        if (auto* grid = qobject_cast<ArrangeableProductGrid*>(up))
            return grid->view() == view ? grid : nullptr;
    return nullptr;
}

// One card as accessibility tools see it: its name and place, and the moves one place earlier
// or later while the grid takes moves.
class CardAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CardAccessible(ArrangeableProductGrid* grid, int row) : _grid(grid), _row(row) {}

    // The interface stands for a place, not a product: after setCards shortens the list, the
    // places past its end turn invalid, and they become valid again if it grows.
    bool isValid() const override { return _grid && _row < int(_grid->cards().size()); }
    // A card is painted rather than being an object of its own, so it is found through the id that
    // GridAccessible registers for it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return _grid ? _grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return _grid ? QAccessible::queryAccessibleInterface(_grid->view()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? _grid->accessibleNameAt(_row) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        ItemView* view = _grid->view();
        // visualRect answers in the viewport's coordinates, so the viewport and not the view maps
        // the corner to the screen.
        const QRect cell = view->visualRect(view->model()->index(_row, 0));
        return QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        if (isValid())
            s.focused = _grid->view()->hasFocus() && _grid->view()->currentIndex().row() == _row;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        // The ends of the list offer one move less: of five cards, row 0 has only the increase
        // action (later) and row 4 only the decrease action (earlier). While moves are off the
        // list is empty, which also makes doAction refuse.
        QStringList names;
        if (!isValid() || !_grid->movesEnabled())
            return names;
        if (_row + 1 < int(_grid->cards().size()))
            names << increaseAction();
        if (_row > 0)
            names << decreaseAction();
        return names;
    }
    void doAction(const QString& name) override {
        // Checked again at the time of the call, since the cards or the enabled state may have
        // changed after the tool read the names.
        if (!actionNames().contains(name))
            return;
        _grid->moveBy(_row, name == increaseAction() ? 1 : -1);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Reads null once the grid is destroyed, which makes isValid false for a tool still holding
    // this interface.
    QPointer<ArrangeableProductGrid> _grid;
    int _row;
};

// The cards' list: one accessible child per place, made when first asked for and kept while
// the view lives (a place's card is read afresh each time).
class GridAccessible : public QAccessibleWidget {
public:
    GridAccessible(QWidget* view, ArrangeableProductGrid* grid)
        : QAccessibleWidget(view, QAccessible::List), _grid(grid) {}
    ~GridAccessible() override {
        // The cards' interfaces are owned by Qt's accessibility cache after registration, so they
        // are released by id here or they would outlive the view.
        for (QAccessible::Id id : _cells)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return _grid ? int(_grid->cards().size()) : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Fills the gap up to the index so that a position in _cells equals the card's row: asking
        // first for child 3 makes 0, 1, 2 and 3. The list does not shrink with the cards;
        // childCount keeps the surplus out of reach.
        while (int(_cells.size()) <= index)
            _cells.push_back(QAccessible::registerAccessibleInterface(
                new CardAccessible(_grid, int(_cells.size()))));
        return QAccessible::accessibleInterface(_cells[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < _cells.size(); ++i)
            if (QAccessible::accessibleInterface(_cells[i]) == child)
                return int(i);
        // Children not asked for yet have no interface, so a child that is not found here did not
        // come from this view.
        return -1;
    }

private:
    QPointer<ArrangeableProductGrid> _grid;
    mutable std::vector<QAccessible::Id> _cells;
};

// Called by Qt for widgets across the application. Null passes the object on, so an ItemView
// outside a grid keeps the interface it would have had anyway.
QAccessibleInterface* gridFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("ItemView"))
        return nullptr;
    ArrangeableProductGrid* grid = gridOf(object);
    return grid ? new GridAccessible(static_cast<QWidget*>(object), grid) : nullptr;
}

void installGridFactory() {
    // A static's initialiser runs once, so several grids share one installed factory instead of
    // stacking up copies of it.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

ArrangeableProductGrid::ArrangeableProductGrid(OnReorder onReorder, QWidget* parent)
    : QScrollArea(parent), _onReorder(std::move(onReorder)) {
    installGridFactory();
    setObjectName(QStringLiteral("arrangeableGrid"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(sideMargin, topMargin, sideMargin, bottomMargin);
    column->setSpacing(0);
    _model = new ItemModel(this);
    _view = new ItemView(_model, ItemForm::cards, this);
    _view->setObjectName(QStringLiteral("arrangeableGridCards"));
    // setItemDelegate neither owns nor deletes what it replaces. The view's own delegate is
    // therefore fetched first and deleted after the new one is in place, so the view does not
    // point at a deleted one in between.
    QAbstractItemDelegate* plain = _view->itemDelegate();
    _view->setItemDelegate(new ArrangeableCardDelegate(_view, this));
    delete plain;
    column->addWidget(_view);
    // The stretch takes the spare height, which keeps a short list of cards at the top.
    column->addStretch(1);
    setWidget(content);
    content->setAutoFillBackground(false); // setWidget turned it on

    // Mouse events arrive at the viewport and key events at the view itself, so both need the
    // filter.
    _view->viewport()->installEventFilter(this);
    _view->installEventFilter(this);

    _pressTimer = repeating_timer::make();
    _pressTimer->onTimeout = [this] {
        // The timer repeats, so it is stopped on its first tick to make the long press fire once.
        _pressTimer->stop();
        _lift();
    };
    _scrollTimer = repeating_timer::make();
    _scrollTimer->onTimeout = [this] { _autoScroll(); };
}

ArrangeableProductGrid::~ArrangeableProductGrid() {
    _scrollTimer->stop();
    // The picture is a child of the window, not of the grid, and would stay on screen without
    // this. If the window deleted it first, the QPointer is null and the delete does nothing.
    delete _picture;
}

void ArrangeableProductGrid::setCards(std::vector<Card> cards) {
    if (cards == _cards)
        return;
    // Read before _cards is replaced, because the current row has a meaning only in the old order.
    // With ids 7, 8, 9 and the current card in row 0, a new order 8, 9, 7 moves the current index
    // to row 2; if 7 is gone, no index is set here.
    const QModelIndex current = _view->currentIndex();
    const std::optional<qint64> currentId =
        current.isValid() && size_t(current.row()) < _cards.size()
            ? std::optional(_cards[size_t(current.row())].id)
            : std::nullopt;
    _cards = std::move(cards);
    std::vector<ItemModel::Entry> entries;
    entries.reserve(_cards.size());
    for (const Card& card : _cards)
        entries.push_back({card.id, card.look});
    _model->replace(std::move(entries));
    _view->settle();
    if (currentId)
        if (const int row = _rowOf(*currentId); row >= 0)
            _view->setCurrentIndex(_model->index(row, 0));
    // A card that went away ends its drag.
    if (_dragged && _rowOf(*_dragged) < 0)
        _endDrag();
}

void ArrangeableProductGrid::setMovesEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    // Switching off in the middle of a press or drag cancels it without calling _onReorder.
    if (!enabled) {
        _pressTimer->stop();
        _pressed.reset();
        _endDrag();
    }
}

bool ArrangeableProductGrid::autoScrolling() const {
    return _scrollTimer->isActive();
}

QString ArrangeableProductGrid::accessibleNameAt(int row) const {
    if (row < 0 || size_t(row) >= _cards.size())
        return {};
    // Places are counted from 1 for the listener, so row 0 reads as position 1.
    return _cards[size_t(row)].name + QStringLiteral(", posición ") + QString::number(row + 1);
}

// Shared by the keys and the accessibility actions. True means the move was allowed and passed on
// if there is a callback; the cards have not moved yet unless the callback already answered with
// setCards.
bool ArrangeableProductGrid::moveBy(int row, int delta) {
    const int to = row + delta;
    const int count = int(_cards.size());
    // A target outside the list is refused rather than clamped: with 6 cards in 3 columns, Down
    // from row 4 asks for row 7 and does nothing.
    if (!_enabled || delta == 0 || row < 0 || row >= count || to < 0 || to >= count)
        return false;
    const qint64 id = _cards[size_t(row)].id;
    const qint64 target = _cards[size_t(to)].id;
    if (_onReorder)
        _onReorder(id, target);
    return true;
}

int ArrangeableProductGrid::_rowOf(qint64 id) const {
    const auto found =
        std::find_if(_cards.begin(), _cards.end(), [id](const Card& c) { return c.id == id; });
    return found == _cards.end() ? -1 : int(found - _cards.begin());
}

void ArrangeableProductGrid::_repaintRow(int row) {
    // A row of -1, as _rowOf gives for an id no longer in the list, is skipped, so callers need
    // not check.
    if (row >= 0)
        _view->viewport()->update(_view->visualRect(_model->index(row, 0)));
}

void ArrangeableProductGrid::_press(QPoint at) {
    // A new press first drops whatever the last one left waiting, also when the new one lands
    // between cards or moves are off.
    _pressTimer->stop();
    _pressed.reset();
    const QModelIndex index = _view->indexAt(at);
    if (!_enabled || _dragged || !index.isValid())
        return;
    _pressed = _cards[size_t(index.row())].id;
    _pressAt = at;
    _pressTimer->start(std::chrono::milliseconds(longPressMs));
}

void ArrangeableProductGrid::_lift() {
    // Takes the id and clears it in one step. The row is looked up now since the cards may have
    // been reordered or removed during the wait; a missing card gives -1 and no lift.
    const std::optional<qint64> pressed = std::exchange(_pressed, std::nullopt);
    const int row = pressed ? _rowOf(*pressed) : -1;
    if (!_enabled || row < 0 || _dragged)
        return;
    const QRect card = _view->cardRect(_view->visualRect(_model->index(row, 0)));
    // Taken before its place fades.
    const QPixmap picture = _view->viewport()->grab(card);
    _dragged = pressed;
    // Where in the card the pointer holds it: a press at (130, 90) on a card at (100, 40) gives
    // (30, 50), which _follow subtracts so the card does not jump under the pointer.
    _grabOffset = _pressAt - card.topLeft();
    _picture = new DragPicture(picture, window());
    _picture->show();
    _picture->raise();
    _repaintRow(row);
    // Places the picture, picks the first target and starts the edge scroller if needed, without
    // waiting for the pointer to move.
    _follow(_view->viewport()->mapToGlobal(_pressAt));
}

void ArrangeableProductGrid::_follow(QPoint global) {
    if (!_dragged)
        return;
    _pointer = global;
    if (_picture) {
        // The corner is mapped into the window the picture lives in, then shifted by the shadow's
        // margins so that the card, not its shadow, lines up with the pointer.
        const QPoint topLeft = _picture->parentWidget()->mapFromGlobal(global - _grabOffset);
        _picture->move(topLeft - QPoint(_picture->margins().left(), _picture->margins().top()));
    }
    _aim();
    // The timer is started here and stops itself in _autoScroll; a running one is left alone so
    // that moves do not keep restarting its interval.
    if (_scrollStep() != 0 && !_scrollTimer->isActive())
        _scrollTimer->start(std::chrono::milliseconds(autoScrollMs));
}

void ArrangeableProductGrid::_aim() {
    const QPoint local = _view->viewport()->mapFromGlobal(_pointer);
    const QModelIndex index = _view->indexAt(local);
    std::optional<qint64> target;
    // The gap around a card belongs to its cell but not to its cardRect, so it is no target, and
    // neither is the dragged card's own place. _dragged must be set when this runs.
    if (index.isValid() && _view->cardRect(_view->visualRect(index)).contains(local) &&
        _cards[size_t(index.row())].id != *_dragged)
        target = _cards[size_t(index.row())].id;
    if (target != _target) {
        // The old target's row is repainted to remove its frame and the new one's to add it; an
        // unchanged target costs no repaint.
        const int before = _target ? _rowOf(*_target) : -1;
        _target = target;
        _repaintRow(before);
        _repaintRow(_target ? _rowOf(*_target) : -1);
    }
}

int ArrangeableProductGrid::_scrollStep() const {
    if (!_dragged)
        return 0;
    const QScrollBar* bar = verticalScrollBar();
    const int top = viewport()->mapToGlobal(QPoint(0, 0)).y();
    // Both distances are in screen coordinates. With the grid shown from 0 to 600 and the pointer
    // at 580, its reach ends at 630 and the step is 30; at 20 it begins at -30 and the step is
    // -30. The further out the pointer, the faster the scroll.
    const int below = _pointer.y() + reachHeight / 2 - (top + viewport()->height());
    const int above = top - (_pointer.y() - reachHeight / 2);
    // At the end of the scroll range the step is 0, which stops the timer.
    if (below > 0 && bar->value() < bar->maximum())
        return below;
    if (above > 0 && bar->value() > bar->minimum())
        return -above;
    return 0;
}

void ArrangeableProductGrid::_autoScroll() {
    const int step = _scrollStep();
    if (step == 0) {
        _scrollTimer->stop();
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + step);
    // The cards moved under a still pointer.
    _aim();
}

void ArrangeableProductGrid::_drop() {
    // Copied first because _endDrag clears both. The drag is over before the callback runs, so a
    // setCards made from inside it finds no drag to end.
    const std::optional<qint64> dragged = _dragged;
    const std::optional<qint64> target = _target;
    _endDrag();
    if (_enabled && dragged && target && *dragged != *target && _onReorder)
        _onReorder(*dragged, *target);
}

void ArrangeableProductGrid::_endDrag() {
    _scrollTimer->stop();
    // Looked up before the ids are cleared, for the repaints below. Without a drag both are -1 and
    // the whole method does nothing visible, so callers may use it freely.
    const int dragged = _dragged ? _rowOf(*_dragged) : -1;
    const int target = _target ? _rowOf(*_target) : -1;
    _dragged.reset();
    _target.reset();
    delete _picture;
    _repaintRow(dragged);
    _repaintRow(target);
}

bool ArrangeableProductGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && _dragged) {
            _endDrag();
            return true;
        }
        const QModelIndex current = _view->currentIndex();
        if (!(key->modifiers() & Qt::ControlModifier) || !current.isValid())
            return QScrollArea::eventFilter(watched, event);
        int delta = 0;
        switch (key->key()) {
        case Qt::Key_Left:
            delta = -1;
            break;
        case Qt::Key_Right:
            delta = 1;
            break;
        case Qt::Key_Up:
            // One line up or down is a whole row of columns in the list's order: with 3 columns,
            // Up from row 4 aims at row 1.
            delta = -_view->columnCount();
            break;
        case Qt::Key_Down:
            delta = _view->columnCount();
            break;
        default:
            return QScrollArea::eventFilter(watched, event);
        }
        moveBy(current.row(), delta);
        // Taken even when moveBy refuses, so the view does not treat the same key as its own
        // navigation.
        return true;
    }
    if (watched != _view->viewport())
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            _press(mouse->position().toPoint());
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (_dragged) {
            _follow(mouse->globalPosition().toPoint());
            // Kept from the view, which would otherwise take the drag's moves as its own hovering
            // or selecting.
            return true;
        }
        // Moving before the press is long enough is a scroll or a slip, not a lift.
        if (_pressed && (mouse->position().toPoint() - _pressAt).manhattanLength() >
                            QApplication::startDragDistance()) {
            // With a drag distance of 10, a slip of (6, 5) measures 11 and cancels the lift.
            _pressTimer->stop();
            _pressed.reset();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        _pressTimer->stop();
        _pressed.reset();
        // The view hears of the release too, so it lets go of the card it saw pressed.
        if (_dragged) {
            // Aims once more at the release point, so the drop uses the layout as it is now even
            // if the cards changed after the last move.
            _follow(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            _drop();
        }
        break;
    }
    // A hidden view may not see the release, so the press and the drag are dropped here without a
    // move.
    case QEvent::Hide:
        _pressTimer->stop();
        _pressed.reset();
        _endDrag();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}
