#include "models/stock_movement.h"

#include "models/json.h"

StockMovement::StockMovement()
    : _type(QStringLiteral("ENTRY")), _quantity(QStringLiteral("0")),
      _balanceAfter(QStringLiteral("0")), _warehouseName(QStringLiteral("—")),
      _productName(QStringLiteral("—")) {}

const labels::CodeTable& StockMovement::typeLabels() {
    static const labels::CodeTable table{
        {QStringLiteral("ENTRY"), QStringLiteral("Ingreso")},
        {QStringLiteral("EXIT"), QStringLiteral("Salida")},
        {QStringLiteral("ADJUSTMENT"), QStringLiteral("Ajuste")},
        {QStringLiteral("SALE"), QStringLiteral("Venta")},
        {QStringLiteral("SALE_RETURN"), QStringLiteral("Devolución")},
        {QStringLiteral("TRANSFER_IN"), QStringLiteral("Traspaso recibido")},
        {QStringLiteral("TRANSFER_OUT"), QStringLiteral("Traspaso enviado")},
    };
    return table;
}

StockMovement StockMovement::fromJson(const json::Value& value) {
    const auto text = [&value](std::string_view key) {
        return json::asString(json::at(value, key));
    };
    const json::Value& product = json::at(value, "product");
    StockMovement movement;
    movement._id = json::asInt(json::at(value, "id")).value_or(0);
    movement._type = text("type").value_or(movement._type);
    movement._quantity = text("quantity").value_or(movement._quantity);
    movement._balanceAfter = text("balance_after").value_or(movement._balanceAfter);
    movement._reference = text("reference");
    movement._notes = text("notes");
    movement._created = text("created");
    movement._saleId = json::asInt(json::at(json::at(value, "sale"), "id"));
    movement._warehouseName = json::asString(json::at(json::at(value, "warehouse"), "name"))
                                  .value_or(movement._warehouseName);
    movement._productName =
        json::asString(json::at(product, "name")).value_or(movement._productName);
    movement._unitSymbol = json::asString(json::at(json::at(product, "unit"), "symbol"));
    return movement;
}

QString StockMovement::typeLabel() const {
    return labels::labelOf(typeLabels(), _type);
}
