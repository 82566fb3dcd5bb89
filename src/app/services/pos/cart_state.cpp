/*
 * Derives every figure of the sale from the lines and the typed texts, afresh on each call with
 * nothing cached. Line totals make the subtotal, the discount is held within it, and the result is
 * the total. For a mixed payment that total feeds mixedParts, whose filled-in parts go through
 * partsList to partsSum and cashPart, and change is measured against the latter. copyWith is how a
 * changed state is made.
 */
#include "services/pos/cart_state.h"

#include <algorithm>
#include <utility>

namespace {

template <typename T> void take(T& field, std::optional<T>& change) {
    if (change)
        field = std::move(*change);
}

// Chosen over the template above for fields that are optional themselves. The test matters here:
// assigning without it would let a left-out change erase the old value.
template <typename T> void take(std::optional<T>& field, std::optional<T>& change) {
    if (change)
        field = std::move(change);
}

} // namespace

// The line list is allocated even when empty, because lines(), isEmpty() and the sums dereference
// it unchecked.
CartState::CartState()
    : _lines(std::make_shared<const std::vector<CartLine>>()), _paymentTerm(QStringLiteral("CASH")),
      _paymentMethod(QStringLiteral("CASH")) {}

CartState CartState::copyWith(CartChanges changes) const {
    CartState next = *this;
    // Without new lines the copy shares the old list, which lets operator== stop at the pointer.
    if (changes.lines)
        next._lines = std::make_shared<const std::vector<CartLine>>(std::move(*changes.lines));
    take(next._customerId, changes.customerId);
    take(next._customerName, changes.customerName);
    take(next._customerIsWalkIn, changes.customerIsWalkIn);
    take(next._paymentTerm, changes.paymentTerm);
    take(next._paymentMethod, changes.paymentMethod);
    take(next._discount, changes.discount);
    take(next._paid, changes.paid);
    take(next._notes, changes.notes);
    take(next._idempotencyKey, changes.idempotencyKey);
    take(next._workerId, changes.workerId);
    take(next._workerName, changes.workerName);
    take(next._discountCode, changes.discountCode);
    take(next._codeDiscount, changes.codeDiscount);
    take(next._parts, changes.parts);
    take(next._touchedParts, changes.touchedParts);
    // The clear flags come after the takes above; placed earlier, a value given in the same change
    // would bring the field back.
    if (changes.clearWorker) {
        next._workerId.reset();
        next._workerName.reset();
    }
    if (changes.clearCode) {
        next._discountCode.reset();
        next._codeDiscount.reset();
    }
    return next;
}

money::Decimal CartState::subtotal() const {
    money::Decimal sum;
    for (const CartLine& line : *_lines)
        sum += line.total();
    return sum;
}

money::Decimal CartState::discountValue() const {
    return _discountWithin(subtotal());
}

money::Decimal CartState::total() const {
    const money::Decimal subtotal = this->subtotal();
    return subtotal - _discountWithin(subtotal);
}

money::Decimal CartState::itemsCount() const {
    money::Decimal count;
    for (const CartLine& line : *_lines)
        count += line.quantity();
    return count;
}

bool CartState::onCredit() const {
    return _paymentTerm == u"CREDIT";
}

bool CartState::onPayroll() const {
    return _paymentTerm == u"PAYROLL";
}

bool CartState::needsCustomerForCredit() const {
    // The walk-in flag starts out true, so a customer id alone is not enough: the flag must be
    // turned off too.
    return onCredit() && (!_customerId || _customerIsWalkIn);
}

bool CartState::mixed() const {
    // The method can still read MIXED after the term moves to credit or payroll, so the term is
    // checked as well.
    return _paymentMethod == u"MIXED" && !notCharged();
}

// Blank gives none, while a typed "0" gives 0, so callers can tell "not filled in" from "nothing
// handed over".
std::optional<money::Decimal> CartState::paidValue() const {
    if (_paid.trimmed().isEmpty())
        return std::nullopt;
    return typedAmount(_paid);
}

bool CartState::paidCounts() const {
    if (notCharged())
        return false;
    if (mixed())
        return cashPart() > money::Decimal::zero();
    return _paymentMethod == u"CASH";
}

std::optional<money::Decimal> CartState::effectivePaid() const {
    if (!paidCounts())
        return std::nullopt;
    return paidValue();
}

// With a total of 100, CASH typed as "30,50" and CARD untouched, CARD comes back as "69,50". The
// stored parts are not changed, so the rest follows each later edit of the cart.
PartsMap CartState::mixedParts() const {
    const auto& entries = _parts.entries();
    qsizetype automatic = -1;
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (!_touchedParts.contains(entries[i].method)) {
            automatic = i;
            break;
        }
    }
    // Once the seller has typed every part, nothing is adjusted and the sum may differ from the
    // total.
    if (automatic < 0)
        return _parts;
    money::Decimal others;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i != automatic)
            others += typedAmount(entries[i].amount);
    }
    const money::Decimal rest = total() - others;
    QString filled;
    // When the others reach or pass the total, the text stays empty and partsList skips the part.
    // The comma matches what typedAmount reads back.
    if (rest > money::Decimal::zero())
        filled = rest.toFixed(2).replace(u'.', u',');
    return _parts.with(entries[automatic].method, filled);
}

std::vector<PaymentPart> CartState::partsList() const {
    std::vector<PaymentPart> list;
    const PartsMap parts = mixedParts();
    for (const PartsMap::Entry& entry : parts.entries()) {
        money::Decimal amount = typedAmount(entry.amount);
        if (amount > money::Decimal::zero())
            list.push_back(PaymentPart{entry.method, std::move(amount)});
    }
    return list;
}

money::Decimal CartState::partsSum() const {
    money::Decimal sum;
    for (const PaymentPart& part : partsList())
        sum += part.amount;
    return sum;
}

money::Decimal CartState::cashPart() const {
    // Any single method gives the total here, a card included; whether cash counts at all is for
    // paidCounts to say.
    if (!mixed())
        return total();
    money::Decimal sum;
    for (const PaymentPart& part : partsList()) {
        if (part.method == u"CASH")
            sum += part.amount;
    }
    return sum;
}

std::optional<money::Decimal> CartState::change() const {
    const auto paid = paidValue();
    if (!paid)
        return std::nullopt;
    // 50 paid against a cash part of 30.50 gives 19.50.
    return *paid - cashPart();
}

json::Value CartState::itemsPayload() const {
    json::Value items = json::Value::array();
    items.get_ref<json::Value::array_t&>().reserve(_lines->size());
    for (const CartLine& line : *_lines) {
        json::Value& item = items.emplace_back(json::Value::object());
        item["product_id"] = line.product().id();
        if (line.variant())
            item["variant_id"] = line.variant()->id();
        item["quantity"] = money::toJson(line.quantity());
        // A line without picks has no "modifiers" key at all, rather than an empty array.
        if (line.modifiers().empty())
            continue;
        json::Value& modifiers = item["modifiers"] = json::Value::array();
        for (const PickedModifier& modifier : line.modifiers()) {
            json::Value& pick = modifiers.emplace_back(json::Value::object());
            pick["option_id"] = modifier.optionId();
            pick["quantity"] = modifier.quantity();
        }
    }
    return items;
}

// Takes the subtotal from the caller, so total() walks the lines only once. A discount of 100 on a
// subtotal of 80 gives 80, which brings the total to 0.
money::Decimal CartState::_discountWithin(const money::Decimal& subtotal) const {
    money::Decimal value;
    // While a code is set the typed text is ignored, even if the code has no amount and so counts
    // as 0.
    if (_discountCode)
        value = _codeDiscount.value_or(money::Decimal());
    else
        value = typedAmount(_discount);
    if (value < money::Decimal::zero())
        return {};
    return std::min(value, subtotal);
}

money::Decimal CartState::typedAmount(const QString& text) {
    if (!text.contains(u','))
        return money::toDecimal(text);
    // "12,50" is read as 12.50; the replacement works on a copy, so the seller's text keeps its
    // comma.
    return money::toDecimal(QString(text).replace(u',', u'.'));
}
