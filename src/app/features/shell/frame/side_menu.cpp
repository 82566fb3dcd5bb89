/*
 * Shows the pages a tenant may see as a scrolling list of grouped entries, between a brand at the
 * top and a user footer at the bottom. The constructor and setTenant work out the groups, and
 * buildEntries turns them into widgets, carrying open states over from the entries it replaces. A
 * change of location is passed to the existing entries without a rebuild. The brand follows its
 * own provider, apart from the tenant, and a chosen path goes through go to the router.
 */
#include "features/shell/frame/side_menu.h"

#include "features/shell/frame/side_menu_brand.h"
#include "features/shell/frame/side_menu_entry.h"
#include "features/shell/frame/side_menu_footer.h"
#include "navigation/app_router.h"
#include "navigation/nav_items.h"
#include "navigation/paths.h"
#include "services/session/session_data_providers.h"
#include "style/theme/app_colors_x.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/focus_order.h"
#include "widgets/basics/text_block.h"

#include <QHash>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int listPadding = 8;

// The horizontal line above the user footer.
class MenuSeparator : public QWidget {
public:
    explicit MenuSeparator(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("sideMenuSeparator"));
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The colour is looked up at each paint, so a theme change needs no more than a repaint.
        QPainter(this).fillRect(rect(), AppColorsX::separator(theme::current().scheme));
    }
};

} // namespace

namespace side_menu {

const state::Provider<Brand> brandProvider{
    QStringLiteral("sideMenuBrand"), [](state::Ref& ref) {
        // While no company is known the result is a default Brand, and the menu still gets a value
        // to show.
        const std::optional<Company> company =
            ref.watch(session::currentCompanyProvider).valueOr(std::nullopt);
        Brand brand;
        if (company) {
            brand.name = company->name();
            brand.logoUrl = company->logoUrl();
        }
        return brand;
    }};

} // namespace side_menu

SideMenu::SideMenu(const TenantContext& tenant, const QString& location,
                   state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container), _tenant(tenant), _location(location) {
    setObjectName(QStringLiteral("sideMenu"));
    // Up and Down walk its rows, the footer included, and stay in it.
    focus_order::setArrowScope(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _brand = new SideMenuBrand(this);
    column->addWidget(_brand);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("sideMenuScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport, so its rows fit without the horizontal bar that is
    // switched off below.
    _scroll->setWidgetResizable(true);
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(_scroll, 1);

    column->addWidget(new MenuSeparator(this));
    _footer = new SideMenuFooter(_tenant, _container, this);
    column->addWidget(_footer);

    // buildEntries reads _groups, so this has to come first.
    _groups = nav_items::visibleGroups(_tenant);
    buildEntries();

    connect(theme::notifier(), &theme::ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
    // The callback uses _brand, which is why the watch starts after the widgets are made.
    state::watch(_container, this, side_menu::brandProvider, [this](const side_menu::Brand& brand) {
        _brand->setCompany(brand.name, brand.logoUrl);
    });
}

void SideMenu::buildEntries() {
    // Open states of the entries that stay, by the path of their item.
    QHash<QString, bool> open;
    // This must run before the old list is taken away, because the entries live in it. Open states
    // are kept by path, so an entry keeps its state even if it moves to another group.
    for (const SideMenuEntry* entry : std::as_const(_entries)) {
        if (entry->expands())
            open.insert(entry->item().path, entry->isOpen());
    }
    _entries.clear();
    // takeWidget gives up the scroll area's ownership, so the old list must be deleted here.
    // deleteLater lets it survive until control returns to the event loop, as the call may have
    // begun in one of its rows. On the first build there is nothing to take.
    if (QWidget* old = _scroll->takeWidget())
        old->deleteLater();

    _list = new QWidget;
    _list->setObjectName(QStringLiteral("sideMenuList"));
    _list->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(_list);
    column->setContentsMargins(listPadding, 0, listPadding, listPadding);
    column->setSpacing(0);
    bool first = true;
    for (const NavGroup& group : std::as_const(_groups)) {
        auto* heading = new QWidget(_list);
        auto* padding = new QVBoxLayout(heading);
        padding->setContentsMargins(12, first ? 10 : 18, 12, 6);
        auto* title = new TextBlock(group.title, heading);
        title->setObjectName(QStringLiteral("sideMenuGroupTitle"));
        title->setTextStyle(typography::menuGroup);
        title->setColor(theme::ColorRole::mutedForeground);
        title->setWrap(false);
        title->setMaxLines(1);
        padding->addWidget(title);
        column->addWidget(heading);
        first = false;
        for (const NavItem& item : group.items) {
            auto* entry = new SideMenuEntry(
                item, _location, [this](const QString& path) { go(path); }, _list);
            // A remembered closed state is applied as well as an open one, replacing whatever
            // state the new entry starts with. Entries that are new to the menu are left as they
            // are.
            if (const auto kept = open.constFind(item.path); kept != open.cend())
                entry->setOpen(*kept);
            column->addWidget(entry);
            _entries << entry;
        }
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading over the
    // viewport.
    column->addStretch(1);
    _scroll->setWidget(_list);
}

void SideMenu::setTenant(const TenantContext& tenant) {
    _tenant = tenant;
    _footer->setTenant(tenant);
    QList<NavGroup> groups = nav_items::visibleGroups(tenant);
    // The footer has its update by now; with equal groups the entries, their open states and the
    // scroll position are left alone.
    if (groups == _groups)
        return;
    _groups = std::move(groups);
    buildEntries();
}

void SideMenu::setLocation(const QString& location) {
    if (location == _location)
        return;
    // Stored as well as passed on, because buildEntries gives it to the entries it makes later.
    _location = location;
    for (SideMenuEntry* entry : std::as_const(_entries))
        entry->setLocation(location);
}

QStringList SideMenu::groupTitles() const {
    QStringList titles;
    for (const NavGroup& group : _groups)
        titles << group.title;
    return titles;
}

// Returns the first entry with exactly this path, or null when the menu has none. Pages inside an
// entry are not searched. The pointer is good only until the next buildEntries.
SideMenuEntry* SideMenu::entryFor(const QString& path) const {
    for (SideMenuEntry* entry : _entries) {
        if (entry->item().path == path)
            return entry;
    }
    return nullptr;
}

void SideMenu::go(const QString& path) {
    navigation::goTo(path, _container);
}

void SideMenu::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), AppColorsX::sidebar(theme::current().scheme));
}
