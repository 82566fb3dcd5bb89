/*
 * Defines the navigation catalogue and answers which parts of it a user may see. `buildGroups`
 * writes the catalogue once, `groups` shares it, and the other functions walk it without changing
 * it. `visibleGroups` filters copies for the menus, `itemFor` finds the limits that belong to a
 * path, and `allItems` flattens the tree for routing. Because some paths appear more than once,
 * the order in which items are visited decides which one wins.
 */
#include "navigation/nav_items.h"

#include "style/icons.h"

namespace nav_items {

namespace {

NavItem entry(const char* label, const char* path, std::optional<char32_t> icon = std::nullopt,
              std::optional<OrgRole> minRole = std::nullopt,
              std::optional<Feature> feature = std::nullopt) {
    NavItem item;
    // The literals hold accented letters such as "Categorías", so they are decoded as UTF-8, not
    // Latin-1.
    item.label = QString::fromUtf8(label);
    item.path = QString::fromUtf8(path);
    item.icon = icon;
    item.minRole = minRole;
    item.feature = feature;
    return item;
}

// For children and sub-items, which carry no icon; leaving that argument out lets the role come
// third.
NavItem page(const char* label, const char* path, std::optional<OrgRole> minRole = std::nullopt,
             std::optional<Feature> feature = std::nullopt) {
    return entry(label, path, std::nullopt, minRole, feature);
}

QList<NavGroup> buildGroups() {
    // Fills the role's position where an entry needs a module but no role.
    const auto none = std::nullopt;

    NavItem products = entry("Productos", "/dashboard/catalogo", icons::package);
    // The first child repeats its parent's path so that the page also appears among its own
    // children. Lookups and routes take the parent for that path, so both entries should keep the
    // same limits.
    products.children = {
        page("Productos", "/dashboard/catalogo"),
        page("Categorías", "/dashboard/catalogo/categorias"),
        page("Personalizaciones", "/dashboard/catalogo/personalizaciones"),
        page("Unidades de medida", "/dashboard/catalogo/unidades", none, Feature::inventory),
    };

    NavItem reports =
        entry("Reportes", "/dashboard/reportes", icons::chartColumn, OrgRole::supervisor);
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
        // The role is repeated on each tab because `canSee` does not consult the parent, and a
        // tab's route hands the tab itself to the gate.
        reports.subItems << page(label, path, OrgRole::supervisor);
    }

    NavItem company = entry("Mi empresa", "/dashboard/empresa", icons::settings);
    // Children have limits of their own: a user without any role still sees "Datos y marca", while
    // the other two need the admin role.
    company.children = {
        page("Datos y marca", "/dashboard/empresa"),
        page("Mi ecommerce", "/dashboard/empresa/ecommerce", OrgRole::admin, Feature::onlineStore),
        page("Actividad", "/dashboard/empresa/actividad", OrgRole::admin),
    };

    NavItem server = entry("Servidor", "/dashboard/plataforma/servidor", icons::server);
    // The group already keeps out those who are not platform staff; this narrows the page further,
    // so "SUPPORT" sees the group without it.
    server.superAdminOnly = true;

    // The flag closing each group is `platformOnly`, true just for the last one. Groups and items
    // appear in the menus in the order written here.
    return {
        NavGroup{
            QStringLiteral("Operación"),
            {
                entry("Panel", "/dashboard", icons::layoutDashboard),
                entry("Punto de venta", "/dashboard/ventas/nueva", icons::shoppingCart),
                entry("Ventas", "/dashboard/ventas", icons::receipt),
                entry("Pedidos en línea", "/dashboard/pedidos-en-linea", icons::shoppingBag,
                      OrgRole::seller, Feature::onlineStore),
                entry("Cobros QR", "/dashboard/ventas/cobros-qr", icons::qrCode,
                      OrgRole::supervisor, Feature::qrPayments),
                entry("Descuentos", "/dashboard/descuentos", icons::ticketPercent, OrgRole::admin,
                      Feature::discountCodes),
                entry("Caja", "/dashboard/caja", icons::wallet, none, Feature::cashRegister),
                entry("Clientes", "/dashboard/clientes", icons::usersRound),
                entry("Gastos", "/dashboard/gastos", icons::coins, OrgRole::supervisor,
                      Feature::expenses),
                entry("Personal", "/dashboard/personal", icons::contact, OrgRole::admin,
                      Feature::staff),
            },
            false,
        },
        NavGroup{
            QStringLiteral("Catálogo e inventario"),
            {
                products,
                entry("Inventario", "/dashboard/inventario", icons::boxes, none,
                      Feature::inventory),
                entry("Menú digital", "/dashboard/menu-digital", icons::bookOpen, none,
                      Feature::digitalMenu),
                reports,
            },
            false,
        },
        NavGroup{
            QStringLiteral("Configuración"),
            {
                entry("Sucursales", "/dashboard/sucursales", icons::store, OrgRole::supervisor,
                      Feature::branches),
                entry("Usuarios", "/dashboard/usuarios", icons::users, OrgRole::supervisor),
                company,
            },
            false,
        },
        NavGroup{
            QStringLiteral("Plataforma"),
            {
                entry("Empresas", "/dashboard/plataforma/empresas", icons::building2),
                entry("Actividad super admin", "/dashboard/plataforma/actividad",
                      icons::scrollText),
                server,
            },
            true,
        },
    };
}

// Goes one level deep: the kept items' own children are not filtered.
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
    // Built on first use and never changed, so references to the catalogue stay valid between
    // calls.
    static const QList<NavGroup> catalogue = buildGroups();
    return catalogue;
}

const QList<NavItem>& extraItems() {
    static const QList<NavItem> extras{page("Mi perfil", "/dashboard/perfil"),
                                       page("Más", "/dashboard/mas")};
    return extras;
}

// Every limit that is set must pass, and one that is not set lets everybody through. Only the item
// itself is examined: a caller must check its parent and the group's `platformOnly` separately.
bool canSee(const NavItem& item, const TenantContext& context) {
    if (item.minRole && !context.reaches(*item.minRole))
        return false;
    // Platform staff pass the role test above but not this one: a module missing from the context
    // hides the item from them too.
    if (item.feature && !context.hasFeature(*item.feature))
        return false;
    if (item.superAdminOnly)
        return context.isSuperAdmin();
    return true;
}

// For a context with no roles and no modules, the platform group is skipped, "Reportes" goes
// because it needs a role, and "Mi empresa" stays with one child, "Datos y marca".
QList<NavGroup> visibleGroups(const TenantContext& context) {
    QList<NavGroup> visible;
    for (const NavGroup& group : groups()) {
        if (group.platformOnly && !context.isPlatformStaff())
            continue;
        NavGroup copy{group.title, {}, group.platformOnly};
        for (const NavItem& item : group.items) {
            if (!canSee(item, context))
                continue;
            // A copy, because the shared catalogue must keep its full lists for the next user.
            NavItem kept = item;
            kept.children = filtered(item.children, context);
            kept.subItems = filtered(item.subItems, context);
            copy.items << kept;
        }
        // A group whose items are all hidden is left out, so no title stands over an empty
        // section.
        if (!copy.items.isEmpty())
            visible << copy;
    }
    return visible;
}

// Within a group, top-level items are tried first, then children, then sub-items. So
// "/dashboard/catalogo" finds the parent "Productos" and not the child with the same path, while
// "/dashboard/catalogo/unidades" finds the child with its inventory limit.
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
                // A tab answers with its parent page: "/dashboard/reportes/meses" returns
                // "Reportes", not "Mes a mes".
                if (sub.path == path)
                    return Found{item, group.platformOnly};
            }
        }
    }
    // These pages stand outside the groups, so they are never for platform staff alone.
    for (const NavItem& item : extraItems()) {
        if (item.path == path)
            return Found{item, false};
    }
    return std::nullopt;
}

// Each item comes before its children and sub-items. The router keeps the first item with a given
// path, so this order makes the parent own a shared one. Duplicates are left in for the caller to
// skip, and the groups' `platformOnly` flag is not part of the result.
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
