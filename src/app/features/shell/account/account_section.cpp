/*
 * Shows the signed-in user as one tappable row. The provider folds the profile and the tenant
 * context into a single View, and the section's watch hands each new one to _show, which writes it
 * into the existing row or builds a new section. row() stays null until the first _show.
 */
#include "features/shell/account/account_section.h"

#include "features/shell/account/user_menu.h"
#include "models/tenant_context.h"
#include "services/session/session_data_providers.h"
#include "widgets/basics/text_block.h"
#include "widgets/basics/user_avatar.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"

#include <QVBoxLayout>

namespace account_section {

// The title falls back from the profile's display name to the tenant's user name, then to empty.
// Without a profile and with the tenant user name "ana", the title is "ana" and the subtitle
// starts with "@ana".
const state::Provider<View> viewProvider{
    QStringLiteral("accountSectionView"), [](state::Ref& ref) {
        const std::optional<MyProfile> profile =
            ref.watch(session::profileProvider).valueOr(std::nullopt);
        const std::optional<TenantContext> tenant =
            ref.watch(session::tenantContextProvider).value();
        View view;
        view.profile = profile;
        if (view.profile)
            view.title = view.profile->displayName();
        else if (tenant && tenant->username())
            view.title = *tenant->username();
        view.subtitle = user_menu::roleLine(tenant, view.profile);
        return view;
    }};

} // namespace account_section

AccountSection::AccountSection(std::function<void()> onOpen, state::Container& container,
                               QWidget* parent)
    : QWidget(parent), _onOpen(std::move(onOpen)) {
    setObjectName(QStringLiteral("accountSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    state::watch(container, this, account_section::viewProvider,
                 [this](const account_section::View& view) { _show(view); });
}

void AccountSection::_show(const account_section::View& view) {
    // A row without a subtitle has no line to write one into; only then is it built anew.
    if (_row && (_row->subtitleBlock() != nullptr) == !view.subtitle.isEmpty()) {
        _row->titleBlock()->setText(view.title);
        if (_row->subtitleBlock())
            _row->subtitleBlock()->setText(view.subtitle);
        _avatar->setProfile(view.profile);
        return;
    }
    _avatar = new UserAvatar(view.profile, 52);
    _row = new ListRow(
        {.title = view.title, .leading = _avatar, .subtitle = view.subtitle, .onTap = _onOpen});
    _row->setObjectName(QStringLiteral("accountRow"));
    auto* section = new ListSection({.children = {_row}});
    // Deleted later: the old row may be the one whose tap changed the profile.
    if (_section) {
        // deleteLater leaves the old section in the layout until the event loop runs, so it is
        // hidden at once or both rows would show together.
        _section->hide();
        _section->deleteLater();
    }
    _section = section;
    layout()->addWidget(section);
}
