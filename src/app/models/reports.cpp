/*
 * Turns the JSON of four report answers into value objects. Each public fromJson starts from a
 * default-built report, reads the totals that report has, hands its arrays to row readers and
 * takes the branch scope from the same top-level object. A read that passes the member's current
 * value uses the header's default as its fallback, while a read without one fills an optional
 * member. Amounts stay text throughout, and no figure is computed here or compared with another.
 */
#include "models/reports.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

namespace reports {

BranchScope reportBranchOf(const json::Value& answer) {
    BranchScope scope;
    // Read without a fallback, so a missing id stays absent, which means all branches, and is not
    // confused with a branch numbered 0.
    scope.id = fields::integer(answer, "branch_id");
    scope.locked = json::trueOnlyIfTrue(json::at(answer, "branch_locked"));
    return scope;
}

// With none of the four keys present, the result is four "0" texts, the same as a default-built
// TrackedMargin.
TrackedMargin _trackedMargin(const json::Value& value) {
    TrackedMargin tracked;
    tracked.cost = fields::text(value, "cost", tracked.cost);
    tracked.margin = fields::text(value, "margin", tracked.margin);
    tracked.revenue = fields::text(value, "revenue", tracked.revenue);
    tracked.untrackedRevenue = fields::text(value, "untracked_revenue", tracked.untrackedRevenue);
    return tracked;
}

} // namespace reports

namespace {

MonthsReport::MonthRow _monthRow(const json::Value& element) {
    MonthsReport::MonthRow row;
    row.averageTicket = fields::text(element, "average_ticket", row.averageTicket);
    row.month = fields::text(element, "month", row.month);
    row.revenue = fields::text(element, "revenue", row.revenue);
    row.salesCount = fields::integer(element, "sales_count", row.salesCount);
    // The nested object has its own reader, so a month that lacks it still gets a complete
    // TrackedMargin.
    row.trackedMargin = reports::_trackedMargin(json::at(element, "tracked_margin"));
    return row;
}

HoursReport::WeekdayRow _weekdayRow(const json::Value& element) {
    HoursReport::WeekdayRow row;
    row.averageRevenue = fields::text(element, "average_revenue", row.averageRevenue);
    row.days = fields::integer(element, "days", row.days);
    row.revenue = fields::text(element, "revenue", row.revenue);
    row.salesCount = fields::integer(element, "sales_count", row.salesCount);
    // The number is stored without a range check, and the fallback of 1 is the same value as
    // Monday.
    row.weekday = fields::integer(element, "weekday", row.weekday);
    return row;
}

HoursReport::HourRow _hourRow(const json::Value& element) {
    HoursReport::HourRow row;
    row.hour = fields::integer(element, "hour", row.hour);
    row.revenue = fields::text(element, "revenue", row.revenue);
    row.salesCount = fields::integer(element, "sales_count", row.salesCount);
    return row;
}

CategoriesReport::CategoryRow _categoryRow(const json::Value& element) {
    CategoriesReport::CategoryRow row;
    // No fallback here: an absent id marks the row of products without a category, and a default
    // such as 0 would hide that.
    row.categoryId = fields::integer(element, "category_id");
    row.name = fields::text(element, "name", row.name);
    row.productsCount = fields::integer(element, "products_count", row.productsCount);
    row.quantity = fields::text(element, "quantity", row.quantity);
    row.revenue = fields::text(element, "revenue", row.revenue);
    row.salesCount = fields::integer(element, "sales_count", row.salesCount);
    // The same key holds an object in a month row but plain text here, so reports::_trackedMargin
    // does not fit. Both tracked figures stay absent when not sent, which differs from a margin of
    // "0".
    row.trackedMargin = fields::text(element, "tracked_margin");
    row.trackedRevenue = fields::text(element, "tracked_revenue");
    return row;
}

SellersReport::SellerRow _sellerRow(const json::Value& element) {
    SellersReport::SellerRow row;
    row.averageTicket = fields::text(element, "average_ticket", row.averageTicket);
    row.name = fields::text(element, "name", row.name);
    row.revenue = fields::text(element, "revenue", row.revenue);
    row.salesCount = fields::integer(element, "sales_count", row.salesCount);
    // A row for sales without a user keeps both userId and username absent, while its name falls
    // back to a dash.
    row.userId = fields::integer(element, "user_id");
    row.username = fields::text(element, "username");
    return row;
}

} // namespace

// The totals come from their own keys and are not summed from the rows, so an empty months list
// can stand beside a revenue other than "0".
MonthsReport MonthsReport::fromJson(const json::Value& value) {
    MonthsReport report;
    report._revenue = fields::text(value, "revenue", report._revenue);
    report._salesCount = fields::integer(value, "sales_count", report._salesCount);
    report._months = fields::list(value, "months", _monthRow);
    report._branch = reports::reportBranchOf(value);
    return report;
}

HoursReport HoursReport::fromJson(const json::Value& value) {
    HoursReport report;
    // The two lists are separate groupings, each with its own row type and reader.
    report._byWeekday = fields::list(value, "by_weekday", _weekdayRow);
    report._byHour = fields::list(value, "by_hour", _hourRow);
    report._branch = reports::reportBranchOf(value);
    return report;
}

CategoriesReport CategoriesReport::fromJson(const json::Value& value) {
    CategoriesReport report;
    report._revenue = fields::text(value, "revenue", report._revenue);
    report._categories = fields::list(value, "categories", _categoryRow);
    report._branch = reports::reportBranchOf(value);
    return report;
}

SellersReport SellersReport::fromJson(const json::Value& value) {
    SellersReport report;
    report._revenue = fields::text(value, "revenue", report._revenue);
    report._sellers = fields::list(value, "sellers", _sellerRow);
    report._branch = reports::reportBranchOf(value);
    return report;
}
