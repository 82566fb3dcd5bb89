#pragma once

#include "models/tenant_context.h"

#include <QList>
#include <QString>

#include <optional>

// The tabs of the narrow frame's floating bar.
struct AppTab {
    QString label;
    char32_t icon = 0;
    QString path;

    bool operator==(const AppTab& other) const = default;
};

namespace tab_bar {

// Always added by the bar after the chosen tabs; it opens "/dashboard/mas".
const AppTab& moreTab();

// At most four of the fixed candidates, those whose page the tenant may open.
QList<AppTab> tabsFor(const TenantContext& tenant);

// The tab that owns `location`: its own path, else the catalogue item holding the location among
// its children or sub-items. None when no tab owns it ("Más" is shown as selected then).
std::optional<int> tabIndexFor(const QList<AppTab>& tabs, const QString& location);

} // namespace tab_bar
