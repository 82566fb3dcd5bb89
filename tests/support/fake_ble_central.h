#pragma once

#include "platform/bluetooth/central.h"

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace support {

// Takes the place of the Bluetooth LE central (ble::central()) and of the drivers' pauses
// (ble::wait) while it lives. Every call and pause adds one line to the timeline:
//   "permissions"  "state"  "connect <id> <timeout ms>"  "services"  "mtu <asked>"
//   "write <bytes> without response"  "write <bytes> with response"  "pause <ms>"
//   "disconnect"  "scan start"  "scan stop"
// A failing call is written too. By default the adapter is on, Bluetooth is permitted, every
// call succeeds, no service is found and the MTU answered is 247.
//
// A scan, as the printer sheet scripts one:
//   support::FakeBleCentral ble(support::FakeBleCentral::Pauses::held);
//   ... start BlePrinter::scan(...) ...
//   ble.advertise({"AA:BB", "KP-58", -60, {}});   // reaches the scan's handler
//   ble.advance(std::chrono::seconds(8));         // the scan ends by itself
class FakeBleCentral {
public:
    enum class Pauses {
        // Each pause is written and ends at once.
        instant,
        // Each pause is written and ends when advance() moves the clock past it.
        held,
    };
    enum class Failure { none, atOnce, later };

    explicit FakeBleCentral(Pauses pauses = Pauses::instant);
    // Ends the pauses still held, so no task waits on a clock that is gone, then puts the
    // platform's central and timers back.
    ~FakeBleCentral();
    FakeBleCentral(const FakeBleCentral&) = delete;
    FakeBleCentral& operator=(const FakeBleCentral&) = delete;

    // Each reading answers the next state; the last one answers every later reading.
    void setAdapterStates(std::vector<ble::AdapterState> states);
    void setPermissionFails(bool fails);
    // The next `count` connects fail.
    void setConnectFailures(int count);
    // Found by every discovery, in this order.
    void setServices(std::vector<ble::Service> services);
    // The MTU every request answers; absent: the request fails.
    void setMtu(std::optional<int> mtu);
    // The write of that number fails, counting every write of this fake from 1.
    void setFailingWrite(int number);
    void setDisconnectFails(bool fails);
    // How starting or stopping a scan fails: thrown by the call itself or by its task.
    void setStartScanFailure(Failure failure);
    void setStopScanFailure(Failure failure);

    QStringList timeline() const;
    void clearTimeline();
    // Every byte written, in order.
    QByteArray written() const;
    // Started and not stopped since.
    bool scanning() const;
    bool hasScanHandler() const;
    // Hands the advertisement to the scan handler, when one is set.
    void advertise(const ble::Advertisement& advertisement);

    // Moves the clock on, ending the held pauses it passes in the order they fall due; a pause
    // begun meanwhile counts from the moment the one before it ended.
    void advance(std::chrono::milliseconds duration);
    int heldPauses() const;

    class Central;

private:
    std::shared_ptr<Central> _central;
};

} // namespace support
