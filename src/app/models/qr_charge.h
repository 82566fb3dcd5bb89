#pragma once

#include "core/json/json_value.h"
#include "core/labels.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// One bank QR charge: a payment request the bank pays by QR code and the server follows until
// it is paid, cancelled, expired or failed. The client only reads the status the server reports.
class QrCharge {
public:
    QrCharge() = default;

    static QrCharge fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& transactionId() const { return _transactionId; }
    // "TEST" or "PRODUCTION".
    const QString& environment() const { return _environment; }
    const QString& amount() const { return _amount; }
    // "PENDING", "PAID", "CANCELLED", "EXPIRED" or "FAILED".
    const QString& status() const { return _status; }
    const std::optional<QString>& expiresAt() const { return _expiresAt; }
    const std::optional<QString>& paidAt() const { return _paidAt; }
    const std::optional<QString>& payerName() const { return _payerName; }
    const std::optional<QString>& payerAccount() const { return _payerAccount; }
    // How the payment became known: a code of `settledViaLabels`.
    const std::optional<QString>& settledVia() const { return _settledVia; }
    const std::optional<QString>& reviewReason() const { return _reviewReason; }
    const std::optional<QString>& reviewNote() const { return _reviewNote; }
    const std::optional<QString>& reviewedBy() const { return _reviewedBy; }
    const std::optional<QString>& lastError() const { return _lastError; }
    const std::optional<QString>& created() const { return _created; }
    const QString& createdBy() const { return _createdBy; }
    const QString& branchName() const { return _branchName; }
    // The sale the charge paid.
    const std::optional<qint64>& saleId() const { return _saleId; }
    const std::optional<QString>& saleCode() const { return _saleCode; }
    // A supervisor must review the charge: paid, but the server could not register its sale.
    bool needsReview() const { return _needsReview; }
    // The QR picture as standard Base64.
    const std::optional<QString>& qrImage() const { return _qrImage; }

    bool isPending() const;
    bool isPaid() const;

    static const labels::CodeTable& statusLabels();
    static const labels::CodeTable& environmentLabels();
    static const labels::CodeTable& settledViaLabels();

    bool operator==(const QrCharge&) const = default;

private:
    qint64 _id = 0;
    QString _transactionId;
    QString _environment = QStringLiteral("TEST");
    QString _amount = QStringLiteral("0");
    QString _status = QStringLiteral("PENDING");
    std::optional<QString> _expiresAt;
    std::optional<QString> _paidAt;
    std::optional<QString> _payerName;
    std::optional<QString> _payerAccount;
    std::optional<QString> _settledVia;
    std::optional<QString> _reviewReason;
    std::optional<QString> _reviewNote;
    std::optional<QString> _reviewedBy;
    std::optional<QString> _lastError;
    std::optional<QString> _created;
    QString _createdBy = QStringLiteral("—");
    QString _branchName = QStringLiteral("—");
    std::optional<qint64> _saleId;
    std::optional<QString> _saleCode;
    bool _needsReview = false;
    std::optional<QString> _qrImage;
};
