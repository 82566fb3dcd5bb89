#include "models/catalog_options.h"

#include "models/json.h"

#include <QStringList>

#include <algorithm>

namespace {

QString dash() {
    return QStringLiteral("—");
}

QString nameOf(const json::Value& value) {
    return json::asString(json::at(value, "name")).value_or(dash());
}

qint64 idOf(const json::Value& value) {
    return json::asInt(json::at(value, "id")).value_or(0);
}

} // namespace

Category::Category() : _name(dash()) {}

Category Category::fromJson(const json::Value& value) {
    Category category;
    category._id = idOf(value);
    category._name = nameOf(value);
    return category;
}

Unit::Unit() : _name(dash()) {}

Unit Unit::fromJson(const json::Value& value) {
    Unit unit;
    unit._id = idOf(value);
    unit._name = nameOf(value);
    unit._symbol = json::asString(json::at(value, "symbol")).value_or(QString());
    return unit;
}

BranchOption::BranchOption() : _name(dash()) {}

BranchOption BranchOption::fromJson(const json::Value& value) {
    BranchOption branch;
    branch._id = idOf(value);
    branch._name = nameOf(value);
    branch._isDefault = json::boolOrFalse(json::at(value, "is_default"));
    return branch;
}

WarehouseOption::WarehouseOption() : _name(dash()), _branchName(dash()) {}

WarehouseOption WarehouseOption::fromJson(const json::Value& value) {
    const json::Value& branch = json::at(value, "branch");
    WarehouseOption warehouse;
    warehouse._id = idOf(value);
    warehouse._name = nameOf(value);
    warehouse._isDefault = json::boolOrFalse(json::at(value, "is_default"));
    warehouse._allowsSales = json::trueUnlessFalse(json::at(value, "allows_sales"));
    warehouse._branchId = idOf(branch);
    warehouse._branchName = nameOf(branch);
    const json::Value& shares = json::at(value, "shares");
    if (shares.is_array()) {
        for (const auto& share : shares) {
            if (const auto id = json::asInt(json::at(json::at(share, "branch"), "id")))
                warehouse._sharedBranchIds.push_back(*id);
        }
    }
    return warehouse;
}

bool WarehouseOption::sellsFrom(qint64 branchId) const {
    return _branchId == branchId || std::find(_sharedBranchIds.begin(), _sharedBranchIds.end(),
                                              branchId) != _sharedBranchIds.end();
}

CustomerOption::CustomerOption() : _name(dash()) {}

CustomerOption CustomerOption::fromJson(const json::Value& value) {
    CustomerOption customer;
    customer._id = idOf(value);
    customer._name = nameOf(value);
    QStringList parts;
    const QString document = json::asString(json::at(value, "document")).value_or(QString());
    if (!document.isEmpty()) {
        const QString type = json::asString(json::at(value, "document_type")).value_or(QString());
        const QString part = (type + u' ' + document).trimmed();
        // A document of blanks alone would leave a stray separator.
        if (!part.isEmpty())
            parts.append(part);
    }
    const QString phone = json::asString(json::at(value, "phone")).value_or(QString());
    if (!phone.isEmpty())
        parts.append(phone);
    if (!parts.isEmpty())
        customer._hint = parts.join(QStringLiteral(" · "));
    customer._isWalkIn = json::boolOrFalse(json::at(value, "is_walk_in"));
    return customer;
}
