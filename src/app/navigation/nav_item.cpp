/*
 * Compares catalogue entries field by field; comparing items also descends into their children and
 * sub-items, since those lists apply the same operator to their elements.
 */
#include "navigation/nav_item.h"

bool NavItem::operator==(const NavItem& other) const {
    return label == other.label && path == other.path && icon == other.icon &&
           minRole == other.minRole && feature == other.feature && children == other.children &&
           subItems == other.subItems && superAdminOnly == other.superAdminOnly;
}

bool NavGroup::operator==(const NavGroup& other) const {
    return title == other.title && items == other.items && platformOnly == other.platformOnly;
}
