/*
 * Turns an exception that ended a detached task into text and passes it to one process-wide
 * handler, which logs unless replaced. The handler is kept without a lock, so swapping it while
 * another thread reports is not supported.
 */
#include "platform/async/detach.h"

#include <QtGlobal>

#include <utility>

namespace async {

namespace {

void logEscape(const QString& what, const QString& message) {
    qCritical("A detached task (%s) ended with an exception: %s", qUtf8Printable(what),
              qUtf8Printable(message));
}

EscapeHandler& handler() {
    static EscapeHandler current = logEscape;
    return current;
}

} // namespace

// Rethrowing is the way to look inside an exception_ptr; `error` must not be null.
QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& escaped) {
        return QString::fromUtf8(escaped.what());
    } catch (...) {
        return QStringLiteral("an exception that is not a std::exception");
    }
}

EscapeHandler setEscapeHandler(EscapeHandler next) {
    // Keeps the stored handler callable, so reportEscape can call it unchecked.
    if (!next)
        next = logEscape;
    return std::exchange(handler(), std::move(next));
}

namespace detail {

void reportEscape(const QString& what, const std::exception_ptr& escaped) {
    // A copy: the handler may swap itself while it runs.
    const EscapeHandler current = handler();
    current(what, messageOf(escaped));
}

} // namespace detail

} // namespace async
