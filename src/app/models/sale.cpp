/*
 * Builds a sale from JSON in layers: Sale::fromJson reads the head, and SaleDetail::fromJson calls
 * it on the same object before adding lines, payments, corrections and cancellation data. Sale
 * lines flatten their modifiers and combo parts into display texts, so the structured form of
 * those is not kept. Required texts fall back to the defaults in the header, and optional ones
 * stay absent. The two status questions on Sale compare the stored codes exactly.
 */
#include "models/sale.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"
#include "core/money.h"

namespace {

// Takes the vector by value, so the strings can be moved out of it; the callers pass the temporary
// that fields::list returns, and the moved-from vector dies with the call.
QStringList _texts(std::vector<QString> texts) {
    return QStringList(std::make_move_iterator(texts.begin()),
                       std::make_move_iterator(texts.end()));
}

// "2 × Papas fritas"
QString _componentText(const json::Value& component) {
    // The quantity passes through a decimal and the quantity formatter, unlike a modifier's count,
    // which is shown as sent. A part without a name shows a dash.
    return money::formatQuantity(money::toDecimal(json::at(component, "quantity"))) +
           QStringLiteral(" × ") + fields::text(component, "product_name", QStringLiteral("—"));
}

// "Queso extra ×2"; the count is shown as the server sent it.
QString _modifierText(const json::Value& modifier) {
    const json::Value& quantity = json::at(modifier, "quantity");
    const QString name = fields::text(modifier, "option_name", QString());
    // The integer reading only decides whether a count is shown. A quantity of 2 gives "Queso
    // extra ×2", while 1, 0 or one that does not read as an integer gives just "Queso extra".
    if (json::asInt(quantity).value_or(1) <= 1)
        return name;
    return name + QStringLiteral(" ×") + json::asString(quantity).value_or(QString());
}

SaleDetail::PaymentPart _paymentPart(const json::Value& value) {
    SaleDetail::PaymentPart part;
    part.amount = fields::text(value, "amount", part.amount);
    part.method = fields::text(value, "method", part.method);
    return part;
}

SaleDetail::PaymentCorrection _paymentCorrection(const json::Value& value) {
    SaleDetail::PaymentCorrection correction;
    // The time is the one optional member: a correction without it stays in the list with an
    // absent time.
    correction.at = fields::text(value, "created");
    correction.by = fields::text(value, "created_by", correction.by);
    correction.from = fields::text(value, "from_method", correction.from);
    correction.to = fields::text(value, "to_method", correction.to);
    return correction;
}

} // namespace

// Each key is read independently, so one missing field does not stop the others from being filled.
// The id falls back to 0.
Sale Sale::fromJson(const json::Value& value) {
    Sale sale;
    sale._id = fields::integer(value, "id", 0);
    sale._code = fields::text(value, "code", sale._code);
    sale._issuedAt = fields::text(value, "issued_at");
    sale._subtotal = fields::text(value, "subtotal", sale._subtotal);
    sale._discount = fields::text(value, "discount", sale._discount);
    sale._total = fields::text(value, "total", sale._total);
    sale._paymentTerm = fields::text(value, "payment_term", sale._paymentTerm);
    sale._paymentMethod = fields::text(value, "payment_method", sale._paymentMethod);
    sale._dueDate = fields::text(value, "due_date");
    sale._status = fields::text(value, "status", sale._status);
    sale._branchName = fields::text(json::at(value, "branch"), "name", sale._branchName);
    // Name and document sit in a nested customer object. A sale without a customer shows a dash as
    // the name and has no document.
    const json::Value& customer = json::at(value, "customer");
    sale._customerName = fields::text(customer, "name", sale._customerName);
    sale._customerDocument = fields::text(customer, "document");
    return sale;
}

// Compares the status code alone, so a cancellation date in the detail has no influence. A sale
// without a status keeps "ISSUED" and counts as not cancelled.
bool Sale::cancelled() const {
    return _status == QStringLiteral("CANCELLED");
}

// True for "CREDIT" only: a "PAYROLL" sale, charged to a worker, answers false just as "CASH"
// does.
bool Sale::onCredit() const {
    return _paymentTerm == QStringLiteral("CREDIT");
}

SaleItem SaleItem::fromJson(const json::Value& value) {
    SaleItem item;
    // Each array element becomes one text, so the list has no ids or prices to look up later.
    item._modifiers = _texts(fields::list(value, "modifiers", _modifierText));
    item._components = _texts(fields::list(value, "components", _componentText));
    item._id = fields::integer(value, "id", 0);
    item._productName = fields::text(value, "product_name", item._productName);
    item._variantName = fields::text(value, "variant_name");
    item._unitSymbol = fields::text(value, "unit_symbol");
    item._quantity = fields::text(value, "quantity", item._quantity);
    item._unitPrice = fields::text(value, "unit_price", item._unitPrice);
    item._discount = fields::text(value, "discount", item._discount);
    item._total = fields::text(value, "total", item._total);
    return item;
}

SaleQrPayment SaleQrPayment::fromJson(const json::Value& value) {
    SaleQrPayment payment;
    payment._transactionId = fields::text(value, "transaction_id", payment._transactionId);
    payment._environment = fields::text(value, "environment", payment._environment);
    payment._paidAt = fields::text(value, "paid_at");
    payment._payerName = fields::text(value, "payer_name");
    payment._payerBankCode = fields::text(value, "payer_bank_code");
    payment._payerAccount = fields::text(value, "payer_account");
    payment._bankTransactionId = fields::text(value, "bank_transaction_id");
    return payment;
}

SaleDetail SaleDetail::fromJson(const json::Value& value) {
    SaleDetail detail;
    // The head's fields lie beside the detail's own in one object, so the whole value is passed on
    // and not a nested part.
    detail._sale = Sale::fromJson(value);
    detail._paidAmount = fields::text(value, "paid_amount");
    detail._notes = fields::text(value, "notes");
    detail._cancelledAt = fields::text(value, "cancelled_at");
    detail._cancelledBy = fields::text(value, "cancelled_by");
    detail._cancelReason = fields::text(value, "cancel_reason");
    detail._createdBy = fields::text(value, "created_by", detail._createdBy);
    detail._warehouseName =
        fields::text(json::at(value, "warehouse"), "name", detail._warehouseName);
    detail._discountCode = fields::text(value, "discount_code");
    detail._items = fields::list(value, "items", SaleItem::fromJson);
    // Only an object creates a payment; a missing or null charge leaves the optional empty. An
    // empty object would still create one, with the default environment "TEST" and an empty
    // transaction id.
    if (const json::Value& charge = json::at(value, "qr_charge"); charge.is_object())
        detail._qrPayment = SaleQrPayment::fromJson(charge);
    detail._paymentParts = fields::list(value, "payment_parts", _paymentPart);
    // Without a fallback the text is optional, and an absent one never equals "OPEN". A sale with
    // no cash session therefore reads as not open, like one whose session has another status.
    detail._cashSessionOpen =
        fields::text(json::at(value, "cash_session"), "status") == QStringLiteral("OPEN");
    detail._paymentCorrections = fields::list(value, "payment_corrections", _paymentCorrection);
    return detail;
}
