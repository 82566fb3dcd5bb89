#pragma once

#include "platform/state/state.h"
#include "widgets/feedback/error_view.h"
#include "widgets/feedback/loading_view.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// Shows one async value: its data widget while a value is there (also the earlier value kept
// during a reload or after a failed one), else LoadingView while no error is known, else
// ErrorView with the error and the same retry.
//
// The data widget is made once, when a value first arrives, and handed every later value that
// differs from the one it shows, so its scroll position, focus and open rows survive a reload;
// an equal value reaches it not at all. It is made anew only after the value went away (a
// change of the provider's inputs starts from loading, and nothing of the old view may stay).
template <typename T> class AsyncView : public QWidget {
public:
    using Make = std::function<QWidget*()>;
    using Show = std::function<void(QWidget* data, const T& value)>;
    enum class Showing { nothing, loading, error, data };

    AsyncView(Make make, Show show, std::function<void()> onRetry = {}, QWidget* parent = nullptr)
        : QWidget(parent), _make(std::move(make)), _show(std::move(show)),
          _onRetry(std::move(onRetry)) {
        setObjectName(QStringLiteral("asyncView"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
    }

    void setValue(const state::AsyncValue<T>& value) {
        if (value.hasValue()) {
            if (_showing != Showing::data) {
                replace(_make(), Showing::data);
                _shown.reset();
            }
            const T& now = *value.value();
            if (_shown && same(*_shown, now))
                return;
            _shown = now;
            if (_show && _current)
                _show(_current, now);
        } else if (!value.hasError()) {
            if (_showing != Showing::loading)
                replace(new LoadingView, Showing::loading);
        } else if (_showing != Showing::error || _error != value.error()) {
            _error = value.error();
            replace(new ErrorView(value.error(), _onRetry), Showing::error);
        }
    }

    // Follows an async provider until this view is destroyed; the retry invalidates it.
    template <typename P> void watch(state::Container& container, const P& provider) {
        static_assert(std::is_same_v<typename P::Value, state::AsyncValue<T>>);
        _onRetry = [&container, &provider] { container.invalidate(provider); };
        state::watch(container, this, provider,
                     [this](const state::AsyncValue<T>& value) { setValue(value); });
    }
    template <typename P> void watch(const P& provider) { watch(state::root(), provider); }

    Showing showing() const { return _showing; }
    QWidget* current() const { return _current; }

private:
    static bool same(const T& a, const T& b) {
        if constexpr (std::equality_comparable<T>)
            return a == b;
        else
            return false;
    }

    void replace(QWidget* next, Showing showing) {
        // Later, not now: the old view may be the retry button's own screen, still clicking.
        if (_current) {
            _current->hide();
            _current->deleteLater();
        }
        _current = next;
        _showing = showing;
        _shown.reset();
        if (showing != Showing::error)
            _error = nullptr;
        if (next)
            layout()->addWidget(next);
    }

    Make _make;
    Show _show;
    std::function<void()> _onRetry;
    QPointer<QWidget> _current;
    Showing _showing = Showing::nothing;
    std::optional<T> _shown;
    std::exception_ptr _error;
};
