/*
 * Builds a sheet that offers a DayRange in three ways and closes with the one chosen. A preset or
 * month button finishes the sheet at once; taps in the calendar only update _range, which the
 * footer's button turns into a DayRange in apply. rebuild refreshes the buttons at the end of the
 * constructor and after each change of the calendar's span, and recreates a group only when its
 * list differs from the one shown. Two helper classes wrap the presets into rows and let the wheel
 * scroll the months sideways.
 */
#include "widgets/sheets/range_sheet.h"

#include "core/dates.h"
#include "core/periods.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/layers/layer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int spacing = 6;

// Lays its children out in rows that wrap, `spacing` apart both ways.
class WrapBox : public QWidget {
public:
    WrapBox() {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    // A dry run of arrange: the rows are measured and no child is moved.
    int heightForWidth(int width) const override { return arrange(width, false); }
    // The width that holds all children in one row. Each adds its width plus a gap, and the last
    // gap is taken off: widths of 50, 60 and 70 give 198 - 6 = 192. The qMax calls keep an empty
    // box from asking for a negative size.
    QSize sizeHint() const override {
        int wide = 0;
        for (const QWidget* child : items())
            wide += child->sizeHint().width() + spacing;
        return QSize(qMax(0, wide - spacing), heightForWidth(qMax(1, wide - spacing)));
    }
    // No narrower than the widest child, which cannot be wrapped any further.
    QSize minimumSizeHint() const override {
        int widest = 0;
        for (const QWidget* child : items())
            widest = qMax(widest, child->sizeHint().width());
        return QSize(widest, 0);
    }
    // Needed after the children are swapped: if the box keeps its size no resize event comes, and
    // the new children would stay unplaced.
    void relayout() {
        updateGeometry();
        arrange(width(), true);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        arrange(width(), true);
    }

private:
    QList<QWidget*> items() const {
        return findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Measures and places with the same steps, so the height reported fits the rows drawn. With a
    // width of 200 and children 90, 100 and 80 wide, the second ends at 196 and fits; the third
    // would start at 202 and wraps. At 30 high each, the result is 66.
    int arrange(int width, bool place) const {
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (QWidget* child : items()) {
            const QSize hint = child->sizeHint();
            // The test for x > 0 keeps a child wider than the box from leaving an empty row above
            // it.
            if (x > 0 && x + hint.width() > width) {
                x = 0;
                y += rowHeight + spacing;
                rowHeight = 0;
            }
            if (place)
                child->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + spacing;
            rowHeight = qMax(rowHeight, hint.height());
        }
        return y + rowHeight;
    }
};

// A wheel turned over the row of months scrolls it sideways.
class SidewaysWheel : public QObject {
public:
    // The area is also the parent, so the filter is deleted with it and needs no other owner.
    explicit SidewaysWheel(QScrollArea* area) : QObject(area), _area(area) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // The stronger axis counts, so a sideways swipe on a touchpad works as well as a plain
        // wheel.
        const int step = qAbs(delta.x()) > qAbs(delta.y()) ? delta.x() : delta.y();
        QScrollBar* bar = _area->horizontalScrollBar();
        // With all months in view there is nothing to scroll, and the event goes on its usual way.
        if (bar->maximum() <= 0)
            return false;
        // A common wheel notch of 120 moves the row 60 pixels, towards the start when turned up.
        // The bar clamps the value, and the event is consumed even at either end.
        bar->setValue(bar->value() - step / 2);
        return true;
    }

private:
    QScrollArea* _area;
};

QPushButton* shortcutButton(const RangeShortcut& shortcut, bool filled, const QString& prefix) {
    auto* button = new QPushButton(shortcut.label);
    button->setObjectName(prefix + shortcut.key);
    button->setProperty("buttonSize", QStringLiteral("small"));
    if (!filled)
        button->setProperty("variant", QStringLiteral("outline"));
    button->setCursor(Qt::PointingHandCursor);
    // The handler keeps its own copy, since `shortcut` refers to an entry of the caller's list and
    // the button may outlive that list.
    const DayRange range = shortcut.range;
    QObject::connect(button, &QPushButton::clicked, button,
                     [button, range] { layers::Layer::finishFrom(button, range); });
    return button;
}

RangeCalendar::Span spanOf(const DayRange& range) {
    return {DayRange::_asDate(range.from()), DayRange::_asDate(range.to())};
}

} // namespace

// `initial` fills the calendar, while `current` only decides which shortcuts are drawn filled, so
// the two may differ.
RangeSheet::RangeSheet(DayRange initial, std::optional<DayRange> current, int periodStartDay,
                       std::optional<QString> openedOn, QWidget* parent)
    : SheetPanel(QStringLiteral("Período"), {}, parent), _current(std::move(current)),
      _periodStartDay(periodStartDay), _openedOn(std::move(openedOn)), _range(spanOf(initial)) {
    setObjectName(QStringLiteral("rangeSheet"));

    auto* presets = new WrapBox;
    presets->setObjectName(QStringLiteral("rangePresets"));
    // Kept as a plain QWidget because WrapBox is known only in this source file; rebuild casts it
    // back.
    _presetBox = presets;
    body()->addWidget(_presetBox);

    auto* caption = new TextBlock(QStringLiteral("Por mes"));
    caption->setObjectName(QStringLiteral("rangeMonthsCaption"));
    caption->setTextStyle(typography::caption);
    caption->setColor(theme::ColorRole::mutedForeground);
    body()->addSpacing(4);
    body()->addWidget(caption);

    _monthRow = new QWidget;
    _monthRow->setObjectName(QStringLiteral("rangeMonths"));
    auto* row = new QHBoxLayout(_monthRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    _monthScroll = new QScrollArea;
    _monthScroll->setObjectName(QStringLiteral("rangeMonthsScroll"));
    _monthScroll->setFrameShape(QFrame::NoFrame);
    _monthScroll->setWidgetResizable(true);
    _monthScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hidden horizontal bar still holds the position and range that SidewaysWheel works with.
    _monthScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _monthScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _monthScroll->viewport()->setAutoFillBackground(false);
    _monthScroll->setWidget(_monthRow);
    _monthRow->setAutoFillBackground(false); // setWidget turned it on
    _monthScroll->viewport()->installEventFilter(new SidewaysWheel(_monthScroll));
    body()->addWidget(_monthScroll);

    _calendar = new RangeCalendar(_range);
    body()->addSpacing(4);
    body()->addWidget(_calendar, 0, Qt::AlignHCenter);
    connect(_calendar, &RangeCalendar::spanChanged, this, [this](RangeCalendar::Span span) {
        _range = span;
        rebuild();
    });

    // The action stays in sight below the scrolling column.
    _footer = new QWidget;
    _footer->setObjectName(QStringLiteral("rangeFooter"));
    auto* footer = new QVBoxLayout(_footer);
    footer->setContentsMargins(20, 10, 20, 20);
    _apply = new QPushButton(QStringLiteral("Aplicar"));
    _apply->setObjectName(QStringLiteral("rangeApply"));
    _apply->setCursor(Qt::PointingHandCursor);
    connect(_apply, &QPushButton::clicked, this, &RangeSheet::apply);
    footer->addWidget(_apply);
    layout()->addWidget(_footer);

    // Comes last because it uses the preset box, the month row, its scroll area and the button
    // made above.
    rebuild();
}

// The footer is added to the sheet's layout by this class, so its height is added here too.
int RangeSheet::heightForWidth(int width) const {
    return SheetPanel::heightForWidth(width) + _footer->sizeHint().height();
}

QSize RangeSheet::sizeHint() const {
    const int width = SheetPanel::sizeHint().width();
    return QSize(width, heightForWidth(width));
}

// Both ends of a range count, so "7 días" starts 6 days back: on the 10th it runs from the 4th to
// the 10th. On 2024-03-15 "Mes pasado" runs from 2024-02-01 to 2024-02-29, the day before the
// first of March.
QList<RangeShortcut> RangeSheet::_presets(int periodStartDay,
                                          const std::optional<QString>& openedOn) {
    const QString today = dates::todayIso();
    const QString firstOfMonth = today.left(7) + QStringLiteral("-01");
    QList<RangeShortcut> presets{
        {QStringLiteral("today"), QStringLiteral("Hoy"), DayRange(today, today)},
        {QStringLiteral("yesterday"), QStringLiteral("Ayer"),
         DayRange(dates::daysAgoIso(1), dates::daysAgoIso(1))},
        {QStringLiteral("7"), QStringLiteral("7 días"), DayRange(dates::daysAgoIso(6), today)},
        {QStringLiteral("14"), QStringLiteral("14 días"), DayRange(dates::daysAgoIso(13), today)},
        {QStringLiteral("30"), QStringLiteral("30 días"), DayRange(dates::daysAgoIso(29), today)},
        {QStringLiteral("thisMonth"), QStringLiteral("Este mes"), DayRange(firstOfMonth, today)},
        {QStringLiteral("lastMonth"), QStringLiteral("Mes pasado"),
         DayRange(periods::_shiftMonth(firstOfMonth, -1), periods::dayBefore(firstOfMonth))},
    };
    if (periodStartDay > 1) {
        const periods::Range current = periods::currentBusinessPeriod(periodStartDay);
        const periods::Range previous = periods::previousBusinessPeriod(periodStartDay);
        presets.append({QStringLiteral("thisPeriod"), QStringLiteral("Este período"),
                        DayRange(current.from, current.to)});
        presets.append({QStringLiteral("previousPeriod"), QStringLiteral("Período anterior"),
                        DayRange(previous.from, previous.to)});
    }
    // Dates as yyyy-MM-dd text sort in calendar order, so comparing strings is enough. An opening
    // day still to come would give a range that runs backwards, and gets no button.
    if (openedOn && *openedOn <= today)
        presets.append({QStringLiteral("sinceStart"), QStringLiteral("Desde el inicio"),
                        DayRange(*openedOn, today)});
    return presets;
}

QList<RangeShortcut> RangeSheet::_months(const std::optional<QString>& openedOn) {
    QList<RangeShortcut> months;
    for (const QString& month : periods::monthsUntilToday(openedOn)) {
        const periods::Range range = periods::monthRange(month);
        months.append({month, periods::monthName(month), DayRange(range.from, range.to)});
    }
    return months;
}

// Serves both kinds of box: the month row has a layout, the WrapBox has none and places its
// children itself. Old buttons are deleted at once, not later, because the measuring that follows
// would still count them. That works because rebuild is never run from a click on one of these
// buttons.
void RangeSheet::fill(QWidget* box, const QList<RangeShortcut>& shortcuts, const QString& prefix) {
    QLayout* layout = box->layout();
    if (layout) {
        while (QLayoutItem* item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    for (QPushButton* old : box->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    for (const RangeShortcut& shortcut : shortcuts) {
        // Without a current range none is filled. Several can be: on the first of a month "Hoy"
        // and "Este mes" are the same range.
        QPushButton* button = shortcutButton(shortcut, _current == shortcut.range, prefix);
        if (layout)
            layout->addWidget(button);
        else
            button->setParent(box);
        // A child added to a parent already on screen stays hidden until it is shown.
        button->show();
    }
    // Keeps a few months together at the left. The old stretch went with the items taken out
    // above, so there is one at a time.
    if (auto* row = qobject_cast<QBoxLayout*>(layout))
        row->addStretch(1);
}

void RangeSheet::rebuild() {
    // A sheet left open past midnight offers the new day's ranges.
    const QList<RangeShortcut> presets = _presets(_periodStartDay, _openedOn);
    if (presets != _shownPresets) {
        _shownPresets = presets;
        fill(_presetBox, presets, QStringLiteral("rangePreset_"));
        static_cast<WrapBox*>(_presetBox)->relayout();
    }
    const QList<RangeShortcut> months = _months(_openedOn);
    if (months != _shownMonths) {
        _shownMonths = months;
        fill(_monthRow, months, QStringLiteral("rangeMonth_"));
        _monthScroll->setFixedHeight(_monthRow->sizeHint().height());
    }
    _apply->setEnabled(_range.start.has_value());
}

void RangeSheet::apply() {
    if (!_range.start)
        return;
    // A lone start stands for a single day: the 5th alone becomes the 5th to the 5th.
    const QDate end = _range.end.value_or(*_range.start);
    layers::Layer::finishFrom(this,
                              DayRange(DayRange::_asIso(*_range.start), DayRange::_asIso(end)));
}
