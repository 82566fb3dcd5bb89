#include "models/business_vertical.h"

namespace {

struct Row {
    const char* member;
    QString api;
    QString label;
};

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
    if (!value.is_string())
        return std::nullopt;
    return fromApi(QString::fromStdString(value.get_ref<const std::string&>()));
}

std::optional<BusinessVertical> BusinessVertical::fromApi(const QString& text) {
    for (const BusinessVertical vertical : values()) {
        if (vertical.api() == text)
            return vertical;
    }
    return std::nullopt;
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
