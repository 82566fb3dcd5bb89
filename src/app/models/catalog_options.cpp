/*
 * Builds the entries offered in choice lists: categories, units, branches, warehouses and
 * customers. Each reader takes one JSON object and falls back to id 0 and a dash for a missing
 * name, so a row has something to show. Warehouses also gather the branches they are shared with,
 * and customers get a hint line put together from document and phone.
 */
#include "models/catalog_options.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

#include <QStringList>

#include <algorithm>

namespace {

QString dash() {
    return QStringLiteral("—");
}

} // namespace

// Starts with the dash as well, so a default-built entry looks like one read without a name.
Category::Category() : _name(dash()) {}

Category Category::fromJson(const json::Value& value) {
    Category category;
    category._id = fields::integer(value, "id", 0);
    category._name = fields::text(value, "name", dash());
    return category;
}

Unit::Unit() : _name(dash()) {}

Unit Unit::fromJson(const json::Value& value) {
    Unit unit;
    unit._id = fields::integer(value, "id", 0);
    unit._name = fields::text(value, "name", dash());
    unit._symbol = fields::text(value, "symbol", QString());
    return unit;
}

BranchOption::BranchOption() : _name(dash()) {}

BranchOption BranchOption::fromJson(const json::Value& value) {
    BranchOption branch;
    branch._id = fields::integer(value, "id", 0);
    branch._name = fields::text(value, "name", dash());
    branch._isDefault = json::boolOrFalse(json::at(value, "is_default"));
    return branch;
}

WarehouseOption::WarehouseOption() : _name(dash()), _branchName(dash()) {}

WarehouseOption WarehouseOption::fromJson(const json::Value& value) {
    const json::Value& branch = json::at(value, "branch");
    WarehouseOption warehouse;
    warehouse._id = fields::integer(value, "id", 0);
    warehouse._name = fields::text(value, "name", dash());
    warehouse._isDefault = json::boolOrFalse(json::at(value, "is_default"));
    // Read differently from is_default: a warehouse allows sales unless the server says false.
    warehouse._allowsSales = json::trueUnlessFalse(json::at(value, "allows_sales"));
    warehouse._branchId = fields::integer(branch, "id", 0);
    warehouse._branchName = fields::text(branch, "name", dash());
    const json::Value& shares = json::at(value, "shares");
    if (shares.is_array()) {
        for (const auto& share : shares) {
            // Read without a fallback, so a share lacking a branch id is skipped instead of adding
            // 0 to the list.
            if (const auto id = fields::integer(json::at(share, "branch"), "id"))
                warehouse._sharedBranchIds.push_back(*id);
        }
    }
    return warehouse;
}

// True for the warehouse's own branch and those it is shared with: own branch 3 and shares 5 and 7
// accept 3, 5 and 7 but not 4. The allows_sales flag is not consulted, so callers that need it
// must test it too.
bool WarehouseOption::sellsFrom(qint64 branchId) const {
    return _branchId == branchId || std::find(_sharedBranchIds.begin(), _sharedBranchIds.end(),
                                              branchId) != _sharedBranchIds.end();
}

CustomerOption::CustomerOption() : _name(dash()) {}

CustomerOption::CustomerOption(qint64 id, QString name, std::optional<QString> hint, bool isWalkIn)
    : _id(id), _name(std::move(name)), _hint(std::move(hint)), _isWalkIn(isWalkIn) {}

CustomerOption CustomerOption::fromJson(const json::Value& value) {
    CustomerOption customer;
    customer._id = fields::integer(value, "id", 0);
    customer._name = fields::text(value, "name", dash());
    QStringList parts;
    const QString document = fields::text(value, "document", QString());
    if (!document.isEmpty()) {
        const QString type = fields::text(value, "document_type", QString());
        // Trimming removes the leading space when there is no type: "NIT" and "123" give "NIT
        // 123", no type gives "123".
        const QString part = (type + u' ' + document).trimmed();
        // A document of blanks alone would leave a stray separator.
        if (!part.isEmpty())
            parts.append(part);
    }
    const QString phone = fields::text(value, "phone", QString());
    if (!phone.isEmpty())
        parts.append(phone);
    // With neither part the hint stays absent rather than empty; with both it reads like "NIT 123
    // · 70000000".
    if (!parts.isEmpty())
        customer._hint = parts.join(QStringLiteral(" · "));
    customer._isWalkIn = json::boolOrFalse(json::at(value, "is_walk_in"));
    return customer;
}
