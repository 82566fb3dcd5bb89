/*
 * Decides which widget a location shows. Fixed tables tie paths to screen names, while a separate
 * registry, filled through setScreenFactory, ties the same path texts to the factories that build
 * the screens. A page's item or detail route and the router state become a ScreenArgs; buildScreen
 * then looks the path up in the registry and falls back to a placeholder carrying those arguments.
 * The registry and the placeholder builder are process-wide and unlocked, so use them from one
 * thread.
 */
#include "navigation/page_table.h"

#include "navigation/nav_items.h"
#include "navigation/paths.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

namespace navigation {

namespace {

// Built on the first call, so a ScreenRegistration in another source file can add its factory
// during program load, whatever order the files are initialised in.
QHash<QString, ScreenFactory>& factories() {
    static QHash<QString, ScreenFactory> registered;
    return registered;
}

ScreenRow row(const QString& path, const char* screen,
              ScreenArgument argument = ScreenArgument::none, bool flag = false) {
    return ScreenRow{path, QString::fromLatin1(screen), argument, flag};
}

QString recordPattern(const QString& list) {
    return list + QStringLiteral("/:id");
}

PlaceholderBuilder& placeholderFactory() {
    static PlaceholderBuilder factory;
    return factory;
}

// The placeholder tells which screen it stands for and with what.
// `shown` is what the page is called: a record's page goes by the record, as the header does.
QWidget* comingSoon(const ScreenArgs& args, const NavItem& shown) {
    // A builder that is unset and one that returns null both end in the blank widget below.
    QWidget* page = placeholderFactory() ? placeholderFactory()(shown) : nullptr;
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
    // Two screens serve two paths each and differ by the flag: SimpleCatalogScreen gets false for
    // categories and true for units, ActivityScreen false for the company and true for the
    // platform.
    static const QList<ScreenRow> rows{
        row(paths::home(), "DashboardScreen", A::query),
        row(paths::sales(), "SalesScreen", A::query),
        row(paths::customers(), "CustomersScreen", A::query),
        row(paths::cash(), "CashScreen"),
        row(paths::newSale(), "PosScreen"),
        row(paths::qrCharges(), "QrChargesScreen"),
        row(paths::inventory(), "InventoryScreen", A::query),
        row(paths::products(), "ProductsScreen", A::query),
        row(paths::categories(), "SimpleCatalogScreen", A::flag, false),
        row(paths::units(), "SimpleCatalogScreen", A::flag, true),
        row(paths::modifierGroups(), "ModifierGroupsScreen"),
        row(paths::discounts(), "DiscountsScreen"),
        row(paths::expenses(), "ExpensesScreen"),
        row(paths::staff(), "StaffScreen"),
        row(paths::serverStatus(), "ServerStatusScreen"),
        row(paths::productsReport(), "ProductsReportScreen", A::query),
        row(paths::reports(), "ReportsScreen"),
        row(paths::customersReport(), "CustomersReportScreen"),
        row(paths::monthsReport(), "MonthsReportScreen"),
        row(paths::categoriesReport(), "CategoriesReportScreen"),
        row(paths::sellersReport(), "SellersReportScreen"),
        row(paths::hoursReport(), "HoursReportScreen"),
        row(paths::paymentsReport(), "PaymentsReportScreen"),
        row(paths::onlineOrders(), "OnlineOrdersScreen"),
        row(paths::digitalMenu(), "DigitalMenuScreen"),
        row(paths::branches(), "BranchesScreen"),
        row(paths::users(), "UsersScreen"),
        row(paths::company(), "CompanyScreen"),
        row(paths::companyActivity(), "ActivityScreen", A::flag, false),
        row(paths::ecommerce(), "EcommerceScreen"),
        row(paths::profile(), "ProfileScreen"),
        row(paths::more(), "MoreScreen"),
        row(paths::platformCompanies(), "CompaniesScreen"),
        row(paths::platformActivity(), "ActivityScreen", A::flag, true),
    };
    return rows;
}

const QList<DetailRoute>& detailRoutes() {
    static const QList<DetailRoute> routes{
        {paths::saleDetailPattern(), paths::sales(), QStringLiteral("SaleDetailScreen"),
         QStringLiteral("Venta")},
        {recordPattern(paths::customers()), paths::customers(),
         QStringLiteral("CustomerAccountScreen"), QStringLiteral("Cliente")},
        {recordPattern(paths::cash()), paths::cash(), QStringLiteral("CashReportScreen"),
         QStringLiteral("Turno de caja")},
        {recordPattern(paths::staff()), paths::staff(), QStringLiteral("WorkerScreen"),
         QStringLiteral("Trabajador")},
    };
    return routes;
}

void setScreenFactory(const QString& path, ScreenFactory factory) {
    if (factory)
        factories().insert(path, std::move(factory));
    else
        factories().remove(path);
}

// An item without a row still yields arguments, with an empty screen name, no query and a false
// flag.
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
    // Base 10 over the whole text: "42" gives 42, while "nueva", "42x" and a number beyond qint64
    // give 0.
    const qint64 id = state.param(QStringLiteral("id")).toLongLong(&number, 10);
    args.id = number ? id : 0;
    return args;
}

QWidget* buildScreen(const QString& path, const ScreenArgs& args,
                     const std::function<QWidget*()>& placeholder) {
    const auto found = factories().constFind(path);
    // The factory runs in place inside the registry, so it must not add or remove entries while it
    // builds. One that returns null leads to the placeholder, just as a missing one does.
    QWidget* screen = found != factories().constEnd() ? (*found)(args) : nullptr;
    return screen ? screen : placeholder();
}

QWidget* screenFor(const NavItem& item, const router::RouterState& state) {
    const ScreenArgs args = screenArgsFor(item, state);
    // Capturing by reference works because buildScreen calls the placeholder before it returns and
    // does not keep it.
    return buildScreen(item.path, args, [&args] { return comingSoon(args, args.item); });
}

QWidget* detailScreenFor(const DetailRoute& route, const NavItem& item,
                         const router::RouterState& state) {
    const ScreenArgs args = detailArgsFor(route, item, state);
    // Only this copy is renamed: the placeholder of a cash record is labelled "Turno de caja",
    // while args.item keeps the list item's label. The factory is found by the pattern, so one
    // registration serves every id.
    NavItem record = item;
    record.label = route.title;
    return buildScreen(route.path, args, [&args, &record] { return comingSoon(args, record); });
}

QString titleFor(const QString& location) {
    // Items come first, so a catalogue page below a list keeps its own label instead of the
    // record's title.
    if (const auto found = nav_items::itemFor(location))
        return found->item.label;
    for (const DetailRoute& route : detailRoutes()) {
        // The added slash keeps the list page itself out: "/dashboard/ventas/42" gives "Venta",
        // "/dashboard/ventas" does not match. What follows the slash is not checked.
        if (location.startsWith(route.listPath + QLatin1Char('/')))
            return route.title;
    }
    return QString();
}

} // namespace navigation
