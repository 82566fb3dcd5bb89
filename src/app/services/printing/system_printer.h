#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

// A printer installed in the desktop's print system.
struct SystemPrinterInfo {
    // Never empty: the identifier and the shown name of the choice.
    QString name;
    bool isDefault = false;

    bool operator==(const SystemPrinterInfo&) const = default;
};

// Tickets handed to the desktop's print spooler as one raw job, so the bytes reach the printer
// untouched. Each call runs on a short-lived thread of its own: the UI never waits on the spooler.
class SystemPrinter {
public:
    // Completes when the spooler accepted the whole job; fails with a PrinterException.
    static QCoro::Task<void> send(QString printerName, QByteArray bytes);
    // The default printer first, then the others by name in code-unit order; empty when the
    // spooler cannot list them.
    static QCoro::Task<QList<SystemPrinterInfo>> list();
};
