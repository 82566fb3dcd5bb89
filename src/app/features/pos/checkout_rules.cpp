/*
 * Turns a cart into refusals, request bodies and receipts through free functions that change
 * nothing in the cart. A refusal function gives a reason to stop, or nothing when the sale may go
 * on. baseBody makes what both ways of charging share; chargesByQr tells whether the bank's QR
 * applies, and qrBody or salesBody then adds the rest to its own copy. The receipts read customer,
 * method and totals from the cart, so they need it as it was sold, before it is emptied.
 */
#include "features/pos/checkout_rules.h"

namespace pos_screen::detail {

namespace {

const QString qrMethod = QStringLiteral("QR");

// The customer a receipt names: nobody for the counter's own.
std::optional<QString> namedCustomer(const CartState& cart) {
    // The counter's customer stays unnamed even when it has an id.
    if (cart.customerIsWalkIn() || !cart.customerId())
        return std::nullopt;
    return cart.customerName();
}

// What goes back across the counter: none when no cash was counted.
std::optional<money::Decimal> changeFrom(const CartState& cart, const money::Decimal& total) {
    const std::optional<money::Decimal> paid = cart.effectivePaid();
    if (!paid)
        return std::nullopt;
    // In a mixed payment the cash is set against the cash part alone: for a sale of 100 with 40 in
    // cash, a note of 50 gives 10 back, not a shortfall of 50. Nothing clamps a negative result
    // here; cashRefusal is the check for too little cash.
    return *paid - (cart.mixed() ? cart.cashPart() : total);
}

} // namespace

// The first check that fails decides the message, so an empty cart is reported before a missing
// worker or customer.
std::optional<Refusal> cartRefusal(const CartState& cart) {
    if (cart.isEmpty())
        return Refusal{QStringLiteral("Agrega al menos un producto"), std::nullopt};
    if (cart.onPayroll() && !cart.workerId())
        return Refusal{QStringLiteral("Elige a qué trabajador se le carga"), std::nullopt};
    if (cart.needsCustomerForCredit())
        return Refusal{
            QStringLiteral("Elegí a quién le fías"),
            QStringLiteral("Una venta a crédito no puede ir a nombre del cliente de mostrador.")};
    return std::nullopt;
}

std::optional<Refusal> partsRefusal(const CartState& cart, const QString& currency) {
    // The match is exact, so parts above the total are refused like parts below it: for a sale of
    // 100, both 60 + 30 and 60 + 50 stop here.
    if (!cart.mixed() || cart.partsSum() == cart.total())
        return std::nullopt;
    return Refusal{QStringLiteral("Las partes no suman el total"),
                   QStringLiteral("Suman ") + money::formatMoney(cart.partsSum(), currency) +
                       QStringLiteral(" y la venta es de ") +
                       money::formatMoney(cart.total(), currency) + QStringLiteral(".")};
}

std::optional<Refusal> cashRefusal(const CartState& cart, const QString& currency) {
    const std::optional<money::Decimal> paid = cart.effectivePaid();
    const money::Decimal due = cart.cashPart();
    // No counted cash passes, and so does the exact amount: with 40 due, 30 is refused while 40
    // and 50 go on.
    if (!paid || *paid >= due)
        return std::nullopt;
    const QString what =
        cart.mixed() ? QStringLiteral("en efectivo van") : QStringLiteral("el total es");
    return Refusal{QStringLiteral("Falta plata"),
                   QStringLiteral("Paga ") + money::formatMoney(*paid, currency) +
                       QStringLiteral(" y ") + what + QStringLiteral(" ") +
                       money::formatMoney(due, currency) + QStringLiteral(".")};
}

json::Value baseBody(const CartState& cart, const SalePlace& place, const PosSetup& setup) {
    json::Value body = json::Value::object();
    body["branch_id"] = place.branchId;
    body["warehouse_id"] = place.warehouseId;
    if (setup.hasCashRegister && place.registerId)
        body["cash_register_id"] = *place.registerId;
    if (cart.discountCode())
        body["discount_code"] = cart.discountCode()->toStdString();
    // Unlike the optional fields around it, customer_id is written even without a customer, as an
    // explicit null.
    if (cart.customerId())
        body["customer_id"] = *cart.customerId();
    else
        body["customer_id"] = nullptr;
    body["items"] = cart.itemsPayload();
    // A discount code takes the place of the amount, so a body never carries both; a zero discount
    // is left out.
    if (!cart.discountCode() && cart.discountValue() > money::Decimal::zero())
        body["discount"] = money::toJson(cart.discountValue());
    // Notes of nothing but spaces trim to empty and are not sent.
    const QString notes = cart.notes().trimmed();
    if (!notes.isEmpty())
        body["notes"] = notes.toStdString();
    if (cart.mixed()) {
        json::Value& payments = body["payments"] = json::Value::array();
        for (const PaymentPart& part : cart.partsList()) {
            json::Value& entry = payments.emplace_back(json::Value::object());
            entry["method"] = part.method.toStdString();
            entry["amount"] = money::toJson(part.amount);
        }
    }
    return body;
}

bool hasQrPart(const CartState& cart) {
    if (!cart.mixed())
        return false;
    // Held in one local so that both iterators below belong to the same vector, whatever partsList
    // returns.
    const std::vector<PaymentPart> parts = cart.partsList();
    return std::any_of(parts.begin(), parts.end(),
                       [](const PaymentPart& part) { return part.method == qrMethod; });
}

// Every condition must hold, so the same cart that charges by QR online gives false once the
// connection is gone.
bool chargesByQr(const CartState& cart, const PosSetup& setup, bool online) {
    return setup.qrEnabled && online && !cart.notCharged() &&
           (cart.paymentMethod() == qrMethod || hasQrPart(cart));
}

json::Value qrBody(json::Value base, const CartState& cart) {
    // A sale paid wholly by QR leaves the base as it came, even if the cart has a counted amount.
    if (const std::optional<money::Decimal> paid = cart.effectivePaid(); paid && hasQrPart(cart))
        base["paid_amount"] = money::toJson(*paid);
    return base;
}

json::Value salesBody(json::Value base, const CartState& cart, const QString& key) {
    // The key comes from the caller rather than being made here, so a repeated send of one sale
    // can carry the same key.
    base["idempotency_key"] = key.toStdString();
    base["payment_term"] = cart.paymentTerm().toStdString();
    base["payment_method"] = cart.paymentMethod().toStdString();
    if (cart.onPayroll() && cart.workerId())
        base["worker_id"] = *cart.workerId();
    // Under any term but "CASH" an amount still held by the cart is left out.
    if (const std::optional<money::Decimal> paid = cart.effectivePaid();
        paid && cart.paymentTerm() == u"CASH")
        base["paid_amount"] = money::toJson(*paid);
    return base;
}

// Change is counted from the total passed in, not the cart's own: a total of 95 with 100 handed
// over gives 5. On a payroll sale the worker's name stands where the customer's would.
SaleReceipt registeredReceipt(const CartState& cart, const money::Decimal& total, QString code,
                              qint64 saleId) {
    SaleReceipt receipt;
    receipt.total = total;
    receipt.code = std::move(code);
    receipt.saleId = saleId;
    receipt.change = changeFrom(cart, total);
    receipt.method = cart.onPayroll() ? QStringLiteral("PAYROLL") : cart.paymentMethod();
    receipt.onCredit = cart.onCredit();
    receipt.customer = cart.onPayroll() ? cart.workerName() : namedCustomer(cart);
    return receipt;
}

SaleReceipt queuedReceipt(const CartState& cart) {
    SaleReceipt receipt;
    // Set before the change, which is worked out from it. The code is left unset, and queued marks
    // the receipt instead.
    receipt.total = cart.total();
    receipt.change = changeFrom(cart, receipt.total);
    receipt.method = cart.paymentMethod();
    receipt.onCredit = cart.onCredit();
    receipt.customer = namedCustomer(cart);
    receipt.queued = true;
    return receipt;
}

SaleReceipt qrReceipt(const CartState& cart, QString code, qint64 saleId) {
    SaleReceipt receipt;
    receipt.total = cart.total();
    receipt.code = std::move(code);
    receipt.saleId = saleId;
    // hasQrPart is true only for a mixed payment, so a single QR charge falls to the plain method.
    receipt.method = hasQrPart(cart) ? QStringLiteral("MIXED") : qrMethod;
    receipt.customer = namedCustomer(cart);
    return receipt;
}

} // namespace pos_screen::detail
