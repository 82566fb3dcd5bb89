#pragma once

#include "core/json/json_value.h"
#include "core/labels.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// One entry of a warehouse's stock ledger, a row of the "/inventory/movements" pages.
class StockMovement {
public:
    StockMovement();

    static StockMovement fromJson(const json::Value& value);

    // The movement type codes with their Spanish labels, in display order.
    static const labels::CodeTable& typeLabels();

    qint64 id() const { return _id; }
    // The server's code as it came, so that a type the client does not know still reads.
    const QString& type() const { return _type; }
    const QString& quantity() const { return _quantity; }
    // The stock after the movement.
    const QString& balanceAfter() const { return _balanceAfter; }
    const std::optional<QString>& reference() const { return _reference; }
    const std::optional<QString>& notes() const { return _notes; }
    const std::optional<QString>& created() const { return _created; }
    // The sale that moved the stock.
    std::optional<qint64> saleId() const { return _saleId; }
    const QString& warehouseName() const { return _warehouseName; }
    const QString& productName() const { return _productName; }
    const std::optional<QString>& unitSymbol() const { return _unitSymbol; }

    // The type's label, or the code itself when the table lacks it.
    QString typeLabel() const;

    bool operator==(const StockMovement&) const = default;

private:
    qint64 _id = 0;
    QString _type;
    QString _quantity;
    QString _balanceAfter;
    std::optional<QString> _reference;
    std::optional<QString> _notes;
    std::optional<QString> _created;
    std::optional<qint64> _saleId;
    QString _warehouseName;
    QString _productName;
    std::optional<QString> _unitSymbol;
};
