#pragma once

#include "core/json/json_value.h"
#include "core/money.h"
#include "features/pos/sale_done_sheet.h"
#include "services/pos/cart_state.h"
#include "services/pos/pos_data.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// How a cart becomes a sale, apart from the widgets and the server.
namespace pos_screen::detail {

// Why checkout stops before anything is sent: an error toast's title and description.
struct Refusal {
    QString title;
    std::optional<QString> description;

    bool operator==(const Refusal&) const = default;
};

// Where the sale is rung up.
struct SalePlace {
    qint64 branchId = 0;
    qint64 warehouseId = 0;
    // Sent only when the company has registers.
    std::optional<qint64> registerId;
};

// An empty cart, a payroll sale without worker, a credit sale to nobody.
std::optional<Refusal> cartRefusal(const CartState& cart);
// A mixed payment whose parts do not add up to the total.
std::optional<Refusal> partsRefusal(const CartState& cart, const QString& currency);
// Cash handed over below what is due.
std::optional<Refusal> cashRefusal(const CartState& cart, const QString& currency);

// The body both the bank-QR charge and "/sales" start from: up to the notes, with the parts of a
// mixed payment.
json::Value baseBody(const CartState& cart, const SalePlace& place, const PosSetup& setup);
// A mixed payment with a counted bank-QR part.
bool hasQrPart(const CartState& cart);
// Bank QR is charged through its own dialog, which books the sale when the bank pays.
bool chargesByQr(const CartState& cart, const PosSetup& setup, bool online);
// What the QR dialog is given: the paid amount rides along with a QR part.
json::Value qrBody(json::Value base, const CartState& cart);
// The "/sales" body: the base followed by the key, the terms and the cash handed over.
json::Value salesBody(json::Value base, const CartState& cart, const QString& key);

// The receipt of a sale the server registered from the answer's total and code, or of one saved
// offline (no code) from the cart's own total.
SaleReceipt registeredReceipt(const CartState& cart, const money::Decimal& total, QString code,
                              qint64 saleId);
SaleReceipt queuedReceipt(const CartState& cart);
SaleReceipt qrReceipt(const CartState& cart, QString code, qint64 saleId);

} // namespace pos_screen::detail
