#pragma once

#include "models/my_profile.h"
#include "models/tenant_context.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace user_menu {

// The "Tu cuenta" sheet; completes when it closes. The context is read only while it opens.
QCoro::Task<void> showUserMenu(QWidget* context);

// "@user · role · platform roles", each part only when known.
QString roleLine(const std::optional<TenantContext>& tenant,
                 const std::optional<MyProfile>& profile);

} // namespace user_menu
