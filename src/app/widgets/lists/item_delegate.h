#pragma once

#include <QAbstractItemDelegate>
#include <QFont>
#include <QHash>

#include <memory>

class ItemView;
class RemotePicture;
class TextBlock;

// The parts of a painted item that carry text, and the font each is painted in.
enum class ItemText { title, strongTitle, subtitle, value, caption, price };
QFont itemFont(ItemText part);
inline constexpr ItemText allItemTexts[] = {ItemText::title,    ItemText::strongTitle,
                                            ItemText::subtitle, ItemText::value,
                                            ItemText::caption,  ItemText::price};

// Paints an ItemLook as a ListRow on its own card, with the row's metrics, fonts and colours:
// glyph tile, title, subtitle, value, badge and chevron. Rows of one list share a height
// (with subtitles when any item has one), so the title and subtitle keep to one line each
// and end in an ellipsis where a widget row would wrap. Each row is followed by the list's gap.
class ItemRowDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit ItemRowDelegate(ItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The card's height, without the gap under it.
    static int rowHeight(bool withSubtitle);

private:
    ItemView* _view;
};

// Paints an ItemLook as a record tile on its card: the title in semibold with the badge after
// it, the subtitle on one line, the caption in small type, and the value at the right in
// semibold equal-width figures (struck through and muted when it no longer counts).
class ItemTileDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit ItemTileDelegate(ItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The card's height, without the gap under it.
    static int tileHeight();

private:
    ItemView* _view;
};

// Paints an ItemLook as a product card of the sale grid: the picture, or the title's initial on
// its wash, over the upper part, with the count at its top right and the badge at its bottom
// left; under it the name on up to two lines and the value in equal-width figures with the note
// at its right. The card fills its cell (ItemView::cardRect), so its shape is the view's.
class ItemCardDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit ItemCardDelegate(ItemView* view);
    ~ItemCardDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The room under the picture: the name's two lines and the value's line.
    static int textHeight();

private:
    // Loaded once per address and kept while the delegate lives; an arrival repaints the view.
    const RemotePicture& pictureFor(const QString& url) const;

    ItemView* _view;
    // Never shown: breaks the name into lines exactly as the kit's text does.
    std::unique_ptr<TextBlock> _name;
    mutable QHash<QString, RemotePicture*> _pictures;
};
