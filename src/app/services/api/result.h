#pragma once

#include <QString>

#include <optional>
#include <utility>

// Outcome of a guarded call: screens branch on `ok` and show `error` as it stands.
template <class T> struct Result {
    bool ok = false;
    std::optional<T> data; // only when ok
    QString error;         // only when not ok
    bool offline = false;  // the failure was a missing connection

    static Result success(T value) {
        Result result;
        result.ok = true;
        result.data.emplace(std::move(value));
        return result;
    }

    static Result failure(QString error, bool offline = false) {
        Result result;
        result.error = std::move(error);
        result.offline = offline;
        return result;
    }

    bool operator==(const Result&) const = default;
};

template <> struct Result<void> {
    bool ok = false;
    QString error;
    bool offline = false;

    bool operator==(const Result&) const = default;

    static Result success() {
        Result result;
        result.ok = true;
        return result;
    }

    static Result failure(QString error, bool offline = false) {
        Result result;
        result.error = std::move(error);
        result.offline = offline;
        return result;
    }
};
