#pragma once

#include "core/json/json_value.h"
#include "models/org_role.h"

#include <QString>
#include <QtGlobal>

// One company the user may switch to, with the user's role in it.
class CompanySummary {
public:
    CompanySummary();

    static CompanySummary fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    // Owner when the server names no role or one the client does not know.
    OrgRole role() const { return _role; }

    bool operator==(const CompanySummary&) const = default;

private:
    qint64 _id = 0;
    QString _name;
    OrgRole _role = OrgRole::owner;
};
