#pragma once

#include "core/json/json_value.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// One customer's record, as "/customers" and the customer form's save tell it.
class Customer {
public:
    Customer() = default;

    static Customer fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    // "CI", "CEX", "PAS", "OD" or "NIT".
    const std::optional<QString>& documentType() const { return _documentType; }
    const std::optional<QString>& document() const { return _document; }
    // Complement of an identity card number.
    const std::optional<QString>& complement() const { return _complement; }
    const std::optional<QString>& email() const { return _email; }
    const std::optional<QString>& phone() const { return _phone; }
    const std::optional<QString>& address() const { return _address; }
    const std::optional<QString>& city() const { return _city; }
    const std::optional<QString>& notes() const { return _notes; }
    bool isWalkIn() const { return _isWalkIn; }

    // "CI 123-1B · 777": the document and the phone, those present; absent when neither is.
    std::optional<QString> hint() const;

    bool operator==(const Customer&) const = default;

private:
    qint64 _id = 0;
    QString _name = QStringLiteral("—");
    std::optional<QString> _documentType;
    std::optional<QString> _document;
    std::optional<QString> _complement;
    std::optional<QString> _email;
    std::optional<QString> _phone;
    std::optional<QString> _address;
    std::optional<QString> _city;
    std::optional<QString> _notes;
    bool _isWalkIn = false;
};

// One customer who owes money.
class Debtor {
public:
    Debtor() = default;

    static Debtor fromJson(const json::Value& value);

    // The customer's id.
    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    const std::optional<QString>& document() const { return _document; }
    const std::optional<QString>& phone() const { return _phone; }
    const QString& debt() const { return _debt; }

    bool operator==(const Debtor&) const = default;

private:
    qint64 _id = 0;
    QString _name = QStringLiteral("—");
    std::optional<QString> _document;
    std::optional<QString> _phone;
    QString _debt = QStringLiteral("0");
};

// The customers who owe money and what they owe together ("/receivables/debtors").
class Debtors {
public:
    Debtors() = default;

    static Debtors fromJson(const json::Value& value);

    const std::vector<Debtor>& data() const { return _data; }
    const QString& totalDebt() const { return _totalDebt; }

    // Customer id to debt text; a customer listed twice keeps the later row's debt.
    QMap<qint64, QString> debtByCustomer() const;

    bool operator==(const Debtors&) const = default;

private:
    std::vector<Debtor> _data;
    QString _totalDebt = QStringLiteral("0");
};

// One payment against a credit sale.
class DebtPayment {
public:
    DebtPayment() = default;

    static DebtPayment fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& amount() const { return _amount; }
    // A payment-method code.
    const QString& method() const { return _method; }
    const std::optional<QString>& paidAt() const { return _paidAt; }
    const std::optional<QString>& notes() const { return _notes; }
    const QString& createdBy() const { return _createdBy; }

    bool operator==(const DebtPayment&) const = default;

private:
    qint64 _id = 0;
    QString _amount = QStringLiteral("0");
    QString _method = QStringLiteral("CASH");
    std::optional<QString> _paidAt;
    std::optional<QString> _notes;
    QString _createdBy = QStringLiteral("—");
};

// One credit sale of a customer's account with its payments.
class DebtSale {
public:
    DebtSale() = default;

    static DebtSale fromJson(const json::Value& value);

    // The sale's id.
    qint64 id() const { return _id; }
    const QString& code() const { return _code; }
    const std::optional<QString>& issuedAt() const { return _issuedAt; }
    const std::optional<QString>& dueDate() const { return _dueDate; }
    const QString& total() const { return _total; }
    const QString& paid() const { return _paid; }
    // Still owed.
    const QString& balance() const { return _balance; }
    const QString& branchName() const { return _branchName; }
    const std::vector<DebtPayment>& payments() const { return _payments; }

    bool operator==(const DebtSale&) const = default;

private:
    qint64 _id = 0;
    QString _code = QStringLiteral("—");
    std::optional<QString> _issuedAt;
    std::optional<QString> _dueDate;
    QString _total = QStringLiteral("0");
    QString _paid = QStringLiteral("0");
    QString _balance = QStringLiteral("0");
    QString _branchName = QStringLiteral("—");
    std::vector<DebtPayment> _payments;
};

// One customer's credit sales ("/receivables/customers/<id>").
class CustomerAccount {
public:
    CustomerAccount() = default;

    static CustomerAccount fromJson(const json::Value& value);

    const QString& name() const { return _name; }
    // The customer's total debt.
    const QString& debt() const { return _debt; }
    const std::vector<DebtSale>& sales() const { return _sales; }

    bool operator==(const CustomerAccount&) const = default;

private:
    QString _name = QStringLiteral("—");
    QString _debt = QStringLiteral("0");
    std::vector<DebtSale> _sales;
};
