/*
 * Shows who is signed in at the foot of the side menu and opens the user menu on a tap. Its
 * content has two sources, the tenant context set from outside and the profile watched in the
 * state container. Each change is stored and followed by render(), which works out all the texts
 * again, so the order in which the two arrive does not matter. The name and role rules are static
 * functions that depend on their arguments and not on the widget.
 */
#include "features/shell/frame/side_menu_footer.h"

#include "core/labels.h"
#include "features/shell/account/user_menu.h"
#include "platform/async/detach.h"
#include "services/session/session_data_providers.h"
#include "style/icons.h"
#include "style/theme/app_colors_x.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/basics/user_avatar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int avatarSize = 36;

// Serves both as the role to look for and as the key of its label; the support role below is only
// a label key.
const QString superAdminRole = QStringLiteral("SUPER_ADMIN");
const QString supportRole = QStringLiteral("SUPPORT");

} // namespace

SideMenuFooter::SideMenuFooter(const TenantContext& tenant, state::Container& container,
                               QWidget* parent)
    : TapSurface([this] { async::detach(user_menu::showUserMenu(this), "the user menu"); }, parent),
      _tenant(tenant) {
    setObjectName("sideMenuFooter");
    setSemanticLabel(QStringLiteral("Tu cuenta"));
    // The last row of the side menu for Up and Down.
    setArrowStop(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(0);
    _avatar = new UserAvatar(std::nullopt, avatarSize, this);
    // The avatar and the texts let the mouse through, so a press on them reaches the footer
    // itself.
    _avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_avatar, 0, Qt::AlignVCenter);
    row->addSpacing(10);

    auto* texts = new QWidget(this);
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    _name = new TextBlock(QString(), texts);
    _name->setObjectName(QStringLiteral("sideMenuUserName"));
    _name->setTextStyle(typography::label);
    _name->setMaxLines(1);
    _name->setWrap(false);
    // With its width hint ignored, a long name cannot widen the footer; it gets whatever width the
    // row has left. The role line does the same.
    _name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(_name);
    _role = new TextBlock(QString(), texts);
    _role->setObjectName(QStringLiteral("sideMenuUserRole"));
    _role->setTextStyle(typography::note);
    _role->setColor(theme::ColorRole::mutedForeground);
    _role->setMaxLines(1);
    _role->setWrap(false);
    _role->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(_role);
    row->addWidget(texts, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(
        new IconGlyph(icons::chevronsUpDown, 16, theme::ColorRole::mutedForeground, 0, this), 0,
        Qt::AlignVCenter);

    state::watch(container, this, session::profileProvider,
                 [this](const state::AsyncValue<std::optional<MyProfile>>& value) {
                     // A state without a value clears the stored profile, and the name then falls
                     // back to the context's user name.
                     _profile = value.hasValue() ? *value.value() : std::nullopt;
                     render();
                 });
    // Fills the texts from the tenant at once, whether or not a profile has been delivered yet.
    render();
}

void SideMenuFooter::setTenant(const TenantContext& tenant) {
    _tenant = tenant;
    render();
}

QString SideMenuFooter::nameFor(const TenantContext& tenant,
                                const std::optional<MyProfile>& profile) {
    if (profile) {
        // A display name made only of spaces counts as missing and falls through to the user name.
        const QString shown = profile->displayName().trimmed();
        if (!shown.isEmpty())
            return shown;
    }
    return tenant.username().value_or(QString());
}

QString SideMenuFooter::roleLineFor(const TenantContext& tenant) {
    // The order decides for users with several roles: a super administrator with an organization
    // role is shown as super administrator, but other staff with an organization role are shown by
    // that role.
    if (tenant.platformRoles().contains(superAdminRole))
        return labels::labelOf(labels::platformRoleLabels(), superAdminRole);
    if (const auto role = tenant.orgRole())
        return role->label();
    if (tenant.isPlatformStaff())
        return labels::labelOf(labels::platformRoleLabels(), supportRole);
    return {};
}

QString SideMenuFooter::name() const {
    return _name->text();
}

QString SideMenuFooter::roleLine() const {
    return _role->text();
}

void SideMenuFooter::render() {
    _avatar->setProfile(_profile);
    _name->setText(nameFor(_tenant, _profile));
    const QString role = roleLineFor(_tenant);
    _role->setText(role);
    // A hidden line takes no room in the column, so the name alone is then centred beside the
    // avatar.
    _role->setVisible(!role.isEmpty());
}

QRectF SideMenuFooter::pressRect() const {
    // Four pixels in from each edge: a footer of 272 × 60 gives a rectangle of 264 × 52. The press
    // tint and the focus ring both use it, so they line up.
    return QRectF(rect()).adjusted(4, 4, -4, -4);
}

QPainterPath SideMenuFooter::focusRingPath() const {
    QPainterPath path;
    path.addRoundedRect(pressRect(), pressRadius, pressRadius);
    return path;
}

void SideMenuFooter::paintEvent(QPaintEvent*) {
    if (!isPressed())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColorsX::fill(theme::current().scheme));
    painter.drawRoundedRect(pressRect(), pressRadius, pressRadius);
}
