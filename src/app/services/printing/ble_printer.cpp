/*
 * Sends ticket bytes to a Bluetooth LE printer and scans for printers to choose from. A send waits
 * for its turn in a process-wide chain, checks permission and adapter, connects, picks a
 * characteristic, writes the bytes in chunks and disconnects. A scan owns a process-wide slot
 * until its timer, stopScan or a later scan ends it. Platform errors are turned into
 * PrinterExceptions with a text for the user, or swallowed where the work can go on without the
 * step.
 */
#include "services/printing/ble_printer.h"

#include "core/platform_wording.h"
#include "platform/async/detach.h"
#include "platform/bluetooth/completion.h"
#include "services/printing/printer_settings.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Written in lower case because isPrinterService lowers only the UUID it is given before
// comparing.
constexpr std::array<QStringView, 5> printerServices{
    u"000018f0-0000-1000-8000-00805f9b34fb", u"e7810a71-73ae-499d-8c15-faa9aef0c3f2",
    u"49535343-fe7d-4ae5-8fa9-9fafd205e455", u"0000ff00-0000-1000-8000-00805f9b34fb",
    u"0000fee7-0000-1000-8000-00805f9b34fb"};

// Only the start of the UUID is compared, up to and including the first dash, also in lower case.
constexpr std::array<QStringView, 4> standardPrefixes{u"00001800-", u"00001801-", u"0000180a-",
                                                      u"0000180f-"};

constexpr auto connectTimeout = 12s;
constexpr int askedMtu = 247;
// The least every link carries.
constexpr int defaultMtu = 23;
// Applied after each chunk when the characteristic does not answer, the last chunk included.
constexpr auto pauseAfterUnansweredWrite = 25ms;
// Lets the printer drain its buffer before the link closes.
constexpr auto pauseBeforeDisconnect = 700ms;
constexpr auto stateRereadPause = 200ms;
// With the pause above, a starting adapter gets about 2 seconds (10 times 200 ms) to settle.
constexpr int stateRereads = 10;
constexpr auto scanLength = 8s;

bool isPrinterService(const QString& uuid) {
    const QString lower = uuid.toLower();
    return std::find(printerServices.begin(), printerServices.end(), lower) !=
           printerServices.end();
}

bool isStandardService(const QString& uuid) {
    const QString lower = uuid.toLower();
    return std::any_of(standardPrefixes.begin(), standardPrefixes.end(),
                       [&](QStringView prefix) { return lower.startsWith(prefix); });
}

// The end of the chain of sends: the next one starts when it completes.
std::shared_ptr<ble::Completion>& sendChainEnd() {
    static std::shared_ptr<ble::Completion> end;
    return end;
}

// The running scan's end, or nothing.
std::shared_ptr<ble::Completion>& scanSlot() {
    static std::shared_ptr<ble::Completion> slot;
    return slot;
}

PrinterException bluetoothWithoutPermission(const QString& where) {
    return PrinterException(QStringLiteral("La app no tiene permiso de Bluetooth"),
                            QStringLiteral("Dale permiso en los ajustes ") +
                                ThisDevice::nounOf().ofThe() + where);
}

// A failed disconnect is swallowed so that it can't replace the result of the ticket, be it
// success or an earlier failure.
QCoro::Task<void> disconnectQuietly(std::shared_ptr<ble::Central> central, QString deviceId) {
    try {
        QCoro::Task<void> closing = central->disconnect(deviceId);
        co_await std::move(closing);
    } catch (...) {
    }
}

// Everything after the link is up; the caller disconnects.
QCoro::Task<void> writeTicket(std::shared_ptr<ble::Central> central, QString deviceId,
                              QByteArray bytes) {
    QCoro::Task<std::vector<ble::Service>> discovering = central->discoverServices(deviceId);
    const std::vector<ble::Service> services = co_await std::move(discovering);
    const std::optional<ble_printer::detail::WriteTarget> target =
        ble_printer::detail::writable(services);
    if (!target)
        throw PrinterException(
            QStringLiteral("Ese aparato no recibe impresiones"),
            QStringLiteral("Elige tu impresora de nuevo en «Impresora de comandas»."));
    // Stays at the default when the negotiation fails; a smaller packet slows the ticket but does
    // not stop it.
    int mtu = defaultMtu;
    try {
        QCoro::Task<int> negotiating = central->requestMtu(deviceId, askedMtu);
        mtu = co_await std::move(negotiating);
    } catch (...) {
    }
    // Three bytes of each packet are the attribute header.
    const int chunk = std::clamp(mtu - 3, 20, 180);
    // The last chunk may be shorter: 400 bytes in chunks of 180 go out as 180, 180 and 40. Empty
    // input writes nothing.
    for (qsizetype offset = 0; offset < bytes.size(); offset += chunk) {
        QCoro::Task<void> writing =
            central->write(deviceId, target->serviceUuid, target->characteristicUuid,
                           bytes.mid(offset, chunk), target->withResponse);
        co_await std::move(writing);
        if (!target->withResponse) {
            // Unanswered writes overrun a printer's small buffer when sent back to back.
            QCoro::Task<void> pausing = ble::wait(pauseAfterUnansweredWrite);
            co_await std::move(pausing);
        }
    }
    QCoro::Task<void> draining = ble::wait(pauseBeforeDisconnect);
    co_await std::move(draining);
}

// Runs one ticket from the adapter check to the disconnect. Once the link is up, the disconnect is
// reached whether or not the writing failed; when connecting fails there is nothing to close.
QCoro::Task<void> sendOne(QString deviceId, QByteArray bytes) {
    QCoro::Task<void> readying = BlePrinter::ensureReady();
    co_await std::move(readying);
    const std::shared_ptr<ble::Central> central = ble::central();
    // The flag lets every connection error, a timeout included, end in the same message below.
    bool linked = false;
    try {
        QCoro::Task<void> connecting = central->connect(deviceId, connectTimeout);
        co_await std::move(connecting);
        linked = true;
    } catch (...) {
    }
    if (!linked)
        throw PrinterException(QStringLiteral("No se pudo conectar con la impresora"),
                               QStringLiteral("¿Está prendida y cerca? Si otro aparato está "
                                              "conectado a ella, desconéctalo."));
    // Kept for later because co_await is not allowed inside a catch block, and the link must be
    // closed before the failure is passed on.
    std::exception_ptr failure;
    try {
        QCoro::Task<void> writing = writeTicket(central, deviceId, std::move(bytes));
        co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    QCoro::Task<void> closing = disconnectQuietly(central, deviceId);
    co_await std::move(closing);
    if (!failure)
        co_return;
    // A PrinterException, such as the one for a device without a writable characteristic, keeps
    // its own text; any other error is reported as a lost connection.
    try {
        std::rethrow_exception(failure);
    } catch (const PrinterException&) {
        throw;
    } catch (...) {
        throw PrinterException(QStringLiteral("Se cortó la conexión con la impresora"),
                               QStringLiteral("Vuelve a intentar."));
    }
}

// Holds its own share of the completion, so it can still complete it after the scan that started
// it has returned.
QCoro::Task<void> endScanAfter(std::shared_ptr<ble::Completion> scanEnd,
                               std::chrono::milliseconds length) {
    QCoro::Task<void> waiting = ble::wait(length);
    co_await std::move(waiting);
    scanEnd->complete();
}

} // namespace

QCoro::Task<void> BlePrinter::send(QString deviceId, QByteArray bytes) {
    // The old end is read and replaced with no co_await in between, so sends started on one thread
    // line up in call order. With A running, B waits for A, and C, which finds B's completion
    // here, waits for B.
    const std::shared_ptr<ble::Completion> previous = sendChainEnd();
    const auto mine = std::make_shared<ble::Completion>();
    sendChainEnd() = mine;
    if (previous)
        co_await previous->ended();
    // The failure is stored so that the completion below is reached on both paths; if it were
    // skipped, every later send would wait forever.
    std::exception_ptr failure;
    try {
        QCoro::Task<void> sending = sendOne(std::move(deviceId), std::move(bytes));
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    // The next send starts whatever this one's outcome.
    mine->complete();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> BlePrinter::ensureReady() {
    const std::shared_ptr<ble::Central> central = ble::central();
    // Any error from the request counts as a refusal, and the exception is thrown outside the
    // catch.
    bool permitted = false;
    try {
        QCoro::Task<void> asking = central->requestPermissions();
        co_await std::move(asking);
        permitted = true;
    } catch (...) {
    }
    if (!permitted)
        throw bluetoothWithoutPermission(QStringLiteral(" («Dispositivos cercanos» en Android)."));
    using State = ble::AdapterState;
    QCoro::Task<State> reading = central->adapterState();
    State state = co_await std::move(reading);
    // An adapter that is starting up answers unknown or resetting for a moment.
    for (int reread = 0;
         reread < stateRereads && (state == State::unknown || state == State::resetting);
         ++reread) {
        QCoro::Task<void> pausing = ble::wait(stateRereadPause);
        co_await std::move(pausing);
        QCoro::Task<State> again = central->adapterState();
        state = co_await std::move(again);
    }
    // Unknown and resetting arrive here only after the rereads ran out, so they are reported as an
    // adapter that does not respond.
    switch (state) {
    case State::poweredOn:
        co_return;
    case State::unknown:
    case State::resetting:
        throw PrinterException(QStringLiteral("El Bluetooth no responde"),
                               QStringLiteral("Apágalo y préndelo, y vuelve a intentar."));
    case State::unsupported:
        throw PrinterException(ThisDevice::nounOf().thisOneCapitalized() +
                               QStringLiteral(" no tiene Bluetooth de bajo consumo"));
    case State::unauthorized:
        throw bluetoothWithoutPermission(QStringLiteral("."));
    case State::poweredOff:
        throw PrinterException(QStringLiteral("El Bluetooth está apagado"),
                               QStringLiteral("Préndelo y vuelve a intentar."));
    }
}

QCoro::Task<void> BlePrinter::scan(std::function<void(const FoundPrinter&)> onFound) {
    // Checked before the running scan is stopped, so a missing permission or a switched-off
    // adapter leaves that scan alone.
    QCoro::Task<void> readying = ensureReady();
    co_await std::move(readying);
    // Has to come before the new slot and handler are set, since stopScan empties both.
    QCoro::Task<void> stopping = stopScan();
    co_await std::move(stopping);
    const auto scanEnd = std::make_shared<ble::Completion>();
    scanSlot() = scanEnd;
    const std::shared_ptr<ble::Central> central = ble::central();
    // Set before the scan starts, so the first advertisements already find a handler.
    central->setScanHandler([onFound = std::move(onFound)](const ble::Advertisement& heard) {
        if (!heard.name || heard.name->isEmpty())
            return;
        // A known service is enough on its own; the name is tried only without one. Devices that
        // match neither are still reported, with likelyPrinter false.
        const bool advertisesPrinter =
            std::any_of(heard.serviceUuids.begin(), heard.serviceUuids.end(), isPrinterService);
        onFound(FoundPrinter{heard.deviceId, *heard.name, heard.rssi,
                             advertisesPrinter || nameHint(*heard.name)});
    });
    std::exception_ptr failure;
    try {
        QCoro::Task<void> starting = central->startScan();
        co_await std::move(starting);
        // The timer is detached and is not cancelled by an early stop. It completes only its own
        // scanEnd, so one left over from a stopped scan can't cut a newer scan short.
        QCoro::Task<void> timing = endScanAfter(scanEnd, scanLength);
        async::detach(std::move(timing), QStringLiteral("ending a printer scan"));
        co_await scanEnd->ended();
    } catch (...) {
        failure = std::current_exception();
    }
    // A later scan or a stop took the slot over and owns the platform's scan now.
    if (scanSlot() == scanEnd) {
        QCoro::Task<void> ending = stopScan();
        co_await std::move(ending);
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> BlePrinter::stopScan() {
    // Emptying the slot first tells the scan() that was waiting that it no longer owns the
    // platform's scan, so it skips its own cleanup. A scan ended by its timer is already done and
    // is not completed again.
    const std::shared_ptr<ble::Completion> running = std::exchange(scanSlot(), nullptr);
    if (running && !running->isDone())
        running->complete();
    // Runs even when the slot was empty, so a scan left on in the platform is stopped too.
    const std::shared_ptr<ble::Central> central = ble::central();
    try {
        QCoro::Task<void> stopping = central->stopScan();
        co_await std::move(stopping);
    } catch (...) {
    }
    central->setScanHandler({});
}

// Matches anywhere in the name and in any case, so "MPT-II" and "Caja 80" count, but so does
// "Deposito" through "pos". That is why the result only marks a device as likely and does not
// filter it.
bool BlePrinter::nameHint(const QString& name) {
    static const QRegularExpression printerName(
        QStringLiteral("print|pos|kp-|mpt|pt-|thermal|impres|knup|xp-|rpp|58|80"),
        QRegularExpression::CaseInsensitiveOption);
    return printerName.match(name).hasMatch();
}

namespace ble_printer::detail {

std::optional<WriteTarget> writable(const std::vector<ble::Service>& services) {
    // Holds pointers into services, which must outlive the search; the target returned has its own
    // UUID strings.
    std::vector<const ble::Service*> ordered;
    for (const ble::Service& service : services)
        if (isPrinterService(service.uuid))
            ordered.push_back(&service);
    for (const ble::Service& service : services)
        if (!isPrinterService(service.uuid) && !isStandardService(service.uuid))
            ordered.push_back(&service);
    for (const ble::Service* service : ordered) {
        for (const ble::Characteristic& characteristic : service->characteristics) {
            // Unanswered writes are preferred only within one characteristic. Across them the
            // order decides: if the first takes only answered writes and the second takes
            // unanswered ones, the first is used.
            if (characteristic.writeWithoutResponse)
                return WriteTarget{service->uuid, characteristic.uuid, false};
            if (characteristic.write)
                return WriteTarget{service->uuid, characteristic.uuid, true};
        }
    }
    return std::nullopt;
}

} // namespace ble_printer::detail
