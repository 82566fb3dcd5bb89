#include "models/cash.h"

#include "models/json.h"

#include <string_view>

namespace {

std::optional<QString> _text(const json::Value& value, std::string_view key) {
    return json::asString(json::at(value, key));
}

QString _text(const json::Value& value, std::string_view key, const QString& fallback) {
    return _text(value, key).value_or(fallback);
}

qint64 _int(const json::Value& value, std::string_view key) {
    return json::asInt(json::at(value, key)).value_or(0);
}

// Read in place: json::asJsonList would copy every element, nested values and all.
template <class Read> auto _list(const json::Value& value, std::string_view key, Read read) {
    static const json::Value emptyObject = json::Value::object();
    std::vector<decltype(read(emptyObject))> list;
    const json::Value& rows = json::at(value, key);
    if (!rows.is_array())
        return list;
    list.reserve(rows.size());
    for (const auto& row : rows)
        list.push_back(read(row.is_object() ? row : emptyObject));
    return list;
}

CashSession::MethodSales _methodSales(const json::Value& value) {
    CashSession::MethodSales sales;
    sales.count = _int(value, "count");
    sales.method = _text(value, "payment_method", sales.method);
    sales.total = _text(value, "total", sales.total);
    return sales;
}

} // namespace

CashMovement CashMovement::fromJson(const json::Value& value) {
    CashMovement movement;
    movement._id = _int(value, "id");
    movement._type = _text(value, "type", movement._type);
    movement._amount = _text(value, "amount", movement._amount);
    movement._reason = _text(value, "reason", movement._reason);
    movement._created = _text(value, "created");
    movement._createdBy = _text(value, "created_by", movement._createdBy);
    return movement;
}

CashSession::CountTotal CashSession::_countTotal(const json::Value& value) {
    // json::at reads a non-object as empty, so no separate test is needed.
    CountTotal pair;
    pair.count = _int(value, "count");
    pair.total = _text(value, "total", pair.total);
    return pair;
}

CashSession CashSession::fromJson(const json::Value& value) {
    CashSession session;
    session._id = _int(value, "id");
    session._status = _text(value, "status", session._status);
    session._branchName = _text(json::at(value, "branch"), "name", session._branchName);
    session._openingAmount = _text(value, "opening_amount", session._openingAmount);
    session._openedAt = _text(value, "opened_at");
    session._openedBy = _text(value, "opened_by", session._openedBy);
    session._countedAmount = _text(value, "counted_amount");
    session._expectedAmount = _text(value, "expected_amount");
    session._difference = _text(value, "difference");
    session._closedBy = _text(value, "closed_by");
    session._notes = _text(value, "notes");
    session._salesByMethod = _list(value, "sales_by_method", _methodSales);
    session._salesTotal = _text(value, "sales_total", session._salesTotal);
    session._salesCount = _int(value, "sales_count");
    session._cashCollected = _text(value, "cash_collected", session._cashCollected);
    session._debtCollected = _text(value, "debt_collected", session._debtCollected);
    session._debtPaymentsCount = _int(value, "debt_payments_count");
    session._movementIn = _text(value, "movement_in", session._movementIn);
    session._movementOut = _text(value, "movement_out", session._movementOut);
    session._expected = _text(value, "expected", session._expected);
    session._movements = _list(value, "movements", CashMovement::fromJson);
    session._registerName = _text(json::at(value, "register"), "name");
    session._salesCredit = _countTotal(json::at(value, "sales_credit"));
    session._salesPayroll = _countTotal(json::at(value, "sales_payroll"));
    return session;
}

bool CashSession::isOpen() const {
    return _status == QStringLiteral("OPEN");
}

CashRegisterState CashRegisterState::fromJson(const json::Value& value) {
    CashRegisterState state;
    state._id = _int(value, "id");
    state._name = _text(value, "name", state._name);
    const json::Value& branch = json::at(value, "branch");
    state._branchId = _int(branch, "id");
    state._branchName = _text(branch, "name", state._branchName);
    if (const json::Value& session = json::at(value, "session"); session.is_object())
        state._session = CashSession::fromJson(session);
    const json::Value& lastClose = json::at(value, "last_close");
    state._lastCloseAmount = _text(lastClose, "amount");
    state._lastClosedBy = _text(lastClose, "closed_by");
    return state;
}
