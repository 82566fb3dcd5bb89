/*
 * Chooses the tabs of the narrow frame's bar and finds which one to mark for a location. Both
 * start from the navigation catalogue: tabsFor filters a fixed candidate list by what the tenant
 * may see, and tabIndexFor takes that result and looks for the owner of a page.
 */
#include "features/shell/frame/tab_bar.h"

#include "navigation/nav_items.h"
#include "navigation/paths.h"
#include "style/icons.h"

namespace tab_bar {

namespace {

// Each candidate borrows the icon of the catalogue entry with its path; "Inicio" has its own.
AppTab candidate(const char* label, const QString& path) {
    // The icon stays 0 when the catalogue has no entry, or no icon, for the path.
    AppTab tab{QString::fromUtf8(label), 0, path};
    if (const auto found = nav_items::itemFor(tab.path); found && found->item.icon)
        tab.icon = *found->item.icon;
    return tab;
}

const QList<AppTab>& candidates() {
    static const QList<AppTab> tabs = [] {
        // The order is also the priority, since tabsFor keeps the first four visible ones.
        QList<AppTab> list{
            candidate("Inicio", paths::home()),        candidate("Vender", paths::newSale()),
            candidate("Ventas", paths::sales()),       candidate("Caja", paths::cash()),
            candidate("Productos", paths::products()), candidate("Clientes", paths::customers()),
        };
        // Relies on "Inicio" staying first in the list above.
        list[0].icon = icons::house;
        return list;
    }();
    return tabs;
}

// Compares whole paths of direct children and sub-items; the item's own path is not looked at.
bool holds(const NavItem& item, const QString& location) {
    for (const NavItem& child : item.children)
        if (child.path == location)
            return true;
    for (const NavItem& sub : item.subItems)
        if (sub.path == location)
            return true;
    return false;
}

std::optional<int> indexOfPath(const QList<AppTab>& tabs, const QString& path) {
    for (int i = 0; i < tabs.size(); ++i)
        if (tabs[i].path == path)
            return i;
    return std::nullopt;
}

} // namespace

const AppTab& moreTab() {
    static const AppTab tab{QStringLiteral("Más"), icons::ellipsis, paths::more()};
    return tab;
}

QList<AppTab> tabsFor(const TenantContext& tenant) {
    QList<AppTab> tabs;
    for (const AppTab& tab : candidates()) {
        const auto found = nav_items::itemFor(tab.path);
        // A candidate missing from the catalogue is dropped like a forbidden one, and the next
        // moves up: without "Vender", the bar can show "Inicio", "Ventas", "Caja" and "Productos".
        if (!found || !nav_items::canSee(found->item, tenant))
            continue;
        tabs.append(tab);
        if (tabs.size() == 4)
            break;
    }
    return tabs;
}

std::optional<int> tabIndexFor(const QList<AppTab>& tabs, const QString& location) {
    // A tab's own path wins before the catalogue is asked, even if another item lists that path as
    // a child.
    if (const auto own = indexOfPath(tabs, location))
        return own;
    // Unfiltered catalogue: the first owner decides, even when no tab has its path.
    for (const NavGroup& group : nav_items::groups())
        for (const NavItem& item : group.items)
            if (holds(item, location))
                return indexOfPath(tabs, item.path);
    return std::nullopt;
}

} // namespace tab_bar
