#include "navigation/page_table.h"

#include "navigation/nav_items.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

namespace navigation {

namespace {

QHash<QString, ScreenFactory>& factories() {
    static QHash<QString, ScreenFactory> registered;
    return registered;
}

ScreenRow row(const char* path, const char* screen, ScreenArgument argument = ScreenArgument::none,
              bool flag = false) {
    return ScreenRow{QString::fromLatin1(path), QString::fromLatin1(screen), argument, flag};
}

PlaceholderBuilder& placeholderFactory() {
    static PlaceholderBuilder factory;
    return factory;
}

// The placeholder tells which screen it stands for and with what.
QWidget* comingSoon(const ScreenArgs& args) {
    QWidget* page = placeholderFactory() ? placeholderFactory()(args.item) : nullptr;
    if (!page) {
        page = new QWidget;
        page->setObjectName(QStringLiteral("screenPlaceholder"));
    }
    page->setProperty("screenArgs", QVariant::fromValue(args));
    return page;
}

} // namespace

void setPlaceholderFactory(PlaceholderBuilder placeholder) {
    placeholderFactory() = std::move(placeholder);
}

const QList<ScreenRow>& screenRows() {
    using A = ScreenArgument;
    static const QList<ScreenRow> rows{
        row("/dashboard", "DashboardScreen", A::query),
        row("/dashboard/ventas", "SalesScreen", A::query),
        row("/dashboard/clientes", "CustomersScreen", A::query),
        row("/dashboard/caja", "CashScreen"),
        row("/dashboard/ventas/nueva", "PosScreen"),
        row("/dashboard/ventas/cobros-qr", "QrChargesScreen"),
        row("/dashboard/inventario", "InventoryScreen", A::query),
        row("/dashboard/catalogo", "ProductsScreen", A::query),
        row("/dashboard/catalogo/categorias", "SimpleCatalogScreen", A::flag, false),
        row("/dashboard/catalogo/unidades", "SimpleCatalogScreen", A::flag, true),
        row("/dashboard/catalogo/personalizaciones", "ModifierGroupsScreen"),
        row("/dashboard/descuentos", "DiscountsScreen"),
        row("/dashboard/gastos", "ExpensesScreen"),
        row("/dashboard/personal", "StaffScreen"),
        row("/dashboard/plataforma/servidor", "ServerStatusScreen"),
        row("/dashboard/reportes/productos", "ProductsReportScreen", A::query),
        row("/dashboard/reportes", "ReportsScreen"),
        row("/dashboard/reportes/clientes", "CustomersReportScreen"),
        row("/dashboard/reportes/meses", "MonthsReportScreen"),
        row("/dashboard/reportes/categorias", "CategoriesReportScreen"),
        row("/dashboard/reportes/vendedores", "SellersReportScreen"),
        row("/dashboard/reportes/horarios", "HoursReportScreen"),
        row("/dashboard/reportes/pagos", "PaymentsReportScreen"),
        row("/dashboard/pedidos-en-linea", "OnlineOrdersScreen"),
        row("/dashboard/menu-digital", "DigitalMenuScreen"),
        row("/dashboard/sucursales", "BranchesScreen"),
        row("/dashboard/usuarios", "UsersScreen"),
        row("/dashboard/empresa", "CompanyScreen"),
        row("/dashboard/empresa/actividad", "ActivityScreen", A::flag, false),
        row("/dashboard/empresa/ecommerce", "EcommerceScreen"),
        row("/dashboard/perfil", "ProfileScreen"),
        row("/dashboard/mas", "MoreScreen"),
        row("/dashboard/plataforma/empresas", "CompaniesScreen"),
        row("/dashboard/plataforma/actividad", "ActivityScreen", A::flag, true),
    };
    return rows;
}

const QList<DetailRoute>& detailRoutes() {
    static const QList<DetailRoute> routes{
        {QStringLiteral("/dashboard/ventas/:id"), QStringLiteral("/dashboard/ventas"),
         QStringLiteral("SaleDetailScreen"), QStringLiteral("Venta")},
        {QStringLiteral("/dashboard/clientes/:id"), QStringLiteral("/dashboard/clientes"),
         QStringLiteral("CustomerAccountScreen"), QStringLiteral("Cliente")},
        {QStringLiteral("/dashboard/caja/:id"), QStringLiteral("/dashboard/caja"),
         QStringLiteral("CashReportScreen"), QStringLiteral("Turno de caja")},
        {QStringLiteral("/dashboard/personal/:id"), QStringLiteral("/dashboard/personal"),
         QStringLiteral("WorkerScreen"), QStringLiteral("Trabajador")},
    };
    return routes;
}

void setScreenFactory(const QString& path, ScreenFactory factory) {
    if (factory)
        factories().insert(path, std::move(factory));
    else
        factories().remove(path);
}

ScreenArgs screenArgsFor(const NavItem& item, const router::RouterState& state) {
    ScreenArgs args;
    args.item = item;
    for (const ScreenRow& candidate : screenRows()) {
        if (candidate.path != item.path)
            continue;
        args.screen = candidate.screen;
        if (candidate.argument == ScreenArgument::query) {
            args.query = state.queryParameters();
            args.queryText = state.queryText();
        }
        args.flag = candidate.flag;
        break;
    }
    return args;
}

ScreenArgs detailArgsFor(const DetailRoute& route, const NavItem& item,
                         const router::RouterState& state) {
    ScreenArgs args;
    args.screen = route.screen;
    args.item = item;
    bool number = false;
    const qint64 id = state.param(QStringLiteral("id")).toLongLong(&number, 10);
    args.id = number ? id : 0;
    return args;
}

QWidget* buildScreen(const QString& path, const ScreenArgs& args,
                     const std::function<QWidget*()>& placeholder) {
    const auto found = factories().constFind(path);
    QWidget* screen = found != factories().constEnd() ? (*found)(args) : nullptr;
    return screen ? screen : placeholder();
}

QWidget* screenFor(const NavItem& item, const router::RouterState& state) {
    const ScreenArgs args = screenArgsFor(item, state);
    return buildScreen(item.path, args, [&args] { return comingSoon(args); });
}

QWidget* detailScreenFor(const DetailRoute& route, const NavItem& item,
                         const router::RouterState& state) {
    const ScreenArgs args = detailArgsFor(route, item, state);
    return buildScreen(route.path, args, [&args] { return comingSoon(args); });
}

QString titleFor(const QString& location) {
    if (const auto found = nav_items::itemFor(location))
        return found->item.label;
    for (const DetailRoute& route : detailRoutes()) {
        if (location.startsWith(route.listPath + QLatin1Char('/')))
            return route.title;
    }
    return QString();
}

} // namespace navigation
