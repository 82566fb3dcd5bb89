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
};

namespace printer_settings {

extern const state::NotifierProvider<PrinterSettingsController> printerSettingsProvider;

} // namespace printer_settings
