/*
 * Neither function reads its arguments: the coroutine completes without waiting and the role line
 * is empty.
 */
#include "features/shell/user_menu.h"

namespace user_menu {

QCoro::Task<void> showUserMenu(QWidget* context) {
    Q_UNUSED(context);
    co_return;
}

QString roleLine(const std::optional<TenantContext>& tenant,
                 const std::optional<MyProfile>& profile) {
    Q_UNUSED(tenant);
    Q_UNUSED(profile);
    return {};
}

} // namespace user_menu
