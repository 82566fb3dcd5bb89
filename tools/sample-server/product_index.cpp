/*
 * Builds search structures over the store's products once and answers lookups from them, grouped
 * by company. Text search walks the counter entries, so its results come out in counter order, and
 * sortByName reorders them with ranks worked out at the start. Code lookups go through hashes that
 * hold positions in the company's rows, a list that keeps file order. Only the counter entries are
 * sorted again when positions change, which leaves the hashes and ranks valid.
 */
#include "product_index.h"

#include "server.h"
#include "store.h"

#include <algorithm>

namespace {

// Between fields, so that a needle never matches across two of them.
constexpr QChar apart = QChar(0x1F);

} // namespace

ProductIndex::ProductIndex(const Store& store) {
    const std::vector<const Json*> all = store.rows("products");
    for (const Json* p : all) {
        Company& company = _companies[row::integer(*p, "organization_id")];
        // Taken before the enabled check, as disabled products fill a place in rows too; the
        // hashes rely on these positions.
        const qsizetype at = qsizetype(company.rows.size());
        company.rows.push_back(p);
        Entry entry;
        entry.row = p;
        entry.enabled = row::value(*p, "enabled") != false;
        // The separator keeps the name "cola" and the code "12" from matching the needle "la12".
        for (const char* key : {"name", "code", "barcode", "brand"})
            entry.haystack += folded(QString::fromStdString(row::text(*p, key))) + apart;
        company.counter.push_back(std::move(entry));
        if (row::value(*p, "enabled") == false)
            continue;
        // The first product in file order keeps a repeated barcode, and empty ones are not
        // indexed. Barcodes match exactly, codes in any letter case.
        if (const QString barcode = QString::fromStdString(row::text(*p, "barcode"));
            !barcode.isEmpty() && !company.barcodes.contains(barcode))
            company.barcodes.insert(barcode, at);
        if (const QString code = QString::fromStdString(row::text(*p, "code")).toCaseFolded();
            !code.isEmpty() && !company.codes.contains(code))
            company.codes.insert(code, at);
    }
    for (auto& [id, company] : _companies)
        sortCounter(company);

    // Each name is folded once here, not at every comparison of the sort.
    std::vector<std::pair<QString, const Json*>> byName;
    byName.reserve(all.size());
    for (const Json* p : all)
        byName.emplace_back(folded(QString::fromStdString(row::text(*p, "name"))), p);
    std::sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) {
        return std::pair(std::cref(a.first), row::id(*a.second)) <
               std::pair(std::cref(b.first), row::id(*b.second));
    });
    // One ranking covers the products of all companies; the relative order still holds within any
    // subset.
    for (qsizetype i = 0; i < qsizetype(byName.size()); ++i)
        _nameRank.insert(byName[std::size_t(i)].second, i);
}

// Reads pos_position from the live rows, so a changed position shows in find() only after this has
// run again.
void ProductIndex::sortCounter(Company& company) {
    std::stable_sort(company.counter.begin(), company.counter.end(),
                     [](const Entry& a, const Entry& b) {
                         return std::pair(row::integer(*a.row, "pos_position"), row::id(*a.row)) <
                                std::pair(row::integer(*b.row, "pos_position"), row::id(*b.row));
                     });
}

void ProductIndex::counterChanged(long long organizationId) {
    if (const auto company = _companies.find(organizationId); company != _companies.end())
        sortCounter(company->second);
}

std::vector<const Json*> ProductIndex::find(long long organizationId, const QString& needle,
                                            int enabled) const {
    std::vector<const Json*> out;
    const auto company = _companies.find(organizationId);
    // A needle holding the separator could match across fields, so it finds nothing.
    if (company == _companies.end() || needle.contains(apart))
        return out;
    for (const Entry& entry : company->second.counter)
        if ((enabled < 0 || entry.enabled == (enabled == 1)) &&
            (needle.isEmpty() || entry.haystack.contains(needle)))
            out.push_back(entry.row);
    return out;
}

// Compares ranks, not text. A row that the index did not see would get the hash's default, 0, and
// sort level with the first name.
void ProductIndex::sortByName(std::vector<const Json*>& products) const {
    std::sort(products.begin(), products.end(), [this](const Json* a, const Json* b) {
        return _nameRank.value(a) < _nameRank.value(b);
    });
}

const Json* ProductIndex::byCode(long long organizationId, const QString& code) const {
    const auto company = _companies.find(organizationId);
    if (company == _companies.end() || code.isEmpty())
        return nullptr;
    const Company& c = company->second;
    const qsizetype barcode = c.barcodes.value(code, -1);
    const qsizetype own = c.codes.value(code.toCaseFolded(), -1);
    // With both hits the lower file position wins: a barcode at 7 and a code at 3 give row 3. A -1
    // means no hit and must not enter the min.
    const qsizetype first = barcode < 0 ? own : own < 0 ? barcode : std::min(barcode, own);
    return first < 0 ? nullptr : c.rows[std::size_t(first)];
}
