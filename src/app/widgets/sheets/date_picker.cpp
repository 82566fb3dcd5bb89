/*
 * Shows a calendar dialog and returns the chosen day to a waiting coroutine. The CalendarMonth
 * holds the state, both the chosen day and the month in view; the captions and arrows are
 * refreshed from it when its signals fire. Accepting, or activating a day in the grid, finishes
 * the layer with a date, while cancelling finishes it without one.
 */
#include "widgets/sheets/date_picker.h"

#include "core/dates.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/layer.h"
#include "widgets/sheets/app_dialog.h"
#include "widgets/sheets/calendar_month.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {

constexpr int padding = 20;

// Before and after every date the business will see.
const QDate earliest(1900, 1, 1);
const QDate latest(2100, 12, 31);

// Fixed rather than taken from the system, so day and month names come out in Spanish on any
// device.
QLocale businessLocale() {
    return QLocale(QLocale::Spanish, QLocale::Bolivia);
}

// Spanish day and month names come in lower case, so "marzo" becomes "Marzo". The check keeps
// text[0] from reading past an empty string.
QString capitalized(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

namespace date_picker {

// Goes through the ISO text from dates, so the device's own date is not consulted here. A text
// that is not an ISO date would give an invalid QDate.
QDate businessToday() {
    return QDate::fromString(dates::todayIso(), Qt::ISODate);
}

QCoro::Task<std::optional<QDate>> pickDate(QWidget* context, Options options) {
    // Built apart from the await: GCC 12 mishandles a capturing lambda inside a co_await.
    const app_dialog::Builder builder = [options] { return new DatePickerDialog(options); };
    QCoro::Task<std::optional<QDate>> shown = app_dialog::showAppDialog<QDate>(context, builder);
    co_return co_await std::move(shown);
}

} // namespace date_picker

DatePickerDialog::DatePickerDialog(date_picker::Options options, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("datePicker"));
    const theme::AppTheme& t = theme::current();
    // Each bound falls back by itself: with only firstDate set to 2025-03-14, the range runs from
    // that day to 2100-12-31. A default QDate is invalid, so bounds left unset take this path.
    const QDate first = options.firstDate.isValid() ? options.firstDate : earliest;
    const QDate last = options.lastDate.isValid() ? options.lastDate : latest;
    const QDate today = date_picker::businessToday();
    // A missing day and an invalid one both become today. The result may still lie outside the
    // range; it is not clamped here but handed to the calendar together with the bounds.
    const QDate initial =
        options.initialDate && options.initialDate->isValid() ? *options.initialDate : today;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding + 4, padding, padding);
    column->setSpacing(0);

    auto* caption = new TextBlock(QStringLiteral("Elegir fecha"));
    caption->setObjectName(QStringLiteral("datePickerCaption"));
    caption->setFont(t.text.small);
    caption->setColor(theme::ColorRole::mutedForeground);
    column->addWidget(caption);
    column->addSpacing(2);
    _date = new TextBlock;
    _date->setObjectName(QStringLiteral("datePickerDate"));
    _date->setFont(t.dialog.title);
    _date->setLineHeight(t.dialog.titleLineHeight);
    _date->setColor(theme::ColorRole::foreground);
    column->addWidget(_date);
    column->addSpacing(12);

    auto* monthRow = new QHBoxLayout;
    monthRow->setSpacing(4);
    _month = new TextBlock;
    _month->setObjectName(QStringLiteral("datePickerMonth"));
    _month->setTextStyle(typography::bodyStrong);
    _month->setColor(theme::ColorRole::foreground);
    _month->setWrap(false);
    monthRow->addWidget(_month, 1, Qt::AlignVCenter);
    _previous = new AppButton(QStringLiteral("Mes anterior"), AppButton::Variant::ghost,
                              AppButton::Size::icon, icons::chevronLeft);
    _previous->setObjectName(QStringLiteral("previousMonth"));
    _next = new AppButton(QStringLiteral("Mes siguiente"), AppButton::Variant::ghost,
                          AppButton::Size::icon, icons::chevronRight);
    _next->setObjectName(QStringLiteral("nextMonth"));
    for (AppButton* arrow : {_previous, _next}) {
        // The grid keeps the keyboard; the arrows are for the pointer.
        arrow->setFocusPolicy(Qt::NoFocus);
        monthRow->addWidget(arrow, 0, Qt::AlignVCenter);
    }
    column->addLayout(monthRow);
    column->addSpacing(6);

    // Has to exist before the connections and the first refresh below, which all use it.
    _calendar = new CalendarMonth(first, last, today, initial);
    column->addWidget(_calendar);
    column->addSpacing(16);
    setFocusProxy(_calendar);

    _cancel = new AppButton(QStringLiteral("Cancelar"), AppButton::Variant::outline);
    _cancel->setObjectName(QStringLiteral("datePickerCancel"));
    _accept = new AppButton(QStringLiteral("Aceptar"));
    _accept->setObjectName(QStringLiteral("datePickerAccept"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_accept, 1);
    column->addLayout(buttons);

    // The arrows only tell the calendar to move; the month title and the arrows' own state follow
    // through monthChanged, as they do when the keyboard changes the month.
    connect(_previous, &QPushButton::clicked, _calendar, &CalendarMonth::showPrevious);
    connect(_next, &QPushButton::clicked, _calendar, &CalendarMonth::showNext);
    // Both slots take no arguments: the signal's values are dropped and the current ones read back
    // from the calendar.
    connect(_calendar, &CalendarMonth::monthChanged, this, &DatePickerDialog::showMonth);
    connect(_calendar, &CalendarMonth::selectedChanged, this, &DatePickerDialog::showSelected);
    // Ends the dialog at once, without "Aceptar". The value is a QDate, the type pickDate() waits
    // for.
    _calendar->setOnActivated([this](QDate date) { layers::Layer::finishFrom(this, date); });
    connect(_cancel, &QPushButton::clicked, this, [this] { layers::Layer::finishFrom(this); });
    connect(_accept, &QPushButton::clicked, this,
            [this] { layers::Layer::finishFrom(this, selectedDate()); });
    // The calendar got its first day and month before the signals were connected, so the captions
    // and arrows are filled once by hand.
    showSelected();
    showMonth();
}

QDate DatePickerDialog::selectedDate() const {
    return _calendar->selected();
}

QString DatePickerDialog::monthTitle() const {
    return _month->text();
}

// The quotes make "de" literal; unquoted, its d would be read as the day number. Only the first
// letter of the whole text is raised, so the month stays in lower case.
QString DatePickerDialog::longDate(QDate date) {
    return capitalized(
        businessLocale().toString(date, QStringLiteral("dddd, d 'de' MMMM 'de' yyyy")));
}

QString DatePickerDialog::monthName(int year, int month) {
    return capitalized(businessLocale().monthName(month)) + QStringLiteral(" de ") +
           QString::number(year);
}

void DatePickerDialog::showSelected() {
    _date->setText(longDate(selectedDate()));
}

// Also switches the arrows, so one that has no further month to show cannot be clicked. Must run
// after each change of month, or their state would belong to the previous one.
void DatePickerDialog::showMonth() {
    _month->setText(monthName(_calendar->year(), _calendar->month()));
    _previous->setEnabled(_calendar->canShowPrevious());
    _next->setEnabled(_calendar->canShowNext());
}

// Lets the parent size the dialog for a given width from its layout, with the margins counted.
int DatePickerDialog::heightForWidth(int width) const {
    return layout() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}
