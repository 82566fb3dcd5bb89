/*
 * Decides what the cart panel offers and shows: payment methods and modes, whether a charge can go
 * ahead, and several of its texts. Nothing here changes the cart; functions read their arguments
 * and return a value. The list from acceptedMethods feeds mixedOffered, methodValid and
 * fallbackMethod, so all three must get the same list to agree. The answers of mixedOffered and
 * qrCharge are likewise passed on as plain flags to the functions that need them.
 */
#include "features/pos/cart_panel_rules.h"

#include "core/json/json.h"
#include "services/pos/cart_controller.h"

namespace pos_screen {

namespace {

const QString cash = QStringLiteral("CASH");
const QString mixedMethod = QStringLiteral("MIXED");
const QString qr = QStringLiteral("QR");
const QString offlineQr = QStringLiteral("QR_OFFLINE");

} // namespace

// Keeps the company's order and drops repeats. QR_OFFLINE counts only while offline with the
// picture cached, even if the company lists it, and MIXED never enters the list. Offline with the
// picture, CASH, QR, CASH gives CASH, QR, QR_OFFLINE.
QStringList acceptedMethods(const QStringList& companyMethods, bool online, bool offlineQrCached) {
    QStringList methods;
    for (const QString& method : companyMethods)
        if (method != offlineQr && method != mixedMethod && !methods.contains(method))
            methods << method;
    if (!online && offlineQrCached)
        methods << offlineQr;
    return methods;
}

bool mixedOffered(const PosSetup& setup, const QStringList& accepted) {
    return setup.hasMixedPayments && accepted.size() >= 2;
}

// MIXED is checked against the flag because the accepted list never holds it.
bool methodValid(const CartState& cart, bool mixedOffered, const QStringList& accepted) {
    if (cart.paymentMethod() == mixedMethod)
        return mixedOffered;
    return accepted.contains(cart.paymentMethod());
}

// Never returns an empty string: with no accepted methods it still gives CASH, which methodValid
// then does not find in the list.
QString fallbackMethod(const QStringList& accepted) {
    if (accepted.contains(cash) || accepted.isEmpty())
        return cash;
    return accepted.front();
}

QList<ChoiceOption<QString>> modeOptions(const PosSetup& setup, bool mixedOffered) {
    QList<ChoiceOption<QString>> options{{std::nullopt, QStringLiteral("Contado"), cash}};
    if (mixedOffered)
        options << ChoiceOption<QString>{std::nullopt, QStringLiteral("Mixto"), mixedMethod};
    options << ChoiceOption<QString>{std::nullopt, QStringLiteral("Crédito"),
                                     QStringLiteral("CREDIT")};
    if (setup.hasStaff)
        options << ChoiceOption<QString>{std::nullopt, QStringLiteral("Del sueldo"),
                                         QStringLiteral("PAYROLL")};
    return options;
}

// Mixed is a payment method under the CASH term, yet it is offered as a mode beside the terms.
// Under any other term a MIXED method is ignored and the term itself is the mode.
QString selectedMode(const CartState& cart) {
    if (cart.paymentTerm() == cash && cart.paymentMethod() == mixedMethod)
        return mixedMethod;
    return cart.paymentTerm();
}

// QR stays among the accepted methods while offline, so the connection is tested here too;
// offline, chargeText gets false and omits the QR wording.
bool qrCharge(const PosSetup& setup, bool online, const CartState& cart) {
    return setup.qrEnabled && online && cart.paymentMethod() == qr && !cart.notCharged();
}

bool mixedQrCharge(const PosSetup& setup, bool online, const CartState& cart) {
    return cart.mixed() && cart.parts().contains(qr) && setup.qrEnabled && online;
}

bool takesCash(const CartState& cart, bool qrCharge) {
    return cart.paymentMethod() == cash && !cart.notCharged() && !qrCharge && !cart.mixed();
}

bool chargeEnabled(const CartState& cart, bool busy) {
    if (busy || cart.isEmpty() || cart.needsCustomerForCredit())
        return false;
    if (cart.onPayroll() && !cart.workerId())
        return false;
    // The parts must come to the total to the cent: neither short nor over.
    return !cart.mixed() || cart.partsSum() == cart.total();
}

QString chargeText(const CartState& cart, bool qrCharge, const QString& currency) {
    return (qrCharge ? QStringLiteral("Cobrar con QR") : QStringLiteral("Cobrar")) + u' ' +
           money::formatMoney(cart.total(), currency);
}

QString componentsText(const Product& product) {
    if (product.kind() != QStringLiteral("COMBO"))
        return {};
    QStringList parts;
    for (const ComboComponent& component : product.comboComponents())
        parts << money::formatQuantity(money::toDecimal(component.quantity())) +
                     QStringLiteral(" × ") + component.name();
    return parts.join(QStringLiteral(", "));
}

// Adds up every line of the product, since it can sit in several: with a limit of 5, lines of 2
// and 3 reach it.
bool atStockLimit(const CartState& cart, const Product& product) {
    const std::optional<money::Decimal> limit = CartController::limitOf(product);
    if (!limit)
        return false;
    money::Decimal held;
    for (const CartLine& line : cart.lines())
        if (line.product().id() == product.id())
            held += line.quantity();
    return held >= *limit;
}

QString unitText(const money::Decimal& unitPrice, const QString& currency) {
    return money::formatMoney(unitPrice, currency) + QStringLiteral(" c/u");
}

// A missing or blank code in the answer falls back to the typed text, which is kept untrimmed.
CodeCheck readCodeCheck(const json::Value& answer, const QString& typed) {
    const QString code = json::asString(json::at(answer, "code")).value_or(QString()).trimmed();
    return {code.isEmpty() ? typed : code, money::toDecimal(json::at(answer, "discount"))};
}

// True only on the change to blank, so a cart that was already blank does not count. Customer and
// payment choices are not looked at.
bool cartWasEmptied(const CartState& before, const CartState& after) {
    const auto blank = [](const CartState& cart) {
        return cart.isEmpty() && cart.discount().isEmpty() && cart.paid().isEmpty() &&
               cart.notes().isEmpty() && !cart.discountCode();
    };
    return blank(after) && !blank(before);
}

} // namespace pos_screen
