#include "models/sale.h"

#include "core/money.h"
#include "models/json.h"

#include <string_view>

namespace {

std::optional<QString> _text(const json::Value& value, std::string_view key) {
    return json::asString(json::at(value, key));
}

QString _text(const json::Value& value, std::string_view key, const QString& fallback) {
    return _text(value, key).value_or(fallback);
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

QStringList _texts(std::vector<QString> texts) {
    return QStringList(std::make_move_iterator(texts.begin()),
                       std::make_move_iterator(texts.end()));
}

// "2 × Papas fritas"
QString _componentText(const json::Value& component) {
    return money::formatQuantity(money::toDecimal(json::at(component, "quantity"))) +
           QStringLiteral(" × ") + _text(component, "product_name", QStringLiteral("—"));
}

// "Queso extra ×2"; the count is shown as the server sent it.
QString _modifierText(const json::Value& modifier) {
    const json::Value& quantity = json::at(modifier, "quantity");
    const QString name = _text(modifier, "option_name", QString());
    if (json::asInt(quantity).value_or(1) <= 1)
        return name;
    return name + QStringLiteral(" ×") + json::asString(quantity).value_or(QString());
}

SaleDetail::PaymentPart _paymentPart(const json::Value& value) {
    SaleDetail::PaymentPart part;
    part.amount = _text(value, "amount", part.amount);
    part.method = _text(value, "method", part.method);
    return part;
}

SaleDetail::PaymentCorrection _paymentCorrection(const json::Value& value) {
    SaleDetail::PaymentCorrection correction;
    correction.at = _text(value, "created");
    correction.by = _text(value, "created_by", correction.by);
    correction.from = _text(value, "from_method", correction.from);
    correction.to = _text(value, "to_method", correction.to);
    return correction;
}

} // namespace

Sale Sale::fromJson(const json::Value& value) {
    Sale sale;
    sale._id = json::asInt(json::at(value, "id")).value_or(0);
    sale._code = _text(value, "code", sale._code);
    sale._issuedAt = _text(value, "issued_at");
    sale._subtotal = _text(value, "subtotal", sale._subtotal);
    sale._discount = _text(value, "discount", sale._discount);
    sale._total = _text(value, "total", sale._total);
    sale._paymentTerm = _text(value, "payment_term", sale._paymentTerm);
    sale._paymentMethod = _text(value, "payment_method", sale._paymentMethod);
    sale._dueDate = _text(value, "due_date");
    sale._status = _text(value, "status", sale._status);
    sale._branchName = _text(json::at(value, "branch"), "name", sale._branchName);
    const json::Value& customer = json::at(value, "customer");
    sale._customerName = _text(customer, "name", sale._customerName);
    sale._customerDocument = _text(customer, "document");
    return sale;
}

bool Sale::cancelled() const {
    return _status == QStringLiteral("CANCELLED");
}

bool Sale::onCredit() const {
    return _paymentTerm == QStringLiteral("CREDIT");
}

SaleItem SaleItem::fromJson(const json::Value& value) {
    SaleItem item;
    item._modifiers = _texts(_list(value, "modifiers", _modifierText));
    item._components = _texts(_list(value, "components", _componentText));
    item._id = json::asInt(json::at(value, "id")).value_or(0);
    item._productName = _text(value, "product_name", item._productName);
    item._variantName = _text(value, "variant_name");
    item._unitSymbol = _text(value, "unit_symbol");
    item._quantity = _text(value, "quantity", item._quantity);
    item._unitPrice = _text(value, "unit_price", item._unitPrice);
    item._discount = _text(value, "discount", item._discount);
    item._total = _text(value, "total", item._total);
    return item;
}

SaleQrPayment SaleQrPayment::fromJson(const json::Value& value) {
    SaleQrPayment payment;
    payment._transactionId = _text(value, "transaction_id", payment._transactionId);
    payment._environment = _text(value, "environment", payment._environment);
    payment._paidAt = _text(value, "paid_at");
    payment._payerName = _text(value, "payer_name");
    payment._payerBankCode = _text(value, "payer_bank_code");
    payment._payerAccount = _text(value, "payer_account");
    payment._bankTransactionId = _text(value, "bank_transaction_id");
    return payment;
}

SaleDetail SaleDetail::fromJson(const json::Value& value) {
    SaleDetail detail;
    detail._sale = Sale::fromJson(value);
    detail._paidAmount = _text(value, "paid_amount");
    detail._notes = _text(value, "notes");
    detail._cancelledAt = _text(value, "cancelled_at");
    detail._cancelledBy = _text(value, "cancelled_by");
    detail._cancelReason = _text(value, "cancel_reason");
    detail._createdBy = _text(value, "created_by", detail._createdBy);
    detail._warehouseName = _text(json::at(value, "warehouse"), "name", detail._warehouseName);
    detail._discountCode = _text(value, "discount_code");
    detail._items = _list(value, "items", SaleItem::fromJson);
    if (const json::Value& charge = json::at(value, "qr_charge"); charge.is_object())
        detail._qrPayment = SaleQrPayment::fromJson(charge);
    detail._paymentParts = _list(value, "payment_parts", _paymentPart);
    detail._cashSessionOpen =
        _text(json::at(value, "cash_session"), "status") == QStringLiteral("OPEN");
    detail._paymentCorrections = _list(value, "payment_corrections", _paymentCorrection);
    return detail;
}
