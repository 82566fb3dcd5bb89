#pragma once

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class AppButton;
class CalendarMonth;
class TextBlock;

namespace date_picker {

struct Options {
    // None: today's business date. A day outside the range opens on the nearest day inside.
    std::optional<QDate> initialDate;
    // The first and last days that can be picked.
    QDate firstDate;
    QDate lastDate;
};

// Today in business time (UTC−4), whatever the device's zone.
QDate businessToday();

// Opens the picker as a dialog over the page; the picked day, or none when it was cancelled
// or closed.
QCoro::Task<std::optional<QDate>> pickDate(QWidget* context, Options options);

} // namespace date_picker

// The picker's dialog: the chosen day written out, the month with its arrows, the day grid,
// and "Cancelar" and "Aceptar".
class DatePickerDialog : public QWidget {
    Q_OBJECT
public:
    explicit DatePickerDialog(date_picker::Options options, QWidget* parent = nullptr);

    CalendarMonth* calendar() const { return _calendar; }
    AppButton* acceptButton() const { return _accept; }
    AppButton* cancelButton() const { return _cancel; }
    AppButton* previousButton() const { return _previous; }
    AppButton* nextButton() const { return _next; }
    QDate selectedDate() const;
    QString monthTitle() const;

    // "Viernes, 14 de marzo de 2025".
    static QString longDate(QDate date);
    // "Marzo de 2025".
    static QString monthName(int year, int month);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void showSelected();
    void showMonth();

    CalendarMonth* _calendar;
    TextBlock* _date;
    TextBlock* _month;
    AppButton* _previous;
    AppButton* _next;
    AppButton* _cancel;
    AppButton* _accept;
};
