#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The selected company, as "/organizations/current" tells it.
class Company {
public:
    // What an unreadable answer gives: every field at its default.
    Company();

    static Company fromJson(const json::Value& value);

    const QString& slug() const { return _slug; }
    // Calendar date (yyyy-MM-dd) the company started operating, else the day it was created.
    const std::optional<QString>& openedOn() const { return _openedOn; }
    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    const QString& currency() const { return _currency; }
    const std::optional<QString>& logoUrl() const { return _logoUrl; }
    const std::optional<QString>& coverUrl() const { return _coverUrl; }
    const std::optional<QString>& suspendedAt() const { return _suspendedAt; }
    bool usesProductCodes() const { return _usesProductCodes; }
    bool usesBrands() const { return _usesBrands; }
    // Payment method codes the company accepts, in the server's order.
    const QStringList& paymentMethods() const { return _paymentMethods; }
    int periodStartDay() const { return _periodStartDay; }
    const std::optional<QString>& offlineQrUrl() const { return _offlineQrUrl; }

    // Accepted when the company lists none.
    static const QStringList& defaultPaymentMethods();

    bool operator==(const Company&) const = default;

private:
    QString _slug;
    std::optional<QString> _openedOn;
    qint64 _id = 0;
    QString _name;
    QString _currency;
    std::optional<QString> _logoUrl;
    std::optional<QString> _coverUrl;
    std::optional<QString> _suspendedAt;
    bool _usesProductCodes = true;
    bool _usesBrands = true;
    QStringList _paymentMethods;
    int _periodStartDay = 1;
    std::optional<QString> _offlineQrUrl;
};
