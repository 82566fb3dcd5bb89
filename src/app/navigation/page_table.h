#pragma once

#include "navigation/nav_item.h"
#include "platform/router/router_config.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

#include <functional>

class QWidget;

namespace navigation {

// What a screen is opened with. Each row of the page table fills the part its screen takes.
struct ScreenArgs {
    // The screen the path is meant to show, "SaleDetailScreen".
    QString screen;
    // The navigation item of the page (of its list page for a detail route).
    NavItem item;
    // Screens keyed by the query: the location's query parameters and its text.
    QMap<QString, QString> query;
    QString queryText;
    // Detail routes: the ":id" part as a decimal integer, 0 when it is not a number.
    qint64 id = 0;
    // The units flag of the simple catalogue, the platform-wide flag of the activity log.
    bool flag = false;

    bool operator==(const ScreenArgs&) const = default;
};

using ScreenFactory = std::function<QWidget*(const ScreenArgs&)>;

enum class ScreenArgument { none, query, id, flag };

struct ScreenRow {
    QString path;
    QString screen;
    ScreenArgument argument = ScreenArgument::none;
    bool flag = false;

    bool operator==(const ScreenRow&) const = default;
};

// The catalogue paths with the screen each shows, in the order they are looked up.
const QList<ScreenRow>& screenRows();

// The four pages of one record, behind the gate of their list's item.
struct DetailRoute {
    QString path;     // "/dashboard/ventas/:id"
    QString listPath; // "/dashboard/ventas"
    QString screen;
    QString title;

    bool operator==(const DetailRoute&) const = default;
};
const QList<DetailRoute>& detailRoutes();

// Plugs a screen in for a catalogue path, a detail route's path ("/dashboard/ventas/:id") or
// "/login", replacing the placeholder. An empty factory puts the placeholder back.
void setScreenFactory(const QString& path, ScreenFactory factory);

// The page of a path whose screen has not been plugged in yet; until one is, a blank page.
using PlaceholderBuilder = std::function<QWidget*(const NavItem& item)>;
void setPlaceholderFactory(PlaceholderBuilder placeholder);

// Registers a factory while a library loads: `static const navigation::ScreenRegistration r{...};`
struct ScreenRegistration {
    ScreenRegistration(const QString& path, ScreenFactory factory) {
        setScreenFactory(path, std::move(factory));
    }
};

ScreenArgs screenArgsFor(const NavItem& item, const router::RouterState& state);
ScreenArgs detailArgsFor(const DetailRoute& route, const NavItem& item,
                         const router::RouterState& state);

// The screen for a navigation item's path; the placeholder for the item while none is plugged in.
QWidget* screenFor(const NavItem& item, const router::RouterState& state);
QWidget* detailScreenFor(const DetailRoute& route, const NavItem& item,
                         const router::RouterState& state);
// The plugged-in screen for `path` with `args`, else `placeholder()`.
QWidget* buildScreen(const QString& path, const ScreenArgs& args,
                     const std::function<QWidget*()>& placeholder);

// The frame's page title: the item's label, a record's kind, or empty.
QString titleFor(const QString& location);

} // namespace navigation

Q_DECLARE_METATYPE(navigation::ScreenArgs)
