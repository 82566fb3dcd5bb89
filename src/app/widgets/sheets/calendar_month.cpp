/*
 * Shows one month as a grid of seven columns from Monday on and lets a day within a fixed range be
 * chosen by mouse or keyboard. The month on view and the selected day are separate state:
 * showPrevious and showNext only turn the page, while setSelected also turns to the month of the
 * day it selects. dayRect and dayAt are the two directions of the same grid arithmetic, so they
 * have to change together. The mouse handlers record the hovered and pressed days, which
 * paintEvent turns into fills.
 */
#include "widgets/sheets/calendar_month.h"

#include "style/theme/app_colors_x.h"
#include "style/theme/theme.h"
#include "style/typography.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QStringList weekdays = {QStringLiteral("Lu"), QStringLiteral("Ma"), QStringLiteral("Mi"),
                              QStringLiteral("Ju"), QStringLiteral("Vi"), QStringLiteral("Sá"),
                              QStringLiteral("Do")};
constexpr qreal dayDiameter = 38;

} // namespace

CalendarMonth::CalendarMonth(QDate first, QDate last, QDate today, QDate selected, QWidget* parent)
    : QWidget(parent), _first(first), _last(last), _today(today) {
    setObjectName(QStringLiteral("calendarMonth"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Calendario"));
    // An unusable range shrinks to a single day, _first if that is valid and otherwise today. This
    // has to come before clamp(), since std::clamp needs _first to be no later than _last.
    if (!_first.isValid() || !_last.isValid() || _last < _first)
        _last = _first = _first.isValid() ? _first : _today;
    _selected = clamp(selected);
    _year = _selected.year();
    _month = _selected.month();
}

QDate CalendarMonth::clamp(QDate date) const {
    if (!date.isValid())
        return _first;
    return std::clamp(date, _first, _last);
}

bool CalendarMonth::isSelectable(QDate date) const {
    return date.isValid() && date >= _first && date <= _last;
}

// Does not check the range itself; showPrevious, showNext and setSelected limit the month before
// they call it. The hovered day is dropped because it belongs to the month that is leaving.
void CalendarMonth::showMonth(int year, int month) {
    if (year == _year && month == _month)
        return;
    _year = year;
    _month = month;
    _hovered = {};
    update();
    emit monthChanged(_year, _month);
}

bool CalendarMonth::canShowPrevious() const {
    // Compares the first days of both months, so a range that starts on 15 March still lets April
    // turn back to March.
    return QDate(_year, _month, 1) > QDate(_first.year(), _first.month(), 1);
}

bool CalendarMonth::canShowNext() const {
    return QDate(_year, _month, 1) < QDate(_last.year(), _last.month(), 1);
}

void CalendarMonth::showPrevious() {
    if (!canShowPrevious())
        return;
    const QDate previous = QDate(_year, _month, 1).addMonths(-1);
    showMonth(previous.year(), previous.month());
}

void CalendarMonth::showNext() {
    if (!canShowNext())
        return;
    const QDate next = QDate(_year, _month, 1).addMonths(1);
    showMonth(next.year(), next.month());
}

void CalendarMonth::setSelected(QDate date) {
    date = clamp(date);
    // Comes before the early return, so choosing the day already selected still brings its month
    // back into view. While monthChanged is emitted, _selected still holds the old day.
    showMonth(date.year(), date.month());
    if (date == _selected)
        return;
    _selected = date;
    update();
    emit selectedChanged(_selected);
}

int CalendarMonth::leadingBlanks() const {
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a month that starts on a Thursday has 4
    // - 1 = 3 empty cells.
    return QDate(_year, _month, 1).dayOfWeek() - 1;
}

qreal CalendarMonth::columnWidth() const {
    return width() / 7.0;
}

QRect CalendarMonth::dayRect(QDate date) const {
    if (!date.isValid() || date.year() != _year || date.month() != _month)
        return {};
    // With 3 leading blanks, day 10 has index 12, which is column 5 of row 1, both counted from 0.
    const int index = leadingBlanks() + date.day() - 1;
    const qreal w = columnWidth();
    return QRectF((index % 7) * w, headerHeight + (index / 7) * rowHeight, w, rowHeight)
        .toAlignedRect();
}

QDate CalendarMonth::dayAt(QPoint position) const {
    if (position.y() < headerHeight || width() <= 0)
        return {};
    // During a drag the pointer may be beside the widget; it then counts as being in the nearest
    // column.
    const int column = std::clamp(int(position.x() / columnWidth()), 0, 6);
    const int row = (position.y() - headerHeight) / rowHeight;
    // Undoes dayRect: row 1 and column 5 with 3 blanks give 7 + 5 - 3 + 1 = 10. Cells before the
    // first day give 0 or less and cells after the last a number beyond the month, and both answer
    // with an invalid date.
    const int day = row * 7 + column - leadingBlanks() + 1;
    const QDate date(_year, _month, 1);
    if (day < 1 || day > date.daysInMonth())
        return {};
    return QDate(_year, _month, day);
}

QSize CalendarMonth::sizeHint() const {
    return QSize(7 * 44, headerHeight + rows * rowHeight);
}

QSize CalendarMonth::minimumSizeHint() const {
    return QSize(7 * 36, headerHeight + rows * rowHeight);
}

void CalendarMonth::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const theme::ColorScheme& s = theme::current().scheme;
    const qreal w = columnWidth();

    painter.setFont(typography::badge.font());
    painter.setPen(s.mutedForeground);
    for (int c = 0; c < 7; ++c)
        painter.drawText(QRectF(c * w, 0, w, headerHeight), Qt::AlignCenter, weekdays[c]);

    const QFont regular = typography::bodySmall.font();
    const QFont strong = typography::bodySmall.weighted(QFont::DemiBold).font();
    const int days = QDate(_year, _month, 1).daysInMonth();
    for (int day = 1; day <= days; ++day) {
        const QDate date(_year, _month, day);
        const QRectF cell(dayRect(date));
        // The circle shrinks in tight cells: where the shorter side is 36 it is 34 across instead
        // of 38.
        const qreal d = std::min<qreal>(dayDiameter, std::min(cell.width(), cell.height()) - 2);
        const QRectF circle(cell.center().x() - d / 2, cell.center().y() - d / 2, d, d);
        const bool selectable = isSelectable(date);
        const bool chosen = date == _selected;
        QColor text = s.foreground;
        painter.setFont(regular);
        if (chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(s.primary);
            painter.drawEllipse(circle);
            text = s.primaryForeground;
            painter.setFont(strong);
        } else if (selectable && (date == _hovered || date == _pressed)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColorsX::fill(s));
            painter.drawEllipse(circle);
        }
        if (date == _today && !chosen) {
            painter.setPen(QPen(s.primary, 1.5));
            painter.setBrush(Qt::NoBrush);
            // Half the pen's width inwards, so the ring's outer edge matches the filled circles.
            painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
            text = s.primary;
            painter.setFont(strong);
        }
        // Set after the other colour choices, so a day out of range is dimmed even when it is
        // today.
        if (!selectable)
            text = theme::withOpacity(s.mutedForeground, 0.45);
        painter.setPen(text);
        painter.drawText(cell, Qt::AlignCenter, QString::number(day));
        if (chosen && hasFocus()) {
            painter.setPen(QPen(s.focusRing, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle.adjusted(-3, -3, 3, 3));
        }
    }
}

void CalendarMonth::mousePressEvent(QMouseEvent* event) {
    const QDate date = dayAt(event->position().toPoint());
    // A press on an empty cell, on a day out of range or with another button clears the pressed
    // day, so its release selects nothing.
    _pressed = isSelectable(date) && event->button() == Qt::LeftButton ? date : QDate();
    update();
}

void CalendarMonth::mouseReleaseEvent(QMouseEvent* event) {
    const QDate date = dayAt(event->position().toPoint());
    if (_pressed.isValid() && date == _pressed)
        setSelected(date);
    _pressed = {};
    update();
}

// Qt sends this in place of the second press, so _pressed stays empty and the release that follows
// does not select again.
void CalendarMonth::mouseDoubleClickEvent(QMouseEvent* event) {
    const QDate date = dayAt(event->position().toPoint());
    if (isSelectable(date) && event->button() == Qt::LeftButton) {
        setSelected(date);
        if (_onActivated)
            _onActivated(date);
    }
}

void CalendarMonth::mouseMoveEvent(QMouseEvent* event) {
    const QDate date = dayAt(event->position().toPoint());
    const QDate hovered = isSelectable(date) ? date : QDate();
    if (hovered != _hovered) {
        _hovered = hovered;
        setCursor(hovered.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void CalendarMonth::leaveEvent(QEvent*) {
    _hovered = {};
    update();
}

void CalendarMonth::keyPressEvent(QKeyEvent* event) {
    QDate to;
    switch (event->key()) {
    case Qt::Key_Left:
        to = _selected.addDays(-1);
        break;
    case Qt::Key_Right:
        to = _selected.addDays(1);
        break;
    case Qt::Key_Up:
        to = _selected.addDays(-7);
        break;
    case Qt::Key_Down:
        to = _selected.addDays(7);
        break;
    case Qt::Key_PageUp:
        // addMonths shortens the day where the month needs it: 31 March goes back to the last day
        // of February.
        to = _selected.addMonths(-1);
        break;
    case Qt::Key_PageDown:
        to = _selected.addMonths(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (_onActivated)
            _onActivated(_selected);
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Steps past either end are clamped here: Down from three days before the last day lands on
    // the last day.
    setSelected(to);
    event->accept();
}

void CalendarMonth::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The ring around the chosen day follows hasFocus(), so it is repainted when focus comes or
    // goes.
    update();
}

void CalendarMonth::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
