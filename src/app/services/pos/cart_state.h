#pragma once

#include "core/json/json_value.h"
#include "core/money.h"
#include "services/pos/cart_line.h"
#include "services/pos/parts_map.h"
#include "services/pos/payment_part.h"

#include <QSet>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

// What CartState::copyWith replaces. A field left out (or none) keeps its old value, so the
// customer can only be dropped by a new cart; the two flags clear their fields and win over a
// value given for them.
struct CartChanges {
    std::optional<std::vector<CartLine>> lines{};
    std::optional<qint64> customerId{};
    std::optional<QString> customerName{};
    std::optional<bool> customerIsWalkIn{};
    std::optional<QString> paymentTerm{};
    std::optional<QString> paymentMethod{};
    std::optional<QString> discount{};
    std::optional<QString> paid{};
    std::optional<QString> notes{};
    std::optional<QString> idempotencyKey{};
    std::optional<qint64> workerId{};
    std::optional<QString> workerName{};
    std::optional<QString> discountCode{};
    std::optional<money::Decimal> codeDiscount{};
    std::optional<PartsMap> parts{};
    std::optional<QSet<QString>> touchedParts{};
    bool clearWorker = false;
    bool clearCode = false;
};

// The sale being rung up. Immutable: every change is a new state. Amounts the seller types stay
// text and are read when asked for, with "," taken as the decimal point and unreadable text
// as 0.
class CartState {
public:
    // The empty cart: cash term and method, the walk-in flag set, nothing else.
    CartState();

    CartState copyWith(CartChanges changes) const;

    const std::vector<CartLine>& lines() const { return *_lines; }
    std::optional<qint64> customerId() const { return _customerId; }
    const std::optional<QString>& customerName() const { return _customerName; }
    bool customerIsWalkIn() const { return _customerIsWalkIn; }
    // "CASH", "CREDIT" or "PAYROLL".
    const QString& paymentTerm() const { return _paymentTerm; }
    // A payment-method code or "MIXED".
    const QString& paymentMethod() const { return _paymentMethod; }
    const QString& discount() const { return _discount; }
    const QString& paid() const { return _paid; }
    const QString& notes() const { return _notes; }
    const std::optional<QString>& idempotencyKey() const { return _idempotencyKey; }
    std::optional<qint64> workerId() const { return _workerId; }
    const std::optional<QString>& workerName() const { return _workerName; }
    const std::optional<QString>& discountCode() const { return _discountCode; }
    const std::optional<money::Decimal>& codeDiscount() const { return _codeDiscount; }
    const PartsMap& parts() const { return _parts; }
    const QSet<QString>& touchedParts() const { return _touchedParts; }

    bool isEmpty() const { return _lines->empty(); }
    money::Decimal subtotal() const;
    // The code's amount while a code is applied, else the typed discount; never below 0 nor
    // above the subtotal.
    money::Decimal discountValue() const;
    money::Decimal total() const;
    money::Decimal itemsCount() const;

    bool onCredit() const;
    bool onPayroll() const;
    // Nothing is collected at the counter.
    bool notCharged() const { return onCredit() || onPayroll(); }
    bool needsCustomerForCredit() const;
    bool mixed() const;

    // The cash handed over as typed; none while the field is blank.
    std::optional<money::Decimal> paidValue() const;
    // The typed cash is kept when the seller moves to another way of paying, where no field
    // shows it any more; it counts only for a cash sale or a mixed payment with cash due.
    bool paidCounts() const;
    // paidValue while it counts, else none: what checkout checks, sends and gives change from.
    std::optional<money::Decimal> effectivePaid() const;

    // `parts` with the last untouched part holding what the others leave of the total, with
    // two decimals and ",".
    PartsMap mixedParts() const;
    // The parts above 0, in order.
    std::vector<PaymentPart> partsList() const;
    money::Decimal partsSum() const;
    // The cash due at the counter: the cash parts of a mixed payment, else the total.
    money::Decimal cashPart() const;
    // paidValue − cashPart; negative while cash is still missing.
    std::optional<money::Decimal> change() const;

    // The sale body's "items": product, variant, quantity and picks of every line, no prices.
    json::Value itemsPayload() const;

    // How the cart reads a typed amount.
    static money::Decimal typedAmount(const QString& text);

    // Over every field below: a field added to the cart must be added here too.
    bool operator==(const CartState& other) const {
        return (_lines == other._lines || *_lines == *other._lines) &&
               _customerId == other._customerId && _customerName == other._customerName &&
               _customerIsWalkIn == other._customerIsWalkIn && _paymentTerm == other._paymentTerm &&
               _paymentMethod == other._paymentMethod && _discount == other._discount &&
               _paid == other._paid && _notes == other._notes &&
               _idempotencyKey == other._idempotencyKey && _workerId == other._workerId &&
               _workerName == other._workerName && _discountCode == other._discountCode &&
               _codeDiscount == other._codeDiscount && _parts == other._parts &&
               _touchedParts == other._touchedParts;
    }

private:
    money::Decimal _discountWithin(const money::Decimal& subtotal) const;

    std::shared_ptr<const std::vector<CartLine>> _lines;
    std::optional<qint64> _customerId;
    std::optional<QString> _customerName;
    bool _customerIsWalkIn = true;
    QString _paymentTerm;
    QString _paymentMethod;
    QString _discount;
    QString _paid;
    QString _notes;
    std::optional<QString> _idempotencyKey;
    std::optional<qint64> _workerId;
    std::optional<QString> _workerName;
    std::optional<QString> _discountCode;
    std::optional<money::Decimal> _codeDiscount;
    PartsMap _parts;
    QSet<QString> _touchedParts;
};
