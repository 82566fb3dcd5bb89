#pragma once

#include "core/json/json_value.h"
#include "core/money.h"
#include "models/product.h"
#include "platform/state/state.h"
#include "services/pos/add_result.h"
#include "services/pos/cart_state.h"
#include "services/pos/picked_modifier.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

// The point of sale's one cart. Every operation reads the current state and publishes its
// successor; a company switch starts an empty cart.
class CartController : public state::Notifier<CartState> {
public:
    CartState build(state::Ref& ref) override;

    // One unit more, within the product's stock in the catalog's warehouse.
    AddResult add(const Product& product, const std::optional<ProductVariant>& variant = {},
                  std::vector<PickedModifier> modifiers = {});
    // 0 or less removes the line; more than the stock leaves clamps to what is left (at least
    // one unit) and gives the warning to show.
    std::optional<QString> setQuantity(const QString& key, const money::Decimal& quantity);
    void remove(const QString& key);
    // The most units of the product the cart may hold; none when it does not track stock.
    static std::optional<money::Decimal> limitOf(const Product& product);

    void setCustomer(qint64 id, const QString& name, bool isWalkIn);
    // Any term but "PAYROLL" drops the worker.
    void setPaymentTerm(const QString& term);
    void setPaymentMethod(const QString& method);
    void setPaid(const QString& text);
    void setNotes(const QString& text);
    void setDiscount(const QString& text);
    void setWorker(qint64 id, const QString& name);
    // A code replaces the typed discount, which stays empty after the code is removed.
    void setDiscountCode(const QString& code, const money::Decimal& amount);
    void clearDiscountCode();

    // Cash and the next accepted method (or the first two), both left for the seller to type.
    void startMixed(const QStringList& methods);
    // A new part goes last; an existing one keeps its place and loses its amount.
    void addPart(const QString& method);
    void removePart(const QString& method);
    void setPart(const QString& method, const QString& text);
    void setPartMethod(const QString& oldMethod, const QString& newMethod);

    // An empty cart for the next sale, with the walk-in customer when given.
    void clear(std::optional<qint64> customerId = std::nullopt,
               std::optional<QString> customerName = std::nullopt);

    // The sale's idempotency key, made at the first call and kept until the cart is cleared,
    // so a retry of the same sale cannot book it twice.
    QString keyForCheckout();
    json::Value itemsPayload() const;

private:
    money::Decimal _inCart(const CartState& cart, qint64 productId,
                           const std::optional<QString>& exceptKey = std::nullopt) const;
};
