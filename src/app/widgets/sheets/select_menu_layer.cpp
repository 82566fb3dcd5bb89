/*
 * Builds a scrolling list of labelled entries and hands it to the base layer as its panel. The
 * constructor records the anchor's rectangle in window coordinates once; the panel's place is then
 * worked out from that rectangle and the layer's current size. A tap runs the entry's callback,
 * which finishes the layer and passes on the index. Entries keep the order of the labels, so one
 * index means the same in the labels, the chosen value and the callback.
 */
#include "widgets/sheets/select_menu_layer.h"

#include "style/icons.h"
#include "style/theme/box_shadow.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/sheets/menu_entry_surface.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int entryHeight = 44;
constexpr int listPadding = 6;
constexpr int minWidth = 180;

// One entry: the label, and a check mark at the end on the chosen one.
class SelectEntry : public MenuEntrySurface {
public:
    SelectEntry(const QString& label, bool chosen, std::function<void()> onTap)
        : MenuEntrySurface(std::move(onTap)) {
        setObjectName(QStringLiteral("selectOption"));
        setSemanticLabel(label);
        setFocusPolicy(Qt::StrongFocus);
        // Qt sends HoverEnter and HoverLeave only to widgets with this attribute; without it
        // event() would not repaint on hover.
        setAttribute(Qt::WA_Hover);
        setMinimumHeight(entryHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 14, 0);
        row->setSpacing(10);
        _label = new TextBlock(label);
        _label->setTextStyle(chosen ? typography::bodyStrong : typography::body);
        _label->setColor(theme::ColorRole::foreground);
        _label->setWrap(false);
        row->addWidget(_label, 1, Qt::AlignVCenter);
        auto* check = new IconGlyph(icons::check, 16, theme::ColorRole::primary, 18);
        // Keeps its room on every entry, so labels line up.
        QSizePolicy keep = check->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        check->setSizePolicy(keep);
        check->setVisible(chosen);
        row->addWidget(check, 0, Qt::AlignVCenter);
    }

    QString label() const { return _label->text(); }

protected:
    // The focused entry is filled: no ring.
    QPainterPath focusRingPath() const override { return {}; }

    void paintEvent(QPaintEvent*) override {
        // An entry at rest paints nothing, so the popover's own background shows through.
        if (!isPressed() && !underMouse() && !hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::ThemeColor(theme::ColorRole::fill).resolve());
        // The fill stops 6 px short of each side: an entry 200 px wide gets a fill of 188.
        painter.drawRoundedRect(QRectF(rect()).adjusted(6, 0, -6, 0), 10, 10);
    }

    // paintEvent reads hover and focus, so a change of either asks for a repaint. The event still
    // goes on to the base class, which handles it as usual.
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            update();
            break;
        default:
            break;
        }
        return MenuEntrySurface::event(event);
    }

private:
    TextBlock* _label;
};

} // namespace

SelectMenuLayer::SelectMenuLayer(const QStringList& labels, std::optional<int> chosen,
                                 QWidget* anchor, std::function<void(int)> onPicked)
    : _chosen(chosen) {
    setObjectName(QStringLiteral("selectMenu"));
    setBarrier(Qt::transparent, true);
    setDurations(140, 110);

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("selectMenuList"));
    auto* column = new QVBoxLayout(list);
    // The same 6 px is the vertical margin given to ensureWidgetVisible, so scrolling to the first
    // or last entry brings this padding into view too.
    column->setContentsMargins(0, listPadding, 0, listPadding);
    column->setSpacing(0);
    // An empty `chosen` equals no index, so no entry is checked then; an index beyond the labels
    // has the same effect.
    for (int i = 0; i < labels.size(); ++i) {
        // The menu closes first, then the pick is reported.
        auto* entry = new SelectEntry(labels[i], chosen == i, [this, onPicked, i] {
            finish();
            if (onPicked)
                onPicked(i);
        });
        column->addWidget(entry);
        _entries << entry;
    }

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("selectMenuScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setWidgetResizable(true);
    _scroll->setWidget(list);
    _scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns this fill on; left on, it would cover the rounded
    // background painted behind the list.
    list->setAutoFillBackground(false);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    for (QWidget* entry : _entries)
        entry->installEventFilter(this);
    setPanel(_scroll);
    // With no anchor the rectangle stays empty (width 0, bottom -1): the list takes the minimum
    // width and opens at x 8, y 6.
    if (anchor)
        _anchorRect = QRect(anchor->mapTo(anchor->window(), QPoint(0, 0)), anchor->size());
}

QWidget* SelectMenuLayer::entry(int index) const {
    // An index out of range gives null, which focusTarget() relies on for an empty list.
    return index >= 0 && index < _entries.size() ? _entries[index] : nullptr;
}

// Say the layer is 400 by 600, the anchor is 120 by 44 at (250, 500) and the list wants 452. The
// width becomes 180; there are 42 px below and 486 above, so it opens upwards, with y = 500 - 6 -
// 452 = 42. The left edge moves from 250 to 212 to keep the margin on the right.
QRect SelectMenuLayer::panelGeometry() const {
    QWidget* list = _scroll ? _scroll->widget() : nullptr;
    if (!list)
        return {};
    const int w = std::min(std::max(_anchorRect.width(), minWidth), width() - 2 * margin);
    const int natural = list->sizeHint().height();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to reach the first row
    // under it.
    const int below = height() - (_anchorRect.bottom() + 1 + gap) - margin;
    const int above = _anchorRect.top() - gap - margin;
    // Below the field when it fits there or has more room than above.
    const bool down = natural <= below || below >= above;
    // In a very short layer the room can be negative; the height then stops at 0.
    const int h = std::max(0, std::min(natural, down ? below : above));
    const int x = std::clamp(_anchorRect.left(), margin, std::max(margin, width() - w - margin));
    const int y = down ? _anchorRect.bottom() + 1 + gap : _anchorRect.top() - gap - h;
    return QRect(x, y, std::max(0, w), h);
}

layers::Layer::PanelLook SelectMenuLayer::panelLook(qreal progress) const {
    PanelLook look;
    look.opacity = progress;
    // Slides down the last 4 px while fading in: at progress 0.5 the panel is 2 px above its place
    // and half opaque.
    look.offset = QPointF(0, -4 * (1 - progress));
    return look;
}

void SelectMenuLayer::paintPanelBackground(QPainter& painter, const QRectF& rect) const {
    theme::paintBoxShadow(painter, rect, radius, theme::shadows::menu);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::current().scheme.popover);
    painter.drawRoundedRect(rect, radius, radius);
}

bool SelectMenuLayer::eventFilter(QObject* watched, QEvent* event) {
    // The keys move the focus down a long list: the focused entry stays in view.
    if (event->type() == QEvent::FocusIn && _entries.contains(qobject_cast<QWidget*>(watched)))
        _scroll->ensureWidgetVisible(static_cast<QWidget*>(watched), 0, listPadding);
    // The filter only scrolls; the base class decides whether the event is consumed.
    return Layer::eventFilter(watched, event);
}

QWidget* SelectMenuLayer::focusTarget() {
    // The chosen entry (else the first), scrolled into view, so the keys start from it.
    QWidget* start = entry(_chosen.value_or(0));
    // A widget counts as visible only once its ancestors are shown too. Until then, or with no
    // such entry, the base class picks the target.
    if (start && start->isVisible()) {
        _scroll->ensureWidgetVisible(start, 0, listPadding);
        return start;
    }
    return Layer::focusTarget();
}
