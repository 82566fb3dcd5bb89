/*
 * Supplies the cash screens with the register list, single shifts and the facts about the session
 * that decide what the shift view offers. The list is read through the cache, while a shift goes
 * straight to the API client. Both fetches watch the organization, and the shift view is derived
 * from the company, the device's register and the tenant context, so a change in those recomputes
 * it. refresh drops the held answers and waits for the new list.
 */
#include "features/cash/cash_providers.h"

#include "core/json/json.h"
#include "models/feature.h"
#include "models/org_role.h"
#include "services/api/api_client.h"
#include "services/offline/read_cache.h"
#include "services/session/device_register.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"

#include <algorithm>

namespace cash_screen {

namespace {

QCoro::Task<std::vector<CashRegisterState>> fetchRegisters(state::Ref ref) {
    ref.watch(session::organizationProvider); // a company switch asks again
    const json::Value body = co_await read_cache::cachedGet(ref, QStringLiteral("/cash/registers"));
    std::vector<CashRegisterState> registers;
    for (const json::Value& element : json::asJsonList(body))
        registers.push_back(CashRegisterState::fromJson(element));
    co_return registers;
}

QCoro::Task<CashSession> fetchSession(state::Ref ref, qint64 id) {
    ref.watch(session::organizationProvider);
    // The client is read and not watched: only the organization above makes this fetch run again.
    auto api = ref.read(session::apiClientProvider);
    const json::Value body = co_await api->get(QStringLiteral("/cash/%1").arg(id));
    co_return CashSession::fromJson(body);
}

} // namespace

const state::AsyncProvider<std::vector<CashRegisterState>> cashRegistersProvider{
    QStringLiteral("cashRegisters"), fetchRegisters, state::Lifetime::AutoDispose};

const state::Family<qint64, state::AsyncProvider<CashSession>> cashSessionProvider{
    QStringLiteral("cashSession"), fetchSession, state::Lifetime::AutoDispose};

std::optional<CashRegisterState> pickRegister(const std::vector<CashRegisterState>& registers,
                                              std::optional<qint64> picked,
                                              std::optional<qint64> device) {
    // A missing id and an id that is not in the list both give end(), so either one falls through
    // to the next rule. With register 1 closed, register 2 open, 7 picked and no device register,
    // 7 is not found, the device gives end(), and 2 is returned.
    const auto withId = [&registers](std::optional<qint64> id) {
        return id ? std::find_if(registers.begin(), registers.end(),
                                 [id](const CashRegisterState& r) { return r.id() == *id; })
                  : registers.end();
    };
    if (const auto found = withId(picked); found != registers.end())
        return *found;
    if (const auto found = withId(device); found != registers.end())
        return *found;
    const auto open = std::find_if(registers.begin(), registers.end(),
                                   [](const CashRegisterState& r) { return r.session(); });
    if (open != registers.end())
        return *open;
    // Has to come before front(), which is undefined on an empty vector.
    if (registers.empty())
        return std::nullopt;
    return registers.front();
}

const state::Provider<ShiftView> shiftViewProvider{
    QStringLiteral("cashShiftView"),
    [](state::Ref& ref) {
        // Starts from the defaults, so until the company is known the currency stays BOB, and
        // until the tenant context has a value both permissions stay false.
        ShiftView view;
        const std::optional<Company> company =
            ref.watch(session::currentCompanyProvider).valueOr(std::nullopt);
        if (company)
            view.currency = company->currency();
        view.deviceRegister = ref.watch(device_register::deviceRegisterProvider);
        const state::AsyncValue<TenantContext> tenant = ref.watch(session::tenantContextProvider);
        if (const std::optional<TenantContext>& context = tenant.value()) {
            // Administration depends on the role alone; advances need the staff feature as well as
            // the supervisor role.
            view.canAdminister = context->reaches(OrgRole::admin);
            view.canAdvance =
                context->hasFeature(Feature::staff) && context->reaches(OrgRole::supervisor);
        }
        return view;
    },
    state::Lifetime::AutoDispose};

QCoro::Task<void> refresh(state::Container& container, std::optional<qint64> shownShift) {
    // Invalidated before the wait below, so that the wait is for the new list and not for the one
    // already held.
    container.invalidate(cashRegistersProvider);
    if (shownShift)
        container.invalidate(cashSessionProvider(*shownShift));
    // Only the list is awaited. The shift's own request may still be running when this returns.
    try {
        QCoro::Task<std::vector<CashRegisterState>> settling =
            container.settled(cashRegistersProvider);
        co_await std::move(settling);
    } catch (...) {
        // The view shows the failure.
    }
}

} // namespace cash_screen
