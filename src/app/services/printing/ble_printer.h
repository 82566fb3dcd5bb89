#pragma once

#include "platform/bluetooth/central.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One advertisement heard during a scan that may come from a ticket printer.
struct FoundPrinter {
    QString deviceId;
    // Never empty.
    QString name;
    // Received strength in dBm, when the advertisement carried it.
    std::optional<int> rssi;
    // Advertises a known printer service, or its name looks like a printer's.
    bool likelyPrinter = false;

    bool operator==(const FoundPrinter&) const = default;
};

// Thermal printers reached over Bluetooth LE. A printer is connected only for the length of one
// ticket; sends run one after another across the process. Every failure is a PrinterException.
class BlePrinter {
public:
    // Completes when the whole ticket was written and the link closed. Waits for every earlier
    // send to end, whatever its outcome.
    static QCoro::Task<void> send(QString deviceId, QByteArray bytes);
    // Completes when Bluetooth LE can be used.
    static QCoro::Task<void> ensureReady();
    // One scan of 8 seconds, or until stopScan; onFound hears every named advertisement,
    // repeats included. Starting a scan ends the one running.
    static QCoro::Task<void> scan(std::function<void(const FoundPrinter&)> onFound);
    // Ends the running scan, if any; never fails.
    static QCoro::Task<void> stopScan();
    // The name looks like a ticket printer's.
    static bool nameHint(const QString& name);
};

namespace ble_printer::detail {

// Where a ticket's bytes go.
struct WriteTarget {
    QString serviceUuid;
    QString characteristicUuid;
    bool withResponse = false;

    bool operator==(const WriteTarget&) const = default;
};

// The first writable characteristic, looking in the known printer services before any other,
// and never in the standard ones (access, attributes, device information, battery).
std::optional<WriteTarget> writable(const std::vector<ble::Service>& services);

} // namespace ble_printer::detail
