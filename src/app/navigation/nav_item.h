#pragma once

#include "models/feature.h"
#include "models/org_role.h"

#include <QList>
#include <QString>

#include <optional>

// One page of the navigation catalogue. Children are further pages with their own limits;
// sub-items are tabs of this page and share its limits.
struct NavItem {
    QString label;
    QString path;
    // A code point of the icon font; children and sub-items have none.
    std::optional<char32_t> icon{};
    std::optional<OrgRole> minRole{};
    std::optional<Feature> feature{};
    QList<NavItem> children{};
    QList<NavItem> subItems{};
    bool superAdminOnly = false;

    bool operator==(const NavItem& other) const;
};

struct NavGroup {
    QString title;
    QList<NavItem> items;
    // Only the service operator's staff see it.
    bool platformOnly = false;

    bool operator==(const NavGroup& other) const;
};
