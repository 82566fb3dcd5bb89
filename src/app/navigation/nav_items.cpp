#include "navigation/nav_items.h"

namespace nav_items {

namespace {

NavItem entry(const char* label, const char* path, std::optional<char32_t> icon = std::nullopt,
              std::optional<OrgRole> minRole = std::nullopt,
              std::optional<Feature> feature = std::nullopt) {
    NavItem item;
    item.label = QString::fromUtf8(label);
    item.path = QString::fromUtf8(path);
    item.icon = icon;
    item.minRole = minRole;
    item.feature = feature;
    return item;
}

NavItem page(const char* label, const char* path, std::optional<OrgRole> minRole = std::nullopt,
             std::optional<Feature> feature = std::nullopt) {
    return entry(label, path, std::nullopt, minRole, feature);
}

QList<NavGroup> buildGroups() {
    const auto none = std::nullopt;

    NavItem products = entry("Productos", "/dashboard/catalogo", 0xE129);
    products.children = {
        page("Productos", "/dashboard/catalogo"),
        page("Categorías", "/dashboard/catalogo/categorias"),
        page("Personalizaciones", "/dashboard/catalogo/personalizaciones"),
        page("Unidades de medida", "/dashboard/catalogo/unidades", none, Feature::inventory),
    };

    NavItem reports = entry("Reportes", "/dashboard/reportes", 0xE2A3, OrgRole::supervisor);
    for (const auto& [label, path] : {
             std::pair{"Indicadores", "/dashboard/reportes"},
             std::pair{"Mes a mes", "/dashboard/reportes/meses"},
             std::pair{"Productos", "/dashboard/reportes/productos"},
             std::pair{"Categorías", "/dashboard/reportes/categorias"},
             std::pair{"Vendedores", "/dashboard/reportes/vendedores"},
             std::pair{"Clientes", "/dashboard/reportes/clientes"},
             std::pair{"Días y horas", "/dashboard/reportes/horarios"},
             std::pair{"Formas de pago", "/dashboard/reportes/pagos"},
         }) {
        reports.subItems << page(label, path, OrgRole::supervisor);
    }

    NavItem company = entry("Mi empresa", "/dashboard/empresa", 0xE154);
    company.children = {
        page("Datos y marca", "/dashboard/empresa"),
        page("Mi ecommerce", "/dashboard/empresa/ecommerce", OrgRole::admin, Feature::onlineStore),
        page("Actividad", "/dashboard/empresa/actividad", OrgRole::admin),
    };

    NavItem server = entry("Servidor", "/dashboard/plataforma/servidor", 0xE153);
    server.superAdminOnly = true;

    return {
        NavGroup{
            QStringLiteral("Operación"),
            {
                entry("Panel", "/dashboard", 0xE1C1),
                entry("Punto de venta", "/dashboard/ventas/nueva", 0xE15C),
                entry("Ventas", "/dashboard/ventas", 0xE3D3),
                entry("Pedidos en línea", "/dashboard/pedidos-en-linea", 0xE15B, OrgRole::seller,
                      Feature::onlineStore),
                entry("Cobros QR", "/dashboard/ventas/cobros-qr", 0xE1DF, OrgRole::supervisor,
                      Feature::qrPayments),
                entry("Descuentos", "/dashboard/descuentos", 0xE5B0, OrgRole::admin,
                      Feature::discountCodes),
                entry("Caja", "/dashboard/caja", 0xE204, none, Feature::cashRegister),
                entry("Clientes", "/dashboard/clientes", 0xE46E),
                entry("Gastos", "/dashboard/gastos", 0xE097, OrgRole::supervisor,
                      Feature::expenses),
                entry("Personal", "/dashboard/personal", 0xE09C, OrgRole::admin, Feature::staff),
            },
            false,
        },
        NavGroup{
            QStringLiteral("Catálogo e inventario"),
            {
                products,
                entry("Inventario", "/dashboard/inventario", 0xE2D0, none, Feature::inventory),
                entry("Menú digital", "/dashboard/menu-digital", 0xE05F, none,
                      Feature::digitalMenu),
                reports,
            },
            false,
        },
        NavGroup{
            QStringLiteral("Configuración"),
            {
                entry("Sucursales", "/dashboard/sucursales", 0xE3E4, OrgRole::supervisor,
                      Feature::branches),
                entry("Usuarios", "/dashboard/usuarios", 0xE1A4, OrgRole::supervisor),
                company,
            },
            false,
        },
        NavGroup{
            QStringLiteral("Plataforma"),
            {
                entry("Empresas", "/dashboard/plataforma/empresas", 0xE290),
                entry("Actividad super admin", "/dashboard/plataforma/actividad", 0xE45F),
                server,
            },
            true,
        },
    };
}

QList<NavItem> filtered(const QList<NavItem>& items, const TenantContext& context) {
    QList<NavItem> kept;
    for (const NavItem& item : items) {
        if (canSee(item, context))
            kept << item;
    }
    return kept;
}

} // namespace

const QList<NavGroup>& groups() {
    static const QList<NavGroup> catalogue = buildGroups();
    return catalogue;
}

const QList<NavItem>& extraItems() {
    static const QList<NavItem> extras{page("Mi perfil", "/dashboard/perfil"),
                                       page("Más", "/dashboard/mas")};
    return extras;
}

bool canSee(const NavItem& item, const TenantContext& context) {
    if (item.minRole && !context.reaches(*item.minRole))
        return false;
    if (item.feature && !context.hasFeature(*item.feature))
        return false;
    if (item.superAdminOnly)
        return context.isSuperAdmin();
    return true;
}

QList<NavGroup> visibleGroups(const TenantContext& context) {
    QList<NavGroup> visible;
    for (const NavGroup& group : groups()) {
        if (group.platformOnly && !context.isPlatformStaff())
            continue;
        NavGroup copy{group.title, {}, group.platformOnly};
        for (const NavItem& item : group.items) {
            if (!canSee(item, context))
                continue;
            NavItem kept = item;
            kept.children = filtered(item.children, context);
            kept.subItems = filtered(item.subItems, context);
            copy.items << kept;
        }
        if (!copy.items.isEmpty())
            visible << copy;
    }
    return visible;
}

std::optional<Found> itemFor(const QString& path) {
    for (const NavGroup& group : groups()) {
        for (const NavItem& item : group.items) {
            if (item.path == path)
                return Found{item, group.platformOnly};
        }
        for (const NavItem& item : group.items) {
            for (const NavItem& child : item.children) {
                if (child.path == path)
                    return Found{child, group.platformOnly};
            }
        }
        for (const NavItem& item : group.items) {
            for (const NavItem& sub : item.subItems) {
                if (sub.path == path)
                    return Found{item, group.platformOnly};
            }
        }
    }
    for (const NavItem& item : extraItems()) {
        if (item.path == path)
            return Found{item, false};
    }
    return std::nullopt;
}

QList<NavItem> allItems() {
    QList<NavItem> all;
    for (const NavGroup& group : groups()) {
        for (const NavItem& item : group.items) {
            all << item;
            all << item.children;
            all << item.subItems;
        }
    }
    all << extraItems();
    return all;
}

} // namespace nav_items
