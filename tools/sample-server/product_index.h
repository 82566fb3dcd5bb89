#pragma once

#include "http.h"

#include <QHash>
#include <QString>

#include <map>
#include <vector>

class Store;

// What the catalog routes look products up by, worked out once: each product's searchable text
// folded, its place in the counter's and in the name order, and its codes. It points into the
// store's rows, so it is made after the store stops growing; of a product only its place in the
// counter's order changes while the server runs.
class ProductIndex {
public:
    explicit ProductIndex(const Store& store);

    // The company's products whose name, code, barcode or brand holds the folded needle (every
    // one for an empty needle), in the counter's order: pos_position, then id. `enabled` keeps
    // only those switched on (1) or off (0); -1 keeps all.
    std::vector<const Json*> find(long long organizationId, const QString& needle,
                                  int enabled = -1) const;
    // Sorts products of find() by name, ignoring case and accents, ties by id.
    void sortByName(std::vector<const Json*>& products) const;
    // The company's enabled product whose barcode is the code, or whose code is it in any
    // letter case; the first in file order when both are someone's.
    const Json* byCode(long long organizationId, const QString& code) const;
    // The company's counter order read again from its products' pos_position.
    void counterChanged(long long organizationId);

private:
    struct Entry {
        const Json* row = nullptr;
        QString haystack; // folded name, code, barcode and brand, apart
        bool enabled = true;
    };
    struct Company {
        std::vector<Entry> counter;         // in the counter's order
        QHash<QString, qsizetype> barcodes; // → file position, enabled only
        QHash<QString, qsizetype> codes;    // case-folded → file position, enabled only
        std::vector<const Json*> rows;      // in file order
    };

    static void sortCounter(Company& company);

    std::map<long long, Company> _companies;
    QHash<const Json*, qsizetype> _nameRank;
};
