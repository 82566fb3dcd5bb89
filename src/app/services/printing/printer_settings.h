#pragma once

#include "platform/state/state.h"

#include <QString>

#include <optional>

// The kitchen-ticket printer chosen on this device. A printer is chosen exactly when deviceId
// is present.
struct PrinterSettings {
    // The Bluetooth LE device identifier or the Windows printer name.
    std::optional<QString> deviceId;
    // As shown to the user.
    std::optional<QString> name;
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

    static inline const QString deviceIdKey = QStringLiteral("printer_device_id");
    static inline const QString nameKey = QStringLiteral("printer_name");
    static inline const QString paperKey = QStringLiteral("printer_paper");
    static inline const QString autoPrintKey = QStringLiteral("printer_auto_print");
    static inline const QString copiesKey = QStringLiteral("printer_copies");
    static inline const QString plainKey = QStringLiteral("printer_plain");
};

namespace printer_settings {

extern const state::NotifierProvider<PrinterSettingsController> printerSettingsProvider;

} // namespace printer_settings
