/*
 * Moves spooler calls off the calling thread and turns their results into what the printing code
 * expects. send and list each pack the backend and their arguments into a work function, which
 * catches exceptions and returns an ordinary value instead. onOwnThread runs that function and
 * gives back a future, which the coroutine awaits. Afterwards send turns an outcome other than
 * sent into a PrinterException, and list filters and sorts the printers.
 */
#include "services/printing/system_printer.h"

#include "platform/spooler/spooler.h"
#include "services/printing/printer_settings.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A thread of its own per call rather than a pool: a spooler that never answers then holds only
// its own call, and nothing waits for it when the program ends.
template <class R> QFuture<R> onOwnThread(std::function<R()> work) {
    // The thread's function shares ownership of the promise, which must outlive this call: the
    // future is returned while the work may still be running.
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    QThread* thread = QThread::create([promise, work = std::move(work)] {
        // The work must not throw: nothing here catches, and finish would never be reached. Both
        // callers catch inside their work for this reason.
        promise->addResult(work());
        promise->finish();
    });
    // Connected before start, so even a thread that ends at once has its object deleted.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return future;
}

QString jobName() {
    return QStringLiteral("Comanda");
}

// What the person at the counter reads for a send that did not end in `sent`.
PrinterException sendFailure(spooler::Outcome outcome, const QString& printerName) {
    switch (outcome) {
    case spooler::Outcome::notFound:
        return PrinterException(QStringLiteral("No se encontró la impresora «") + printerName +
                                    QStringLiteral("»"),
                                QStringLiteral("Revisa que esté prendida y conectada, o elígela "
                                               "de nuevo en «Impresora de comandas»."));
    case spooler::Outcome::rawRefused:
        return PrinterException(QStringLiteral("Esa impresora no deja imprimir comandas"),
                                QStringLiteral("Instálala con el controlador de su fábrica o como "
                                               "«Genérica / Solo texto»."));
    case spooler::Outcome::shortWrite:
        return PrinterException(QStringLiteral("No se pudo mandar la comanda a la impresora"),
                                QStringLiteral("Revisa que esté prendida y conectada."));
    // send does not pass `sent` here. `refused` also covers a backend that threw, so the general
    // text below serves both cases.
    case spooler::Outcome::sent:
    case spooler::Outcome::refused:
        break;
    }
    return PrinterException(QStringLiteral("Windows no aceptó la impresión"),
                            QStringLiteral("Revisa que la impresora esté prendida y conectada."));
}

QList<SystemPrinterInfo> arrange(const std::vector<spooler::Printer>& printers) {
    QList<SystemPrinterInfo> arranged;
    for (const spooler::Printer& printer : printers) {
        // A printer without a name is dropped, since the name is what send later uses to reach it.
        if (!printer.name.isEmpty())
            arranged.append({printer.name, printer.isDefault});
    }
    // QString's operator< compares UTF-16 code units, case included.
    std::stable_sort(arranged.begin(), arranged.end(),
                     [](const SystemPrinterInfo& a, const SystemPrinterInfo& b) {
                         // With "a", "B" and a default "C", the order is "C", "B", "a": the
                         // default wins, then capitals come before small letters. Equal names keep
                         // the order the spooler gave.
                         if (a.isDefault != b.isDefault)
                             return a.isDefault;
                         return a.name < b.name;
                     });
    return arranged;
}

} // namespace

QCoro::Task<void> SystemPrinter::send(QString printerName, QByteArray bytes) {
    // The name is copied rather than moved because the failure text below still needs it; the
    // bytes are not used again and can be moved.
    std::function<spooler::Outcome()> work = [backend = spooler::backend(), name = printerName,
                                              bytes = std::move(bytes)] {
        try {
            return backend->send(name, bytes, jobName());
        } catch (...) {
            return spooler::Outcome::refused;
        }
    };
    QFuture<spooler::Outcome> sending = onOwnThread(std::move(work));
    const spooler::Outcome outcome = co_await std::move(sending);
    if (outcome != spooler::Outcome::sent)
        throw sendFailure(outcome, printerName);
}

QCoro::Task<QList<SystemPrinterInfo>> SystemPrinter::list() {
    std::function<std::vector<spooler::Printer>()> work = [backend = spooler::backend()] {
        try {
            return backend->list();
        } catch (...) {
            // A listing that throws becomes an empty one, so the caller sees no printers rather
            // than an exception.
            return std::vector<spooler::Printer>{};
        }
    };
    QFuture<std::vector<spooler::Printer>> listing = onOwnThread(std::move(work));
    const std::vector<spooler::Printer> printers = co_await std::move(listing);
    co_return arrange(printers);
}
