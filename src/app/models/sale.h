/*
 * Holds a sale as read-only value types: the list row, its lines, its QR payment and the full
 * detail that contains the other three. Objects are filled by the static fromJson functions, and
 * afterwards change only by assigning a whole object, since there are no setters. Money and
 * quantities are kept as text, so a caller that calculates must convert them first. Getters that
 * return references point into the object, which has to outlive their use.
 */
#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

// One row of a sales list and the head of every sale.
class Sale {
public:
    // A default-built sale is already displayable, with dashes for names and "0" for amounts;
    // fromJson relies on these values as its fallbacks.
    Sale() = default;

    static Sale fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    // The receipt code.
    const QString& code() const { return _code; }
    // Date and time as the text received; nothing here parses it.
    const std::optional<QString>& issuedAt() const { return _issuedAt; }
    const QString& subtotal() const { return _subtotal; }
    const QString& discount() const { return _discount; }
    const QString& total() const { return _total; }
    // "CASH" (paid at once), "CREDIT" (on the customer's account) or "PAYROLL" (a worker's).
    const QString& paymentTerm() const { return _paymentTerm; }
    // A payment-method code.
    const QString& paymentMethod() const { return _paymentMethod; }
    // Absent when the sale was sent without one, so check before use.
    const std::optional<QString>& dueDate() const { return _dueDate; }
    // "ISSUED" or "CANCELLED".
    const QString& status() const { return _status; }
    const QString& branchName() const { return _branchName; }
    const QString& customerName() const { return _customerName; }
    const std::optional<QString>& customerDocument() const { return _customerDocument; }

    // Prefer these two questions to comparing the codes by hand, so the code strings stay in one
    // place.
    bool cancelled() const;
    bool onCredit() const;

    // Compares each member as stored, so amounts match by text and not by number: "0" and "0.00"
    // make two sales unequal.
    bool operator==(const Sale&) const = default;

private:
    // Also the value for an answer without an id, so 0 does not identify a sale.
    qint64 _id = 0;
    QString _code = QStringLiteral("—");
    std::optional<QString> _issuedAt;
    QString _subtotal = QStringLiteral("0");
    QString _discount = QStringLiteral("0");
    QString _total = QStringLiteral("0");
    // Term and method share the default text "CASH" but are separate codes: the term says when or
    // on whose account the sale is paid, the method says how.
    QString _paymentTerm = QStringLiteral("CASH");
    QString _paymentMethod = QStringLiteral("CASH");
    std::optional<QString> _dueDate;
    QString _status = QStringLiteral("ISSUED");
    QString _branchName = QStringLiteral("—");
    QString _customerName = QStringLiteral("—");
    std::optional<QString> _customerDocument;
};

// One line of a sale.
class SaleItem {
public:
    SaleItem() = default;

    static SaleItem fromJson(const json::Value& value);

    // One text per chosen modifier option: "Queso extra ×2".
    const QStringList& modifiers() const { return _modifiers; }
    // One text per part of a combo: "2 × Papas fritas".
    const QStringList& components() const { return _components; }
    // Id of the line itself, not of the product; 0 when none was sent.
    qint64 id() const { return _id; }
    const QString& productName() const { return _productName; }
    // Absent for a line sent without a variant.
    const std::optional<QString>& variantName() const { return _variantName; }
    const std::optional<QString>& unitSymbol() const { return _unitSymbol; }
    const QString& quantity() const { return _quantity; }
    const QString& unitPrice() const { return _unitPrice; }
    const QString& discount() const { return _discount; }
    // Read from the answer and not calculated from quantity, unit price and discount, so changing
    // how one of those is read does not affect it.
    const QString& total() const { return _total; }

    bool operator==(const SaleItem&) const = default;

private:
    // Empty lists when the line has no modifiers or is not a combo.
    QStringList _modifiers;
    QStringList _components;
    qint64 _id = 0;
    QString _productName = QStringLiteral("—");
    std::optional<QString> _variantName;
    std::optional<QString> _unitSymbol;
    QString _quantity = QStringLiteral("0");
    QString _unitPrice = QStringLiteral("0");
    QString _discount = QStringLiteral("0");
    QString _total = QStringLiteral("0");
};

// The bank QR payment that paid a sale.
class SaleQrPayment {
public:
    SaleQrPayment() = default;

    static SaleQrPayment fromJson(const json::Value& value);

    const QString& transactionId() const { return _transactionId; }
    // "TEST" or "PRODUCTION".
    const QString& environment() const { return _environment; }
    // The payer and bank details below are optional one by one: a payment can exist with some of
    // them absent.
    const std::optional<QString>& paidAt() const { return _paidAt; }
    const std::optional<QString>& payerName() const { return _payerName; }
    const std::optional<QString>& payerBankCode() const { return _payerBankCode; }
    const std::optional<QString>& payerAccount() const { return _payerAccount; }
    const std::optional<QString>& bankTransactionId() const { return _bankTransactionId; }

    bool operator==(const SaleQrPayment&) const = default;

private:
    // The one text here with neither a placeholder nor an optional: it is empty when no id was
    // sent.
    QString _transactionId;
    QString _environment = QStringLiteral("TEST");
    std::optional<QString> _paidAt;
    std::optional<QString> _payerName;
    std::optional<QString> _payerBankCode;
    std::optional<QString> _payerAccount;
    std::optional<QString> _bankTransactionId;
};

// A whole sale: its head, lines, payments, corrections and cancellation.
class SaleDetail {
public:
    // One part of a mixed payment.
    struct PaymentPart {
        QString amount = QStringLiteral("0");
        // A part sent without a method counts as "OTHER", unlike the sale's own method, which
        // defaults to "CASH".
        QString method = QStringLiteral("OTHER");

        bool operator==(const PaymentPart&) const = default;
    };

    // A change of payment method after the sale.
    struct PaymentCorrection {
        std::optional<QString> at;
        QString by = QStringLiteral("—");
        // The old and new method codes; both are empty texts, not dashes, when not sent.
        QString from;
        QString to;

        bool operator==(const PaymentCorrection&) const = default;
    };

    SaleDetail() = default;

    // Expects the full sale object, with the head's keys at its top level.
    static SaleDetail fromJson(const json::Value& value);

    const Sale& sale() const { return _sale; }
    // The amount paid that was sent with the sale.
    const std::optional<QString>& paidAmount() const { return _paidAmount; }
    const std::optional<QString>& notes() const { return _notes; }
    // These three are read separately from the status, so ask sale().cancelled() whether the sale
    // is cancelled.
    const std::optional<QString>& cancelledAt() const { return _cancelledAt; }
    const std::optional<QString>& cancelledBy() const { return _cancelledBy; }
    const std::optional<QString>& cancelReason() const { return _cancelReason; }
    // Who rang the sale up.
    const QString& createdBy() const { return _createdBy; }
    const QString& warehouseName() const { return _warehouseName; }
    const std::optional<QString>& discountCode() const { return _discountCode; }
    const std::vector<SaleItem>& items() const { return _items; }
    // Empty when the sale came without a QR charge object.
    const std::optional<SaleQrPayment>& qrPayment() const { return _qrPayment; }
    // Empty when no parts were sent; the single method is then found in sale().paymentMethod().
    const std::vector<PaymentPart>& paymentParts() const { return _paymentParts; }
    // The shift that took the sale is still open.
    bool cashSessionOpen() const { return _cashSessionOpen; }
    const std::vector<PaymentCorrection>& paymentCorrections() const { return _paymentCorrections; }

    // Goes through the nested types' own operator==, so comparing details stops compiling if one
    // of them loses it. Lists must match in order as well as content.
    bool operator==(const SaleDetail&) const = default;

private:
    Sale _sale;
    std::optional<QString> _paidAmount;
    std::optional<QString> _notes;
    std::optional<QString> _cancelledAt;
    std::optional<QString> _cancelledBy;
    std::optional<QString> _cancelReason;
    QString _createdBy = QStringLiteral("—");
    QString _warehouseName = QStringLiteral("—");
    std::optional<QString> _discountCode;
    std::vector<SaleItem> _items;
    std::optional<SaleQrPayment> _qrPayment;
    std::vector<PaymentPart> _paymentParts;
    // Starts false, so a sale without session data is treated as belonging to a shift that is not
    // open.
    bool _cashSessionOpen = false;
    std::vector<PaymentCorrection> _paymentCorrections;
};
