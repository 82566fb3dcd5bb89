#include "services/printing/printer_settings.h"

#include "services/session/session_providers.h"

PrinterSettings PrinterSettingsController::build(state::Ref& ref) {
    const auto store = ref.read(preferences::preferencesProvider);
    return PrinterSettings{store->getString(deviceIdKey), store->getString(nameKey)};
}

namespace printer_settings {

const state::NotifierProvider<PrinterSettingsController> printerSettingsProvider{
    QStringLiteral("printerSettings")};

} // namespace printer_settings
