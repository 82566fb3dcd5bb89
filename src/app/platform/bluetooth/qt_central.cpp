/*
 * Drives Bluetooth Low Energy devices through Qt by turning Qt's signals into steps a coroutine
 * can await. A waiting operation makes a shared Completion, connects every signal that may end it
 * through a local context object, starts the Qt call and then awaits. Controllers are kept by
 * device id: connect() stores one, discoverServices() adds its services, and write() finds only
 * what those two have stored. Scan results pass through heard(), which remembers the device for a
 * later connect() and hands an advertisement to the handler. The shared maps have no lock; only
 * the adapter probe runs on a pool thread, and it touches none of them.
 */
#include "platform/bluetooth/central.h"

#include "platform/bluetooth/completion.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QCoroFuture>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <map>
#include <stdexcept>

namespace ble {

namespace {

std::runtime_error failure(const QString& text) {
    return std::runtime_error(text.toStdString());
}

// Steps end from the event loop, never inside the signal that ended them: the resumed driver
// may destroy the controller or the timer that is still emitting.
void completeLater(const std::shared_ptr<Completion>& step) {
    // The lambda's own shared_ptr keeps the step alive until the timer fires, even if the awaiting
    // coroutine is gone by then. Several ends may be queued for one step; Completion ignores all
    // but the first.
    QTimer::singleShot(0, [step] { step->complete(); });
}

void failLater(const std::shared_ptr<Completion>& step, const QString& text) {
    // The text is copied when the signal arrives, so it no longer depends on the object that
    // reported it.
    QTimer::singleShot(0, [step, text] { step->fail(std::make_exception_ptr(failure(text))); });
}

// This form is also the key of Link::services, so a service UUID given to write() must be spelled
// the same way: no braces, lowercase.
QString uuidText(const QBluetoothUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces);
}

// Platforms that hide addresses (Apple's) name a device by a UUID instead.
QString deviceIdOf(const QBluetoothDeviceInfo& info) {
    if (!info.address().isNull())
        return info.address().toString();
    return uuidText(info.deviceUuid());
}

// Read off the UI thread: without a Bluetooth daemon the lookup may wait on the system bus.
AdapterState probeAdapter() {
    // Only the first adapter is looked at; a second one that is powered on does not change the
    // answer.
    const QList<QBluetoothHostInfo> hosts = QBluetoothLocalDevice::allDevices();
    if (hosts.isEmpty())
        return AdapterState::unsupported;
    const QBluetoothLocalDevice local(hosts.first().address());
    if (!local.isValid())
        return AdapterState::unsupported;
    // Every other host mode, such as connectable or discoverable, counts as powered on.
    if (local.hostMode() == QBluetoothLocalDevice::HostPoweredOff)
        return AdapterState::poweredOff;
    return AdapterState::poweredOn;
}

// One device's connection. The map entry owns the controller through a raw pointer, freed by
// dropLink() or the destructor; the services are children of the controller and die with it, so
// they are never deleted on their own.
struct Link {
    QLowEnergyController* controller = nullptr;
    std::map<QString, QLowEnergyService*> services;
};

// Operations such as connect() and discoverServices() use the members again after awaiting, so
// this object must outlive their unfinished tasks.
class QtCentral final : public Central {
public:
    ~QtCentral() override {
        // Runs before any member is destroyed, which matters for the agent: its handlers capture
        // this object and use _known and _handler.
        for (auto& [id, link] : _links)
            delete link.controller;
        delete _agent;
    }

    QCoro::Task<void> requestPermissions() override {
        // Qt 6.4 has no permission API; the desktop asks for none.
        co_return;
    }

    QCoro::Task<AdapterState> adapterState() override {
        // The awaiting thread goes back to its event loop while a pool thread does the lookup.
        const QFuture<AdapterState> probing = QtConcurrent::run(&probeAdapter);
        co_return co_await probing;
    }

    QCoro::Task<void> connect(QString deviceId, std::chrono::milliseconds timeout) override {
        // A second connect() to the same device replaces the old link, so an id never has two
        // controllers.
        dropLink(deviceId);
        QLowEnergyController* controller = QLowEnergyController::createCentral(infoFor(deviceId));
        // Stored before waiting, so that disconnect() and the destructor can reach a controller
        // that is still connecting.
        _links[deviceId].controller = controller;
        const auto linked = std::make_shared<Completion>();
        // All handlers below hang on this object. When the coroutine ends, by return or by
        // exception, it is destroyed and the connections go with it, so later signals of the
        // controller no longer reach this step.
        QObject context;
        QObject::connect(controller, &QLowEnergyController::connected, &context,
                         [linked] { completeLater(linked); });
        QObject::connect(controller, &QLowEnergyController::errorOccurred, &context,
                         [linked, controller] { failLater(linked, controller->errorString()); });
        QObject::connect(controller, &QLowEnergyController::disconnected, &context, [linked] {
            failLater(linked, QStringLiteral("the device closed the link"));
        });
        // Whichever end is delivered first decides. With a timeout of 10 s, a link reported after
        // 2 s completes the step and the timer is destroyed with the coroutine; with no signal at
        // all, the step fails after 10 s.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &context, [linked] {
            failLater(linked, QStringLiteral("no link within the time allowed"));
        });
        limit.start(timeout);
        // Called only after everything is connected, so a signal emitted during the call is not
        // missed.
        controller->connectToDevice();
        std::exception_ptr error;
        try {
            co_await linked->ended();
        } catch (...) {
            error = std::current_exception();
        }
        // A failed attempt leaves no entry behind: later calls for this id get "not connected"
        // rather than a controller that never linked.
        if (error) {
            dropLink(deviceId);
            std::rethrow_exception(error);
        }
    }

    QCoro::Task<std::vector<Service>> discoverServices(QString deviceId) override {
        QLowEnergyController* controller = controllerOf(deviceId);
        // Becomes null if the controller is deleted while this coroutine waits, for example
        // because disconnect() dropped the link.
        const QPointer<QLowEnergyController> alive(controller);
        {
            // The block ends this step's connections before the services are read one by one, each
            // with a step of its own.
            const auto found = std::make_shared<Completion>();
            QObject context;
            QObject::connect(controller, &QLowEnergyController::discoveryFinished, &context,
                             [found] { completeLater(found); });
            watchLink(controller, context, found);
            controller->discoverServices();
            co_await found->ended();
        }
        std::vector<Service> services;
        for (const QBluetoothUuid& uuid : controller->services()) {
            // The controller as parent ties the service's lifetime to the link. Null means Qt
            // could not make an object for this UUID, and the service is left out of the result.
            QLowEnergyService* service = controller->createServiceObject(uuid, controller);
            if (!service)
                continue;
            // Stored before its details are known. If reading them fails, write() still finds the
            // service but then reports "no such characteristic".
            _links[deviceId].services[uuidText(uuid)] = service;
            const auto detailed = std::make_shared<Completion>();
            QObject context;
            QObject::connect(service, &QLowEnergyService::stateChanged, &context,
                             [detailed](QLowEnergyService::ServiceState state) {
                                 // The states passed on the way, such as discovery in progress, do
                                 // not end the step.
                                 if (state == QLowEnergyService::RemoteServiceDiscovered)
                                     completeLater(detailed);
                             });
            // A service whose details cannot be read is listed without characteristics.
            QObject::connect(service, &QLowEnergyService::errorOccurred, &context,
                             [detailed] { completeLater(detailed); });
            watchLink(controller, context, detailed);
            // Only the list of characteristics is wanted here, so their values are not read from
            // the device.
            service->discoverDetails(QLowEnergyService::SkipValueDiscovery);
            co_await detailed->ended();
            // The service died with the controller if the link was dropped during the wait, so
            // this check has to come before service is used again.
            if (!alive)
                throw failure(QStringLiteral("the device closed the link"));
            Service found{uuidText(uuid), {}};
            for (const QLowEnergyCharacteristic& characteristic : service->characteristics()) {
                const auto properties = characteristic.properties();
                // The two flags are in the order with response, without response. A characteristic
                // that allows neither is still listed, with both false.
                found.characteristics.push_back(
                    {uuidText(characteristic.uuid()),
                     properties.testFlag(QLowEnergyCharacteristic::Write),
                     properties.testFlag(QLowEnergyCharacteristic::WriteNoResponse)});
            }
            services.push_back(std::move(found));
        }
        co_return services;
    }

    // The size asked for is ignored; the result is what the controller reports at this moment.
    QCoro::Task<int> requestMtu(QString deviceId, int) override {
        // Qt 6.4 negotiates the MTU itself while connecting.
        co_return controllerOf(deviceId)->mtu();
    }

    // With a response, the task ends when the device confirms the write, and fails on a service
    // error or a lost link. Without one, it ends as soon as Qt has been given the value, because
    // no confirmation follows.
    QCoro::Task<void> write(QString deviceId, QString serviceUuid, QString characteristicUuid,
                            QByteArray value, bool withResponse) override {
        QLowEnergyController* controller = controllerOf(deviceId);
        // controllerOf() has thrown by now if the id has no link, so the brackets find an entry
        // here and never add one.
        const auto& services = _links[deviceId].services;
        const auto found = services.find(serviceUuid);
        if (found == services.end())
            throw failure(QStringLiteral("no such service"));
        QLowEnergyService* service = found->second;
        const QLowEnergyCharacteristic characteristic =
            service->characteristic(QBluetoothUuid(characteristicUuid));
        if (!characteristic.isValid())
            throw failure(QStringLiteral("no such characteristic"));
        if (!withResponse) {
            service->writeCharacteristic(characteristic, value,
                                         QLowEnergyService::WriteWithoutResponse);
            co_return;
        }
        const auto written = std::make_shared<Completion>();
        QObject context;
        QObject::connect(service, &QLowEnergyService::characteristicWritten, &context,
                         [written, characteristic](const QLowEnergyCharacteristic& done) {
                             // The signal is shared by all characteristics of the service, so
                             // others are filtered out by UUID. Two writes to the same
                             // characteristic cannot be told apart this way: await one before
                             // starting the next.
                             if (done.uuid() == characteristic.uuid())
                                 completeLater(written);
                         });
        QObject::connect(service, &QLowEnergyService::errorOccurred, &context, [written] {
            failLater(written, QStringLiteral("the write was refused"));
        });
        watchLink(controller, context, written);
        service->writeCharacteristic(characteristic, value, QLowEnergyService::WriteWithResponse);
        co_await written->ended();
    }

    // Never fails because of the device: an unknown id returns at once, and an error or silence
    // while closing still ends with the link dropped.
    QCoro::Task<void> disconnect(QString deviceId) override {
        const auto found = _links.find(deviceId);
        if (found == _links.end())
            co_return;
        const QPointer<QLowEnergyController> controller(found->second.controller);
        // A controller that is already unconnected has no link to close, so waiting for its signal
        // would only use up the time limit.
        if (controller && controller->state() != QLowEnergyController::UnconnectedState) {
            const auto closed = std::make_shared<Completion>();
            QObject context;
            QObject::connect(controller, &QLowEnergyController::disconnected, &context,
                             [closed] { completeLater(closed); });
            QObject::connect(controller, &QLowEnergyController::errorOccurred, &context,
                             [closed] { completeLater(closed); });
            // A peripheral that never answers must not hold the next ticket.
            QTimer limit;
            limit.setSingleShot(true);
            QObject::connect(&limit, &QTimer::timeout, &context,
                             [closed] { completeLater(closed); });
            limit.start(std::chrono::seconds(3));
            controller->disconnectFromDevice();
            co_await closed->ended();
        }
        // Looked up again by id, because the map may have changed during the wait and the iterator
        // from above may no longer be valid.
        dropLink(deviceId);
    }

    // An empty handler stops the reports, but devices heard are still remembered for connect().
    void setScanHandler(ScanHandler handler) override { _handler = std::move(handler); }

    QCoro::Task<void> startScan() override {
        // Made on the first scan and then reused, so its signals are connected once and a device
        // is not reported twice after a restart.
        if (!_agent) {
            _agent = new QBluetoothDeviceDiscoveryAgent();
            // The driver decides when a scan ends.
            _agent->setLowEnergyDiscoveryTimeout(0);
            QObject::connect(_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, _agent,
                             [this](const QBluetoothDeviceInfo& info) { heard(info); });
            QObject::connect(_agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, _agent,
                             [this](const QBluetoothDeviceInfo& info) { heard(info); });
        }
        // Starting during a scan begins it anew.
        if (_agent->isActive())
            _agent->stop();
        _agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
        // start() returns nothing, so an immediate refusal has to be read from the agent.
        if (_agent->error() != QBluetoothDeviceDiscoveryAgent::NoError)
            throw failure(_agent->errorString());
        co_return;
    }

    QCoro::Task<void> stopScan() override {
        if (_agent && _agent->isActive())
            _agent->stop();
        co_return;
    }

private:
    // Prefers what a scan reported. For a device not heard since this object was made, the info is
    // built from the id alone: text such as "00:11:22:33:44:55" parses as an address, while a UUID
    // does not and takes the other branch, mirroring deviceIdOf().
    QBluetoothDeviceInfo infoFor(const QString& deviceId) const {
        const auto known = _known.find(deviceId);
        if (known != _known.end())
            return known->second;
        const QBluetoothAddress address(deviceId);
        QBluetoothDeviceInfo info = address.isNull()
                                        ? QBluetoothDeviceInfo(QBluetoothUuid(deviceId), {}, 0)
                                        : QBluetoothDeviceInfo(address, {}, 0);
        // Info built by hand does not say by itself that the device speaks Low Energy.
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        return info;
    }

    QLowEnergyController* controllerOf(const QString& deviceId) {
        const auto found = _links.find(deviceId);
        if (found == _links.end() || !found->second.controller)
            throw failure(QStringLiteral("not connected"));
        return found->second.controller;
    }

    // Fails the step when the link breaks. Without it, a step waiting for an answer from a lost
    // device would never end. The handlers last as long as the context.
    static void watchLink(QLowEnergyController* controller, const QObject& context,
                          const std::shared_ptr<Completion>& step) {
        QObject::connect(controller, &QLowEnergyController::disconnected, &context,
                         [step] { failLater(step, QStringLiteral("the device closed the link")); });
        QObject::connect(controller, &QLowEnergyController::errorOccurred, &context,
                         [step, controller] { failLater(step, controller->errorString()); });
    }

    void dropLink(const QString& deviceId) {
        const auto found = _links.find(deviceId);
        if (found == _links.end())
            return;
        // Deleted later: the controller may be inside one of its own signals.
        if (found->second.controller)
            found->second.controller->deleteLater();
        // The entry goes at once, though the controller lives until the event loop runs: from here
        // on the id counts as not connected and its service pointers can no longer be found.
        _links.erase(found);
    }

    // Called for new devices and for updates alike, so the handler may get the same id many times.
    void heard(const QBluetoothDeviceInfo& info) {
        const QString id = deviceIdOf(info);
        // The newest info replaces the older one.
        _known[id] = info;
        if (!_handler)
            return;
        Advertisement advertisement{id, std::nullopt, std::nullopt, {}};
        if (!info.name().isEmpty())
            advertisement.name = info.name();
        // Qt reports 0 when the advertisement carried no strength.
        if (info.rssi() != 0)
            advertisement.rssi = info.rssi();
        for (const QBluetoothUuid& uuid : info.serviceUuids())
            advertisement.serviceUuids.push_back(uuidText(uuid));
        // A copy is called, so the handler may itself call setScanHandler() without destroying the
        // function that is running.
        const ScanHandler handler = _handler;
        handler(advertisement);
    }

    std::map<QString, Link> _links;
    // Kept after a scan stops, so connect() can still use what was heard.
    std::map<QString, QBluetoothDeviceInfo> _known;
    // Null until the first scan. It has no parent, so the destructor deletes it.
    QBluetoothDeviceDiscoveryAgent* _agent = nullptr;
    ScanHandler _handler;
};

} // namespace

// The thread using the result needs a running Qt event loop, since steps end through timers.
std::shared_ptr<Central> makeQtCentral() {
    return std::make_shared<QtCentral>();
}

} // namespace ble
