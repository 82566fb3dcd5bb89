/*
 * Maps each business kind to its server code, label and member name through one table. A value
 * holds just an index into that table, and parsing compares the server's text with each value's
 * code.
 */
#include "models/business_vertical.h"

#include "models/api_code.h"

namespace {

struct Row {
    const char* member;
    QString api;
    QString label;
};

// Row order must follow the indices given in the header: gastronomy has index 1, so its code and
// label come from the second row.
const std::array<Row, 2>& _rows() {
    static const std::array<Row, 2> rows{{
        {"retail", QStringLiteral("RETAIL"), QStringLiteral("Retail")},
        {"gastronomy", QStringLiteral("GASTRONOMY"), QStringLiteral("Gastronomía")},
    }};
    return rows;
}

} // namespace

const std::array<BusinessVertical, 2>& BusinessVertical::values() {
    static constexpr std::array<BusinessVertical, 2> all{retail, gastronomy};
    return all;
}

std::optional<BusinessVertical> BusinessVertical::fromApi(const json::Value& value) {
    return api_code::find<BusinessVertical>(value);
}

std::optional<BusinessVertical> BusinessVertical::fromApi(const QString& text) {
    return api_code::find<BusinessVertical>(text);
}

QString BusinessVertical::api() const {
    return _rows()[_index].api;
}

QString BusinessVertical::label() const {
    return _rows()[_index].label;
}

QString BusinessVertical::toString() const {
    return QStringLiteral("BusinessVertical.") + QLatin1String(_rows()[_index].member);
}
