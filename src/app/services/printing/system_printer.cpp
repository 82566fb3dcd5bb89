#include "services/printing/system_printer.h"

#include "services/printing/printer_settings.h"

QCoro::Task<void> SystemPrinter::send(QString printerName, QByteArray) {
    throw PrinterException(QStringLiteral("No se encontró la impresora «") + printerName +
                               QStringLiteral("»"),
                           QStringLiteral("Revisa que esté prendida y conectada, o elígela de "
                                          "nuevo en «Impresora de comandas»."));
    co_return;
}

QCoro::Task<QList<SystemPrinterInfo>> SystemPrinter::list() {
    co_return {};
}
