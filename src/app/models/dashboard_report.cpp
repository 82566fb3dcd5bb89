/*
 * Converts the dashboard answer into a DashboardReport. The small functions at the top each turn
 * one list element into a row, and fromJson passes them to the list reader while it fills the
 * single figures itself. Figures with a plain default keep it when the answer has no value for
 * them, whereas cost, margin, expenses, payroll and net stay absent. Which margin source is used
 * in fromJson also decides what marginPercent later measures against.
 */
#include "models/dashboard_report.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

namespace {

// Each field's current value is passed as the fallback, so the defaults are set in the struct
// declaration alone and a change there takes effect here. The other row functions treat their
// texts and counts the same way.
DashboardReport::DayRow _dayRow(const json::Value& element) {
    DashboardReport::DayRow row;
    row.count = fields::integer(element, "count", row.count);
    row.day = fields::text(element, "day", row.day);
    row.total = fields::text(element, "total", row.total);
    return row;
}

DashboardReport::PaymentMethodRow _paymentMethodRow(const json::Value& element) {
    DashboardReport::PaymentMethodRow row;
    row.count = fields::integer(element, "count", row.count);
    // The JSON key differs from the field name here, as it does for the modifier names below.
    row.method = fields::text(element, "payment_method", row.method);
    row.total = fields::text(element, "total", row.total);
    return row;
}

DashboardReport::ProductRow _productRow(const json::Value& element) {
    DashboardReport::ProductRow row;
    row.code = fields::text(element, "code", row.code);
    row.name = fields::text(element, "name", row.name);
    row.quantity = fields::text(element, "quantity", row.quantity);
    row.total = fields::text(element, "total", row.total);
    return row;
}

DashboardReport::CollectionRow _collectionRow(const json::Value& element) {
    DashboardReport::CollectionRow row;
    row.count = fields::integer(element, "count", row.count);
    row.key = fields::text(element, "key", row.key);
    row.total = fields::text(element, "total", row.total);
    return row;
}

// Unlike the other rows, a branch row counts under "sales_count" and totals under "revenue".
DashboardReport::BranchRow _branchRow(const json::Value& element) {
    DashboardReport::BranchRow row;
    row.count = fields::integer(element, "sales_count", row.count);
    row.name = fields::text(element, "name", row.name);
    row.total = fields::text(element, "revenue", row.total);
    return row;
}

DashboardReport::ModifierOptionRow _modifierOptionRow(const json::Value& element) {
    DashboardReport::ModifierOptionRow row;
    row.name = fields::text(element, "option_name", row.name);
    row.quantity = fields::text(element, "quantity", row.quantity);
    return row;
}

DashboardReport::ModifierGroupRow _modifierGroupRow(const json::Value& element) {
    DashboardReport::ModifierGroupRow row;
    row.group = fields::text(element, "group_name", row.group);
    // Each group carries its own list, so this function, itself used as an element reader, runs a
    // second list read with the option reader declared above.
    row.options = fields::list(element, "options", _modifierOptionRow);
    return row;
}

} // namespace

DashboardReport DashboardReport::fromJson(const json::Value& value) {
    DashboardReport report;
    const json::Value& range = json::at(value, "range");
    report._from = fields::text(range, "from", report._from);
    report._to = fields::text(range, "to", report._to);
    report._revenue = fields::text(value, "revenue", report._revenue);
    report._salesCount = fields::integer(value, "sales_count", report._salesCount);
    report._itemsSold = fields::text(value, "items_sold", report._itemsSold);
    report._averageTicket = fields::text(value, "average_ticket", report._averageTicket);
    report._taxAmount = fields::text(value, "tax_amount", report._taxAmount);
    report._discount = fields::text(value, "discount", report._discount);
    // No fallback is given, so a missing cost stays absent and can be told from a cost of "0".
    report._cost = fields::text(value, "cost");
    // When the server sends the tracked object, it alone speaks for the margin.
    const json::Value& tracked = json::at(value, "tracked_margin");
    if (tracked.is_object()) {
        // These three are read from the same object so that the margin and its revenue belong
        // together. If the object has no margin, the top-level one is not consulted and the margin
        // stays absent.
        report._margin = fields::text(tracked, "margin");
        report._trackedRevenue = fields::text(tracked, "revenue");
        report._untrackedRevenue = fields::text(tracked, "untracked_revenue");
    } else {
        // Both tracked figures stay absent on this path, which is what later makes marginPercent
        // use the whole revenue.
        report._margin = fields::text(value, "margin");
    }
    report._byDay = fields::list(value, "by_day", _dayRow);
    report._byPaymentMethod = fields::list(value, "by_payment_method", _paymentMethodRow);
    report._topProducts = fields::list(value, "top_products", _productRow);
    report._lowStockCount = fields::integer(value, "low_stock_count", report._lowStockCount);
    const json::Value& credit = json::at(value, "pending_credit");
    report._pendingCreditTotal = fields::text(credit, "total", report._pendingCreditTotal);
    report._pendingCreditCount = fields::integer(credit, "count", report._pendingCreditCount);
    report._byCollection = fields::list(value, "by_collection", _collectionRow);
    report._byBranch = fields::list(value, "by_branch", _branchRow);
    report._topModifiers = fields::list(value, "top_modifiers", _modifierGroupRow);
    const json::Value& expenses = json::at(value, "expenses");
    report._expensesTotal = fields::text(expenses, "total");
    // Payroll lies two levels down, at expenses, payroll, total, and is read independently of the
    // expenses total beside it.
    report._payrollTotal = fields::text(json::at(expenses, "payroll"), "total");
    report._net = fields::text(value, "net");
    // Receives the whole answer, not a nested object as the figures above do.
    report._branch = reports::reportBranchOf(value);
    return report;
}

std::optional<money::Decimal> DashboardReport::marginPercent() const {
    if (!_margin)
        return std::nullopt;
    // With margin "30", tracked revenue "120" and whole revenue "200", the margin is measured
    // against "120". Using "200" would count sales whose margin is unknown and understate the
    // share.
    return money::marginPercent(*_margin, _trackedRevenue.value_or(_revenue));
}
