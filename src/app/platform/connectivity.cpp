/*
 * Turns the platform's reachability reports into one online flag. A source emits each change, and
 * OnlineState takes the first value from it and then follows its signal.
 */
#include "platform/connectivity.h"

namespace connectivity {

bool isOnline(Reachability reachability) {
    return reachability != Reachability::Disconnected;
}

// Without a monitor nothing is connected, and reachability() stays Unknown, which counts as
// online.
PlatformSource::PlatformSource(QNetworkInformation* monitor) : _monitor(monitor) {
    if (_monitor)
        connect(_monitor, &QNetworkInformation::reachabilityChanged, this,
                &Source::reachabilityChanged);
}

std::shared_ptr<Source> PlatformSource::fromDefaultBackend() {
    // The monitor is one per process; trying again would only repeat the failed search.
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    return std::make_shared<PlatformSource>(loaded ? QNetworkInformation::instance() : nullptr);
}

Reachability PlatformSource::reachability() const {
    return _monitor ? _monitor->reachability() : Reachability::Unknown;
}

void ManualSource::push(Reachability reachability) {
    // Stored before the signal, so a listener that asks reachability() gets the new value.
    _reachability = reachability;
    emit reachabilityChanged(reachability);
}

const state::Provider<std::shared_ptr<Source>> sourceProvider{
    QStringLiteral("connectivitySource"),
    [](state::Ref&) { return PlatformSource::fromDefaultBackend(); }};

bool OnlineState::build(state::Ref& ref) {
    const std::shared_ptr<Source> source = ref.watch(sourceProvider);
    const QMetaObject::Connection connection =
        QObject::connect(source.get(), &Source::reachabilityChanged, source.get(),
                         [this](Reachability reachability) { setState(isOnline(reachability)); });
    // The handler captures this notifier, while the source is shared and may live on. Cutting the
    // connection on dispose keeps a later report from reaching a notifier that is gone.
    ref.onDispose([connection] { QObject::disconnect(connection); });
    return isOnline(source->reachability());
}

const state::NotifierProvider<OnlineState> onlineProvider{QStringLiteral("online")};

} // namespace connectivity
