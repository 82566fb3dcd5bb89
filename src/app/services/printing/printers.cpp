/*
 * Passes ticket bytes to the chosen printer through a replaceable driver. sendToPrinter turns away
 * settings without a printer first, and byConnection relies on that check when it dereferences
 * deviceId.
 */
#include "services/printing/printers.h"

#include "services/printing/ble_printer.h"
#include "services/printing/system_printer.h"

namespace printers {

namespace {

QCoro::Task<void> byConnection(PrinterSettings settings, QByteArray bytes) {
    if (settings.connection == PrinterConnection::system) {
        QCoro::Task<void> spooled = SystemPrinter::send(*settings.deviceId, std::move(bytes));
        co_await std::move(spooled);
    } else {
        QCoro::Task<void> written = BlePrinter::send(*settings.deviceId, std::move(bytes));
        co_await std::move(written);
    }
}

} // namespace

// Returns a reference to one static object, so assigning to it changes the driver for later
// sendToPrinter calls.
Driver& driver() {
    static Driver current = byConnection;
    return current;
}

QCoro::Task<void> sendToPrinter(PrinterSettings settings, QByteArray bytes) {
    // In a coroutine this exception is kept in the task and reaches the caller when it awaits.
    if (!settings.isChosen())
        throw PrinterException(QStringLiteral("No hay impresora elegida"),
                               QStringLiteral("Elígela en «Impresora de comandas»."));
    QCoro::Task<void> sent = driver()(std::move(settings), std::move(bytes));
    co_await std::move(sent);
}

} // namespace printers
