#include "models/company_summary.h"

#include "models/json.h"

CompanySummary::CompanySummary() : _name(QStringLiteral("—")) {}

CompanySummary CompanySummary::fromJson(const json::Value& value) {
    CompanySummary summary;
    summary._id = json::asInt(json::at(value, "id")).value_or(0);
    summary._name = json::asString(json::at(value, "name")).value_or(summary._name);
    summary._role = OrgRole::fromApi(json::at(value, "role")).value_or(OrgRole::owner);
    return summary;
}
