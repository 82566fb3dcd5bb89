#pragma once

#include "core/day_range.h"

#include <QCoroTask>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <optional>

// A small button with the range in force (or the placeholder without one). Pressing it opens
// the "Período" sheet; the range picked there goes to onChanged, also when it equals the
// present one. The caller keeps the range and hands it back with setValue, and tells the
// calendar the sheet offers periods in (day 1 and no opening date until it does).
class RangeButton : public QPushButton {
    Q_OBJECT
public:
    RangeButton(std::optional<DayRange> value, std::function<void(DayRange)> onChanged,
                QString placeholder, QWidget* parent = nullptr);

    const std::optional<DayRange>& value() const { return _value; }
    void setValue(std::optional<DayRange> value);
    // The day of the month periods start on, and the day the business opened.
    void setCalendar(int periodStartDay, std::optional<QString> openedOn);

private:
    void open();
    static QCoro::Task<void> _pick(QPointer<RangeButton> button, DayRange initial,
                                   std::optional<DayRange> current, int periodStartDay,
                                   std::optional<QString> openedOn);

    std::optional<DayRange> _value;
    std::function<void(DayRange)> _onChanged;
    QString _placeholder;
    int _periodStartDay = 1;
    std::optional<QString> _openedOn;
};
