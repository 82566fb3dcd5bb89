/*
 * Backs each role with one row of a fixed table, and the accessors look their text or level up
 * there by the role's index. Parsing from the server's text is handed to api_code::find for both
 * overloads.
 */
#include "models/org_role.h"

#include "models/api_code.h"

namespace {

struct Row {
    const char* member;
    QString api;
    QString label;
    int level;
    QString description;
};

// Row order must follow the indices of the constants, owner 0 to viewer 4, because the lookups are
// unchecked. The table is built on the first call and then shared.
const std::array<Row, 5>& _rows() {
    static const std::array<Row, 5> rows{{
        {"owner", QStringLiteral("OWNER"), QStringLiteral("Propietario"), 50,
         QStringLiteral("Control total. Único que puede ceder la propiedad.")},
        {"admin", QStringLiteral("ADMIN"), QStringLiteral("Administrador"), 40,
         QStringLiteral("Catálogo, precios, sucursales y usuarios.")},
        {"supervisor", QStringLiteral("SUPERVISOR"), QStringLiteral("Supervisor"), 30,
         QStringLiteral("Opera, mueve inventario y ve reportes. No toca precios.")},
        {"seller", QStringLiteral("SELLER"), QStringLiteral("Vendedor"), 20,
         QStringLiteral("Registra ventas y clientes en su sucursal.")},
        {"viewer", QStringLiteral("VIEWER"), QStringLiteral("Consulta"), 10,
         QStringLiteral("Solo lectura.")},
    }};
    return rows;
}

} // namespace

const std::array<OrgRole, 5>& OrgRole::values() {
    static constexpr std::array<OrgRole, 5> all{owner, admin, supervisor, seller, viewer};
    return all;
}

std::optional<OrgRole> OrgRole::fromApi(const json::Value& value) {
    return api_code::find<OrgRole>(value);
}

std::optional<OrgRole> OrgRole::fromApi(const QString& text) {
    return api_code::find<OrgRole>(text);
}

QString OrgRole::api() const {
    return _rows()[_index].api;
}

QString OrgRole::label() const {
    return _rows()[_index].label;
}

// Compare roles by this number and not by index(), which runs the other way: admin has index 1 and
// level 40, viewer index 4 and level 10.
int OrgRole::level() const {
    return _rows()[_index].level;
}

QString OrgRole::description() const {
    return _rows()[_index].description;
}

QString OrgRole::toString() const {
    return QStringLiteral("OrgRole.") + QLatin1String(_rows()[_index].member);
}
