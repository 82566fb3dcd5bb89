#pragma once

#include "widgets/lists/item_look.h"
#include "widgets/lists/item_view.h"

#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ItemModel;

namespace repeating_timer {
class Timer;
}

namespace arrangeable_grid::detail {
class DragPicture;
}

// Product cards put in order by hand: a long press lifts a card and dropping it on another
// card's place asks for that move, as do the accessibility actions and Ctrl with an arrow key.
// The grid keeps no order: the caller answers a move with the cards in their new order.
class ArrangeableProductGrid : public QScrollArea {
    Q_OBJECT
public:
    struct Card {
        qint64 id = 0;
        QString name;
        ItemLook look;

        bool operator==(const Card&) const = default;
    };
    using OnReorder = std::function<void(qint64 draggedId, qint64 targetId)>;

    explicit ArrangeableProductGrid(OnReorder onReorder, QWidget* parent = nullptr);
    ~ArrangeableProductGrid() override;

    // The card that had the keyboard keeps it wherever its product went.
    void setCards(std::vector<Card> cards);
    const std::vector<Card>& cards() const { return _cards; }
    // Off while the order is saved: no drag starts, no drop or move is taken.
    void setMovesEnabled(bool enabled);
    bool movesEnabled() const { return _enabled; }

    ItemView* view() const { return _view; }
    std::optional<qint64> dragged() const { return _dragged; }
    // Where a drop now would land; none when it would be refused.
    std::optional<qint64> dropTarget() const { return _target; }
    bool autoScrolling() const;
    // What the accessibility tools read of the card at this place.
    QString accessibleNameAt(int row) const;
    // One place later (+1) or earlier (-1); false when there is no such place or moves are off.
    bool moveBy(int row, int delta);

    static constexpr int longPressMs = 250;
    // The edge scroller's pace: the overlap is scrolled 35 times a second.
    static constexpr int autoScrollMs = 1000 / 35;
    static constexpr int cardRadius = 12;
    static constexpr int highlightWidth = 3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int _rowOf(qint64 id) const;
    void _press(QPoint at);
    void _lift();
    void _follow(QPoint global);
    void _drop();
    void _endDrag();
    // Where a drop would land under the pointer.
    void _aim();
    // How far the edge scroller moves now: the pointer's reach past the shown edge.
    int _scrollStep() const;
    void _autoScroll();
    void _repaintRow(int row);

    OnReorder _onReorder;
    std::vector<Card> _cards;
    bool _enabled = true;
    ItemModel* _model = nullptr;
    ItemView* _view = nullptr;

    std::unique_ptr<repeating_timer::Timer> _pressTimer;
    std::unique_ptr<repeating_timer::Timer> _scrollTimer;
    std::optional<qint64> _pressed;
    QPoint _pressAt;
    std::optional<qint64> _dragged;
    std::optional<qint64> _target;
    QPoint _grabOffset;
    QPoint _pointer;
    QPointer<arrangeable_grid::detail::DragPicture> _picture;
};
