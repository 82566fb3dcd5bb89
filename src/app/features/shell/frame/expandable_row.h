/*
 * A QWidget that pairs a header ListRow and its Chevron with a separate container of child rows,
 * keeps one open flag for them, and takes one callback for a chosen path and an optional one for
 * the open state.
 */
#pragma once

#include "navigation/nav_item.h"
#include "style/theme/theme_color.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class ListRow;
class QVariantAnimation;

// A catalogue entry with two or more pages: a header row that opens to list the pages below it.
class ExpandableRow : public QWidget {
    Q_OBJECT
public:
    ExpandableRow(NavItem item, const theme::ThemeColor& tileColor, bool open,
                  std::function<void(const QString& path)> onGo,
                  std::function<void(bool open)> onToggled = {}, QWidget* parent = nullptr);

    const NavItem& item() const { return _item; }
    bool isOpen() const { return _open; }
    void setOpen(bool open);
    ListRow* header() const { return _header; }
    QList<ListRow*> childRows() const { return _childRows; }

    static constexpr int openMs = 280;
    static constexpr int turnMs = 260;

private:
    class Chevron;

    void _animateHeight();

    NavItem _item;
    bool _open;
    std::function<void(bool)> _onToggled;
    ListRow* _header = nullptr;
    Chevron* _chevron = nullptr;
    QWidget* _children = nullptr;
    QList<ListRow*> _childRows;
    // A QPointer turns null by itself once the animation is deleted, so test it before use.
    QPointer<QVariantAnimation> _animation;
};
