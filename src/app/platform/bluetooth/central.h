#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A Bluetooth LE central: what a driver needs to reach a peripheral and to scan, behind one
// replaceable object so that drivers are tested against a scripted one. Every operation may
// throw; a device is named by the identifier its advertisements carry.
namespace ble {

enum class AdapterState { unknown, resetting, unsupported, unauthorized, poweredOff, poweredOn };

struct Characteristic {
    QString uuid;
    bool write = false;
    bool writeWithoutResponse = false;

    bool operator==(const Characteristic&) const = default;
};

struct Service {
    QString uuid;
    std::vector<Characteristic> characteristics;

    bool operator==(const Service&) const = default;
};

struct Advertisement {
    QString deviceId;
    std::optional<QString> name;
    // dBm.
    std::optional<int> rssi;
    QStringList serviceUuids;

    bool operator==(const Advertisement&) const = default;
};

using ScanHandler = std::function<void(const Advertisement&)>;

class Central {
public:
    virtual ~Central() = default;

    virtual QCoro::Task<void> requestPermissions() = 0;
    virtual QCoro::Task<AdapterState> adapterState() = 0;
    // Fails when the link is not up within the timeout.
    virtual QCoro::Task<void> connect(QString deviceId, std::chrono::milliseconds timeout) = 0;
    // The connected device's services in discovery order, each with its characteristics.
    virtual QCoro::Task<std::vector<Service>> discoverServices(QString deviceId) = 0;
    // Gives the MTU in force afterwards.
    virtual QCoro::Task<int> requestMtu(QString deviceId, int mtu) = 0;
    virtual QCoro::Task<void> write(QString deviceId, QString serviceUuid,
                                    QString characteristicUuid, QByteArray value,
                                    bool withResponse) = 0;
    virtual QCoro::Task<void> disconnect(QString deviceId) = 0;

    // One handler per process hears every advertisement; an empty one removes it.
    virtual void setScanHandler(ScanHandler handler) = 0;
    // Unfiltered.
    virtual QCoro::Task<void> startScan() = 0;
    virtual QCoro::Task<void> stopScan() = 0;
};

// The process-wide central: the platform's own unless one was set.
std::shared_ptr<Central> central();
// An empty pointer restores the platform's own.
void setCentral(std::shared_ptr<Central> replacement);

// Drivers pause through this, so tests step a clock instead of sleeping.
using WaitFunction = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;
QCoro::Task<void> wait(std::chrono::milliseconds duration);
// An empty function restores the event loop's timers.
void setWait(WaitFunction replacement);

// The central over QtBluetooth; central() makes one the first time it is needed.
std::shared_ptr<Central> makeQtCentral();

} // namespace ble
