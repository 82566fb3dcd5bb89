#pragma once

#include "services/printing/printer_settings.h"

#include <QByteArray>
#include <QCoroTask>

#include <functional>

// Finished ESC/POS bytes handed to the chosen printer, by its transport.
namespace printers {

using Driver = std::function<QCoro::Task<void>(PrinterSettings settings, QByteArray bytes)>;

// Reaches a chosen printer: the spooler for an installed one, Bluetooth LE otherwise. Tests put
// a fake in its place.
Driver& driver();

// Completes when the printer took the bytes; without a chosen printer, or when the transport
// fails, throws PrinterException.
QCoro::Task<void> sendToPrinter(PrinterSettings settings, QByteArray bytes);

} // namespace printers
