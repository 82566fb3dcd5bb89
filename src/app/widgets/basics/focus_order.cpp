#include "widgets/basics/focus_order.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QScrollArea>
#include <QSet>
#include <QWidget>

#include <algorithm>

namespace focus_order {

namespace {

const char* const arrowStopKey = "focusOrderArrowStop";
const char* const arrowScopeKey = "focusOrderArrowScope";

// Room kept above and below a control scrolled into view, for its ring.
constexpr int scrollMargin = 8;

struct Walk {
    QList<QWidget*> all;   // every shown widget, in visual order
    QList<QWidget*> stops; // the ones Tab stops at
};

void visit(QWidget* widget, Walk& walk);

// The buttons one choice is made among, when the button is one of them.
QList<QAbstractButton*> exclusiveGroupOf(const QAbstractButton* button) {
    if (!button->isCheckable())
        return {};
    if (const QButtonGroup* group = button->group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton*>();
    if (!button->autoExclusive() || !button->parentWidget())
        return {};
    QList<QAbstractButton*> mates;
    for (QObject* object : button->parentWidget()->children()) {
        auto* mate = qobject_cast<QAbstractButton*>(object);
        if (mate && mate->autoExclusive() && mate->isCheckable() && !mate->group())
            mates << mate;
    }
    return mates;
}

// A choice among buttons is one stop, as Qt makes it: the chosen button, else the first that
// takes Tab. The arrow keys move between its buttons.
bool standsForItsGroup(const QWidget* widget) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (!button)
        return true;
    const QList<QAbstractButton*> group = exclusiveGroupOf(button);
    if (group.size() < 2)
        return true;
    for (const QAbstractButton* mate : group) {
        if (mate->isChecked() && takesTab(mate))
            return mate == button;
    }
    for (const QAbstractButton* mate : group) {
        if (takesTab(mate))
            return mate == button;
    }
    return false;
}

// A layout's items in the order they are shown.
QList<QLayoutItem*> orderedItems(QLayout* layout) {
    QList<QLayoutItem*> items;
    for (int i = 0; i < layout->count(); ++i)
        items << layout->itemAt(i);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        const auto cell = [grid](QLayoutItem* item) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(item), &row, &column, &rows, &columns);
            return std::pair(row, column);
        };
        std::stable_sort(items.begin(), items.end(),
                         [&cell](QLayoutItem* a, QLayoutItem* b) { return cell(a) < cell(b); });
    } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        const auto cell = [form](QLayoutItem* item) {
            int row = 0;
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(form->indexOf(item), &row, &role);
            return std::pair(row, role == QFormLayout::FieldRole ? 1 : 0);
        };
        std::stable_sort(items.begin(), items.end(),
                         [&cell](QLayoutItem* a, QLayoutItem* b) { return cell(a) < cell(b); });
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        if (box->direction() == QBoxLayout::RightToLeft ||
            box->direction() == QBoxLayout::BottomToTop)
            std::reverse(items.begin(), items.end());
    }
    return items;
}

void visitLayout(QLayout* layout, QWidget* owner, Walk& walk, QSet<QWidget*>& placed) {
    for (QLayoutItem* item : orderedItems(layout)) {
        if (QWidget* widget = item->widget()) {
            if (widget->parentWidget() == owner && !placed.contains(widget)) {
                placed.insert(widget);
                visit(widget, walk);
            }
        } else if (QLayout* inner = item->layout()) {
            visitLayout(inner, owner, walk, placed);
        }
    }
}

void visitChildren(QWidget* parent, Walk& walk) {
    QSet<QWidget*> placed;
    if (QLayout* layout = parent->layout())
        visitLayout(layout, parent, walk, placed);
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !placed.contains(child))
            visit(child, walk);
    }
}

void visit(QWidget* widget, Walk& walk) {
    if (widget->isHidden() || widget->isWindow())
        return;
    walk.all << widget;
    if (takesTab(widget) && standsForItsGroup(widget))
        walk.stops << widget;
    visitChildren(widget, walk);
}

Walk walk(const QWidget* root) {
    Walk result;
    if (root && root->isVisible())
        visitChildren(const_cast<QWidget*>(root), result);
    return result;
}

// The stop Tab reaches from `from`: the one after (before) it in visual order, round at the
// ends; the first (last) when `from` is not under the root.
QWidget* stepFrom(const Walk& w, const QWidget* from, bool next) {
    if (w.stops.isEmpty())
        return nullptr;
    const qsizetype at = w.stops.indexOf(const_cast<QWidget*>(from));
    if (at >= 0) {
        const qsizetype size = w.stops.size();
        return w.stops[(at + (next ? 1 : size - 1)) % size];
    }
    // A focused widget that is no stop (a click gave it the focus): the stops around it.
    const qsizetype place = w.all.indexOf(const_cast<QWidget*>(from));
    if (place >= 0) {
        if (next) {
            for (qsizetype i = place + 1; i < w.all.size(); ++i)
                if (w.stops.contains(w.all[i]))
                    return w.all[i];
        } else {
            for (qsizetype i = place - 1; i >= 0; --i)
                if (w.stops.contains(w.all[i]))
                    return w.all[i];
        }
    }
    return next ? w.stops.first() : w.stops.last();
}

QWidget* arrowScopeOf(const QWidget* widget) {
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent->property(arrowScopeKey).toBool() || parent->isWindow())
            return parent;
    }
    return nullptr;
}

} // namespace

bool takesTab(const QWidget* widget) {
    return widget && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           widget->isEnabled() && widget->isVisible() && !widget->focusProxy();
}

QList<QWidget*> chain(const QWidget* root) {
    return walk(root).stops;
}

void focusByKeys(QWidget* widget, Qt::FocusReason reason) {
    if (!widget)
        return;
    widget->setFocus(reason);
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(parent);
        if (area && area->widget() && area->widget()->isAncestorOf(widget))
            area->ensureWidgetVisible(widget, 0, scrollMargin);
    }
}

bool moveWithin(const QWidget* root, bool next) {
    QWidget* to = stepFrom(walk(root), QApplication::focusWidget(), next);
    if (!to)
        return false;
    focusByKeys(to, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void setArrowStop(QWidget* widget, bool on) {
    widget->setProperty(arrowStopKey, on);
}

bool isArrowStop(const QWidget* widget) {
    return widget && widget->property(arrowStopKey).toBool();
}

void setArrowScope(QWidget* widget) {
    widget->setProperty(arrowScopeKey, true);
}

bool moveByArrow(QWidget* from, bool down) {
    if (!isArrowStop(from))
        return false;
    QList<QWidget*> rows = chain(arrowScopeOf(from));
    rows.removeIf([](const QWidget* widget) { return !isArrowStop(widget); });
    const qsizetype at = rows.indexOf(from);
    const qsizetype to = at + (down ? 1 : -1);
    if (at < 0 || to < 0 || to >= rows.size())
        return false;
    focusByKeys(rows[to], down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace focus_order
