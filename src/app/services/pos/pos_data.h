#pragma once

#include "models/cash.h"
#include "models/catalog_options.h"
#include "models/product.h"
#include "platform/state/state.h"

#include <QtGlobal>

#include <optional>
#include <vector>

// Where the point of sale sells from, and what the company and the user may do there. Read once
// each time the sale page opens.
struct PosSetup {
    std::vector<BranchOption> branches;
    // Only warehouses that sell.
    std::vector<WarehouseOption> warehouses;
    std::vector<CustomerOption> customers;
    // The user's own branch; none when the user is bound to none.
    std::optional<qint64> branchId;
    // May give a manual discount.
    bool isSupervisor = false;
    // Bank QR payments are on and set up.
    bool qrEnabled = false;
    bool hasCashRegister = false;
    // Empty without cash registers.
    std::vector<CashRegisterState> registers;
    bool hasStaff = false;
    bool hasDiscountCodes = false;
    bool hasOfflineQr = false;
    bool hasMixedPayments = false;

    // The branch's registers, in the setup's order.
    std::vector<CashRegisterState> registersOf(qint64 branchId) const;
    // The company's counter customer, which a new sale starts with.
    std::optional<CustomerOption> walkIn() const;

    bool operator==(const PosSetup&) const = default;
};

// The products a warehouse sells, in the order the company arranged for the counter, each with
// its stock there.
struct PosCatalog {
    std::vector<Product> products;
    // Every enabled product is in `products`: one missing from it does not exist here.
    bool complete = true;

    bool operator==(const PosCatalog&) const = default;
};

namespace pos_data {

// The catalog answer holds at most this many products; more make it incomplete.
inline constexpr int catalogLimit = 100;

// Reloaded for a company switch; dropped when no page watches it, so each visit reads it
// anew (from the read cache when offline).
extern const state::AsyncProvider<PosSetup> posSetupProvider;
// By warehouse id; kept for the container's life and reloaded after each sale the server booked.
extern const state::Family<qint64, state::AsyncProvider<PosCatalog>> posCatalogProvider;

} // namespace pos_data
