#pragma once

#include "core/money.h"
#include "models/product.h"
#include "services/pos/cart_state.h"
#include "services/pos/pos_data.h"
#include "widgets/inputs/choice_option.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the cart panel offers and how it words the cart, apart from its widgets.
namespace pos_screen {

// The company's methods less "QR_OFFLINE" and "MIXED", in their order; "QR_OFFLINE" last while
// offline with the offline QR picture on the device.
QStringList acceptedMethods(const QStringList& companyMethods, bool online, bool offlineQrCached);
bool mixedOffered(const PosSetup& setup, const QStringList& accepted);
// Whether the cart's method still stands among what is offered.
bool methodValid(const CartState& cart, bool mixedOffered, const QStringList& accepted);
// "CASH" when accepted, else the first accepted method, else "CASH".
QString fallbackMethod(const QStringList& accepted);

// "Contado", "Mixto", "Crédito", "Del sueldo", as the setup allows.
QList<ChoiceOption<QString>> modeOptions(const PosSetup& setup, bool mixedOffered);
// "MIXED" for a cash sale paid in parts, else the term.
QString selectedMode(const CartState& cart);

// Charged through the bank's QR for its exact total.
bool qrCharge(const PosSetup& setup, bool online, const CartState& cart);
// A mixed payment whose QR part goes through the bank.
bool mixedQrCharge(const PosSetup& setup, bool online, const CartState& cart);
// The field of the cash handed over stands only for a plain cash sale.
bool takesCash(const CartState& cart, bool qrCharge);
bool chargeEnabled(const CartState& cart, bool busy);
QString chargeText(const CartState& cart, bool qrCharge, const QString& currency);

// "2 × Pan, 1 × Soda" for a combo; empty for any other product.
QString componentsText(const Product& product);
// The cart holds at least the product's stock, over all its lines.
bool atStockLimit(const CartState& cart, const Product& product);
// The unit price and " c/u".
QString unitText(const money::Decimal& unitPrice, const QString& currency);

// The answer of a discount-code check: its code (the typed one when it has none) and amount.
struct CodeCheck {
    QString code;
    money::Decimal discount;
};
CodeCheck readCodeCheck(const json::Value& answer, const QString& typed);

// A sale or a company switch left a fresh cart where the last one had something.
bool cartWasEmptied(const CartState& before, const CartState& after);

} // namespace pos_screen
