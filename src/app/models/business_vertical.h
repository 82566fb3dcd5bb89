#pragma once

#include "core/json/json_value.h"

#include <QString>

#include <array>
#include <optional>

// The kind of business a company runs.
class BusinessVertical {
public:
    static const BusinessVertical retail;
    static const BusinessVertical gastronomy;

    static const std::array<BusinessVertical, 2>& values();

    // Exact, case-sensitive match of the server's text; anything that is not a text is none.
    static std::optional<BusinessVertical> fromApi(const json::Value& value);
    static std::optional<BusinessVertical> fromApi(const QString& text);

    constexpr int index() const { return _index; }
    QString api() const;
    QString label() const;
    // "BusinessVertical.retail"
    QString toString() const;

    friend constexpr bool operator==(BusinessVertical, BusinessVertical) = default;

private:
    constexpr explicit BusinessVertical(int index) : _index(index) {}

    int _index;
};

inline constexpr BusinessVertical BusinessVertical::retail{0};
inline constexpr BusinessVertical BusinessVertical::gastronomy{1};
