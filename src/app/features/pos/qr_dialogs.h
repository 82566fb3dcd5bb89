#pragma once

#include "core/json/json_value.h"
#include "core/money.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace pos_screen {

// The sale a paid bank-QR charge was booked as.
struct QrSale {
    QString code;
    qint64 id = 0;

    bool operator==(const QrSale&) const = default;
};

// Checkout's way into the two QR dialogs, so it does not depend on how they are drawn.
struct QrDialogs {
    // The charge dialog, given the sale's body; none when it closed without a paid charge.
    std::function<QCoro::Task<std::optional<QrSale>>(QWidget* context, QString currency,
                                                     json::Value body)>
        charge;
    // The offline QR, given the total; true when the seller saw the payment arrive.
    std::function<QCoro::Task<bool>(QWidget* context, QString currency, money::Decimal total)>
        confirmOffline;
};

// The dialogs in use; replaced as a whole.
QrDialogs& qrDialogs();

} // namespace pos_screen
