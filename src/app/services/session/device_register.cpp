#include "services/session/device_register.h"

#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"

std::optional<qint64> DeviceRegisterController::build(state::Ref& ref) {
    std::optional<qint64> company = ref.watch(session::organizationProvider);
    const auto context = ref.watch(session::tenantContextProvider);
    // A held context belongs to this session and company: a change of either starts it from
    // loading, so a reload in progress still names the right company.
    if (!company && context.value())
        company = context.value()->organizationId();
    _key = _keyFor(company);
    if (!_key)
        return std::nullopt;
    return ref.read(preferences::preferencesProvider)->getInt(*_key);
}

QCoro::Task<void> DeviceRegisterController::set(qint64 registerId) {
    setState(registerId);
    if (!_key)
        co_return;
    const auto store = ref().read(preferences::preferencesProvider);
    co_await store->setInt(*_key, registerId);
}

std::optional<QString> DeviceRegisterController::_keyFor(std::optional<qint64> companyId) {
    if (!companyId)
        return std::nullopt;
    return QStringLiteral("pos_register_") + QString::number(*companyId);
}

namespace device_register {

const state::NotifierProvider<DeviceRegisterController> deviceRegisterProvider{
    QStringLiteral("deviceRegister")};

} // namespace device_register
