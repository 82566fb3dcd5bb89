/*
 * Turns each seller action into a new CartState: read state(), derive a successor with copyWith,
 * publish it with setState. Stock limits are applied here, not in the state: add refuses a unit
 * too many, while setQuantity clamps. Both count the product's units over all lines with _inCart,
 * because one product can fill several lines with different variants or picks. The payment methods
 * keep the amounts and the set of touched parts in step, since CartState::mixedParts relies on
 * both to pick the part it fills in.
 */
#include "services/pos/cart_controller.h"

#include "core/ids.h"
#include "services/session/organization_controller.h"

#include <algorithm>
#include <utility>

// Watching the organization, not just reading it, is what makes a change there run build again and
// swap the cart for an empty one.
CartState CartController::build(state::Ref& ref) {
    ref.watch(session::organizationProvider);
    return CartState();
}

AddResult CartController::add(const Product& product, const std::optional<ProductVariant>& variant,
                              std::vector<PickedModifier> modifiers) {
    const CartState cart = state();
    const auto limit = limitOf(product);
    // The limit covers the product as a whole: with a stock of 5 and lines of 3 and 2 units in
    // different variants, 5 + 1 > 5 and the unit is refused. The cart is then left unpublished and
    // unchanged.
    if (limit && _inCart(cart, product.id()) + money::Decimal::fromInt(1) > *limit) {
        if (*limit <= money::Decimal::zero())
            return NoStock{QStringLiteral("No hay existencias de ") + product.name() +
                           QStringLiteral(" en este almacén.")};
        const QString message = QStringLiteral("Hay ") + money::formatQuantity(*limit) + u' ' +
                                product.unitSymbol().value_or(QString()) + QStringLiteral(" de ") +
                                product.name() + QStringLiteral(" y ya están en el ticket.");
        return NoStock{message.trimmed()};
    }
    // Built as a full line first, so its key can be compared with those in the cart.
    CartLine line(product, variant, money::Decimal::fromInt(1), std::move(modifiers));
    std::vector<CartLine> lines = cart.lines();
    const auto same = std::find_if(lines.begin(), lines.end(), [&](const CartLine& existing) {
        return existing.key() == line.key();
    });
    // A match keeps its place and its body, and with it the unit price worked out when that line
    // was first added; only the quantity grows.
    if (same != lines.end())
        *same = same->copyWith(same->quantity() + money::Decimal::fromInt(1));
    else
        lines.push_back(std::move(line));
    setState(cart.copyWith({.lines = std::move(lines)}));
    return Added{};
}

// Rebuilds the list in its old order with the one line changed or left out. A key that matches no
// line changes nothing and gives no warning.
std::optional<QString> CartController::setQuantity(const QString& key,
                                                   const money::Decimal& quantity) {
    const CartState cart = state();
    std::vector<CartLine> lines;
    lines.reserve(cart.lines().size());
    std::optional<QString> warning;
    for (const CartLine& line : cart.lines()) {
        if (line.key() != key) {
            lines.push_back(line);
            continue;
        }
        // Not pushing the line is what removes it.
        if (quantity <= money::Decimal::zero())
            continue;
        money::Decimal next = quantity;
        const auto limit = limitOf(line.product());
        // This line's old quantity is left out because the new one replaces it; counting both
        // would cut the allowance too far.
        const money::Decimal others = _inCart(cart, line.product().id(), key);
        // With a limit of 5, 2 units in other lines and 4 asked for, 6 > 5, so allowed is 3: the
        // warning says 3 and the line gets 3.
        if (limit && others + quantity > *limit) {
            const money::Decimal allowed = *limit - others;
            warning = QStringLiteral("Solo quedan ") +
                      money::formatQuantity(std::max(allowed, money::Decimal::zero())) +
                      QStringLiteral(" de ") + line.product().name();
            // When other lines already use up the stock, allowed is 0 or less: the warning shows
            // 0, yet the line stays at one unit instead of vanishing.
            next = allowed >= money::Decimal::fromInt(1) ? allowed : money::Decimal::fromInt(1);
        }
        lines.push_back(line.copyWith(std::move(next)));
    }
    setState(cart.copyWith({.lines = std::move(lines)}));
    return warning;
}

// Takes the zero branch of setQuantity, which sets no warning, so the result can be dropped.
void CartController::remove(const QString& key) {
    setQuantity(key, money::Decimal());
}

// None means no limit, which differs from a limit of 0; callers must test for it before comparing.
std::optional<money::Decimal> CartController::limitOf(const Product& product) {
    if (!product.tracksStock())
        return std::nullopt;
    return money::toDecimal(product.stock());
}

void CartController::setCustomer(qint64 id, const QString& name, bool isWalkIn) {
    setState(
        state().copyWith({.customerId = id, .customerName = name, .customerIsWalkIn = isWalkIn}));
}

void CartController::setPaymentTerm(const QString& term) {
    setState(state().copyWith({.paymentTerm = term, .clearWorker = term != u"PAYROLL"}));
}

void CartController::setPaymentMethod(const QString& method) {
    setState(state().copyWith({.paymentMethod = method}));
}

void CartController::setPaid(const QString& text) {
    setState(state().copyWith({.paid = text}));
}

void CartController::setNotes(const QString& text) {
    setState(state().copyWith({.notes = text}));
}

void CartController::setDiscount(const QString& text) {
    setState(state().copyWith({.discount = text}));
}

void CartController::setWorker(qint64 id, const QString& name) {
    setState(state().copyWith({.workerId = id, .workerName = name}));
}

// An empty QString is still a given value for copyWith, so it overwrites the typed discount;
// leaving the field out would keep the old text.
void CartController::setDiscountCode(const QString& code, const money::Decimal& amount) {
    setState(
        state().copyWith({.discount = QString(), .discountCode = code, .codeDiscount = amount}));
}

void CartController::clearDiscountCode() {
    setState(state().copyWith({.clearCode = true}));
}

void CartController::startMixed(const QStringList& methods) {
    // Without this check, first() below would be called on an empty list.
    if (methods.isEmpty())
        return;
    const QString cash = QStringLiteral("CASH");
    // Cash goes first wherever it stands in the list: CARD, CASH, TRANSFER gives CASH and CARD.
    const QString first = methods.contains(cash) ? cash : methods.first();
    QString second = first;
    for (const QString& method : methods) {
        if (method != first) {
            second = method;
            break;
        }
    }
    // The term must go back to cash, since mixed() is false on credit or payroll. With no part
    // touched, mixedParts puts the whole total in the second part until the seller types an
    // amount.
    setState(state().copyWith({.paymentTerm = cash,
                               .paymentMethod = QStringLiteral("MIXED"),
                               .paid = QString(),
                               .parts = PartsMap{{first, QString()}, {second, QString()}},
                               .touchedParts = QSet<QString>()}));
}

// The touched set stays as it is: a new method is untouched and last, so it becomes the part that
// mixedParts fills with the rest.
void CartController::addPart(const QString& method) {
    const CartState cart = state();
    setState(cart.copyWith({.parts = cart.parts().with(method, QString())}));
}

void CartController::removePart(const QString& method) {
    const CartState cart = state();
    QSet<QString> touched = cart.touchedParts();
    // If the mark stayed, the same method added again later would count as typed and would not be
    // filled in.
    touched.remove(method);
    setState(cart.copyWith({.parts = cart.parts().without(method), .touchedParts = touched}));
}

void CartController::setPart(const QString& method, const QString& text) {
    const CartState cart = state();
    QSet<QString> touched = cart.touchedParts();
    // Marked even when the text is empty, so a field the seller clears counts as 0 and is not
    // filled in again.
    touched.insert(method);
    setState(cart.copyWith({.parts = cart.parts().with(method, text), .touchedParts = touched}));
}

void CartController::setPartMethod(const QString& oldMethod, const QString& newMethod) {
    const CartState cart = state();
    // A method can name only one part, so renaming onto one already in use is refused without a
    // word and the cart stays as it is.
    if (oldMethod == newMethod || cart.parts().contains(newMethod))
        return;
    QSet<QString> touched = cart.touchedParts();
    // The mark follows the amount to its new name, so a typed amount is not overwritten by the
    // automatic rest.
    if (touched.remove(oldMethod))
        touched.insert(newMethod);
    setState(cart.copyWith(
        {.parts = cart.parts().renamed(oldMethod, newMethod), .touchedParts = touched}));
}

// Starting from a fresh CartState also drops the idempotency key, so the next sale gets its own. A
// customer argument of none counts as left out and stays none.
void CartController::clear(std::optional<qint64> customerId, std::optional<QString> customerName) {
    setState(CartState().copyWith({.customerId = customerId,
                                   .customerName = std::move(customerName),
                                   .customerIsWalkIn = true}));
}

QString CartController::keyForCheckout() {
    const CartState cart = state();
    if (cart.idempotencyKey())
        return *cart.idempotencyKey();
    QString key = ids::newIdempotencyKey();
    // Stored before it is returned, so the next call finds it above; later edits carry it along
    // through copyWith.
    setState(cart.copyWith({.idempotencyKey = key}));
    return key;
}

json::Value CartController::itemsPayload() const {
    return state().itemsPayload();
}

// Matches on product id alone, so variants and differing picks add up together. `exceptKey` leaves
// out one line, the one setQuantity is about to change.
money::Decimal CartController::_inCart(const CartState& cart, qint64 productId,
                                       const std::optional<QString>& exceptKey) const {
    money::Decimal units;
    for (const CartLine& line : cart.lines()) {
        if (line.product().id() == productId && (!exceptKey || line.key() != *exceptKey))
            units += line.quantity();
    }
    return units;
}
