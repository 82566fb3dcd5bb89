#pragma once

#include "navigation/nav_item.h"
#include "style/icons.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class IconGlyph;
class SideMenuRow;

// One item of the navigation catalogue in the side menu. An item with at most one visible
// child is a single row; one with two or more is a header that opens to show its children.
// The open state is worked out once, from containsLocation when the entry is made, and then
// only the header's taps change it: navigating neither opens nor closes an entry.
class SideMenuEntry : public QWidget {
    Q_OBJECT
public:
    SideMenuEntry(NavItem item, const QString& location, std::function<void(QString)> onGo,
                  QWidget* parent = nullptr);

    // Whole-text comparison of the item's path and its children's paths with `location`.
    static bool containsLocation(const NavItem& item, const QString& location);

    const NavItem& item() const { return _item; }
    bool expands() const { return !_children.isEmpty(); }
    bool isOpen() const { return _open; }
    // Carried over when the menu is rebuilt with this item still in it.
    void setOpen(bool open);
    // Moves the selection; the open state stays.
    void setLocation(const QString& location);

    // The header of an expanding entry, else its only row.
    SideMenuRow* header() const { return _header; }
    // The child rows of an expanding entry, in catalogue order (hidden while closed).
    const QList<SideMenuRow*>& children() const { return _children; }

    static constexpr char32_t openGlyph = icons::chevronDown;
    static constexpr char32_t closedGlyph = icons::chevronRight;

private:
    void toggle();

    NavItem _item;
    QString _location;
    std::function<void(QString)> _onGo;
    bool _open = false;
    SideMenuRow* _header = nullptr;
    IconGlyph* _chevron = nullptr;
    QWidget* _childBox = nullptr;
    QList<SideMenuRow*> _children;
};
