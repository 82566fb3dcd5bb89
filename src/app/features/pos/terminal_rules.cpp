/*
 * Picks the branch, warehouse and register a sale starts from, and works out which products the
 * grid shows, using only the values passed in. The choices chain: the branch narrows the
 * warehouses and the registers, and each falls back step by step when the preferred one is
 * missing. CatalogIndex is built once per catalog and holds the lowered search text and the place
 * of each product, which shownProducts uses to filter and to order.
 */
#include "features/pos/terminal_rules.h"

#include <algorithm>
#include <set>

namespace pos_screen::detail {

// The setup's own branch wins if it is in the list, then the default one, then the first; 0 means
// there are no branches. With own branch 7 and a list of 3 and 5, where 5 is the default, the
// result is 5.
qint64 initialBranch(const PosSetup& setup) {
    const auto& branches = setup.branches;
    const auto own = std::find_if(branches.begin(), branches.end(), [&](const BranchOption& b) {
        return setup.branchId && b.id() == *setup.branchId;
    });
    if (own != branches.end())
        return own->id();
    const auto main = std::find_if(branches.begin(), branches.end(),
                                   [](const BranchOption& b) { return b.isDefault(); });
    if (main != branches.end())
        return main->id();
    return branches.empty() ? 0 : branches.front().id();
}

std::vector<WarehouseOption> warehousesFor(const PosSetup& setup, qint64 branchId) {
    std::vector<WarehouseOption> found;
    std::copy_if(setup.warehouses.begin(), setup.warehouses.end(), std::back_inserter(found),
                 [branchId](const WarehouseOption& w) { return w.sellsFrom(branchId); });
    return found;
}

// Candidates may belong to another branch and still sell from this one. The branch's own default
// comes first, then its first own warehouse, then the first candidate; a default flag on another
// branch's warehouse does not count.
std::optional<WarehouseOption> defaultWarehouseFor(const PosSetup& setup, qint64 branchId) {
    const std::vector<WarehouseOption> candidates = warehousesFor(setup, branchId);
    std::optional<WarehouseOption> firstOwn;
    for (const WarehouseOption& w : candidates) {
        if (w.branchId() != branchId)
            continue;
        if (w.isDefault())
            return w;
        if (!firstOwn)
            firstOwn = w;
    }
    if (firstOwn)
        return firstOwn;
    return candidates.empty() ? std::nullopt : std::optional(candidates.front());
}

// The remembered register is looked for across the whole list before sessions matter, so it wins
// even without one. With register 1 closed and 2 in session, remembering 1 gives 1, while
// remembering nothing or an unknown 9 gives 2.
std::optional<qint64> registerFor(const PosSetup& setup, qint64 branchId,
                                  std::optional<qint64> remembered) {
    const std::vector<CashRegisterState> registers = setup.registersOf(branchId);
    if (registers.empty())
        return std::nullopt;
    for (const CashRegisterState& r : registers)
        if (remembered && r.id() == *remembered)
            return r.id();
    for (const CashRegisterState& r : registers)
        if (r.session())
            return r.id();
    return registers.front().id();
}

// Empty also when the id belongs to a register of another branch.
std::optional<CashRegisterState> registerOf(const PosSetup& setup, qint64 branchId,
                                            std::optional<qint64> registerId) {
    if (!registerId)
        return std::nullopt;
    for (const CashRegisterState& r : setup.registersOf(branchId))
        if (r.id() == *registerId)
            return r;
    return std::nullopt;
}

bool mayArrange(const std::optional<TenantContext>& tenant) {
    constexpr int arrangingLevel = 40;
    if (!tenant)
        return false;
    return tenant->isSuperAdmin() ||
           (tenant->orgRole() && tenant->orgRole()->level() >= arrangingLevel);
}

// The set drops repeats and sorts by character code, so "Zumos" comes before "agua". Products
// without a category add nothing.
QStringList categoriesOf(const PosCatalog& catalog) {
    std::set<QString> names;
    for (const Product& product : catalog.products)
        if (product.categoryName())
            names.insert(*product.categoryName());
    return QStringList(names.begin(), names.end());
}

// Barcodes must match exactly, product codes in any letter case: "ab12" finds the code "AB12" but
// not that barcode. The first product matching either way wins.
std::optional<Product> findInCatalog(const PosCatalog& catalog, const QString& code) {
    for (const Product& product : catalog.products)
        if ((product.barcode() && *product.barcode() == code) ||
            product.code().compare(code, Qt::CaseInsensitive) == 0)
            return product;
    return std::nullopt;
}

// In a URL path "." and ".." mean the current and the parent level, so they would not arrive as
// codes.
bool travelsAsPathSegment(const QString& code) {
    if (code.isEmpty() || code == u"." || code == u"..")
        return false;
    return std::none_of(code.begin(), code.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Lines of the same product add up: 2 and 1.5 give 3.5.
QHash<qint64, money::Decimal> unitsInCart(const CartState& cart) {
    QHash<qint64, money::Decimal> units;
    for (const CartLine& line : cart.lines())
        units[line.product().id()] += line.quantity();
    return units;
}

// Reads _catalog because the parameter has been moved from. Entry i of _haystacks belongs to
// product i, so the catalog must keep its order.
CatalogIndex::CatalogIndex(PosCatalog catalog) : _catalog(std::move(catalog)) {
    _haystacks.reserve(_catalog.products.size());
    for (size_t i = 0; i < _catalog.products.size(); ++i) {
        const Product& p = _catalog.products[i];
        // A line break stands between the fields: no typed search holds one.
        _haystacks.push_back(QStringList{p.name(), p.code(), p.barcode().value_or(QString()),
                                         p.brand().value_or(QString())}
                                 .join(u'\n')
                                 .toLower());
        _places.insert(p.id(), i);
    }
}

// The caller passes text already in lower case and a place inside the catalog; neither is checked
// here.
bool CatalogIndex::matches(size_t place, const QString& lowered) const {
    return _haystacks[place].contains(lowered);
}

std::optional<size_t> CatalogIndex::placeOf(qint64 productId) const {
    const auto found = _places.constFind(productId);
    return found == _places.cend() ? std::nullopt : std::optional(*found);
}

// The pointers lead into the index's catalog or into serverResults, so both must outlive the
// returned list unchanged.
std::vector<const Product*> shownProducts(const CatalogIndex& index,
                                          const std::optional<std::vector<Product>>& serverResults,
                                          const QString& search, const QString& category) {
    std::vector<const Product*> shown;
    const std::vector<Product>& products = index.catalog().products;
    // Server results replace the local search even when empty; the search text is then not used.
    if (serverResults) {
        std::vector<std::pair<size_t, const Product*>> placed;
        placed.reserve(serverResults->size());
        const size_t after = products.size();
        for (size_t i = 0; i < serverResults->size(); ++i) {
            const Product& p = (*serverResults)[i];
            // Known products take their catalog place, unknown ones follow in the server's order.
            // With 3 catalog products, an answer of unknown, place 2, place 0 gets the keys 3, 2,
            // 0 and is shown reversed.
            placed.emplace_back(index.placeOf(p.id()).value_or(after + i), &p);
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [place, product] : placed)
            shown.push_back(product);
    } else {
        const QString lowered = search.toLower();
        for (size_t i = 0; i < products.size(); ++i)
            if (lowered.isEmpty() || index.matches(i, lowered))
                shown.push_back(&products[i]);
    }
    // Applies to both sources; a product without a category is dropped by any specific choice.
    if (category != allCategories)
        std::erase_if(shown, [&](const Product* p) { return p->categoryName() != category; });
    return shown;
}

} // namespace pos_screen::detail
