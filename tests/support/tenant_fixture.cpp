/*
 * Turns comma-separated texts into tenant JSON, and that JSON into a TenantContext through
 * fromJson, so both forms come from the same values.
 */
#include "support/tenant_fixture.h"

#include "core/json/json_value.h"
#include "models/feature.h"

#include <QStringList>

namespace fixtures {

namespace {

// QString::split on an empty text gives one empty entry, which would become a role or feature
// named ""; the check gives an empty list instead.
QStringList split(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

} // namespace

json::Value tenantJsonOf(const QString& role, const QString& platformRoles,
                         const QString& features) {
    json::Value value = json::Value::object();
    // An empty role leaves the key out instead of storing an empty text.
    if (!role.isEmpty())
        value["orgRole"] = role.toStdString();
    value["platformRoles"] = json::Value::array();
    for (const QString& platformRole : split(platformRoles))
        value["platformRoles"].push_back(platformRole.toStdString());
    value["features"] = json::Value::array();
    if (features == QStringLiteral("all")) {
        for (const Feature feature : Feature::values())
            value["features"].push_back(feature.api().toStdString());
    } else {
        for (const QString& feature : split(features))
            value["features"].push_back(feature.toStdString());
    }
    return value;
}

TenantContext tenantOf(const QString& role, const QString& platformRoles, const QString& features) {
    return TenantContext::fromJson(tenantJsonOf(role, platformRoles, features));
}

} // namespace fixtures
