#pragma once

#include "services/offline/pending_sale.h"

#include <QString>
#include <QUuid>

namespace support {

// A sale the sample server books for the first company of its seller "vendedor", under a key no
// earlier one used.
inline PendingSale bookableSale(const QString& chargedAt) {
    const QString key = QUuid::createUuid().toString(QUuid::Id128);
    json::Value payload = json::Value::object();
    payload["idempotency_key"] = key.toStdString();
    payload["branch_id"] = 1;
    payload["warehouse_id"] = 1;
    payload["cash_register_id"] = 1;
    payload["customer_id"] = nullptr;
    payload["items"] = json::Value::array({json::Value{{"product_id", 1}, {"quantity", 1}}});
    payload["payment_term"] = "CASH";
    payload["payment_method"] = "CASH";
    return PendingSale(key, std::nullopt, payload, QStringLiteral("10.00"), chargedAt);
}

} // namespace support
