#pragma once

#include <QListView>
#include <QPointer>

class ItemModel;
class QScrollArea;

// How a long list shows its items: rows one under the other, or product cards in a grid.
// rows: settings-like rows; tiles: records of a history (a sale, a movement) with three lines
// and an amount; cards: the product grid.
enum class ItemForm { rows, tiles, cards };

// The QListView of a paged list. It never scrolls by itself: it is as tall as its items and
// stands in the list's scroll area between the header and the end row, so both scroll with
// the items. Moving the current item (keys, a click) scrolls that area instead, and Page Up
// and Page Down move by its height. Enter, Return or a click on an item activates it.
class ItemView : public QListView {
    Q_OBJECT
public:
    ItemView(ItemModel* model, ItemForm form, QScrollArea* area, QWidget* parent = nullptr);

    ItemForm form() const { return _form; }
    // 1 for rows; for cards, by the width (columnsFor).
    int columnCount() const { return _columns; }
    // Cards across a grid this wide: one per cardStep pixels, but never fewer than 3 (a phone
    // still shows three across, the cards then narrower) nor more than 8 (on a wide window the
    // cards grow instead, so names keep their room).
    static int columnsFor(int width);
    // A card's height for its width: cards keep one shape, cardAspect as wide as high.
    static int cardHeightFor(int cardWidth);
    // Where a card stands in its cell. Cards keep an equal gap between them and meet both edges
    // of the view, so they may stand a few pixels beside their cell.
    QRect cardRect(const QRect& cell) const;

    // The item under the pressed mouse button, until it is released or the pointer leaves it.
    QModelIndex pressedIndex() const { return _pressed; }
    // Whether the current item shows its focus ring: only while the keys drive the view.
    bool showsFocus() const { return _keyboard && hasFocus(); }

    // Lays out what changed now and takes the items' height, so the list around it knows it.
    void settle();

    QRect visualRect(const QModelIndex& index) const override;

    static constexpr int cardStep = 125;
    static constexpr qreal cardAspect = 0.7;
    static constexpr int cardGap = 8;
    static constexpr int minColumns = 3;
    static constexpr int maxColumns = 8;

signals:
    void itemActivated(const QModelIndex& index);

protected:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setPressed(const QModelIndex& index);
    void updateCells();
    void takeHeight();
    int step() const;

    ItemForm _form;
    QPointer<QScrollArea> _area;
    int _columns = 1;
    QPersistentModelIndex _pressed;
    bool _keyboard = false;
    bool _doubleClicked = false;
};
