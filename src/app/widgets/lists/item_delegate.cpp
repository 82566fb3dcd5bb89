/*
 * Paints list items straight from their ItemLook, as rows, tiles or grid cards, without a widget
 * for each item. Rows and tiles start with beginCard, which paints the surface and leaves the
 * painter saved until the paint method restores it; cards do this on their own because a picture
 * lies over their surface. Fixed parts are placed first and narrow the room that is left for text,
 * which goes through drawLine. The static height methods and the paint methods add up the same
 * paddings and font steps, so a change to one must be made in the other.
 */
#include "widgets/lists/item_delegate.h"

#include "style/icons.h"
#include "style/theme/tabular_figures.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/icon_tile.h"
#include "widgets/basics/remote_picture.h"
#include "widgets/basics/text_block.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/item_view.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"
#include "widgets/lists/paginated_list_base.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace {

// ListRow's chevron glyph, pointing forward.
constexpr char32_t chevronGlyph = icons::chevronRight;

// ListRow's metrics.
namespace row {
constexpr int padX = 16;
constexpr int padY = 10;
constexpr int tile = 30;
constexpr int tileGap = 14;
constexpr int subtitleGap = 1;
constexpr int valueGap = 12;
constexpr int trailingGap = 10;
constexpr int chevronGap = 6;
constexpr int chevron = 18;
constexpr qreal titleLineHeight = 1.3;
constexpr qreal titleShare = 0.55; // of the row, next to a value
} // namespace row

namespace tile {
constexpr int padX = 16;
constexpr int padY = 12;
constexpr int badgeGap = 8;
constexpr int lineGap = 2;
constexpr int valueGap = 12;
} // namespace tile

namespace card {
// The same radius as ArrangeableProductGrid::cardRadius, whose frame and lifted picture follow
// this corner, so the two have to change together.
constexpr qreal radius = 12;
constexpr int pad = 10;
constexpr int priceGap = 4;
constexpr int noteGap = 6;
constexpr int cornerInset = 6; // of the count and the badge over the picture
constexpr int pillPadX = 7;
constexpr int nameLines = 2;
constexpr qreal nameLineHeight = 1.3;
constexpr qreal dimmedOpacity = 0.55;
constexpr qreal initialShare = 0.45; // of the picture's height
} // namespace card

QFont titleFont(bool strong) {
    return itemFont(strong ? ItemText::strongTitle : ItemText::title);
}

// A TextBlock's box for `lines` lines with this step.
int boxHeight(qreal step, int lines = 1) {
    // Rounded up once for the whole box, not line by line: two lines of 18.2 take 37, not 38.
    return qCeil(lines * step);
}

qreal lineSpacing(const QFont& font) {
    return QFontMetricsF(font).lineSpacing();
}

// One line as TextBlock draws it: in a box of the line step, the glyphs centred in it, cut with
// an ellipsis when it is too long.
void drawLine(QPainter& painter, const QFont& font, const QColor& color, const QRectF& box,
              qreal step, const QString& text, Qt::Alignment align = Qt::AlignLeft,
              bool tabular = false) {
    // An empty text draws nothing, so callers may pass a missing subtitle or caption without
    // testing for it.
    if (text.isEmpty() || box.width() <= 0)
        return;
    const QFontMetricsF metrics(font);
    // Tabular text is not elided; when it is too wide, the clip below cuts it instead.
    const QString line = tabular ? text : TextBlock::elided(font, text, box.width());
    const qreal advance =
        tabular ? theme::tabularAdvance(font, line) : metrics.horizontalAdvance(line);
    qreal x = box.left();
    // Text wider than the box starts left of it: in a box from 100 to 140, an advance of 50 starts
    // at 90, and the clip then hides its first 10 while the end stays visible.
    if (align & Qt::AlignRight)
        x = box.right() - advance;
    else if (align & Qt::AlignHCenter)
        x = box.left() + (box.width() - advance) / 2;
    // drawText wants the baseline. With a step of 20, an ascent of 12 and a descent of 4, two
    // pixels are left above the glyphs and the baseline lies 14 below the box's top. The box's own
    // height plays no part, so callers pass one that fits the step.
    const QPointF origin(x, box.top() + (step - (metrics.ascent() + metrics.descent())) / 2 +
                                metrics.ascent());
    painter.setFont(font);
    painter.setPen(color);
    // Even an ellipsis may not fit: a widget would cut it at its edges.
    const bool overflows = advance > box.width();
    if (overflows) {
        painter.save();
        // Cuts at the sides only: the clip reaches a step above the line and a step below it, so
        // tall accents and descenders stay whole.
        painter.setClipRect(QRectF(box.left(), box.top() - step, box.width(), 3 * step));
    }
    if (tabular)
        theme::drawTabular(painter, origin, font, line);
    else
        painter.drawText(origin, line);
    if (overflows)
        painter.restore();
}

// Centred in `outer` as a layout centres a child, on whole pixels.
int centredTop(int outerTop, int outerHeight, int height) {
    // Whole-number division drops the half pixel: 18 high inside 53 from 10 starts at 27. A child
    // taller than its room starts above it, spilling over at both ends.
    return outerTop + (outerHeight - height) / 2;
}

struct Surface {
    bool selected = false;
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
};

// A null view is accepted and gives neither pressed nor focused. Focus needs both the item's state
// and the view's consent through showsFocus.
Surface surfaceOf(const ItemView* view, const QStyleOptionViewItem& option,
                  const QModelIndex& index) {
    Surface s;
    s.selected = option.state & QStyle::State_Selected;
    s.hovered = option.state & QStyle::State_MouseOver;
    s.pressed = view && view->pressedIndex() == index;
    s.focused = (option.state & QStyle::State_HasFocus) && view && view->showsFocus();
    return s;
}

// The card under an item and its states: a selected item on the accent tint, the fill colour
// over it while pressed (as the kit's tiles) and at half strength under the pointer, and the
// focus ring of the kit's controls.
void paintSurface(QPainter& painter, const QRectF& box, qreal radius, const Surface& s,
                  const theme::AppTheme& t) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.selected ? t.scheme.accent : t.card.background);
    painter.drawRoundedRect(box, radius, radius);
    // Pressed wins over hovered, since an item being pressed is normally under the pointer as
    // well.
    if (s.pressed || s.hovered) {
        painter.setBrush(
            theme::ThemeColor(theme::ColorRole::fill, s.pressed ? 1.0 : 0.5).resolve(t));
        painter.drawRoundedRect(box, radius, radius);
    }
    if (s.focused) {
        painter.setPen(QPen(t.scheme.focusRing, 2));
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide on a path inset by 1 stays inside the box, and the radius shrinks by the
        // same 1 to keep the ring parallel to the corner.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}

// The card of a row or tile with its state painted, under the list's gap; the painter is saved
// and set for the parts on it.
QRect beginCard(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                const ItemView* view, const theme::AppTheme& t) {
    // The size hints add rowGap below the card and this takes it off again, so the card is as high
    // as rowHeight or tileHeight said.
    const QRect card = option.rect.adjusted(0, 0, 0, -PaginatedListBase::rowGap);
    // Paired with the restore at the end of the row's and the tile's paint. A return added between
    // the two would leave this state on the painter for the next item.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    paintSurface(painter, card, ListSection::radius, surfaceOf(view, option, index), t);
    return card;
}

const ItemLook& lookOf(const QModelIndex& index) {
    // The cast is unchecked, so these delegates must be used on an ItemModel's own indexes, not on
    // those of a proxy.
    return static_cast<const ItemModel*>(index.model())->lookAt(index.row());
}

} // namespace

QFont itemFont(ItemText part) {
    // Without a default case a compiler can warn when a new ItemText is left out; the return after
    // the switch covers a value outside the enumerators.
    switch (part) {
    case ItemText::title:
        return typography::body.font();
    case ItemText::strongTitle:
        return typography::body.weighted(QFont::Medium).font();
    case ItemText::subtitle:
        return typography::caption.font();
    case ItemText::value:
        return typography::body.font();
    case ItemText::caption:
        return typography::note.font();
    case ItemText::price:
        return typography::bodyStrong.font();
    }
    return typography::body.font();
}

ItemRowDelegate::ItemRowDelegate(ItemView* view) : QAbstractItemDelegate(view), _view(view) {}

// With a 15 pixel title and a subtitle spacing of 16, the column is 20 + 1 + 16 = 37 and the row
// 57, unless ListRow::minHeight is more.
int ItemRowDelegate::rowHeight(bool withSubtitle) {
    int column = boxHeight(row::titleLineHeight * titleFont(false).pixelSize());
    if (withSubtitle)
        column += row::subtitleGap + boxHeight(lineSpacing(itemFont(ItemText::subtitle)));
    return qMax(ListRow::minHeight, column + 2 * row::padY);
}

QSize ItemRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // Asks about subtitles for the whole model, not this index, so rows with and without one are
    // equally high. An index from another kind of model gets the height without a subtitle.
    const auto* model = qobject_cast<const ItemModel*>(index.model());
    const bool subtitles = model && model->hasSubtitles();
    return QSize(option.rect.width(), rowHeight(subtitles) + PaginatedListBase::rowGap);
}

void ItemRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const theme::AppTheme& t = theme::current();
    const ItemLook& look = lookOf(index);
    const QRect card = beginCard(*painter, option, index, _view, t);

    // Inside the row's margins, as its layout places each part.
    const int top = card.top() + row::padY;
    const int inner = card.height() - 2 * row::padY;
    int left = card.left() + row::padX;
    int right = card.left() + card.width() - row::padX;
    const QColor muted = t.scheme.mutedForeground;

    // The right-hand parts are placed from the edge inwards, and each one present moves `right`
    // for the next. On a card 400 wide at 0, `right` starts at 384 and a chevron leaves 360; an
    // icon moves `left` from 16 to 60.
    if (look.chevron) {
        const QRectF box(right - row::chevron, centredTop(top, inner, row::chevron), row::chevron,
                         row::chevron);
        IconGlyph::paint(*painter, box, chevronGlyph, row::chevron, theme::withOpacity(muted, 0.6));
        right -= row::chevron + row::chevronGap;
    }
    if (!look.badge.isEmpty()) {
        const QSize size = Badge::sizeFor(look.badge);
        const QRect box(right - size.width(), centredTop(top, inner, size.height()), size.width(),
                        size.height());
        Badge::paint(*painter, box, look.badge, look.badgeVariant);
        right -= size.width() + row::trailingGap;
    }
    if (look.icon) {
        IconTile::paint(*painter,
                        QRectF(left, centredTop(top, inner, row::tile), row::tile, row::tile),
                        look.icon, look.iconColor.resolve(t));
        left += row::tile + row::tileGap;
    }

    const QFont title = titleFont(look.destructive);
    const QFont subtitle = itemFont(ItemText::subtitle);
    const qreal titleStep = row::titleLineHeight * title.pixelSize();
    const qreal subtitleStep = lineSpacing(subtitle);
    int textWidth = right - left;
    if (!look.value.isEmpty()) {
        // The title column keeps its natural width up to its share; the value takes the rest.
        const qreal natural = qMax(QFontMetricsF(title).horizontalAdvance(look.title),
                                   QFontMetricsF(subtitle).horizontalAdvance(look.subtitle));
        // The smallest of three: the text's own width, 55 percent of the card, and the room left
        // beside the gap. On that same card with icon and chevron, a title of 250 is held to 220
        // (the room is 288), so the value runs from 292 to 360. The floor of 0 keeps a crowded row
        // from giving a negative width.
        textWidth = std::min({qCeil(natural), int(card.width() * row::titleShare),
                              qMax(0, right - left - row::valueGap)});
        const int valueLeft = left + textWidth + row::valueGap;
        // A value alone is one muted line in the plain font. With a label it becomes the stronger
        // lower line of a pair, and this is the form in which alertValue colours it.
        if (look.valueLabel.isEmpty()) {
            const QFont value = itemFont(ItemText::value);
            const qreal valueStep = lineSpacing(value);
            const int valueHeight = boxHeight(valueStep);
            drawLine(*painter, value, muted,
                     QRectF(valueLeft, centredTop(top, inner, valueHeight), right - valueLeft,
                            valueHeight),
                     valueStep, look.value, Qt::AlignRight);
        } else {
            const QFont label = itemFont(ItemText::caption);
            const QFont value = itemFont(ItemText::price);
            const qreal labelStep = lineSpacing(label);
            const qreal valueStep = lineSpacing(value);
            const int labelHeight = boxHeight(labelStep);
            const int valueHeight = boxHeight(valueStep);
            // Label and value are centred as one block, so the pair lines up with the middle of
            // the row as a title and subtitle do.
            const int pairTop = centredTop(top, inner, labelHeight + valueHeight);
            drawLine(*painter, label, muted,
                     QRectF(valueLeft, pairTop, right - valueLeft, labelHeight), labelStep,
                     look.valueLabel, Qt::AlignRight);
            drawLine(*painter, value, look.alertValue ? t.scheme.destructive : t.scheme.foreground,
                     QRectF(valueLeft, pairTop + labelHeight, right - valueLeft, valueHeight),
                     valueStep, look.value, Qt::AlignRight);
        }
    }
    const int titleHeight = boxHeight(titleStep);
    // Without a subtitle the title is centred alone, also in a row whose height leaves room for
    // one.
    const int columnHeight =
        titleHeight + (look.subtitle.isEmpty() ? 0 : row::subtitleGap + boxHeight(subtitleStep));
    const int columnTop = centredTop(top, inner, columnHeight);
    drawLine(*painter, title, look.destructive ? t.scheme.destructive : t.scheme.foreground,
             QRectF(left, columnTop, textWidth, titleHeight), titleStep, look.title);
    drawLine(*painter, subtitle, muted,
             QRectF(left, columnTop + titleHeight + row::subtitleGap, textWidth,
                    boxHeight(subtitleStep)),
             subtitleStep, look.subtitle);
    painter->restore();
}

ItemTileDelegate::ItemTileDelegate(ItemView* view) : QAbstractItemDelegate(view), _view(view) {}

// Counts three lines whether or not a look fills them, so tiles are equally high. The title is
// drawn in the price font and the subtitle in the title font, and the sum uses these same three
// fonts.
int ItemTileDelegate::tileHeight() {
    const int lines = boxHeight(lineSpacing(itemFont(ItemText::price))) +
                      boxHeight(lineSpacing(itemFont(ItemText::title))) +
                      boxHeight(lineSpacing(itemFont(ItemText::caption))) + 2 * tile::lineGap;
    return lines + 2 * tile::padY;
}

QSize ItemTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), tileHeight() + PaginatedListBase::rowGap);
}

void ItemTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const theme::AppTheme& t = theme::current();
    const ItemLook& look = lookOf(index);
    const QRect card = beginCard(*painter, option, index, _view, t);

    const int top = card.top() + tile::padY;
    const int inner = card.height() - 2 * tile::padY;
    const int left = card.left() + tile::padX;
    int right = card.left() + card.width() - tile::padX;
    const QColor muted = t.scheme.mutedForeground;

    if (!look.value.isEmpty()) {
        const QFont value = itemFont(ItemText::price);
        const qreal step = lineSpacing(value);
        // Measured with the same tabular widths that drawLine uses, so the box fits the figure
        // exactly and nothing is clipped.
        const qreal width = theme::tabularAdvance(value, look.value);
        const int height = boxHeight(step);
        const QRectF box(right - width, centredTop(top, inner, height), width, height);
        drawLine(*painter, value, look.struckValue ? muted : t.scheme.foreground, box, step,
                 look.value, Qt::AlignRight, true);
        if (look.struckValue) {
            // The strike is drawn by hand across the middle of the box, from one end of the figure
            // to the other.
            const qreal y = box.center().y();
            painter->setPen(QPen(muted, 1.2));
            painter->drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        }
        // The value is centred over the tile's full height, so title, subtitle and caption all
        // give up its width.
        right -= qCeil(width) + tile::valueGap;
    }

    const QFont title = itemFont(ItemText::price); // the record's own code, semibold
    const QFont subtitle = itemFont(ItemText::title);
    const QFont caption = itemFont(ItemText::caption);
    const int titleHeight = boxHeight(lineSpacing(title));
    const int subtitleHeight = boxHeight(lineSpacing(subtitle));
    const int captionHeight = boxHeight(lineSpacing(caption));
    // The top of the three-line block; it then moves down past each line as that line is drawn.
    int y =
        centredTop(top, inner, titleHeight + subtitleHeight + captionHeight + 2 * tile::lineGap);

    // The badge follows the title, which gives up width to it rather than hide it.
    const QSize badge = look.badge.isEmpty() ? QSize() : Badge::sizeFor(look.badge);
    const int badgeRoom = badge.isValid() ? badge.width() + tile::badgeGap : 0;
    // With room from 16 to 216 and a badge 60 wide, 200 - 68 = 132 is left: a title of 180 is
    // elided at 132 and the badge runs from 156 to 216. A shorter title has the badge right after
    // it.
    const qreal titleWidth = std::min<qreal>(QFontMetricsF(title).horizontalAdvance(look.title),
                                             qMax(0, right - left - badgeRoom));
    // The extra pixel keeps rounding from eliding a title that just fits its measured width.
    drawLine(*painter, title, look.destructive ? t.scheme.destructive : t.scheme.foreground,
             QRectF(left, y, titleWidth + 1, titleHeight), lineSpacing(title), look.title);
    if (badge.isValid()) {
        const QRect box(left + qCeil(titleWidth) + tile::badgeGap,
                        centredTop(y, titleHeight, badge.height()), badge.width(), badge.height());
        Badge::paint(*painter, box, look.badge, look.badgeVariant);
    }
    y += titleHeight + tile::lineGap;
    drawLine(*painter, subtitle, t.scheme.foreground, QRectF(left, y, right - left, subtitleHeight),
             lineSpacing(subtitle), look.subtitle);
    y += subtitleHeight + tile::lineGap;
    drawLine(*painter, caption, muted, QRectF(left, y, right - left, captionHeight),
             lineSpacing(caption), look.caption);
    painter->restore();
}

ItemCardDelegate::ItemCardDelegate(ItemView* view)
    : QAbstractItemDelegate(view), _view(view), _name(std::make_unique<TextBlock>()) {
    // This block has no parent and is not shown; paint uses it to break names into lines. Its
    // font, line height and line limit must match what textHeight reserves, or the lines would run
    // into the price.
    _name->setFont(titleFont(false));
    _name->setLineHeight(card::nameLineHeight);
    _name->setMaxLines(card::nameLines);
}

// Defined where TextBlock is a complete type, as deleting through the unique_ptr requires.
ItemCardDelegate::~ItemCardDelegate() = default;

// Two name lines are reserved even for a short name, so pictures end at the same height across the
// grid. With a 14 pixel name and a price spacing of 20 this is 20 + 37 + 4 + 20 = 81.
int ItemCardDelegate::textHeight() {
    return 2 * card::pad +
           boxHeight(card::nameLineHeight * titleFont(false).pixelSize(), card::nameLines) +
           card::priceGap + boxHeight(lineSpacing(itemFont(ItemText::price)));
}

QSize ItemCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return _view->gridSize();
}

const RemotePicture& ItemCardDelegate::pictureFor(const QString& url) const {
    // A reference to the stored slot, so filling it below also stores it. Later paints of the same
    // address find the picture there and start no second load.
    RemotePicture*& picture = _pictures[url];
    if (!picture) {
        picture = new RemotePicture(const_cast<ItemCardDelegate*>(this));
        QWidget* viewport = _view->viewport();
        // Connected before setUrl so that a change signalled during that call is not missed. The
        // whole viewport is updated, since several cards may show the same picture.
        connect(picture, &RemotePicture::changed, viewport, qOverload<>(&QWidget::update));
        picture->setUrl(url);
    }
    return *picture;
}

void ItemCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const theme::AppTheme& t = theme::current();
    const ItemLook& look = lookOf(index);
    // Inset by 0.75, half of the thicker 1.5 edge drawn below, so that the edge stays inside the
    // card's place.
    const QRectF box = QRectF(_view->cardRect(option.rect)).adjusted(0.75, 0.75, -0.75, -0.75);
    // A card squeezed to nothing has nothing to show.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
    if (look.dimmed)
        painter->setOpacity(card::dimmedOpacity);
    Surface surface = surfaceOf(_view, option, index);
    // Taken out of the surface so that paintSurface does not draw a ring which the picture would
    // then cover.
    const bool focused = std::exchange(surface.focused, false); // over the picture, below
    paintSurface(*painter, box, card::radius, surface, t);

    QPainterPath shape;
    shape.addRoundedRect(box, card::radius, card::radius);
    // The picture gets what the text leaves over; on a card shorter than its text that is 0, not a
    // negative height.
    const QRectF area(box.left(), box.top(), box.width(), qMax(0.0, box.height() - textHeight()));
    // A second save, for the clip alone. It is undone before the edge is drawn, because the edge
    // straddles the same path and would lose its outer half.
    painter->save();
    painter->setClipPath(shape);
    const QString url = look.pictureUrl.trimmed();
    const RemotePicture* picture = url.isEmpty() ? nullptr : &pictureFor(url);
    if (picture && !picture->image().isNull()) {
        // Contained: scaled down to fit, never cropped nor enlarged.
        const QSizeF natural = picture->image().deviceIndependentSize();
        QSizeF size = natural.scaled(area.size(), Qt::KeepAspectRatio);
        // In a 160 by 120 area, a 400 by 300 picture shrinks to 160 by 120, while one of 80 by 40
        // would grow to 160 by 80 and is put back to its own size. Comparing widths is enough as
        // the proportions are kept.
        if (size.width() > natural.width())
            size = natural;
        QRectF target(QPointF(), size);
        target.moveCenter(area.center());
        painter->drawImage(target, picture->image());
    } else if (!picture || !picture->isLoading()) {
        // Reached when there is no address, or when loading ended without an image. While a
        // picture is loading the plain surface shows, so no initial flashes up before it.
        painter->fillRect(area, look.wash.isValid() ? look.wash : t.scheme.muted);
        const QString name = look.title.trimmed();
        const QString initial = name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
        QFont big = typography::title.font();
        // An area 120 high gives a letter of 54 pixels. The floor of 12 also keeps the size above
        // zero, which setPixelSize requires, when the area has no height.
        big.setPixelSize(qMax(12, qRound(area.height() * card::initialShare)));
        big.setWeight(QFont::Bold);
        painter->setFont(big);
        painter->setPen(t.scheme.mutedForeground);
        painter->drawText(area, Qt::AlignCenter, initial);
    }
    // The picture or wash has covered the tint from paintSurface, so it is laid over this part
    // again.
    if (surface.pressed || surface.hovered)
        painter->fillRect(
            area,
            theme::ThemeColor(theme::ColorRole::fill, surface.pressed ? 1.0 : 0.5).resolve(t));
    painter->restore();

    // The edge: the primary colour, thicker, for what is in the cart.
    const bool counted = !look.count.isEmpty();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(counted ? QPen(t.scheme.primary, 1.5) : QPen(t.scheme.border, 1));
    painter->drawRoundedRect(box, card::radius, card::radius);
    // Drawn after the edge, which would otherwise be painted over the ring.
    if (focused) {
        painter->setPen(QPen(t.scheme.focusRing, 2));
        painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), card::radius - 1, card::radius - 1);
    }

    if (counted) {
        const QFont pill = typography::badge.weighted(QFont::Bold).font();
        const qreal step = lineSpacing(pill);
        const qreal width =
            qMax(step, theme::tabularAdvance(pill, look.count) + 2.0 * card::pillPadX);
        // With a step of 14 and a count 6 wide, the capsule is 20 by 16. Its corner radius is half
        // its height, which makes the ends round.
        const QRectF capsule(area.right() - card::cornerInset - width,
                             area.top() + card::cornerInset, width, step + 2);
        painter->setPen(Qt::NoPen);
        painter->setBrush(t.scheme.primary);
        painter->drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        // Takes off the pixel added above and below the step, so the figures sit in the middle of
        // the capsule.
        drawLine(*painter, pill, t.scheme.primaryForeground, capsule.adjusted(0, 1, 0, -1), step,
                 look.count, Qt::AlignHCenter, true);
    }
    if (!look.badge.isEmpty()) {
        const QSize size = Badge::sizeFor(look.badge);
        // A badge wider than the picture is narrowed to keep its inset on both sides, down to
        // nothing on a very narrow card.
        const int width = qMin(size.width(), qMax(0, int(area.width()) - 2 * card::cornerInset));
        Badge::paint(*painter,
                     QRect(qRound(area.left()) + card::cornerInset,
                           qRound(area.bottom()) - card::cornerInset - size.height(), width,
                           size.height()),
                     look.badge, look.badgeVariant);
    }

    const QRectF inner(box.left() + card::pad, area.bottom() + card::pad,
                       qMax(0.0, box.width() - 2 * card::pad), textHeight() - 2 * card::pad);
    const QFont name = titleFont(false);
    const qreal nameStep = card::nameLineHeight * name.pixelSize();
    qreal y = inner.top();
    // One block serves all the cards, so the text must be set before linesFor is asked, on each
    // paint.
    _name->setText(look.title);
    for (const QString& line : _name->linesFor(int(inner.width()))) {
        drawLine(*painter, name, look.destructive ? t.scheme.destructive : t.scheme.foreground,
                 QRectF(inner.left(), y, inner.width(), nameStep), nameStep, line);
        y += nameStep;
    }
    const QFont price = itemFont(ItemText::price);
    const qreal priceStep = lineSpacing(price);
    // Measured up from the bottom instead of down from the name, so prices line up between cards
    // with one and two name lines.
    const QRectF priceLine(inner.left(), inner.bottom() - boxHeight(priceStep), inner.width(),
                           boxHeight(priceStep));
    qreal priceWidth = priceLine.width();
    if (!look.note.isEmpty()) {
        const QFont note = look.alertNote ? typography::note.weighted(QFont::DemiBold).font()
                                          : typography::note.font();
        const qreal noteWidth = QFontMetricsF(note).horizontalAdvance(look.note);
        drawLine(*painter, note, look.alertNote ? t.scheme.destructive : t.scheme.mutedForeground,
                 priceLine, priceStep, look.note, Qt::AlignRight);
        // The note has priority over the price: on a line of 140, a note of 50 leaves the price
        // 84. A note as wide as the line leaves 0, and drawLine then skips the price.
        priceWidth = qMax(0.0, priceLine.width() - noteWidth - card::noteGap);
    }
    drawLine(*painter, price, t.scheme.foreground,
             QRectF(priceLine.left(), priceLine.top(), priceWidth, priceLine.height()), priceStep,
             look.value, Qt::AlignLeft);
    painter->restore();
}
