/*
 * Builds the cash models from the server's JSON. Each reader starts from a default-built object
 * and passes that object's own field values as fallbacks, so the defaults are declared once, in
 * the header. Optional fields are read without a fallback and stay absent when there is nothing to
 * read. A register's reader calls the shift's, which in turn reads its movements and sales per
 * method.
 */
#include "models/cash.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

namespace {

// A missing method keeps the struct's "OTHER" and a missing total its "0".
CashSession::MethodSales _methodSales(const json::Value& value) {
    CashSession::MethodSales sales;
    sales.count = fields::integer(value, "count", 0);
    sales.method = fields::text(value, "payment_method", sales.method);
    sales.total = fields::text(value, "total", sales.total);
    return sales;
}

} // namespace

CashMovement CashMovement::fromJson(const json::Value& value) {
    CashMovement movement;
    movement._id = fields::integer(value, "id", 0);
    movement._type = fields::text(value, "type", movement._type);
    movement._amount = fields::text(value, "amount", movement._amount);
    movement._reason = fields::text(value, "reason", movement._reason);
    // No fallback here: a missing time stays absent instead of becoming a placeholder text.
    movement._created = fields::text(value, "created");
    movement._createdBy = fields::text(value, "created_by", movement._createdBy);
    return movement;
}

CashSession::CountTotal CashSession::_countTotal(const json::Value& value) {
    // json::at reads a non-object as empty, so no separate test is needed.
    CountTotal pair;
    pair.count = fields::integer(value, "count", 0);
    pair.total = fields::text(value, "total", pair.total);
    return pair;
}

CashSession CashSession::fromJson(const json::Value& value) {
    CashSession session;
    session._id = fields::integer(value, "id", 0);
    session._status = fields::text(value, "status", session._status);
    // The branch arrives as a nested object; without it the name stays "—".
    session._branchName = fields::text(json::at(value, "branch"), "name", session._branchName);
    session._openingAmount = fields::text(value, "opening_amount", session._openingAmount);
    session._openedAt = fields::text(value, "opened_at");
    session._openedBy = fields::text(value, "opened_by", session._openedBy);
    // These closing figures have no fallback, so a figure not sent differs from a counted "0".
    session._countedAmount = fields::text(value, "counted_amount");
    session._expectedAmount = fields::text(value, "expected_amount");
    session._difference = fields::text(value, "difference");
    session._closedBy = fields::text(value, "closed_by");
    session._notes = fields::text(value, "notes");
    // The function is passed as the converter that makes one entry of the list.
    session._salesByMethod = fields::list(value, "sales_by_method", _methodSales);
    session._salesTotal = fields::text(value, "sales_total", session._salesTotal);
    session._salesCount = fields::integer(value, "sales_count", 0);
    session._cashCollected = fields::text(value, "cash_collected", session._cashCollected);
    session._debtCollected = fields::text(value, "debt_collected", session._debtCollected);
    session._debtPaymentsCount = fields::integer(value, "debt_payments_count", 0);
    session._movementIn = fields::text(value, "movement_in", session._movementIn);
    session._movementOut = fields::text(value, "movement_out", session._movementOut);
    // Read from its own key, apart from "expected_amount" above; neither fills in for the other.
    session._expected = fields::text(value, "expected", session._expected);
    session._movements = fields::list(value, "movements", CashMovement::fromJson);
    session._registerName = fields::text(json::at(value, "register"), "name");
    session._salesCredit = _countTotal(json::at(value, "sales_credit"));
    session._salesPayroll = _countTotal(json::at(value, "sales_payroll"));
    return session;
}

// Compares the exact text, so "open" would not count. Since the status defaults to "OPEN", a shift
// read without one counts as open.
bool CashSession::isOpen() const {
    return _status == QStringLiteral("OPEN");
}

CashRegisterState CashRegisterState::fromJson(const json::Value& value) {
    CashRegisterState state;
    state._id = fields::integer(value, "id", 0);
    state._name = fields::text(value, "name", state._name);
    const json::Value& branch = json::at(value, "branch");
    state._branchId = fields::integer(branch, "id", 0);
    state._branchName = fields::text(branch, "name", state._branchName);
    // The object test matters: parsing a null session would give a default shift with id 0 and
    // status "OPEN", and a closed register would appear open.
    if (const json::Value& session = json::at(value, "session"); session.is_object())
        state._session = CashSession::fromJson(session);
    // Without a last close both reads find nothing and the two fields stay absent.
    const json::Value& lastClose = json::at(value, "last_close");
    state._lastCloseAmount = fields::text(lastClose, "amount");
    state._lastClosedBy = fields::text(lastClose, "closed_by");
    return state;
}
