#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>

// A task that nobody awaits. QCoro's tasks run on when their Task is dropped, but an exception
// that ends one is kept in it and lost; a detached task reports it instead.
namespace async {

// Gets the description given to detach and the exception's what().
using EscapeHandler = std::function<void(const QString& what, const QString& message)>;

// Swaps the handler and gives back the one before; an empty one restores the default, which
// logs with qCritical.
EscapeHandler setEscapeHandler(EscapeHandler handler);

// The exception's what(), or a plain note for one that is no std::exception.
QString messageOf(const std::exception_ptr& error);

namespace detail {

// Hands an exception that escaped the task described by `what` to the handler.
void reportEscape(const QString& what, const std::exception_ptr& escaped);

// Named, taking both by value: the frame keeps the task and the text until it ends.
template <typename T> QCoro::Task<void> runDetached(QCoro::Task<T> task, QString what) {
    try {
        co_await std::move(task);
    } catch (...) {
        reportEscape(what, std::current_exception());
    }
}

} // namespace detail

// Lets the task run on by itself; `what` says briefly what it does ("signing in").
template <typename T> void detach(QCoro::Task<T> task, QString what) {
    detail::runDetached(std::move(task), std::move(what));
}

} // namespace async
