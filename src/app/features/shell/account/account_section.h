#pragma once

#include "models/my_profile.h"
#include "models/tenant_context.h"
#include "platform/state/state.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ListRow;

// The signed-in user as one row: avatar, name and role line; a tap calls onOpen.
class AccountSection : public QWidget {
    Q_OBJECT
public:
    explicit AccountSection(std::function<void()> onOpen,
                            state::Container& container = state::root(), QWidget* parent = nullptr);

    ListRow* row() const { return _row; }

private:
    void _render();

    std::function<void()> _onOpen;
    std::optional<MyProfile> _profile;
    std::optional<TenantContext> _tenant;
    QPointer<QWidget> _section;
    ListRow* _row = nullptr;
};
