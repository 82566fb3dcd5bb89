#include "models/company.h"

#include "models/json.h"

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
    const auto text = [&value](std::string_view key) {
        return json::asString(json::at(value, key));
    };
    Company company;
    company._slug = text("slug").value_or(QString());
    if (auto opened = text("operations_started_at"))
        company._openedOn = opened->left(10);
    else if (auto created = text("created"))
        company._openedOn = created->left(10);
    company._id = json::asInt(json::at(value, "id")).value_or(0);
    company._name = text("name").value_or(company._name);
    company._currency = text("currency").value_or(company._currency);
    company._logoUrl = text("logo_url");
    company._coverUrl = text("cover_url");
    company._suspendedAt = text("suspended_at");
    company._usesProductCodes = json::trueUnlessFalse(json::at(value, "uses_product_codes"));
    company._usesBrands = json::trueUnlessFalse(json::at(value, "uses_brands"));
    // An empty list would leave the point of sale with no way to charge.
    QStringList methods = json::asStringList(json::at(value, "payment_methods"));
    if (!methods.isEmpty())
        company._paymentMethods = std::move(methods);
    const qint64 startDay = json::asInt(json::at(value, "period_start_day")).value_or(1);
    company._periodStartDay = int(std::clamp<qint64>(startDay, INT_MIN, INT_MAX));
    company._offlineQrUrl = text("offline_qr_url");
    return company;
}
