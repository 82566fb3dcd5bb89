/*
 * Turns server answers into models, one fetch coroutine per provider. Each fetch watches the
 * session, and those scoped to a company also follow the selected one, so a change re-runs them.
 * The tenant context lets failures through as its provider's error, while the other reads are
 * guarded and end in none or a shorter list. The company list waits for the context first, because
 * that decides whether the full staff list is requested as well.
 */
#include "services/session/session_data_providers.h"

#include "core/json/json.h"
#include "services/api/guard.h"
#include "services/offline/read_cache.h"
#include "services/session/organization_controller.h"
#include "services/session/session_controller.h"
#include "services/session/session_providers.h"

#include <algorithm>
#include <stdexcept>

namespace session {

namespace {

// The cached answer of `path`, or a failed Result; never throws.
QCoro::Task<Result<json::Value>> cachedAnswer(state::Ref ref, QString path) {
    auto call = [ref, path] { return read_cache::cachedGet(ref, path); };
    co_return co_await result::guard(std::move(call));
}

QCoro::Task<TenantContext> fetchTenantContext(state::Ref ref) {
    // The watched values are not used; watching only ties this answer to the session and the
    // company.
    ref.watch(sessionProvider);
    ref.watch(organizationProvider);
    // Not guarded, unlike the fetches below: a failed request leaves through this coroutine as the
    // provider's error.
    const json::Value answer = co_await read_cache::cachedGet(ref, QStringLiteral("/me/context"));
    if (!answer.is_object())
        throw std::runtime_error("the context answer is not an object");
    co_return TenantContext::fromJson(answer);
}

QCoro::Task<std::optional<Company>> fetchCurrentCompany(state::Ref ref) {
    ref.watch(sessionProvider);
    ref.watch(organizationProvider);
    const auto answer = co_await cachedAnswer(ref, QStringLiteral("/organizations/current"));
    // The order matters: data is dereferenced only once ok is known to be true.
    if (!answer.ok || !answer.data->is_object())
        co_return std::nullopt;
    co_return Company::fromJson(*answer.data);
}

QCoro::Task<std::optional<MyProfile>> fetchProfile(state::Ref ref) {
    ref.watch(sessionProvider);
    const auto answer = co_await cachedAnswer(ref, QStringLiteral("/me/profile"));
    if (!answer.ok || !answer.data->is_object())
        co_return std::nullopt;
    co_return MyProfile::fromJson(*answer.data);
}

// Every element must be an object; anything else makes the own list unusable.
std::optional<QList<CompanySummary>> summariesOf(const json::Value& list) {
    // An empty array passes and gives an empty list; none is kept for an answer of the wrong
    // shape.
    if (!list.is_array())
        return std::nullopt;
    QList<CompanySummary> summaries;
    for (const json::Value& element : list) {
        if (!element.is_object())
            return std::nullopt;
        summaries.append(CompanySummary::fromJson(element));
    }
    return summaries;
}

QCoro::Task<QList<CompanySummary>> fetchCompanies(state::Ref ref) {
    ref.watch(sessionProvider);
    const auto api = ref.read(apiClientProvider);
    // Throws on when the context failed. Watching it also re-runs this fetch after a company
    // switch, since the context follows the selected company.
    const TenantContext context = co_await ref.watchFuture(tenantContextProvider);
    if (!ref.isCurrent())
        co_return {};

    QList<CompanySummary> own;
    const auto mine = co_await cachedAnswer(ref, QStringLiteral("/me/organizations"));
    // A failed or malformed answer counts as no own companies, so staff still go on to the full
    // list.
    if (mine.ok)
        own = summariesOf(*mine.data).value_or(QList<CompanySummary>());
    // Currency is checked again because the run may have been superseded during the await above.
    if (!context.isPlatformStaff() || !ref.isCurrent())
        co_return own;

    // Asks the client directly, not the read cache, so when this request fails staff get just
    // their own companies.
    auto call = [api] { return api->get(QStringLiteral("/organizations/select-data")); };
    const auto every = co_await result::guard(std::move(call));
    if (!every.ok || !every.data->is_array())
        co_return own;
    QList<CompanySummary> companies;
    for (const json::Value& element : *every.data) {
        const auto id = json::asInt(json::at(element, "id"));
        // An element without an id matches nothing. With own ids 3 and 7 and a full list of 3 and
        // 5, company 3 comes from the own list, keeping the user's role, and 5 from this element.
        const auto mineToo = std::find_if(
            own.cbegin(), own.cend(), [&](const CompanySummary& c) { return id && c.id() == *id; });
        companies.append(mineToo != own.cend() ? *mineToo : CompanySummary::fromJson(element));
    }
    co_return companies;
}

} // namespace

const state::AsyncProvider<TenantContext> tenantContextProvider{QStringLiteral("tenantContext"),
                                                                fetchTenantContext};
const state::AsyncProvider<std::optional<Company>> currentCompanyProvider{
    QStringLiteral("currentCompany"), fetchCurrentCompany};
const state::AsyncProvider<std::optional<MyProfile>> profileProvider{QStringLiteral("profile"),
                                                                     fetchProfile};
const state::AsyncProvider<QList<CompanySummary>> companiesProvider{QStringLiteral("companies"),
                                                                    fetchCompanies};

} // namespace session
