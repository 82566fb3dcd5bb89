/*
 * Builds the same Comanda value from two sources: a cart just charged or a stored sale. Both paths
 * format quantities alike and pass modifiers and components through itemDetails, so the extra
 * lines under an item follow one layout. The cart path has to write the component texts and choose
 * the customer itself, while the sale path takes both as the sale holds them.
 */
#include "services/printing/print_comanda.h"

#include "core/app_clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "models/sale.h"
#include "services/pos/cart_state.h"

namespace {

// A product "Café" with variant "Grande" becomes "Café — Grande"; without a variant the product
// name stands alone.
QString itemName(const QString& product, const std::optional<QString>& variant) {
    if (!variant)
        return product;
    return product + QStringLiteral(" — ") + *variant;
}

// Modifiers A and B with the component "1 × C" give two entries, "+ A, B" and "Trae: 1 × C". An
// empty list adds no entry, so a plain product has no details.
QStringList itemDetails(const QStringList& modifiers, const QStringList& components) {
    QStringList details;
    if (!modifiers.isEmpty())
        details.append(QStringLiteral("+ ") + modifiers.join(QStringLiteral(", ")));
    if (!components.isEmpty())
        details.append(QStringLiteral("Trae: ") + components.join(QStringLiteral(", ")));
    return details;
}

QStringList componentTexts(const std::vector<ComboComponent>& components) {
    QStringList texts;
    texts.reserve(qsizetype(components.size()));
    for (const ComboComponent& component : components)
        texts.append(money::formatQuantity(component.quantity()) + QStringLiteral(" × ") +
                     component.name());
    return texts;
}

// A worker's sale names the worker; the walk-in customer is left off the ticket.
std::optional<QString> cartCustomer(const CartState& cart) {
    // Payroll is tested first, so the worker's name wins whatever customer the cart holds.
    if (cart.onPayroll())
        return cart.workerName();
    if (cart.customerIsWalkIn())
        return std::nullopt;
    return cart.customerName();
}

} // namespace

namespace print_comanda {

Comanda comandaFromCart(const CartState& cart, const std::optional<QString>& attendant,
                        const QString& header, const std::optional<QString>& code) {
    Comanda comanda;
    comanda.header = header;
    comanda.date = dates::formatDateTime(app_clock::now());
    comanda.items.reserve(cart.lines().size());
    for (const CartLine& line : cart.lines()) {
        const Product& product = line.product();
        const QString modifiers = line.modifiersSummary();
        // Only a product of kind COMBO lists its components; other kinds get no "Trae: " entry.
        const QStringList components = product.kind() == QStringLiteral("COMBO")
                                           ? componentTexts(product.comboComponents())
                                           : QStringList();
        // The summary is already one joined text, so it goes in as a single element. An empty
        // summary must become an empty list, or itemDetails would add a bare "+ ".
        comanda.items.push_back(
            {money::formatQuantity(line.quantity()), line.label(),
             itemDetails(modifiers.isEmpty() ? QStringList() : QStringList{modifiers},
                         components)});
    }
    comanda.customer = cartCustomer(cart);
    comanda.attendant = attendant;
    comanda.code = code;
    comanda.notes = cart.notes();
    return comanda;
}

Comanda comandaFromSale(const SaleDetail& detail, const QString& header) {
    const Sale& sale = detail.sale();
    Comanda comanda;
    comanda.header = header;
    comanda.date = dates::formatDateTime(sale.issuedAt());
    comanda.items.reserve(detail.items().size());
    for (const SaleItem& line : detail.items()) {
        comanda.items.push_back({money::formatQuantity(line.quantity()),
                                 itemName(line.productName(), line.variantName()),
                                 itemDetails(line.modifiers(), line.components())});
    }
    comanda.code = sale.code();
    comanda.customer = sale.customerName();
    comanda.attendant = detail.createdBy();
    comanda.notes = detail.notes();
    return comanda;
}

} // namespace print_comanda
