/*
 * Arranges option buttons in rows and paints the glow under the chosen one, or hands the work to a
 * single segmented track when compact. The constructor picks the mode once, and from then on a
 * non-null _segmented is what the other methods test. In grid mode rowSizes feeds rowsFor, which
 * serves both heightForWidth and placeItems, so the height asked for and the space used agree. A
 * tap on a grid button only reports its position through the callback.
 */
#include "widgets/inputs/option_grid.h"

#include "style/theme/box_shadow.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"
#include "widgets/inputs/option_item.h"
#include "widgets/inputs/segmented_track.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int compactHeight = 40;

// Positions run from 0 to count - 1: with 3 options 2 is valid, while 3, -1 and no index are not.
bool valid(std::optional<int> index, qsizetype count) {
    return index && *index >= 0 && *index < count;
}

} // namespace

OptionGrid::OptionGrid(QList<Item> items, std::optional<int> chosen,
                       std::function<void(int)> onTapped, bool compact, bool enabled,
                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("optionSelector"));
    // A starting position out of range leaves nothing chosen.
    if (valid(chosen, items.size()))
        _chosen = chosen;
    if (compact) {
        QList<SegmentedTrack::Segment> segments;
        for (const Item& item : items)
            segments << SegmentedTrack::Segment{item.label, item.icon};
        _segmented =
            new SegmentedTrack(segments, _chosen, std::move(onTapped), true, compactHeight);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(_segmented);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // _items stays empty in compact mode, so setChosen has to take its count from the track.
        return;
    }
    const bool tall = std::any_of(items.begin(), items.end(),
                                  [](const Item& item) { return item.icon.has_value(); });
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new OptionItem(items[i].label, items[i].icon, tall, this);
        // An empty _chosen equals no index, so without a choice no button starts selected.
        item->setSelected(_chosen == i, false);
        item->setEnabled(enabled);
        // Also the chosen one: the caller may treat a second tap as a confirmation.
        connect(item, &QAbstractButton::clicked, this, [onTapped, i] {
            // Calling an empty std::function throws, so a grid built without a handler must be
            // caught here.
            if (onTapped)
                onTapped(i);
        });
        // The glow lies outside the button's own area, so the grid itself has to repaint. update
        // has several overloads, and qOverload picks the one without arguments.
        connect(item, &OptionItem::lookChanged, this, qOverload<>(&QWidget::update));
        _items << item;
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<int> OptionGrid::rowSizes(int count) {
    QList<int> rows;
    if (count <= 0)
        return rows;
    // Four options go 2 and 2, where rows of 3 would split them 3 and 1. Otherwise 2 options give
    // one row of 2, and 7 give 3, 3 and 1.
    const int perRow = count == 4 ? 2 : std::clamp(count, 1, 3);
    for (int left = count; left > 0; left -= perRow)
        rows << std::min(perRow, left);
    return rows;
}

void OptionGrid::setChosen(std::optional<int> chosen) {
    const qsizetype count = _segmented ? _segmented->count() : _items.size();
    // An index out of range clears the choice instead of keeping the old one.
    if (!valid(chosen, count))
        chosen.reset();
    _chosen = chosen;
    if (_segmented) {
        _segmented->setChosen(chosen);
        return;
    }
    for (int i = 0; i < _items.size(); ++i) {
        if (_items[i]->isSelected() != (chosen == i))
            _items[i]->setSelected(chosen == i, isVisible());
    }
}

// The gaps come off before the width is shared out. At width 320, five buttons give a row of 3 at
// (320 - 12) / 3 = 102.67 and a row of 2 at (320 - 6) / 2 = 157. Labels are measured at the width
// rounded down, 102, which is never more than placeItems gives the button, and the tallest button
// sets the height of its row.
OptionGrid::Rows OptionGrid::rowsFor(int width) const {
    Rows rows;
    int first = 0;
    for (int size : rowSizes(int(_items.size()))) {
        const qreal itemWidth = (width - gap * (size - 1)) / qreal(size);
        int tallest = 0;
        for (int i = first; i < first + size; ++i)
            tallest = std::max(tallest, _items[i]->heightForWidth(int(itemWidth)));
        rows.heights << tallest;
        rows.itemWidths << itemWidth;
        first += size;
    }
    return rows;
}

bool OptionGrid::hasHeightForWidth() const {
    return !_segmented;
}

int OptionGrid::heightForWidth(int width) const {
    if (_segmented)
        return compactHeight;
    const Rows rows = rowsFor(width);
    int height = 0;
    for (int h : rows.heights)
        height += h;
    // Gaps lie only between rows: two rows of 40 make 86. The lower bound of 0 keeps an empty grid
    // from answering -6.
    return height + gap * std::max<int>(0, int(rows.heights.size()) - 1);
}

QSize OptionGrid::sizeHint() const {
    if (_segmented)
        return _segmented->sizeHint();
    const int width = 320;
    return QSize(width, heightForWidth(width));
}

QSize OptionGrid::minimumSizeHint() const {
    if (_segmented)
        return _segmented->minimumSizeHint();
    // The height belongs to the present width, taken as at least 120, so a grid squeezed narrow or
    // not yet laid out does not ask for the height of labels broken every few letters.
    return QSize(0, heightForWidth(std::max(width(), 120)));
}

void OptionGrid::placeItems() {
    if (_segmented)
        return;
    const Rows rows = rowsFor(width());
    const QList<int> sizes = rowSizes(int(_items.size()));
    int first = 0;
    int y = 0;
    for (int r = 0; r < sizes.size(); ++r) {
        for (int k = 0; k < sizes[r]; ++k) {
            const qreal left = k * (rows.itemWidths[r] + gap);
            // Both edges are rounded, not the width, so rounding errors do not add up. Three
            // buttons in 320 start at 0, 109 and 217 with widths 103, 102 and 103, ending exactly
            // at 320 with gaps of 6.
            const int x = qRound(left);
            _items[first + k]->setGeometry(x, y, qRound(left + rows.itemWidths[r]) - x,
                                           rows.heights[r]);
        }
        first += sizes[r];
        y += rows.heights[r] + gap;
    }
}

void OptionGrid::resizeEvent(QResizeEvent*) {
    placeItems();
}

void OptionGrid::paintEvent(QPaintEvent*) {
    if (_segmented)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = theme::current().scheme.primary;
    for (const OptionItem* item : _items) {
        if (item->selection() <= 0 || !item->isVisible())
            continue;
        // The chosen button's glow, under it: the button itself cannot draw beyond its edges.
        const QRectF box(item->geometry());
        const QPointF centre = box.center();
        // The glow follows the button's own shrinking about its centre: at 0.97 a box 100 wide
        // gets a glow for 97, 1.5 in from each side. Its opacity follows the selection too, 0.125
        // halfway through the animation.
        const qreal s = item->scale();
        const QRectF scaled(centre.x() - box.width() * s / 2, centre.y() - box.height() * s / 2,
                            box.width() * s, box.height() * s);
        theme::paintBoxShadow(
            painter, scaled, OptionItem::radius,
            theme::shadows::selectionGlow(theme::withOpacity(primary, 0.25 * item->selection())));
    }
}
