#include "services/printing/ble_printer.h"

#include "core/platform_wording.h"
#include "services/printing/printer_settings.h"

QCoro::Task<void> BlePrinter::send(QString, QByteArray) {
    co_await ensureReady();
}

QCoro::Task<void> BlePrinter::ensureReady() {
    throw PrinterException(ThisDevice::nounOf().thisOneCapitalized() +
                           QStringLiteral(" no tiene Bluetooth de bajo consumo"));
    co_return;
}

QCoro::Task<void> BlePrinter::scan(std::function<void(const FoundPrinter&)>) {
    co_await ensureReady();
}

QCoro::Task<void> BlePrinter::stopScan() {
    co_return;
}

bool BlePrinter::nameHint(const QString&) {
    return false;
}
