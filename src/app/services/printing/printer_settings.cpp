#include "services/printing/printer_settings.h"

#include "services/session/session_providers.h"

#include <algorithm>

namespace {

// Stored as 1 or 0; "true" and "false" read too.
std::optional<bool> flag(const PreferencesStore& store, const QString& key) {
    if (const std::optional<qint64> number = store.getInt(key))
        return *number != 0;
    const std::optional<QString> text = store.getString(key);
    if (!text)
        return std::nullopt;
    return text->compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

PrinterSettings PrinterSettingsController::build(state::Ref& ref) {
    const auto store = ref.read(preferences::preferencesProvider);
    PrinterSettings settings;
    settings.deviceId = store->getString(deviceIdKey);
    settings.name = store->getString(nameKey);
    settings.paper = int(store->getInt(paperKey).value_or(58));
    settings.autoPrint = flag(*store, autoPrintKey).value_or(true);
    settings.copies = int(std::clamp<qint64>(store->getInt(copiesKey).value_or(1), 1, 2));
    settings.plain = flag(*store, plainKey).value_or(false);
    return settings;
}

namespace printer_settings {

const state::NotifierProvider<PrinterSettingsController> printerSettingsProvider{
    QStringLiteral("printerSettings")};

} // namespace printer_settings
