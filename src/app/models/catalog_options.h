#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// The short option lists ("…/select-data") that the catalog forms and the sale terminal offer.

class Category {
public:
    Category();

    static Category fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }

    bool operator==(const Category&) const = default;

private:
    qint64 _id = 0;
    QString _name;
};

class Unit {
public:
    Unit();

    static Unit fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    const QString& symbol() const { return _symbol; }

    bool operator==(const Unit&) const = default;

private:
    qint64 _id = 0;
    QString _name;
    QString _symbol;
};

class BranchOption {
public:
    BranchOption();

    static BranchOption fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    bool isDefault() const { return _isDefault; }

    bool operator==(const BranchOption&) const = default;

private:
    qint64 _id = 0;
    QString _name;
    bool _isDefault = false;
};

// A warehouse, owned by one branch and possibly shared with others for selling.
class WarehouseOption {
public:
    WarehouseOption();

    static WarehouseOption fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    bool isDefault() const { return _isDefault; }
    bool allowsSales() const { return _allowsSales; }
    // The branch that owns the warehouse.
    qint64 branchId() const { return _branchId; }
    const QString& branchName() const { return _branchName; }
    // Other branches the warehouse is shared with, in the server's order.
    const std::vector<qint64>& sharedBranchIds() const { return _sharedBranchIds; }

    bool sellsFrom(qint64 branchId) const;

    bool operator==(const WarehouseOption&) const = default;

private:
    qint64 _id = 0;
    QString _name;
    bool _isDefault = false;
    bool _allowsSales = true;
    qint64 _branchId = 0;
    QString _branchName;
    std::vector<qint64> _sharedBranchIds;
};

class CustomerOption {
public:
    CustomerOption();
    // A customer saved just now, as the pickers offer it.
    CustomerOption(qint64 id, QString name, std::optional<QString> hint, bool isWalkIn);

    static CustomerOption fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    // Document and phone, "CI 123 · 777"; absent when the customer has neither.
    const std::optional<QString>& hint() const { return _hint; }
    // The shop's walk-in customer.
    bool isWalkIn() const { return _isWalkIn; }

    bool operator==(const CustomerOption&) const = default;

private:
    qint64 _id = 0;
    QString _name;
    std::optional<QString> _hint;
    bool _isWalkIn = false;
};
