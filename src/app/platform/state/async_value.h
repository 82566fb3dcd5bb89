#pragma once

#include <exception>
#include <optional>
#include <utility>

namespace state {

namespace detail {
template <typename T> class AsyncNode;
} // namespace detail

// The value of an async provider: loading, failed or ready. A reload keeps the earlier value and
// error until its answer comes, and a failed reload keeps the earlier value.
template <typename T> class AsyncValue {
public:
    AsyncValue() = default;

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) {
        AsyncValue result;
        result._loading = false;
        result._value = std::move(value);
        return result;
    }
    static AsyncValue failure(std::exception_ptr error) {
        AsyncValue result;
        result._loading = false;
        result._error = std::move(error);
        return result;
    }

    bool isLoading() const { return _loading; }
    bool hasValue() const { return _value.has_value(); }
    bool hasError() const { return _error != nullptr; }
    // Loading again while an earlier value or error is still shown.
    bool isRefreshing() const { return _loading && (hasValue() || hasError()); }

    const std::optional<T>& value() const { return _value; }
    T valueOr(T fallback) const { return _value ? *_value : std::move(fallback); }
    std::exception_ptr error() const { return _error; }

private:
    template <typename> friend class detail::AsyncNode;

    bool _loading = true;
    std::optional<T> _value;
    std::exception_ptr _error;
};

} // namespace state
