/*
 * Renders a kitchen ticket with the stored printer settings and passes the bytes to whatever
 * function sender() currently holds. Until another is assigned that is noDriver, whose exception
 * takes the same path as other printing failures: printComanda catches it, reasonOf turns it into
 * text, and an error notice offers to print again.
 */
#include "features/printing/ticket_printer.h"

#include "platform/async/detach.h"
#include "widgets/layers/notify.h"

#include <QPointer>

#include <exception>

namespace ticket_printer {

namespace {

QCoro::Task<void> noDriver(PrinterSettings, QByteArray) {
    throw PrinterException(QStringLiteral("La impresora no recibió la comanda"),
                           QStringLiteral("Esta computadora todavía no puede hablar con ella."));
    // Never reached, but it makes this function a coroutine, so the exception is kept in the task
    // and comes out when that is awaited.
    co_return;
}

QString reasonOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return QString::fromUtf8(known.what());
    } catch (...) {
        return QStringLiteral("La impresora no respondió.");
    }
}

} // namespace

// Returns a reference, so assigning to the result replaces the sender for later prints.
Sender& sender() {
    static Sender current = noDriver;
    return current;
}

QCoro::Task<bool> printComanda(QWidget* context, state::Container& container, Comanda comanda,
                               std::optional<int> copies) {
    QPointer<QWidget> screen(context);
    const PrinterSettings settings = container.read(printer_settings::printerSettingsProvider);
    if (!settings.isChosen()) {
        Notify::info(QStringLiteral("No hay impresora elegida"),
                     QStringLiteral("Elígela en «Impresora de comandas»."));
        co_return false;
    }
    // Paper 80 gives 48 columns; any other value gives 32.
    const int columns = settings.paper == 80 ? 48 : 32;
    const QByteArray bytes =
        comanda::renderComanda(comanda, columns, copies.value_or(settings.copies), settings.plain);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> sent = sender()(settings, bytes);
        co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return true;
    if (screen) {
        state::Container* where = &container;
        // A retry runs printComanda from the start and reads the settings afresh, so a printer
        // chosen in between is used.
        NoticeAction retry{QStringLiteral("Reintentar"), [screen, where, comanda, copies] {
                               if (screen)
                                   async::detach(printComanda(screen, *where, comanda, copies),
                                                 "printing a kitchen ticket again");
                           }};
        Notify::error(QStringLiteral("No se imprimió la comanda"), reasonOf(failure),
                      std::move(retry));
    }
    co_return false;
}

} // namespace ticket_printer
