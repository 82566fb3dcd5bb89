#pragma once

#include <QString>

#include <variant>

// The unit went into the cart.
struct Added {
    bool operator==(const Added&) const = default;
};

// The warehouse has no more units for the cart; `message` is what the seller is shown.
struct NoStock {
    QString message;
    bool operator==(const NoStock&) const = default;
};

using AddResult = std::variant<Added, NoStock>;
