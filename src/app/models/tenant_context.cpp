/*
 * Reads the signed-in user's context from JSON and answers access questions from it. Roles and
 * modules are separate tests: `reaches` looks at platform roles first and then at the company
 * role, while `hasFeature` looks only at the set of modules.
 */
#include "models/tenant_context.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

TenantContext TenantContext::fromJson(const json::Value& value) {
    TenantContext context;
    context._userId = fields::integer(value, "userId");
    context._username = fields::text(value, "username");
    context._organizationId = fields::integer(value, "organizationId");
    context._orgRole = OrgRole::fromApi(json::at(value, "orgRole"));
    context._platformRoles = json::asStringList(json::at(value, "platformRoles"));
    context._branchId = fields::integer(value, "branchId");
    // An absent status is an empty optional, which never equals the text, so it counts as not
    // suspended.
    context._serviceSuspended = fields::text(value, "serviceStatus") == QStringLiteral("SUSPENDED");
    context._serviceNote = fields::text(value, "serviceNote");
    context._mustChangePassword = json::boolOrFalse(json::at(value, "mustChangePassword"));
    // A module the client does not know yet is ignored rather than failing the whole context.
    for (const QString& text : json::asStringList(json::at(value, "features"))) {
        if (const auto feature = Feature::fromApi(text))
            context._features.insert(*feature);
    }
    context._qrConfigured = json::boolOrFalse(json::at(value, "qrConfigured"));
    return context;
}

bool TenantContext::reaches(OrgRole role) const {
    if (isPlatformStaff())
        return true;
    // A role reaches itself and those of a lower level. The first test guards the dereference:
    // without a company role the answer is false.
    return _orgRole && _orgRole->level() >= role.level();
}

bool TenantContext::isPlatformStaff() const {
    // Wider than `isSuperAdmin`: "SUPPORT" alone is staff but not super admin.
    return _platformRoles.contains(QStringLiteral("SUPER_ADMIN")) ||
           _platformRoles.contains(QStringLiteral("SUPPORT"));
}

bool TenantContext::isSuperAdmin() const {
    return _platformRoles.contains(QStringLiteral("SUPER_ADMIN"));
}

bool TenantContext::hasFeature(Feature feature) const {
    return _features.contains(feature);
}
