/*
 * Builds a CompanySummary from JSON by starting at the constructor's defaults and passing the dash
 * back as the fallback for the name.
 */
#include "models/company_summary.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

CompanySummary::CompanySummary() : _name(QStringLiteral("—")) {}

CompanySummary CompanySummary::fromJson(const json::Value& value) {
    CompanySummary summary;
    summary._id = fields::integer(value, "id", 0);
    summary._name = fields::text(value, "name", summary._name);
    summary._role = OrgRole::fromApi(json::at(value, "role")).value_or(OrgRole::owner);
    return summary;
}
