/*
 * Builds a scrolling page from one View value that viewProvider derives from the session. Each new
 * View reaches _show, which compares it with the previous one and replaces only the company row or
 * the group sections, while the fixed sections are made once by _build. A View that is not ready
 * tears the whole list down, and the next ready one builds it again. Taps on page rows leave
 * through _go to the router, and the open state of expandable rows is kept in _open, outside the
 * widgets, so that it outlasts their replacement.
 */
#include "features/shell/frame/more_screen.h"

#include "features/printing/device_printer_section.h"
#include "features/settings/appearance_section.h"
#include "features/shell/account/account_section.h"
#include "features/shell/account/company_switcher.h"
#include "features/shell/account/logout_section.h"
#include "features/shell/frame/expandable_row.h"
#include "navigation/app_router.h"
#include "navigation/nav_items.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "services/session/session_data_providers.h"
#include "style/icons.h"
#include "style/theme/box_shadow.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/brand/brand_loader.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"
#include "widgets/lists/readable_list_view.h"

#include <QFutureWatcher>
#include <QHash>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace more_screen {

// The match is on the whole path, so a page below a listed one does not inherit its colour: it
// gets the fallback unless it has its own line. The table is built once, at the first call.
QColor tileColorFor(const QString& path) {
    static const QHash<QString, QRgb> colours{
        {QStringLiteral("/dashboard"), 0xFF0A84FF},
        {QStringLiteral("/dashboard/ventas/nueva"), 0xFF34C759},
        {QStringLiteral("/dashboard/ventas"), 0xFFFF9500},
        {QStringLiteral("/dashboard/pedidos-en-linea"), 0xFFFF2D55},
        {QStringLiteral("/dashboard/ventas/cobros-qr"), 0xFF5856D6},
        {QStringLiteral("/dashboard/descuentos"), 0xFFFF3B30},
        {QStringLiteral("/dashboard/caja"), 0xFF34C759},
        {QStringLiteral("/dashboard/clientes"), 0xFF0A84FF},
        {QStringLiteral("/dashboard/gastos"), 0xFFFF9500},
        {QStringLiteral("/dashboard/personal"), 0xFFAF52DE},
        {QStringLiteral("/dashboard/catalogo"), 0xFFA2845E},
        {QStringLiteral("/dashboard/inventario"), 0xFF5856D6},
        {QStringLiteral("/dashboard/menu-digital"), 0xFF30B0C7},
        {QStringLiteral("/dashboard/reportes"), 0xFFAF52DE},
        {QStringLiteral("/dashboard/sucursales"), 0xFF30B0C7},
        {QStringLiteral("/dashboard/usuarios"), 0xFF0A84FF},
        {QStringLiteral("/dashboard/empresa"), 0xFF8E8E93},
        {QStringLiteral("/dashboard/plataforma/empresas"), 0xFF5856D6},
        {QStringLiteral("/dashboard/plataforma/actividad"), 0xFF8E8E93},
        {QStringLiteral("/dashboard/plataforma/servidor"), 0xFF8E8E93},
    };
    return QColor::fromRgba(colours.value(path, 0xFF0A84FF));
}

// Works on copies and keeps the order of groups and items. An item that is also a tab goes when it
// has no child or one, but stays with two, because its row is then the way to the pages below it.
QList<NavGroup> listedGroups(const QList<NavGroup>& visible, const QList<AppTab>& tabs) {
    QSet<QString> tabPaths;
    for (const AppTab& tab : tabs)
        tabPaths.insert(tab.path);
    QList<NavGroup> listed;
    for (const NavGroup& group : visible) {
        NavGroup kept{group.title, {}, group.platformOnly};
        for (const NavItem& item : group.items) {
            // This limit must agree with the one in _groupSection, where two children or more make
            // an ExpandableRow.
            if (tabPaths.contains(item.path) && item.children.size() <= 1)
                continue;
            kept.items << item;
        }
        if (!kept.items.isEmpty())
            listed << kept;
    }
    return listed;
}

View viewOf(const std::optional<TenantContext>& tenant, const QList<CompanySummary>& companies,
            const std::optional<Company>& company) {
    View view;
    // Without a tenant the other arguments are ignored, so all views that are not ready compare
    // equal.
    if (!tenant)
        return view;
    view.ready = true;
    view.groups = listedGroups(nav_items::visibleGroups(*tenant), tab_bar::tabsFor(*tenant));
    view.organizationId = tenant->organizationId().value_or(0);
    view.companies = companies;
    view.companyName = company ? company->name() : QString();
    return view;
}

const state::Provider<View> viewProvider{
    QStringLiteral("moreScreenView"), [](state::Ref& ref) {
        // Companies and the current company fall back to empty values until they are known, so the
        // page can show its groups first; the company row and its name follow in a later View.
        return viewOf(ref.watch(session::tenantContextProvider).value(),
                      ref.watch(session::companiesProvider).valueOr({}),
                      ref.watch(session::currentCompanyProvider).valueOr(std::nullopt));
    }};

} // namespace more_screen

namespace {

const QColor greyTile = QColor::fromRgba(0xFF8E8E93);
constexpr int brandTile = 52;
constexpr qreal brandRadius = 14;

// This runs during static initialisation, so it only stores a factory: creating the screen here
// would also call state::root() that early.
const navigation::ScreenRegistration registration{paths::more(), [] { return new MoreScreen; }};

// The app's logo on its white tile.
class BrandTile : public QWidget {
public:
    BrandTile() {
        setObjectName(QStringLiteral("moreBrandTile"));
        setFixedSize(brandTile, brandTile);
        // While the logo is not loaded, paintEvent draws a plain white tile; the watcher asks for
        // a repaint when loading ends. It is a child of the tile, so a tile destroyed earlier
        // takes the connection with it.
        if (BrandLoader::logo().isNull()) {
            auto* watch = new QFutureWatcher<void>(this);
            // Connected before setFuture, so that a future which finishes at once is not missed.
            connect(watch, &QFutureWatcher<void>::finished, this, qOverload<>(&QWidget::update));
            watch->setFuture(BrandLoader::precache());
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPixmap tile =
            BrandLoader::logoTile(brandTile, brandRadius, devicePixelRatioF(), brandTile);
        if (!tile.isNull()) {
            painter.drawPixmap(0, 0, tile);
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()), brandRadius, brandRadius);
    }
};

// The tile, the product's name and its slogan, centred; the tile's shadow is painted here,
// where there is room for it.
class MoreBrand : public QWidget {
public:
    MoreBrand() {
        setObjectName(QStringLiteral("moreBrand"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 28, 0, 4);
        column->setSpacing(0);
        _tile = new BrandTile;
        column->addWidget(_tile, 0, Qt::AlignHCenter);
        column->addSpacing(8);
        auto* name = new TextBlock(QStringLiteral("Tendal"));
        name->setTextStyle(typography::moreBrandName);
        name->setAlignment(Qt::AlignHCenter);
        column->addWidget(name);
        auto* slogan = new TextBlock(QStringLiteral("Gestiona tu negocio al Tendal"));
        slogan->setTextStyle(typography::footnote);
        slogan->setColor(theme::ColorRole::mutedForeground);
        slogan->setAlignment(Qt::AlignHCenter);
        column->addWidget(slogan);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A parent paints before its children, so the tile covers the middle of the shadow.
        // geometry() is already in this widget's coordinates.
        theme::paintBoxShadow(painter, QRectF(_tile->geometry()), brandRadius,
                              theme::shadows::brandTile);
    }

private:
    BrandTile* _tile;
};

} // namespace

MoreScreen::MoreScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container) {
    setObjectName(QStringLiteral("moreScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _content = new QWidget;
    _content->setObjectName(QStringLiteral("moreContent"));
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* list = new ReadableListView({_content}, QMarginsF(16, 4, 16, 24));
    // No stop of its own: Tab goes from row to row and the list scrolls to the focused one.
    list->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(list);

    // Comes last because _show builds into the layout of _content, which must exist by then.
    state::watch(_container, this, more_screen::viewProvider,
                 [this](const more_screen::View& view) { _show(view); });
}

void MoreScreen::_go(const QString& path) {
    navigation::goTo(path, _container);
}

// Hiding takes the section out of the layout's space at once, so its replacement can be added to
// the same slot before the old widget is really deleted. Clearing the pointer marks the section as
// absent for _show, and a null section is accepted.
void MoreScreen::_drop(QPointer<QWidget>& section) {
    if (!section)
        return;
    section->hide();
    section->deleteLater();
    section = nullptr;
}

QWidget* MoreScreen::_companySection() {
    auto* row = new ListRow({.title = QStringLiteral("Empresa"),
                             .icon = icons::building,
                             .iconColor = greyTile,
                             .value = _view.companyName,
                             .onTap = [this] {
                                 // _view is read at the tap, not when the row is made. A third
                                 // company that arrives while the name stays the same therefore
                                 // needs no new row.
                                 async::detach(company_switcher::showCompanySwitcher(
                                                   this, _view.organizationId, _view.companies),
                                               "the company switcher");
                             }});
    row->setObjectName(QStringLiteral("companyRow"));
    return new ListSection({.children = {row}});
}

// Items with two children or more become an ExpandableRow; one with a single child gets a plain
// row that goes to the item's own path.
QWidget* MoreScreen::_groupSection(const NavGroup& group) {
    QList<QWidget*> rows;
    for (const NavItem& item : group.items) {
        const QColor tile = more_screen::tileColorFor(item.path);
        if (item.children.size() >= 2) {
            // The row starts in the state remembered in _open, and the second callback keeps that
            // set up to date. The path is captured by value because item refers to a list that the
            // row may outlive.
            rows << new ExpandableRow(
                item, tile, _open.contains(item.path), [this](const QString& path) { _go(path); },
                [this, path = item.path](bool open) {
                    if (open)
                        _open.insert(path);
                    else
                        _open.remove(path);
                });
            continue;
        }
        auto* row = new ListRow({.title = item.label,
                                 .icon = item.icon.value_or(0),
                                 .iconColor = tile,
                                 .onTap = [this, path = item.path] { _go(path); }});
        row->setObjectName(QStringLiteral("pageRow"));
        // The plain page rows share one object name; this property tells them apart.
        row->setProperty("path", item.path);
        rows << row;
    }
    auto* section = new ListSection({.children = rows, .header = group.title});
    section->setProperty("groupTitle", group.title);
    return section;
}

// The page's sections, once: later views change only the sections they concern.
void MoreScreen::_build() {
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("moreList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AccountSection([this] { _go(paths::profile()); }, _container));
    // The two slots start empty and hold the places of the company row and the groups, so that
    // sections added later land between the account and the printer instead of at the end. Both
    // layouts belong to the list, so the pointers are valid only while _list exists.
    _companySlot = new QVBoxLayout;
    _companySlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_companySlot);
    _groupsSlot = new QVBoxLayout;
    _groupsSlot->setContentsMargins(0, 0, 0, 0);
    _groupsSlot->setSpacing(0);
    column->addLayout(_groupsSlot);
    column->addWidget(new DevicePrinterSection({}, _container));
    column->addWidget(new AppearanceSection(_container));
    column->addWidget(new LogoutSection(false, _container));
    column->addWidget(new MoreBrand);
    _list = list;
    _content->layout()->addWidget(list);
}

void MoreScreen::_show(const more_screen::View& view) {
    // _view has to be replaced before any section is built, because _companySection reads the
    // company name from it; the old value is kept for the comparisons below.
    const more_screen::View was = std::exchange(_view, view);
    if (!view.ready) {
        // A new session or company: nothing of the old page stays.
        _drop(_company);
        for (QPointer<QWidget>& section : _groupSections)
            _drop(section);
        _groupSections.clear();
        _drop(_list);
        return;
    }
    // On a fresh list the code below runs on in full, since the company row and the groups do not
    // exist yet.
    if (!_list)
        _build();
    else if (was.ready && was == view)
        return;

    const bool companyRow = view.companies.size() > 1;
    if (!companyRow) {
        _drop(_company);
    } else if (!_company || view.companyName != was.companyName) {
        _drop(_company);
        _company = _companySection();
        _companySlot->addWidget(_company);
    }

    // The groups are replaced as a whole when any of them differs. An equal list keeps its
    // widgets, so a change of company name alone does not disturb them.
    if (!was.ready || view.groups != was.groups) {
        for (QPointer<QWidget>& section : _groupSections)
            _drop(section);
        _groupSections.clear();
        for (const NavGroup& group : view.groups) {
            QWidget* section = _groupSection(group);
            _groupsSlot->addWidget(section);
            _groupSections << section;
        }
    }
}
