/*
 * Paints one month of days by hand and turns mouse input into a span of days. Cell size and grid
 * origin are worked out from the widget's width on demand, so painting (through dayRect) and hit
 * testing (through dayAt) agree on where a day lies. A click passes through dayAt, isPickable and
 * addDay before spanChanged goes out, while hovering only tints a cell. The month changes through
 * showMonth alone, which keeps _month on the first of a month, as the grid arithmetic requires.
 */
#include "widgets/sheets/range_calendar.h"

#include "core/app_clock.h"
#include "core/periods.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/glass/glass_icon_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

constexpr int headerHeight = 44;
constexpr int weekdayHeight = 30;
constexpr int headerGap = 6;
// Enough for the worst case: a 31-day month that begins on a Sunday has 6 blank cells before it,
// and 37 cells do not fit in five rows.
constexpr int rows = 6;
constexpr int maxCell = 40;
constexpr int minCell = 34;
constexpr int navSize = 32;

const QStringList weekdays{QStringLiteral("Lu"), QStringLiteral("Ma"), QStringLiteral("Mi"),
                           QStringLiteral("Ju"), QStringLiteral("Vi"), QStringLiteral("Sá"),
                           QStringLiteral("Do")};

QDate firstOfMonth(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

} // namespace

RangeCalendar::RangeCalendar(Span span, QWidget* parent) : QWidget(parent), _span(span) {
    setObjectName(QStringLiteral("rangeCalendar"));
    // Without tracking, move events would arrive only while a button is held, and no day would
    // light up under a passing pointer.
    setMouseTracking(true);
    setFont(typography::bodySmall.font());
    _previous = new GlassIconButton(
        icons::chevronLeft, [this] { showMonth(_month.addMonths(-1)); },
        QStringLiteral("Mes anterior"), navSize, this);
    _previous->setObjectName(QStringLiteral("calendarPrevious"));
    _next = new GlassIconButton(
        icons::chevronRight, [this] { showMonth(_month.addMonths(1)); },
        QStringLiteral("Mes siguiente"), navSize, this);
    _next->setObjectName(QStringLiteral("calendarNext"));
    // A span over two months opens on the later one; a lone start opens on its own month, and an
    // empty span on the present month.
    const std::optional<QDate> shown = span.end ? span.end : span.start;
    showMonth(shown.value_or(lastPickable()));
}

QDate RangeCalendar::lastPickable() {
    return app_clock::now().toLocalTime().date();
}

void RangeCalendar::showMonth(const QDate& anyDay) {
    if (!anyDay.isValid())
        return;
    // No month after the present one: all its days would be out of reach.
    _month = qMin(firstOfMonth(anyDay), firstOfMonth(lastPickable()));
    // The hovered day belongs to the month being left. Kept, it would be tinted again on coming
    // back, before the mouse had moved.
    _hovered = {};
    updateButtons();
    update();
}

void RangeCalendar::updateButtons() {
    const bool canGoOn = _month < firstOfMonth(lastPickable());
    // The handler is swapped along with the enabled state, so stepping back from the present month
    // has to install it again.
    _next->setOnTap(canGoOn ? std::function<void()>([this] { showMonth(_month.addMonths(1)); })
                            : std::function<void()>());
    _next->setEnabled(canGoOn);
    _next->glyph()->setColor(canGoOn ? theme::ThemeColor(theme::ColorRole::foreground)
                                     : theme::ThemeColor(theme::ColorRole::mutedForeground, 0.5));
}

// Taps on 10, 5 and 20 give a lone 10, then 5 to 10, then a lone 20. A span with both ends set is
// finished, so the next tap starts afresh even on one of its days. When both ends come out of
// here, start is before end.
RangeCalendar::Span RangeCalendar::addDay(const Span& span, const QDate& day) {
    if (!span.start || span.end)
        return {day, std::nullopt};
    if (day == *span.start)
        return {};
    if (day < *span.start)
        return {day, span.start};
    return {span.start, day};
}

bool RangeCalendar::isPickable(const QDate& day) const {
    return day.isValid() && day <= lastPickable();
}

// A seventh of the width, held between the limits: 266 pixels give 38, 200 give 34 (the grid is
// then wider than the widget), and 400 give 40.
int RangeCalendar::cellSize() const {
    return qBound(minCell, width() / 7, maxCell);
}

// Centres the seven columns: at width 300 the cell is 40, so the grid starts at x = 10. The rows
// begin at y = 80, under the header and the weekday names.
QPoint RangeCalendar::gridOrigin() const {
    return QPoint((width() - 7 * cellSize()) / 2, headerHeight + headerGap + weekdayHeight);
}

QRect RangeCalendar::dayRect(const QDate& day) const {
    if (!day.isValid() || firstOfMonth(day) != _month)
        return {};
    const int lead = _month.dayOfWeek() - 1; // Monday first
    // In a month that begins on a Wednesday the lead is 2, so the 15th has index 16: column 2 of
    // row 2, both counted from zero.
    const int index = lead + day.day() - 1;
    const int cell = cellSize();
    return QRect(gridOrigin() + QPoint(index % 7 * cell, index / 7 * cell), QSize(cell, cell));
}

// The inverse of dayRect. The bounds are tested before dividing because integer division rounds
// toward zero: a point 5 pixels left of the grid would otherwise land in column 0. With a lead of
// 2, index 16 gives the 15th again, and the blank cells around the month give an invalid date.
QDate RangeCalendar::dayAt(const QPoint& point) const {
    const int cell = cellSize();
    const QPoint local = point - gridOrigin();
    if (local.x() < 0 || local.y() < 0 || local.x() >= 7 * cell || local.y() >= rows * cell)
        return {};
    const int index = local.y() / cell * 7 + local.x() / cell;
    const int day = index - (_month.dayOfWeek() - 1) + 1;
    if (day < 1 || day > _month.daysInMonth())
        return {};
    return _month.addDays(day - 1);
}

QSize RangeCalendar::sizeHint() const {
    return QSize(7 * maxCell, headerHeight + headerGap + weekdayHeight + rows * maxCell);
}

QSize RangeCalendar::minimumSizeHint() const {
    return QSize(7 * minCell, headerHeight + headerGap + weekdayHeight + rows * minCell);
}

void RangeCalendar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int left = gridOrigin().x();
    const int top = (headerHeight - navSize) / 2;
    _previous->move(left, top);
    _next->move(left + 7 * cellSize() - navSize, top);
}

void RangeCalendar::mouseMoveEvent(QMouseEvent* event) {
    const QDate day = dayAt(event->position().toPoint());
    const QDate hovered = isPickable(day) ? day : QDate();
    if (hovered != _hovered) {
        _hovered = hovered;
        setCursor(hovered.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void RangeCalendar::leaveEvent(QEvent* event) {
    _hovered = {};
    update();
    QWidget::leaveEvent(event);
}

void RangeCalendar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QDate day = dayAt(event->position().toPoint());
    if (!isPickable(day))
        return;
    // _span is stored before the signal, so a slot that calls span() already sees the new value.
    _span = addDay(_span, day);
    update();
    emit spanChanged(_span);
}

void RangeCalendar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const theme::ColorScheme& s = theme::current().scheme;
    const int cell = cellSize();
    const QPoint origin = gridOrigin();

    painter.setFont(typography::bodyStrong.font());
    painter.setPen(s.foreground);
    painter.drawText(QRect(0, 0, width(), headerHeight), Qt::AlignCenter,
                     periods::monthName(_month.toString(QStringLiteral("yyyy-MM"))));

    painter.setFont(typography::note.font());
    painter.setPen(s.mutedForeground);
    for (int c = 0; c < 7; ++c)
        painter.drawText(
            QRect(origin.x() + c * cell, headerHeight + headerGap, cell, weekdayHeight),
            Qt::AlignCenter, weekdays[c]);

    const QDate today = lastPickable();
    const std::optional<QDate> start = _span.start;
    // A lone start counts as its own end: it gets the circle of an end, but no band, as the two
    // dates are equal.
    const std::optional<QDate> end = _span.end ? _span.end : _span.start;
    const qreal dot = cell - 6;
    for (QDate day = _month; day.month() == _month.month(); day = day.addDays(1)) {
        const QRectF box = dayRect(day);
        const QRectF circle(box.center() - QPointF(dot / 2, dot / 2), QSizeF(dot, dot));
        const bool inSpan = start && day >= *start && day <= *end;
        const bool isEnd = start && (day == *start || day == *end);
        const bool pickable = isPickable(day);

        // Band, circle and number are painted in this order, each over the one before.
        if (inSpan && *start != *end) {
            // The band joins the two ends; it stops at the middle of an end's cell.
            QRectF band(box.left(), circle.top(), box.width(), circle.height());
            if (day == *start)
                band.setLeft(box.center().x());
            if (day == *end)
                band.setRight(box.center().x());
            painter.fillRect(band, s.accent);
        }
        painter.setPen(Qt::NoPen);
        if (isEnd) {
            painter.setBrush(s.primary);
            painter.drawEllipse(circle);
        } else if (day == _hovered) {
            painter.setBrush(theme::withOpacity(s.primary, 0.12));
            painter.drawEllipse(circle);
        }

        QColor ink = s.foreground;
        // The first match wins, so a day in the span keeps the span's ink even when it cannot be
        // picked or is today.
        if (isEnd)
            ink = s.primaryForeground;
        else if (inSpan)
            ink = s.accentForeground;
        else if (!pickable)
            ink = theme::withOpacity(s.mutedForeground, 0.5);
        else if (day == today)
            ink = s.primary;
        painter.setFont(
            typography::bodySmall.weighted(day == today || isEnd ? QFont::DemiBold : QFont::Normal)
                .font());
        painter.setPen(ink);
        painter.drawText(box, Qt::AlignCenter, QString::number(day.day()));
    }
}
