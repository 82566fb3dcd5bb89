#pragma once

#include "platform/state/state.h"

#include <QCoroTask>
#include <QString>
#include <QtGlobal>

#include <optional>

// The cash register this device uses, remembered per company in the preference store.
class DeviceRegisterController : public state::Notifier<std::optional<qint64>> {
public:
    // The register stored for the effective company: the selected one, else the company of the
    // tenant context (after sign-in nothing is selected until a switch). None without either.
    std::optional<qint64> build(state::Ref& ref) override;

    // Publishes at once; stores only when there is a company to key it by.
    QCoro::Task<void> set(qint64 registerId);

    // "pos_register_<id>"; none for no company.
    static std::optional<QString> _keyFor(std::optional<qint64> companyId);

private:
    std::optional<QString> _key;
};

namespace device_register {

extern const state::NotifierProvider<DeviceRegisterController> deviceRegisterProvider;

} // namespace device_register
