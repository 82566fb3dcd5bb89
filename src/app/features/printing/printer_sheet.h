#pragma once

#include "platform/state/state.h"
#include "services/printing/ble_printer.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

// Where this computer's kitchen-ticket printer is chosen, tried and set up.
namespace printer_sheet {

// Completes when the user closes the sheet. Every change there is stored at once.
QCoro::Task<void> showPrinterSheet(QWidget* context, state::Container& container = state::root());

// How near a Bluetooth device sounds; empty when its advertisement carried no strength.
QString signalWord(std::optional<int> rssi);

// Likely printers first, then the stronger signal; a missing strength is the weakest.
QList<FoundPrinter> ordered(QList<FoundPrinter> found);

} // namespace printer_sheet
