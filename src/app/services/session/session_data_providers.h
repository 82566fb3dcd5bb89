#pragma once

#include "models/company.h"
#include "models/company_summary.h"
#include "models/my_profile.h"
#include "models/tenant_context.h"
#include "platform/state/state.h"

#include <QList>

#include <optional>

// What the server says about the signed-in user and the selected company. Each is fetched once
// and kept until the session or (except the profile) the selected company changes, or a screen
// invalidates it. Each serves the cached answer when the server cannot be reached.
namespace session {

// Any failure is the provider's error: the frame offers a retry.
extern const state::AsyncProvider<TenantContext> tenantContextProvider;
// None when the fetch failed or the answer is no object.
extern const state::AsyncProvider<std::optional<Company>> currentCompanyProvider;
// Follows the session only: a company switch keeps the profile.
extern const state::AsyncProvider<std::optional<MyProfile>> profileProvider;
// The companies to switch to. Fails with the tenant context; platform staff see every company,
// with their own role where they have one.
extern const state::AsyncProvider<QList<CompanySummary>> companiesProvider;

} // namespace session
