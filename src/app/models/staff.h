#pragma once

#include "core/json/json_value.h"
#include "core/labels.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// One worker's record with the balance of the running account ("/workers" rows).
class Worker {
public:
    Worker() = default;

    static Worker fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    const std::optional<QString>& document() const { return _document; }
    const std::optional<QString>& phone() const { return _phone; }
    // The job.
    const std::optional<QString>& position() const { return _position; }
    std::optional<qint64> branchId() const { return _branchId; }
    const std::optional<QString>& branchName() const { return _branchName; }
    const QString& salary() const { return _salary; }
    // "MONTHLY", "BIWEEKLY" or "WEEKLY".
    const QString& payFrequency() const { return _payFrequency; }
    // How much the worker may owe.
    const QString& chargeLimit() const { return _chargeLimit; }
    const std::optional<QString>& hiredAt() const { return _hiredAt; }
    const std::optional<QString>& notes() const { return _notes; }
    bool enabled() const { return _enabled; }
    bool deleted() const { return _deleted; }
    // Positive: the worker owes the business.
    const QString& balance() const { return _balance; }
    // What the worker may still take on credit.
    const QString& available() const { return _available; }
    const std::optional<QString>& lastPaidAt() const { return _lastPaidAt; }
    // The worker's user membership in the company, when the worker has a user.
    std::optional<qint64> membershipId() const { return _membershipId; }
    const std::optional<QString>& username() const { return _username; }

    bool operator==(const Worker&) const = default;

private:
    qint64 _id = 0;
    QString _name = QStringLiteral("—");
    std::optional<QString> _document;
    std::optional<QString> _phone;
    std::optional<QString> _position;
    std::optional<qint64> _branchId;
    std::optional<QString> _branchName;
    QString _salary = QStringLiteral("0");
    QString _payFrequency = QStringLiteral("MONTHLY");
    QString _chargeLimit = QStringLiteral("0");
    std::optional<QString> _hiredAt;
    std::optional<QString> _notes;
    bool _enabled = true;
    bool _deleted = false;
    QString _balance = QStringLiteral("0");
    QString _available = QStringLiteral("0");
    std::optional<QString> _lastPaidAt;
    std::optional<qint64> _membershipId;
    std::optional<QString> _username;
};

// One entry of a worker's account.
class WorkerEntry {
public:
    WorkerEntry() = default;

    static WorkerEntry fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    // A code of `staff::workerEntryTypeLabels`.
    const QString& type() const { return _type; }
    // Signed.
    const QString& amount() const { return _amount; }
    const QString& description() const { return _description; }
    const std::optional<QString>& created() const { return _created; }
    const QString& createdBy() const { return _createdBy; }
    // The sale charged to the worker.
    std::optional<qint64> saleId() const { return _saleId; }
    const std::optional<QString>& saleCode() const { return _saleCode; }
    const QString& balanceAfter() const { return _balanceAfter; }
    // The worker charged it to the account personally.
    bool selfRecorded() const { return _selfRecorded; }

    bool operator==(const WorkerEntry&) const = default;

private:
    qint64 _id = 0;
    QString _type = QStringLiteral("ADJUSTMENT");
    QString _amount = QStringLiteral("0");
    QString _description;
    std::optional<QString> _created;
    QString _createdBy = QStringLiteral("—");
    std::optional<qint64> _saleId;
    std::optional<QString> _saleCode;
    QString _balanceAfter = QStringLiteral("0");
    bool _selfRecorded = false;
};

// One salary settlement.
class WorkerSettlement {
public:
    WorkerSettlement() = default;

    static WorkerSettlement fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& period() const { return _period; }
    const QString& salary() const { return _salary; }
    const QString& deducted() const { return _deducted; }
    // What was paid out.
    const QString& paid() const { return _paid; }
    const std::optional<QString>& paidAt() const { return _paidAt; }
    const QString& createdBy() const { return _createdBy; }

    bool operator==(const WorkerSettlement&) const = default;

private:
    qint64 _id = 0;
    QString _period;
    QString _salary = QStringLiteral("0");
    QString _deducted = QStringLiteral("0");
    QString _paid = QStringLiteral("0");
    std::optional<QString> _paidAt;
    QString _createdBy = QStringLiteral("—");
};

// A worker with the account's entries, the settlements and a suggestion for the next one
// ("/workers/<id>"); the head is read from the same object.
class WorkerDetail {
public:
    WorkerDetail() = default;

    static WorkerDetail fromJson(const json::Value& value);

    const Worker& worker() const { return _worker; }
    // Period of the next settlement.
    const QString& suggestedPeriod() const { return _suggestedPeriod; }
    // What the next settlement would deduct.
    const QString& suggestedDeduction() const { return _suggestedDeduction; }
    const std::vector<WorkerEntry>& entries() const { return _entries; }
    const std::vector<WorkerSettlement>& settlements() const { return _settlements; }
    // Credit sales that the worker owes as a customer.
    qint64 customerDebtCount() const { return _customerDebtCount; }
    const QString& customerDebtTotal() const { return _customerDebtTotal; }

    bool operator==(const WorkerDetail&) const = default;

private:
    Worker _worker;
    QString _suggestedPeriod;
    QString _suggestedDeduction = QStringLiteral("0");
    std::vector<WorkerEntry> _entries;
    std::vector<WorkerSettlement> _settlements;
    qint64 _customerDebtCount = 0;
    QString _customerDebtTotal = QStringLiteral("0");
};

// One worker of the short list a seller picks from ("/workers/select-data").
class WorkerOption {
public:
    WorkerOption() = default;

    static WorkerOption fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    const std::optional<QString>& position() const { return _position; }
    // What the worker may still take on credit.
    const QString& available() const { return _available; }
    // The worker is the signed-in user.
    bool isMe() const { return _isMe; }

    bool operator==(const WorkerOption&) const = default;

private:
    qint64 _id = 0;
    QString _name = QStringLiteral("—");
    std::optional<QString> _position;
    QString _available = QStringLiteral("0");
    bool _isMe = false;
};

namespace staff {

// Labels of the account's entry types; `labels::labelOf` shows an unknown code as it came.
const labels::CodeTable& workerEntryTypeLabels();

} // namespace staff
