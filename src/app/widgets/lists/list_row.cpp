/*
 * Turns one set of options into a horizontal line of widgets and paints the press highlight by
 * hand. The constructor makes all the choices: colour, weight, chevron and which parts exist, and
 * a part that is not wanted stays a null pointer. ListSection then calls setRoundedEnds once it
 * knows where the row stands. Those two flags shape both the focus ring and the press fill, so the
 * two outlines agree.
 */
#include "widgets/lists/list_row.h"

#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/focus_ring.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/icon_tile.h"
#include "widgets/basics/text_block.h"
#include "widgets/lists/list_section.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Destructive wins over accent. An accent row without onTap is muted, since a tap on it does
// nothing.
theme::ThemeColor titleColor(const ListRow::Options& o) {
    if (o.destructive)
        return theme::ColorRole::destructive;
    if (o.accent)
        return o.onTap ? theme::ColorRole::primary : theme::ColorRole::mutedForeground;
    return theme::ColorRole::foreground;
}

} // namespace

ListRow::ListRow(Options o, QWidget* parent) : TapSurface(o.onTap, parent) {
    setObjectName(QStringLiteral("listRow"));
    setSemanticLabel(o.title);
    // Up and Down walk the rows of a sheet, a menu or a page.
    setArrowStop(true);
    setMinimumHeight(minHeight);
    const theme::ThemeColor color = titleColor(o);
    const bool strong = o.destructive || o.accent || o.centered;
    // An explicit showChevron wins, even on a row without onTap. Left unset, a tappable plain row
    // gets one, while a destructive, accent or centered row does not.
    const bool chevron = o.showChevron.value_or(o.onTap && !strong);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(0);

    // A leading widget wins over the icon. With a 30 pixel glyph the title starts at 16 + 30 + 14
    // = 60, the inset ListSection gives its separators.
    if (o.leading) {
        row->addWidget(o.leading, 0, Qt::AlignVCenter);
        row->addSpacing(14);
        _hasLeadingVisual = true;
    } else if (o.icon) {
        if (o.accent)
            row->addWidget(new IconGlyph(o.icon, 21, color, 30), 0, Qt::AlignVCenter);
        else
            row->addWidget(new IconTile(o.icon, o.iconColor, 30), 0, Qt::AlignVCenter);
        row->addSpacing(14);
        _hasLeadingVisual = true;
    }

    _titleColumn = new QWidget;
    auto* texts = new QVBoxLayout(_titleColumn);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    _title = new TextBlock(o.title);
    _title->setTextStyle(typography::rowTitle.weighted(strong ? QFont::Medium : QFont::Normal));
    _title->setColor(color);
    if (o.centered)
        _title->setAlignment(Qt::AlignHCenter);
    texts->addWidget(_title);
    if (!o.subtitle.isEmpty()) {
        _subtitle = new TextBlock(o.subtitle);
        _subtitle->setTextStyle(typography::caption);
        _subtitle->setColor(theme::ColorRole::mutedForeground);
        _subtitle->setMaxLines(2);
        if (o.centered)
            _subtitle->setAlignment(Qt::AlignHCenter);
        texts->addWidget(_subtitle);
    }

    // One column takes the spare width: the title when it stands alone, otherwise the value, with
    // the title at its own width up to the cap set in resizeEvent.
    if (o.value.isEmpty()) {
        row->addWidget(_titleColumn, 1, Qt::AlignVCenter);
    } else {
        row->addWidget(_titleColumn, 0, Qt::AlignVCenter);
        row->addSpacing(12);
        _value = new TextBlock(o.value);
        _value->setTextStyle(typography::body);
        _value->setColor(theme::ColorRole::mutedForeground);
        _value->setAlignment(Qt::AlignRight);
        _value->setWrap(false);
        // Ignored keeps a long value from widening the row: it gets whatever the title leaves.
        _value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(_value, 1, Qt::AlignVCenter);
    }
    if (o.trailing) {
        row->addSpacing(10);
        row->addWidget(o.trailing, 0, Qt::AlignVCenter);
    }
    if (chevron) {
        row->addSpacing(6);
        _chevron = new IconGlyph(icons::chevronRight, 18,
                                 theme::ThemeColor(theme::ColorRole::mutedForeground, 0.6));
        row->addWidget(_chevron, 0, Qt::AlignVCenter);
    }
}

void ListRow::setRoundedEnds(bool top, bool bottom) {
    _roundTop = top;
    _roundBottom = bottom;
    update();
    updateFocusRing();
}

QPainterPath ListRow::focusRingPath() const {
    // Inside the row: along the section's round ends, with small corners between rows.
    const qreal inset = 2;
    // 22 - 2 = 20, so the ring's curve stays concentric with the card's corner.
    const qreal end = ListSection::radius - inset;
    const qreal between = 8;
    const qreal top = _roundTop ? end : between;
    const qreal bottom = _roundBottom ? end : between;
    return focus_ring::roundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), top, top,
                                   bottom, bottom);
}

void ListRow::resizeEvent(QResizeEvent* event) {
    // Next to a value the title may take at most 55 % of the row.
    if (_value)
        _titleColumn->setMaximumWidth(int(width() * 0.55));
    TapSurface::resizeEvent(event);
}

// Without a press nothing is painted, so the card and separators drawn by the section's box show
// through.
void ListRow::paintEvent(QPaintEvent*) {
    if (!isPressed())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal r = ListSection::radius;
    const QRectF box(rect());
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    // Square off the corners that do not meet the section's rounded ends.
    if (!_roundTop)
        path.addRect(box.adjusted(0, 0, 0, -box.height() / 2));
    if (!_roundBottom)
        path.addRect(box.adjusted(0, box.height() / 2, 0, 0));
    // The squared halves overlap the rounded box. Under the default odd-even rule the overlap
    // would be a hole; winding makes it one solid shape, so the rule must be set before
    // simplified() merges the parts.
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path.simplified(), theme::ThemeColor(theme::ColorRole::fill).resolve());
}
