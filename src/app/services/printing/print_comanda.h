#pragma once

#include "services/printing/comanda.h"

#include <QString>

#include <optional>

class CartState;
class SaleDetail;

// Kitchen tickets built from what was sold.
namespace print_comanda {

// The ticket of a cart just charged, dated now; `code` is absent for a sale saved offline.
Comanda comandaFromCart(const CartState& cart, const std::optional<QString>& attendant,
                        const QString& header, const std::optional<QString>& code = std::nullopt);

// The ticket of a stored sale, dated when the sale was made rather than when it is printed.
Comanda comandaFromSale(const SaleDetail& detail, const QString& header);

} // namespace print_comanda
