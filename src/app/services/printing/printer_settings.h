#pragma once

#include "platform/state/state.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

// How the chosen printer is reached.
class PrinterConnection {
public:
    enum Member { bluetooth, system };

    constexpr PrinterConnection(Member member = bluetooth) : _member(member) {}

    Member member() const { return _member; }
    // As stored: "ble" or "windows".
    QString code() const;
    // The member of exactly that code; anything else, or nothing, is Bluetooth.
    static PrinterConnection parse(const std::optional<QString>& text);
    QString toString() const;

    friend bool operator==(PrinterConnection, PrinterConnection) = default;

private:
    Member _member;
};

// A printing or discovery failure, worded for the person at the counter.
class PrinterException : public std::runtime_error {
public:
    explicit PrinterException(QString message, std::optional<QString> hint = std::nullopt);

    const QString& message() const { return _message; }
    const std::optional<QString>& hint() const { return _hint; }
    // The message, then ". " and the hint when there is one; what() gives the same text.
    QString toString() const;

private:
    QString _message;
    std::optional<QString> _hint;
};

// The kitchen-ticket printer chosen on this device. A printer is chosen exactly when deviceId
// is present.
struct PrinterSettings {
    // The Bluetooth LE device identifier or the Windows printer name.
    std::optional<QString> deviceId;
    // As shown to the user.
    std::optional<QString> name;
    PrinterConnection connection;
    // Paper width in millimetres: 80 prints 48 columns, anything else 32.
    int paper = 58;
    // Print the kitchen ticket by itself after every sale.
    bool autoPrint = true;
    // Copies of each automatic or sale-done ticket: 1 or 2.
    int copies = 1;
    // Accented letters printed as plain ones, for printers without the code page.
    bool plain = false;

    bool isChosen() const { return deviceId.has_value(); }

    bool operator==(const PrinterSettings&) const = default;
};

// The device's printer choice, read from the preference store; it belongs to the device, not to
// the user or the company.
class PrinterSettingsController : public state::Notifier<PrinterSettings> {
public:
    PrinterSettings build(state::Ref& ref) override;

    // Writes the printer, then publishes once; paper, copies and the options stay.
    QCoro::Task<void> choose(QString deviceId, QString name,
                             PrinterConnection connection = PrinterConnection::bluetooth);
    // Drops the printer but keeps paper, copies and the options for the next one.
    QCoro::Task<void> forget();
    // Stored as given; reading clamps what needs it.
    QCoro::Task<void> setPaper(int paper);
    QCoro::Task<void> setCopies(int copies);
    QCoro::Task<void> setAutoPrint(bool on);
    QCoro::Task<void> setPlain(bool on);

    static inline const QString deviceIdKey = QStringLiteral("printer_device_id");
    static inline const QString nameKey = QStringLiteral("printer_name");
    static inline const QString connectionKey = QStringLiteral("printer_connection");
    static inline const QString paperKey = QStringLiteral("printer_paper");
    static inline const QString autoPrintKey = QStringLiteral("printer_auto_print");
    static inline const QString copiesKey = QStringLiteral("printer_copies");
    static inline const QString plainKey = QStringLiteral("printer_plain");

private:
    QCoro::Task<void> _storeInt(QString key, qint64 value);
    // The state read back, so that what a reader clamps is what watchers see.
    void _publish();
};

namespace printer_settings {

extern const state::NotifierProvider<PrinterSettingsController> printerSettingsProvider;

} // namespace printer_settings
