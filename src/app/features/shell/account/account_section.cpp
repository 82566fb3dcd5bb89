#include "features/shell/account/account_section.h"

#include "features/shell/account/user_menu.h"
#include "services/session/session_data_providers.h"
#include "widgets/basics/user_avatar.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"

#include <QVBoxLayout>

AccountSection::AccountSection(std::function<void()> onOpen, state::Container& container,
                               QWidget* parent)
    : QWidget(parent), _onOpen(std::move(onOpen)) {
    setObjectName(QStringLiteral("accountSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    state::watch(container, this, session::profileProvider,
                 [this](const state::AsyncValue<std::optional<MyProfile>>& value) {
                     _profile = value.hasValue() ? *value.value() : std::nullopt;
                     _render();
                 });
    state::watch(container, this, session::tenantContextProvider,
                 [this](const state::AsyncValue<TenantContext>& value) {
                     _tenant = value.value();
                     _render();
                 });
}

void AccountSection::_render() {
    QString title;
    if (_profile)
        title = _profile->displayName();
    else if (_tenant && _tenant->username())
        title = *_tenant->username();

    _row = new ListRow({.title = title,
                        .leading = new UserAvatar(_profile, 52),
                        .subtitle = user_menu::roleLine(_tenant, _profile),
                        .onTap = _onOpen});
    _row->setObjectName(QStringLiteral("accountRow"));
    auto* section = new ListSection({.children = {_row}});
    // Deleted later: the old row may be the one whose tap changed the profile.
    if (_section) {
        _section->hide();
        _section->deleteLater();
    }
    _section = section;
    layout()->addWidget(section);
}
