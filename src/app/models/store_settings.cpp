#include "models/store_settings.h"

#include "models/json.h"

StoreSettings::StoreSettings()
    : _brandColor(QStringLiteral("#111111")), _deliveryFee(QStringLiteral("0")) {}

StoreSettings StoreSettings::fromJson(const json::Value& value) {
    const auto text = [&value](std::string_view key) {
        return json::asString(json::at(value, key));
    };
    StoreSettings settings;
    settings._acceptsOrders = json::boolOrFalse(json::at(value, "accepts_orders"));
    settings._brandColor = text("brand_color").value_or(settings._brandColor);
    settings._logoUrl = text("logo_url");
    settings._coverUrl = text("cover_url");
    settings._heroTitle = text("hero_title");
    settings._heroSubtitle = text("hero_subtitle");
    settings._announcement = text("announcement");
    settings._warehouseId = json::asInt(json::at(value, "warehouse_id"));
    settings._deliveryEnabled = json::boolOrFalse(json::at(value, "delivery_enabled"));
    settings._deliveryFee = text("delivery_fee").value_or(settings._deliveryFee);
    settings._pickupEnabled = json::boolOrFalse(json::at(value, "pickup_enabled"));
    settings._pickupAddress = text("pickup_address");
    const json::Value& warehouse = json::at(value, "warehouse");
    if (warehouse.is_object()) {
        settings._warehouse =
            Warehouse{json::asInt(json::at(warehouse, "id")).value_or(0),
                      json::asString(json::at(warehouse, "name")).value_or(QStringLiteral("—"))};
    }
    settings._canTakePayments = json::boolOrFalse(json::at(value, "can_take_payments"));
    settings._paymentsUnavailableReason = text("payments_unavailable_reason");
    return settings;
}
