/*
 * Opens the account sheet and composes the role line that its account row shows. showUserMenu
 * measures the layout and hands the sheet layer a builder for UserSheet, which stacks sections of
 * other features and gives some of them handlers that close it.
 */
#include "features/shell/account/user_menu.h"

#include "core/labels.h"
#include "features/printing/device_printer_section.h"
#include "features/settings/appearance_section.h"
#include "features/shell/account/account_section.h"
#include "features/shell/account/logout_section.h"
#include "navigation/app_router.h"
#include "navigation/paths.h"
#include "style/layout.h"
#include "widgets/layers/layer.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/sheet_panel.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The account, this computer's printer (wide windows only: the More page lists it otherwise),
// the appearance and the sign-out.
class UserSheet : public SheetPanel {
public:
    explicit UserSheet(bool wide) : SheetPanel(QStringLiteral("Tu cuenta")) {
        setObjectName(QStringLiteral("userSheet"));
        body()->setSpacing(0);
        body()->addWidget(new AccountSection([this] {
            // The sheet closes before the navigation, so it does not stay over the profile page.
            layers::Layer::finishFrom(this);
            navigation::goTo(paths::profile());
        }));
        if (wide)
            body()->addWidget(
                new DevicePrinterSection([this] { layers::Layer::finishFrom(this); }));
        body()->addWidget(new AppearanceSection);
        body()->addWidget(new LogoutSection(true));
    }
};

} // namespace

namespace user_menu {

QCoro::Task<void> showUserMenu(QWidget* context) {
    // Measured once at opening: resizing the window later neither adds nor removes the printer
    // section.
    const bool wide = layout::isWideLayout(context);
    // Built apart from the await: GCC 12 mishandles a capturing lambda inside a co_await.
    const app_sheet::Builder build = [wide] { return new UserSheet(wide); };
    co_await app_sheet::showAppSheet<bool>(context, build);
}

// Joins the parts that exist, in a fixed order: "@ana", the organization role, then the platform
// roles except "ORG_USER". With none of them the result is empty, and the account row has no
// subtitle.
QString roleLine(const std::optional<TenantContext>& tenant,
                 const std::optional<MyProfile>& profile) {
    QStringList parts;
    // No user name, no "@" standing alone.
    const QString name = profile  ? profile->username()
                         : tenant ? tenant->username().value_or(QString())
                                  : QString();
    // A profile decides the name even when its user name is empty; the tenant's is tried only
    // without a profile.
    if (!name.isEmpty())
        parts << QStringLiteral("@") + name;
    if (tenant && tenant->orgRole())
        parts << tenant->orgRole()->label();
    if (tenant) {
        for (const QString& role : tenant->platformRoles()) {
            if (role != QLatin1String("ORG_USER"))
                parts << labels::labelOf(labels::platformRoleLabels(), role);
        }
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace user_menu
