/*
 * Holds the online store's settings as a value that is filled by `fromJson` and then only read
 * through const accessors. Switches start off, the colour and the fee have defaults, and the
 * remaining settings are optional so that "not set" can be told from a value.
 */
#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The settings of the company's online store ("/store-settings").
class StoreSettings {
public:
    // The warehouse that supplies the store, as the answer names it.
    struct Warehouse {
        qint64 id = 0;
        QString name;

        // The outer defaulted comparison needs this one: an optional warehouse can only be
        // compared if the warehouse itself can.
        bool operator==(const Warehouse&) const = default;
    };

    StoreSettings();

    static StoreSettings fromJson(const json::Value& value);

    bool acceptsOrders() const { return _acceptsOrders; }
    // "#" and six hexadecimal digits.
    const QString& brandColor() const { return _brandColor; }
    const std::optional<QString>& logoUrl() const { return _logoUrl; }
    const std::optional<QString>& coverUrl() const { return _coverUrl; }
    const std::optional<QString>& heroTitle() const { return _heroTitle; }
    const std::optional<QString>& heroSubtitle() const { return _heroSubtitle; }
    const std::optional<QString>& announcement() const { return _announcement; }
    // Comes from "warehouse_id", apart from the nested object behind `warehouse()`, so either may
    // be present without the other.
    std::optional<qint64> warehouseId() const { return _warehouseId; }
    bool deliveryEnabled() const { return _deliveryEnabled; }
    // An amount kept as text, "0" by default; convert it before calculating.
    const QString& deliveryFee() const { return _deliveryFee; }
    bool pickupEnabled() const { return _pickupEnabled; }
    const std::optional<QString>& pickupAddress() const { return _pickupAddress; }
    // Present only when the answer holds a "warehouse" object.
    const std::optional<Warehouse>& warehouse() const { return _warehouse; }
    bool canTakePayments() const { return _canTakePayments; }
    const std::optional<QString>& paymentsUnavailableReason() const {
        return _paymentsUnavailableReason;
    }

    bool operator==(const StoreSettings&) const = default;

private:
    bool _acceptsOrders = false;
    // This and the fee get their defaults in the constructor, not here.
    QString _brandColor;
    std::optional<QString> _logoUrl;
    std::optional<QString> _coverUrl;
    std::optional<QString> _heroTitle;
    std::optional<QString> _heroSubtitle;
    std::optional<QString> _announcement;
    std::optional<qint64> _warehouseId;
    bool _deliveryEnabled = false;
    QString _deliveryFee;
    bool _pickupEnabled = false;
    std::optional<QString> _pickupAddress;
    std::optional<Warehouse> _warehouse;
    bool _canTakePayments = false;
    std::optional<QString> _paymentsUnavailableReason;
};
