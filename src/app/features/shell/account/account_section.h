#pragma once

#include "models/my_profile.h"
#include "platform/state/state.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ListRow;
class UserAvatar;

namespace account_section {

// What the row shows of the signed-in user.
struct View {
    QString title;
    QString subtitle;
    std::optional<MyProfile> profile;

    bool operator==(const View&) const = default;
};

extern const state::Provider<View> viewProvider;

} // namespace account_section

// The signed-in user as one row: avatar, name and role line; a tap calls onOpen.
class AccountSection : public QWidget {
    Q_OBJECT
public:
    explicit AccountSection(std::function<void()> onOpen,
                            state::Container& container = state::root(), QWidget* parent = nullptr);

    ListRow* row() const { return _row; }

private:
    void _show(const account_section::View& view);

    std::function<void()> _onOpen;
    QPointer<QWidget> _section;
    ListRow* _row = nullptr;
    UserAvatar* _avatar = nullptr;
};
