/*
 * Turns one catalogue item into either a single row that navigates or a header over a box of child
 * rows. The constructor decides this from the number of children, and expands() later reads the
 * decision from whether _children was filled. Taps on a single row or a child row pass its path to
 * the callback, while a tap on the header only toggles the box.
 */
#include "features/shell/frame/side_menu_entry.h"

#include "features/shell/frame/side_menu_row.h"
#include "widgets/basics/icon_glyph.h"

#include <QVBoxLayout>

namespace {

constexpr int chevronSize = 16;

} // namespace

SideMenuEntry::SideMenuEntry(NavItem item, const QString& location,
                             std::function<void(QString)> onGo, QWidget* parent)
    : QWidget(parent), _item(std::move(item)), _location(location), _onGo(std::move(onGo)) {
    setObjectName(QStringLiteral("sideMenuEntry"));
    setProperty("path", _item.path);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // An item with exactly one child also lands here, and its row goes to the item's own path. The
    // chevron and child box stay null.
    if (_item.children.size() <= 1) {
        const QString path = _item.path;
        _header = new SideMenuRow(
            _item.label, _item.icon, false, [this, path] { _onGo(path); }, nullptr, this);
        column->addWidget(_header);
        setLocation(location);
        return;
    }

    _open = containsLocation(_item, location);
    _chevron = new IconGlyph(_open ? openGlyph : closedGlyph, chevronSize,
                             theme::ColorRole::mutedForeground);
    _chevron->setObjectName(QStringLiteral("sideMenuChevron"));
    _header = new SideMenuRow(
        _item.label, _item.icon, false, [this] { toggle(); }, _chevron, this);
    _header->setObjectName(QStringLiteral("sideMenuHeader"));
    column->addWidget(_header);

    _childBox = new QWidget(this);
    _childBox->setObjectName(QStringLiteral("sideMenuChildren"));
    auto* children = new QVBoxLayout(_childBox);
    children->setContentsMargins(0, 0, 0, 0);
    children->setSpacing(0);
    for (const NavItem& child : std::as_const(_item.children)) {
        const QString path = child.path;
        auto* row = new SideMenuRow(
            child.label, std::nullopt, true, [this, path] { _onGo(path); }, nullptr, _childBox);
        children->addWidget(row);
        _children << row;
    }
    column->addWidget(_childBox);
    _childBox->setVisible(_open);
    // Runs after the rows are added, since expands() is false until then and the call would treat
    // the entry as a single row.
    setLocation(location);
}

// Looks one level deep and leaves the item's subItems out.
bool SideMenuEntry::containsLocation(const NavItem& item, const QString& location) {
    if (item.path == location)
        return true;
    for (const NavItem& child : item.children) {
        if (child.path == location)
            return true;
    }
    return false;
}

void SideMenuEntry::setOpen(bool open) {
    // The first test also protects single rows, which have no chevron or child box to update.
    if (!expands() || open == _open)
        return;
    _open = open;
    _chevron->setGlyph(_open ? openGlyph : closedGlyph);
    _childBox->setVisible(_open);
}

void SideMenuEntry::toggle() {
    setOpen(!_open);
}

void SideMenuEntry::setLocation(const QString& location) {
    _location = location;
    // While the entry is being built or is hidden, the selection jumps to its place without a
    // fade.
    const bool animate = isVisible();
    if (!expands()) {
        _header->setSelected(_item.path == location, animate);
        return;
    }
    // The header of an expanding entry is never selected; its children are.
    _header->setSelected(false, animate);
    // Row i belongs to child i, because the constructor adds one row per child in the same order.
    for (int i = 0; i < _children.size(); ++i)
        _children[i]->setSelected(_item.children[i].path == location, animate);
}
