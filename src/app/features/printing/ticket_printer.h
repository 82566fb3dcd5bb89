#pragma once

#include "platform/state/state.h"
#include "services/printing/comanda.h"
#include "services/printing/printer_settings.h"

#include <QByteArray>
#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

// Kitchen tickets sent to this device's printer.
namespace ticket_printer {

// Hands the rendered bytes to the chosen printer, throwing with the user's text when it cannot.
using Sender = std::function<QCoro::Task<void>(PrinterSettings settings, QByteArray bytes)>;

// The sender in use; the printer drivers put theirs in, tests a fake.
Sender& sender();

// Prints the ticket with the device's settings, `copies` overriding theirs; true when the printer
// took it. A failure is an error toast with "Reintentar" while `context` is still there; no
// printer chosen says where to choose one. Never throws.
QCoro::Task<bool> printComanda(QWidget* context, state::Container& container, Comanda comanda,
                               std::optional<int> copies = std::nullopt);

} // namespace ticket_printer
