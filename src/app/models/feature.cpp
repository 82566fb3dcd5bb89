/*
 * Gives each Feature its server code, its Spanish label and its member name from one table. A
 * Feature holds an index into that table, so the row order is part of the contract: api, label and
 * toString all read the row at the index without a bounds check. Parsing goes the other way
 * through api_code::find and yields an optional.
 */
#include "models/feature.h"

#include "models/api_code.h"

namespace {

struct Row {
    const char* member;
    QString api;
    QString label;
};

// Rows follow the order of the list in values(); index 3, for example, is cashRegister with the
// label "Caja". Inserting or moving a row alone would give later features the wrong code and
// label. A row too few still compiles, leaving a null member name and empty texts at the end. The
// table is built on the first call and then shared.
const std::array<Row, Feature::count>& _rows() {
    static const std::array<Row, Feature::count> rows{{
        {"billing", QStringLiteral("BILLING"), QStringLiteral("Facturación")},
        {"inventory", QStringLiteral("INVENTORY"), QStringLiteral("Inventario")},
        {"branches", QStringLiteral("BRANCHES"), QStringLiteral("Sucursales")},
        {"cashRegister", QStringLiteral("CASH_REGISTER"), QStringLiteral("Caja")},
        {"qrPayments", QStringLiteral("QR_PAYMENTS"), QStringLiteral("Cobro QR")},
        {"staff", QStringLiteral("STAFF"), QStringLiteral("Personal")},
        {"offlineQr", QStringLiteral("OFFLINE_QR"), QStringLiteral("QR sin conexión")},
        {"expenses", QStringLiteral("EXPENSES"), QStringLiteral("Gastos")},
        {"discountCodes", QStringLiteral("DISCOUNT_CODES"), QStringLiteral("Códigos de descuento")},
        {"mixedPayments", QStringLiteral("MIXED_PAYMENTS"), QStringLiteral("Pago mixto")},
        {"combos", QStringLiteral("COMBOS"), QStringLiteral("Combos")},
        {"cashCarryover", QStringLiteral("CASH_CARRYOVER"),
         QStringLiteral("Saldo anterior de caja")},
        {"digitalMenu", QStringLiteral("DIGITAL_MENU"), QStringLiteral("Menú digital")},
        {"onlineStore", QStringLiteral("ONLINE_STORE"), QStringLiteral("Tienda en línea")},
    }};
    return rows;
}

} // namespace

const std::array<Feature, Feature::count>& Feature::values() {
    static constexpr std::array<Feature, count> all{
        billing, inventory,     branches,    cashRegister,  qrPayments,
        staff,   offlineQr,     expenses,    discountCodes, mixedPayments,
        combos,  cashCarryover, digitalMenu, onlineStore,
    };
    return all;
}

std::optional<Feature> Feature::fromApi(const json::Value& value) {
    return api_code::find<Feature>(value);
}

std::optional<Feature> Feature::fromApi(const QString& text) {
    return api_code::find<Feature>(text);
}

QString Feature::api() const {
    return _rows()[_index].api;
}

QString Feature::label() const {
    return _rows()[_index].label;
}

// The cash register feature, for example, gives "Feature.cashRegister", the member name rather
// than the server code.
QString Feature::toString() const {
    return QStringLiteral("Feature.") + QLatin1String(_rows()[_index].member);
}
