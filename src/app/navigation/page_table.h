#pragma once

#include "navigation/nav_item.h"
#include "platform/router/router_config.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

#include <functional>
#include <type_traits>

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

// What a screen is opened with, by the kind of its route; a screen's factory takes one of them
// (or nothing), never the whole ScreenArgs.
struct QueryArgs {
    // The location's query parameters and its text.
    QMap<QString, QString> values;
    QString text;
};
struct RecordArgs {
    // The ":id" part as a decimal integer, 0 when it is not a number.
    qint64 id = 0;
};
struct FlagArgs {
    bool flag = false;
};

// Plugs a screen in for a catalogue path, a detail route's path ("/dashboard/ventas/:id") or
// "/login", replacing the placeholder. An empty factory puts the placeholder back.
void setScreenFactory(const QString& path, ScreenFactory factory);

namespace detail {

template <typename F> ScreenFactory typedFactory(F screen) {
    if constexpr (std::is_invocable_v<F>)
        return [screen = std::move(screen)](const ScreenArgs&) -> QWidget* { return screen(); };
    else if constexpr (std::is_invocable_v<F, const QueryArgs&>)
        return [screen = std::move(screen)](const ScreenArgs& args) -> QWidget* {
            return screen(QueryArgs{args.query, args.queryText});
        };
    else if constexpr (std::is_invocable_v<F, const RecordArgs&>)
        return [screen = std::move(screen)](const ScreenArgs& args) -> QWidget* {
            return screen(RecordArgs{args.id});
        };
    else if constexpr (std::is_invocable_v<F, const FlagArgs&>)
        return [screen = std::move(screen)](const ScreenArgs& args) -> QWidget* {
            return screen(FlagArgs{args.flag});
        };
    else
        return ScreenFactory(std::move(screen)); // the whole bag, for navigation's own tests
}

} // namespace detail

// The page of a path whose screen has not been plugged in yet; until one is, a blank page.
using PlaceholderBuilder = std::function<QWidget*(const NavItem& item)>;
void setPlaceholderFactory(PlaceholderBuilder placeholder);

// Plugs in a screen whose factory takes nothing, QueryArgs, RecordArgs or FlagArgs.
template <typename F> void setScreen(const QString& path, F screen) {
    setScreenFactory(path, detail::typedFactory(std::move(screen)));
}

// Registers a screen while a library loads:
// `static const navigation::ScreenRegistration r{paths::more(), [] { return new MoreScreen; }};`
struct ScreenRegistration {
    template <typename F> ScreenRegistration(const QString& path, F screen) {
        setScreen(path, std::move(screen));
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
