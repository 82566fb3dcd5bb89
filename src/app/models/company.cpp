/*
 * Turns the server's answer about a company into a Company value. The constructor puts the
 * fallbacks in place first, and fromJson then offers the current name and currency back to the
 * readers as defaults, so each is written in one place. The payment methods are replaced only by a
 * list that has entries.
 */
#include "models/company.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

#include <algorithm>
#include <climits>

Company::Company()
    : _name(QStringLiteral("—")), _currency(QStringLiteral("BOB")),
      _paymentMethods(defaultPaymentMethods()) {}

const QStringList& Company::defaultPaymentMethods() {
    static const QStringList methods{QStringLiteral("CASH"), QStringLiteral("QR"),
                                     QStringLiteral("CARD"), QStringLiteral("BANK_TRANSFER"),
                                     QStringLiteral("OTHER")};
    return methods;
}

Company Company::fromJson(const json::Value& value) {
    Company company;
    company._slug = fields::text(value, "slug", QString());
    // Either timestamp is cut to its first ten characters, so "2024-03-05T14:30:00" gives
    // "2024-03-05", with no time zone conversion. With neither present the date stays absent.
    if (auto opened = fields::text(value, "operations_started_at"))
        company._openedOn = opened->left(10);
    else if (auto created = fields::text(value, "created"))
        company._openedOn = created->left(10);
    company._id = fields::integer(value, "id", 0);
    company._name = fields::text(value, "name", company._name);
    company._currency = fields::text(value, "currency", company._currency);
    company._logoUrl = fields::text(value, "logo_url");
    company._coverUrl = fields::text(value, "cover_url");
    company._suspendedAt = fields::text(value, "suspended_at");
    company._usesProductCodes = json::trueUnlessFalse(json::at(value, "uses_product_codes"));
    company._usesBrands = json::trueUnlessFalse(json::at(value, "uses_brands"));
    // An empty list would leave the point of sale with no way to charge.
    QStringList methods = json::asStringList(json::at(value, "payment_methods"));
    if (!methods.isEmpty())
        company._paymentMethods = std::move(methods);
    const qint64 startDay = fields::integer(value, "period_start_day", 1);
    // Clamping must precede the narrowing to int: 3000000000 becomes INT_MAX instead of wrapping
    // to a negative number.
    company._periodStartDay = int(std::clamp<qint64>(startDay, INT_MIN, INT_MAX));
    company._offlineQrUrl = fields::text(value, "offline_qr_url");
    return company;
}
