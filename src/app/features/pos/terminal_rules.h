#pragma once

#include "models/product.h"
#include "models/tenant_context.h"
#include "services/pos/cart_state.h"
#include "services/pos/pos_data.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

// The sale terminal's rules, apart from its widgets.
namespace pos_screen::detail {

// The category chips' value for every category.
inline const QString allCategories = QStringLiteral("__todas__");

// The user's own branch when listed, else the first default one, else the first; the setup has
// at least one branch.
qint64 initialBranch(const PosSetup& setup);
// Of the warehouses that sell for the branch: its own default one, else its own first one,
// else the first shared with it; none when none sells for it.
std::optional<WarehouseOption> defaultWarehouseFor(const PosSetup& setup, qint64 branchId);
// Of the branch's registers: the one this device remembers, else the first with a shift open,
// else the first; none without registers.
std::optional<qint64> registerFor(const PosSetup& setup, qint64 branchId,
                                  std::optional<qint64> remembered);
// The branch's register with that id; none when the branch has no such register.
std::optional<CashRegisterState> registerOf(const PosSetup& setup, qint64 branchId,
                                            std::optional<qint64> registerId);

// The warehouses that sell for the branch, in the setup's order.
std::vector<WarehouseOption> warehousesFor(const PosSetup& setup, qint64 branchId);

// Who may arrange the counter's grid: the platform's super administrators and, in the
// company, administrators and owners; nobody before the context is known.
bool mayArrange(const std::optional<TenantContext>& tenant);

// The catalog's category names, each once, in plain text order; products without one count none.
QStringList categoriesOf(const PosCatalog& catalog);

// The first product whose barcode is the code exactly or whose own code is it in any letter case.
std::optional<Product> findInCatalog(const PosCatalog& catalog, const QString& code);

// Whether the server may be asked for the code as one path segment: "." and ".." would be read
// as moves in the path, to another address, and a control character belongs in none.
bool travelsAsPathSegment(const QString& code);

// The units of each product over all of its cart lines.
QHash<qint64, money::Decimal> unitsInCart(const CartState& cart);

// A catalog with what its search compares, worked out once for it.
class CatalogIndex {
public:
    explicit CatalogIndex(PosCatalog catalog = {});

    const PosCatalog& catalog() const { return _catalog; }
    // Whether the product at that place holds the lower-case text in its name, code, barcode or
    // brand.
    bool matches(size_t place, const QString& lowered) const;
    // The product's place in the catalog; none when it is not there.
    std::optional<size_t> placeOf(qint64 productId) const;

private:
    PosCatalog _catalog;
    std::vector<QString> _haystacks;
    QHash<qint64, size_t> _places;
};

// What the grid shows. Without server results, the catalog's products that match the search;
// with them, those results, the catalog's first in the catalog's order and the others after
// them as the server sent them. Then only the chosen category. Pointers into the catalog or the
// results.
std::vector<const Product*> shownProducts(const CatalogIndex& index,
                                          const std::optional<std::vector<Product>>& serverResults,
                                          const QString& search, const QString& category);

} // namespace pos_screen::detail
