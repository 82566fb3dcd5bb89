/*
 * Keeps a range button's calendar in step with the current company: the watch set up in the
 * constructor passes the period start day and opening date to setCalendar whenever it reports a
 * company.
 */
#include "features/reports/date_range_button.h"

#include "models/company.h"
#include "platform/state/state.h"
#include "services/session/session_data_providers.h"

DateRangeButton::DateRangeButton(std::optional<DayRange> value,
                                 std::function<void(DayRange)> onChanged, QString placeholder,
                                 state::Container& container, QWidget* parent)
    : RangeButton(std::move(value), std::move(onChanged), std::move(placeholder), parent) {
    state::watch(container, this, session::currentCompanyProvider,
                 [this](const state::AsyncValue<std::optional<Company>>& company) {
                     // Loading or failed: no company, so period start day 1 and no opening date.
                     const std::optional<Company> known = company.valueOr(std::nullopt);
                     // Both branches set the calendar, so losing the company also clears the
                     // values of the earlier one.
                     if (known)
                         setCalendar(known->periodStartDay(), known->openedOn());
                     else
                         setCalendar(1, std::nullopt);
                 });
}
