#pragma once

#include "platform/state/state.h"
#include "widgets/feedback/error_view.h"
#include "widgets/feedback/loading_view.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <utility>

// Shows one async value: what `data` builds while a value is there (also the earlier value
// kept during a reload or after a failed one), else LoadingView while no error is known, else
// ErrorView with the error and the same retry.
template <typename T> class AsyncView : public QWidget {
public:
    using DataBuilder = std::function<QWidget*(const T&)>;
    enum class Showing { nothing, loading, error, data };

    explicit AsyncView(DataBuilder data, std::function<void()> onRetry = {},
                       QWidget* parent = nullptr)
        : QWidget(parent), _data(std::move(data)), _onRetry(std::move(onRetry)) {
        setObjectName(QStringLiteral("asyncView"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
    }

    // The builder runs again on every call that has a value.
    void setValue(const state::AsyncValue<T>& value) {
        if (value.hasValue()) {
            replace(_data(*value.value()), Showing::data);
        } else if (!value.hasError()) {
            if (_showing != Showing::loading)
                replace(new LoadingView, Showing::loading);
        } else {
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
    void replace(QWidget* next, Showing showing) {
        // Later, not now: the old view may be the retry button's own screen, still clicking.
        if (_current) {
            _current->hide();
            _current->deleteLater();
        }
        _current = next;
        _showing = showing;
        if (next)
            layout()->addWidget(next);
    }

    DataBuilder _data;
    std::function<void()> _onRetry;
    QPointer<QWidget> _current;
    Showing _showing = Showing::nothing;
};
