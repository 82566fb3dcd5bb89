#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The signed-in user's own profile, as "/me/profile" tells it.
class MyProfile {
public:
    MyProfile() = default;

    static MyProfile fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& username() const { return _username; }
    const std::optional<QString>& name() const { return _name; }
    const std::optional<QString>& lastName() const { return _lastName; }
    const std::optional<QString>& email() const { return _email; }
    const std::optional<QString>& mobile() const { return _mobile; }
    const std::optional<QString>& avatarUrl() const { return _avatarUrl; }

    // First and last name as they stand, else the user name.
    QString displayName() const;
    // Up to two upper-case letters for the avatar; "?" when there is nothing to take them from.
    QString initials() const;

    bool operator==(const MyProfile&) const = default;

private:
    qint64 _id = 0;
    QString _username;
    std::optional<QString> _name;
    std::optional<QString> _lastName;
    std::optional<QString> _email;
    std::optional<QString> _mobile;
    std::optional<QString> _avatarUrl;
};
