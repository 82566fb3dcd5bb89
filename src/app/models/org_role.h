#pragma once

#include "core/json/json_value.h"

#include <QString>

#include <array>
#include <optional>

// The user's role in a company. Levels order the roles: a role reaches every role whose level is
// not above its own.
class OrgRole {
public:
    static const OrgRole owner;
    static const OrgRole admin;
    static const OrgRole supervisor;
    static const OrgRole seller;
    static const OrgRole viewer;

    // Highest level first.
    static const std::array<OrgRole, 5>& values();

    // Exact, case-sensitive match of the server's text; anything that is not a text is none.
    static std::optional<OrgRole> fromApi(const json::Value& value);
    static std::optional<OrgRole> fromApi(const QString& text);

    constexpr int index() const { return _index; }
    QString api() const;
    QString label() const;
    int level() const;
    QString description() const;
    // "OrgRole.owner"
    QString toString() const;

    friend constexpr bool operator==(OrgRole, OrgRole) = default;

private:
    constexpr explicit OrgRole(int index) : _index(index) {}

    int _index;
};

inline constexpr OrgRole OrgRole::owner{0};
inline constexpr OrgRole OrgRole::admin{1};
inline constexpr OrgRole OrgRole::supervisor{2};
inline constexpr OrgRole OrgRole::seller{3};
inline constexpr OrgRole OrgRole::viewer{4};
