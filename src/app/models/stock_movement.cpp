/*
 * Reads one stock ledger entry from a JSON value and gives its type code a Spanish label. The
 * constructor sets the placeholder texts, and `fromJson` starts from such an object and hands
 * those same texts back as fallbacks, so each default is written once. Quantities and balances
 * stay text from end to end; no arithmetic happens here.
 */
#include "models/stock_movement.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

StockMovement::StockMovement()
    : _type(QStringLiteral("ENTRY")), _quantity(QStringLiteral("0")),
      _balanceAfter(QStringLiteral("0")), _warehouseName(QStringLiteral("—")),
      _productName(QStringLiteral("—")) {}

const labels::CodeTable& StockMovement::typeLabels() {
    // Built on the first call and shared by later ones, so the reference may be kept while the
    // program runs.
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
    const json::Value& product = json::at(value, "product");
    StockMovement movement;
    movement._id = fields::integer(value, "id", 0);
    movement._type = fields::text(value, "type", movement._type);
    movement._quantity = fields::text(value, "quantity", movement._quantity);
    movement._balanceAfter = fields::text(value, "balance_after", movement._balanceAfter);
    // Without a fallback the field stays optional, which keeps an absent reference distinct from a
    // text to show.
    movement._reference = fields::text(value, "reference");
    movement._notes = fields::text(value, "notes");
    movement._created = fields::text(value, "created");
    movement._saleId = fields::integer(json::at(value, "sale"), "id");
    movement._warehouseName =
        fields::text(json::at(value, "warehouse"), "name", movement._warehouseName);
    movement._productName = fields::text(product, "name", movement._productName);
    // The symbol sits two levels down, at product.unit.symbol.
    movement._unitSymbol = fields::text(json::at(product, "unit"), "symbol");
    return movement;
}

QString StockMovement::typeLabel() const {
    // Looks up the raw code: "SALE_RETURN" reads "Devolución".
    return labels::labelOf(typeLabels(), _type);
}
