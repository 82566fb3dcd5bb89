#pragma once

#include "platform/state/state.h"
#include "widgets/inputs/range_button.h"

// The period button of the reports and lists: a RangeButton whose sheet offers the periods of
// the current company's calendar.
class DateRangeButton : public RangeButton {
    Q_OBJECT
public:
    DateRangeButton(std::optional<DayRange> value, std::function<void(DayRange)> onChanged,
                    QString placeholder, state::Container& container = state::root(),
                    QWidget* parent = nullptr);
};
