/*
 * Reads the online store's settings from a JSON value, starting from an object that already holds
 * the default colour and fee. Texts read without a fallback stay optional, so a caller can tell a
 * missing one apart.
 */
#include "models/store_settings.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

StoreSettings::StoreSettings()
    : _brandColor(QStringLiteral("#111111")), _deliveryFee(QStringLiteral("0")) {}

StoreSettings StoreSettings::fromJson(const json::Value& value) {
    StoreSettings settings;
    settings._acceptsOrders = json::boolOrFalse(json::at(value, "accepts_orders"));
    settings._brandColor = fields::text(value, "brand_color", settings._brandColor);
    settings._logoUrl = fields::text(value, "logo_url");
    settings._coverUrl = fields::text(value, "cover_url");
    settings._heroTitle = fields::text(value, "hero_title");
    settings._heroSubtitle = fields::text(value, "hero_subtitle");
    settings._announcement = fields::text(value, "announcement");
    settings._warehouseId = fields::integer(value, "warehouse_id");
    settings._deliveryEnabled = json::boolOrFalse(json::at(value, "delivery_enabled"));
    settings._deliveryFee = fields::text(value, "delivery_fee", settings._deliveryFee);
    settings._pickupEnabled = json::boolOrFalse(json::at(value, "pickup_enabled"));
    settings._pickupAddress = fields::text(value, "pickup_address");
    const json::Value& warehouse = json::at(value, "warehouse");
    // Only an object fills the warehouse; a null leaves the optional empty instead of producing a
    // warehouse with id 0. An object such as {"id": 4} gives id 4 and the name "—".
    if (warehouse.is_object()) {
        settings._warehouse = Warehouse{fields::integer(warehouse, "id", 0),
                                        fields::text(warehouse, "name", QStringLiteral("—"))};
    }
    settings._canTakePayments = json::boolOrFalse(json::at(value, "can_take_payments"));
    // Read whatever the flag above says; the two are not checked against each other.
    settings._paymentsUnavailableReason = fields::text(value, "payments_unavailable_reason");
    return settings;
}
