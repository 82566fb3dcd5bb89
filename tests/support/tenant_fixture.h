#pragma once

#include "core/json/json_value.h"
#include "models/tenant_context.h"

#include <QString>

namespace fixtures {

// A tenant context from short texts: role "SELLER" (empty for none), platform roles
// "SUPPORT,SUPER_ADMIN", features "INVENTORY,EXPENSES" or "all".
TenantContext tenantOf(const QString& role, const QString& platformRoles = {},
                       const QString& features = {});
// The same as "/me/context" would answer it, for tests that add keys of their own.
json::Value tenantJsonOf(const QString& role, const QString& platformRoles = {},
                         const QString& features = {});

} // namespace fixtures
