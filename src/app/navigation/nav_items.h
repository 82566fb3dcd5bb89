#pragma once

#include "models/tenant_context.h"
#include "navigation/nav_item.h"

#include <QList>
#include <QString>

#include <optional>

// The application's map of pages: four groups of items and two items outside them. The router,
// the route gate, the menus and the global search all work from it.
namespace nav_items {

// The catalogue, in order.
const QList<NavGroup>& groups();
// "Mi perfil" and "Más": outside the groups, without icon or limits.
const QList<NavItem>& extraItems();

// Whether the context passes the item's role, module and super-admin limits.
bool canSee(const NavItem& item, const TenantContext& context);

// The groups the context may see, each item copied with its children and sub-items filtered.
QList<NavGroup> visibleGroups(const TenantContext& context);

struct Found {
    NavItem item;
    // The item's group is for platform staff only.
    bool platformOnly = false;

    bool operator==(const Found&) const = default;
};

// Exact path text, no prefix matching: a group's items before their children, then the item
// owning a sub-item of that path, then the items outside the groups.
std::optional<Found> itemFor(const QString& path);

// Every item in catalogue order: each item, its children, its sub-items; then the extra items.
// Paths repeat; whoever needs one per path keeps the first.
QList<NavItem> allItems();

} // namespace nav_items
