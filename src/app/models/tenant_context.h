#pragma once

#include "core/json/json_value.h"
#include "models/feature.h"
#include "models/org_role.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Who the signed-in user is inside the selected company, as "/me/context" tells it. Page gates,
// menus and role-dependent controls ask it two things: `reaches` and `hasFeature`.
class TenantContext {
public:
    // No role, no staff, no modules: reaches nothing.
    TenantContext() = default;

    static TenantContext fromJson(const json::Value& value);

    std::optional<qint64> userId() const { return _userId; }
    std::optional<QString> username() const { return _username; }
    std::optional<qint64> organizationId() const { return _organizationId; }
    std::optional<OrgRole> orgRole() const { return _orgRole; }
    const QStringList& platformRoles() const { return _platformRoles; }
    // The user's own branch.
    std::optional<qint64> branchId() const { return _branchId; }
    bool serviceSuspended() const { return _serviceSuspended; }
    std::optional<QString> serviceNote() const { return _serviceNote; }
    bool mustChangePassword() const { return _mustChangePassword; }
    const QSet<Feature>& features() const { return _features; }
    bool qrConfigured() const { return _qrConfigured; }

    // Platform staff reach every role whatever their company role.
    bool reaches(OrgRole role) const;
    bool isPlatformStaff() const;
    bool isSuperAdmin() const;
    // No exception for platform staff: a module that is off for the company is off for them too.
    bool hasFeature(Feature feature) const;

    bool operator==(const TenantContext&) const = default;

private:
    std::optional<qint64> _userId;
    std::optional<QString> _username;
    std::optional<qint64> _organizationId;
    std::optional<OrgRole> _orgRole;
    QStringList _platformRoles;
    std::optional<qint64> _branchId;
    bool _serviceSuspended = false;
    std::optional<QString> _serviceNote;
    bool _mustChangePassword = false;
    QSet<Feature> _features;
    bool _qrConfigured = false;
};
