#pragma once

#include "services/api/api_error.h"
#include "services/api/api_exception.h"
#include "services/api/result.h"

#include <QCoroTask>

#include <exception>
#include <type_traits>
#include <utility>

namespace result {

namespace detail {

template <class> struct TaskValue;
template <class T> struct TaskValue<QCoro::Task<T>> { using type = T; };

template <class Call>
using GuardedValue = typename TaskValue<std::remove_cvref_t<std::invoke_result_t<Call&>>>::type;

} // namespace detail

// Runs `call` (no arguments, returns a QCoro::Task) and turns whatever it throws into a failed
// Result with the user's text. Never throws. `call` is taken by value so that it, and anything it
// captured, lives in this coroutine's frame until the awaited task ends.
template <class Call, class T = detail::GuardedValue<Call>>
QCoro::Task<Result<T>> guard(Call call) {
    Result<T> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await call();
            outcome = Result<T>::success();
        } else {
            outcome = Result<T>::success(co_await call());
        }
    } catch (const SessionExpiredException& error) {
        // The session was already ended where this was raised; only the text is left to give.
        outcome = Result<T>::failure(api_error::errorMessage(error), false);
    } catch (const ApiException& error) {
        outcome = Result<T>::failure(api_error::errorMessage(error), error.offline);
    } catch (...) {
        outcome = Result<T>::failure(api_error::errorMessage(std::current_exception()), false);
    }
    co_return outcome;
}

} // namespace result
