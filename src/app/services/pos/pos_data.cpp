/*
 * Loads what the sale page works from, through the read cache. One fetch joins several lists with
 * the features and role of the tenant context into a PosSetup; the other reads a single page of
 * products for a warehouse and notes whether that page held them all. Both watch the organization,
 * and a failed request fails the whole fetch instead of giving a partial result.
 */
#include "services/pos/pos_data.h"

#include "core/json/json.h"
#include "models/feature.h"
#include "models/org_role.h"
#include "models/paginated.h"
#include "services/offline/read_cache.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"

#include <QCoroTask>

#include <algorithm>
#include <exception>

std::vector<CashRegisterState> PosSetup::registersOf(qint64 branchId) const {
    std::vector<CashRegisterState> found;
    std::copy_if(registers.begin(), registers.end(), std::back_inserter(found),
                 [branchId](const CashRegisterState& r) { return r.branchId() == branchId; });
    return found;
}

std::optional<CustomerOption> PosSetup::walkIn() const {
    const auto found = std::find_if(customers.begin(), customers.end(),
                                    [](const CustomerOption& c) { return c.isWalkIn(); });
    // The customer is copied out, so the result does not depend on the setup staying alive; a list
    // without a walk-in customer gives nothing.
    return found == customers.end() ? std::nullopt : std::optional(*found);
}

namespace pos_data {

namespace {

template <typename T, typename Reader>
std::vector<T> listOf(const json::Value& answer, Reader read) {
    std::vector<T> items;
    for (const json::Value& element : json::asJsonList(answer))
        items.push_back(read(element));
    return items;
}

QCoro::Task<PosSetup> fetchPosSetup(state::Ref ref) {
    // The value itself is not used here; the watch ties the fetch to the current organization.
    ref.watch(session::organizationProvider);
    // Awaited ahead of the requests because the cash feature decides whether registers are asked
    // for.
    const TenantContext context = co_await ref.watchFuture(session::tenantContextProvider);
    const bool cash = context.hasFeature(Feature::cashRegister);

    json::Value selling = json::Value::object();
    selling["only_selling"] = true;
    // All started before any is awaited, so they travel together.
    std::vector<QCoro::Task<json::Value>> asked;
    asked.push_back(read_cache::cachedGet(ref, QStringLiteral("/branches/select-data")));
    asked.push_back(read_cache::cachedGet(ref, QStringLiteral("/warehouses/select-data"), selling));
    asked.push_back(read_cache::cachedGet(ref, QStringLiteral("/customers/select-data")));
    if (cash)
        asked.push_back(read_cache::cachedGet(ref, QStringLiteral("/cash/registers")));

    std::vector<json::Value> answers(asked.size());
    // Each started request is awaited even after one has failed, so none is left running behind
    // the fetch. Only the first failure is kept and thrown once the loop is over.
    std::exception_ptr failure;
    for (size_t i = 0; i < asked.size(); ++i) {
        try {
            answers[i] = co_await std::move(asked[i]);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);

    PosSetup setup;
    // Answers sit where their requests were pushed: 0 branches, 1 warehouses, 2 customers, 3
    // registers. Registers come last because they are optional; without the cash feature there is
    // no answers[3] to read.
    setup.branches = listOf<BranchOption>(answers[0], BranchOption::fromJson);
    for (WarehouseOption& warehouse :
         listOf<WarehouseOption>(answers[1], WarehouseOption::fromJson))
        if (warehouse.allowsSales())
            setup.warehouses.push_back(std::move(warehouse));
    setup.customers = listOf<CustomerOption>(answers[2], CustomerOption::fromJson);
    if (cash)
        setup.registers = listOf<CashRegisterState>(answers[3], CashRegisterState::fromJson);
    setup.branchId = context.branchId();
    setup.isSupervisor = context.reaches(OrgRole::supervisor);
    // Both are needed: a company with the feature but no QR configuration gets false.
    setup.qrEnabled = context.hasFeature(Feature::qrPayments) && context.qrConfigured();
    setup.hasCashRegister = cash;
    setup.hasStaff = context.hasFeature(Feature::staff);
    setup.hasDiscountCodes = context.hasFeature(Feature::discountCodes);
    setup.hasOfflineQr = context.hasFeature(Feature::offlineQr);
    setup.hasMixedPayments = context.hasFeature(Feature::mixedPayments);
    co_return setup;
}

QCoro::Task<PosCatalog> fetchPosCatalog(state::Ref ref, qint64 warehouseId) {
    ref.watch(session::organizationProvider);
    json::Value query = json::Value::object();
    query["limit"] = catalogLimit;
    query["enabled"] = true;
    query["sidx"] = "pos_position";
    query["warehouse_id"] = warehouseId;
    const json::Value answer =
        co_await read_cache::cachedGet(ref, QStringLiteral("/products"), query);
    auto page = Paginated<Product>::fromJson(answer, Product::fromJson);
    PosCatalog catalog;
    catalog.products = std::move(page.data);
    // The total is compared, not the number of products received: with the limit of 100, a total
    // of 100 is complete and 101 is not.
    catalog.complete = page.total <= catalogLimit;
    co_return catalog;
}

} // namespace

const state::AsyncProvider<PosSetup> posSetupProvider{QStringLiteral("posSetup"), fetchPosSetup,
                                                      state::Lifetime::AutoDispose};

const state::Family<qint64, state::AsyncProvider<PosCatalog>> posCatalogProvider{
    QStringLiteral("posCatalog"), fetchPosCatalog};

} // namespace pos_data
