#pragma once

#include "platform/state/state.h"
#include "services/printing/comanda.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>

class CartState;
class QWidget;
class SaleDetail;

// Kitchen tickets built from what was sold, and printed on this computer's printer.
namespace print_comanda {

// Prints the ticket with the device's settings, `copies` overriding theirs; true when the printer
// took it. Without a chosen printer it opens the printer sheet and prints nothing. A failure is
// an error toast with "Reintentar" while `context` is still there. Never throws.
QCoro::Task<bool> printComanda(QWidget* context, state::Container& container, Comanda comanda,
                               std::optional<int> copies = std::nullopt);

// What a failure tells the user: a printer's own words, or a plain retry for anything else.
QString failureText(const std::exception_ptr& error);

// The ticket of a cart just charged, dated now; `code` is absent for a sale saved offline.
Comanda comandaFromCart(const CartState& cart, const std::optional<QString>& attendant,
                        const QString& header, const std::optional<QString>& code = std::nullopt);

// The ticket of a stored sale, dated when the sale was made rather than when it is printed.
Comanda comandaFromSale(const SaleDetail& detail, const QString& header);

} // namespace print_comanda
