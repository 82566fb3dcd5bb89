#pragma once

#include "platform/state/state.h"

#include <QNetworkInformation>
#include <QObject>
#include <QPointer>

#include <memory>

// Whether the device has a network interface up; not whether the server can be reached.
namespace connectivity {

using Reachability = QNetworkInformation::Reachability;

// Only "disconnected" is offline: a network without internet access is still up, and no
// monitor or an unknown state must not keep the application from trying.
bool isOnline(Reachability reachability);

// Where the reachability comes from.
class Source : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual Reachability reachability() const = 0;

signals:
    void reachabilityChanged(connectivity::Reachability reachability);
};

// The platform's connectivity monitor.
class PlatformSource : public Source {
    Q_OBJECT
public:
    // `monitor` null stands for a platform without one.
    explicit PlatformSource(QNetworkInformation* monitor);
    // The platform's default monitor, loaded on first use.
    static std::shared_ptr<Source> fromDefaultBackend();

    Reachability reachability() const override;

private:
    QPointer<QNetworkInformation> _monitor;
};

// Reports what it is told; stands in for the platform in tests.
class ManualSource : public Source {
    Q_OBJECT
public:
    explicit ManualSource(Reachability initial = Reachability::Unknown) : _reachability(initial) {}

    Reachability reachability() const override { return _reachability; }
    void push(Reachability reachability);

private:
    Reachability _reachability;
};

// The platform's monitor unless replaced.
extern const state::Provider<std::shared_ptr<Source>> sourceProvider;

class OnlineState : public state::Notifier<bool> {
public:
    bool build(state::Ref& ref) override;
};

// True while an interface is up; follows every report of the source.
extern const state::NotifierProvider<OnlineState> onlineProvider;

} // namespace connectivity
