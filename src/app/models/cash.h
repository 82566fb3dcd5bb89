/*
 * Holds cash registers, their shifts and the shifts' money movements as values that are filled by
 * fromJson and then read through getters. A register contains its open shift by value, and a shift
 * contains its movements and sales totals, so copying the outer object copies the whole tree.
 * Amounts are kept as text and nothing is calculated here. Plain fields carry a displayable
 * default, while optional ones tell a missing value from a real one.
 */
#pragma once

#include "core/json/json_value.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// One money movement into or out of the drawer during a shift.
class CashMovement {
public:
    CashMovement() = default;

    static CashMovement fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    // "IN" or "OUT".
    const QString& type() const { return _type; }
    // Text, "0" when the server sends none; the direction is told by type().
    const QString& amount() const { return _amount; }
    const QString& reason() const { return _reason; }
    const std::optional<QString>& created() const { return _created; }
    const QString& createdBy() const { return _createdBy; }

    // Compares amounts as text, so "10.0" and "10.00" make two movements unequal.
    bool operator==(const CashMovement&) const = default;

private:
    qint64 _id = 0;
    // Also the result for a movement read without a type.
    QString _type = QStringLiteral("IN");
    QString _amount = QStringLiteral("0");
    QString _reason;
    std::optional<QString> _created;
    QString _createdBy = QStringLiteral("—");
};

// One shift of one register, from opening to close, with its totals.
class CashSession {
public:
    // What the shift took in with one payment method.
    struct MethodSales {
        qint64 count = 0;
        // A payment-method code.
        QString method = QStringLiteral("OTHER");
        QString total = QStringLiteral("0");

        bool operator==(const MethodSales&) const = default;
    };

    // A number of sales with their sum, shared by the credit and payroll figures; both parts are
    // zero when the server sends none.
    struct CountTotal {
        qint64 count = 0;
        QString total = QStringLiteral("0");

        bool operator==(const CountTotal&) const = default;
    };

    CashSession() = default;

    static CashSession fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    // "OPEN" while the shift runs.
    const QString& status() const { return _status; }
    const QString& branchName() const { return _branchName; }
    const QString& openingAmount() const { return _openingAmount; }
    const std::optional<QString>& openedAt() const { return _openedAt; }
    const QString& openedBy() const { return _openedBy; }
    // Absent when not sent, which is not the same as a drawer counted at "0".
    const std::optional<QString>& countedAmount() const { return _countedAmount; }
    // Comes from the key "expected_amount" and may be absent, whereas expected() has a key of its
    // own and falls back to "0".
    const std::optional<QString>& expectedAmount() const { return _expectedAmount; }
    // Counted minus expected.
    const std::optional<QString>& difference() const { return _difference; }
    const std::optional<QString>& closedBy() const { return _closedBy; }
    const std::optional<QString>& notes() const { return _notes; }
    // One entry per item in the server's list; entries with the same method are not merged.
    const std::vector<MethodSales>& salesByMethod() const { return _salesByMethod; }
    const QString& salesTotal() const { return _salesTotal; }
    qint64 salesCount() const { return _salesCount; }
    const QString& cashCollected() const { return _cashCollected; }
    // Customer debt payments taken in the shift.
    const QString& debtCollected() const { return _debtCollected; }
    qint64 debtPaymentsCount() const { return _debtPaymentsCount; }
    const QString& movementIn() const { return _movementIn; }
    const QString& movementOut() const { return _movementOut; }
    // What should be in the drawer now.
    const QString& expected() const { return _expected; }
    const std::vector<CashMovement>& movements() const { return _movements; }
    // Optional, unlike branchName(), which gives "—" when the name is missing; callers must handle
    // the absent case.
    const std::optional<QString>& registerName() const { return _registerName; }
    // Sales on the customer's account.
    const CountTotal& salesCredit() const { return _salesCredit; }
    // Sales charged to workers.
    const CountTotal& salesPayroll() const { return _salesPayroll; }

    bool isOpen() const;

    // Takes in the lists too, so a changed movement or a different order makes two shifts unequal.
    bool operator==(const CashSession&) const = default;

private:
    static CountTotal _countTotal(const json::Value& value);

    qint64 _id = 0;
    // A default-built shift therefore reports isOpen() as true. Use an absent optional, as
    // CashRegisterState does, to say that there is no shift.
    QString _status = QStringLiteral("OPEN");
    QString _branchName = QStringLiteral("—");
    QString _openingAmount = QStringLiteral("0");
    std::optional<QString> _openedAt;
    QString _openedBy = QStringLiteral("—");
    std::optional<QString> _countedAmount;
    std::optional<QString> _expectedAmount;
    std::optional<QString> _difference;
    std::optional<QString> _closedBy;
    std::optional<QString> _notes;
    std::vector<MethodSales> _salesByMethod;
    QString _salesTotal = QStringLiteral("0");
    qint64 _salesCount = 0;
    QString _cashCollected = QStringLiteral("0");
    QString _debtCollected = QStringLiteral("0");
    qint64 _debtPaymentsCount = 0;
    QString _movementIn = QStringLiteral("0");
    QString _movementOut = QStringLiteral("0");
    QString _expected = QStringLiteral("0");
    std::vector<CashMovement> _movements;
    std::optional<QString> _registerName;
    CountTotal _salesCredit;
    CountTotal _salesPayroll;
};

// One cash register with its open shift, if any, and its last close.
class CashRegisterState {
public:
    // Gives id 0, the name "Caja" and no shift, the same values that fromJson falls back to.
    CashRegisterState() = default;

    static CashRegisterState fromJson(const json::Value& value);

    qint64 id() const { return _id; }
    const QString& name() const { return _name; }
    // 0 when the server sends no branch, so 0 means unknown here.
    qint64 branchId() const { return _branchId; }
    const QString& branchName() const { return _branchName; }
    // The open shift; absent while the register is closed.
    const std::optional<CashSession>& session() const { return _session; }
    // Counted at the last close.
    const std::optional<QString>& lastCloseAmount() const { return _lastCloseAmount; }
    // Read separately from the amount, so either can be present without the other.
    const std::optional<QString>& lastClosedBy() const { return _lastClosedBy; }

    bool operator==(const CashRegisterState&) const = default;

private:
    qint64 _id = 0;
    QString _name = QStringLiteral("Caja");
    qint64 _branchId = 0;
    QString _branchName = QStringLiteral("—");
    // Presence is the sign of an open register; fromJson fills it only from a JSON object.
    std::optional<CashSession> _session;
    std::optional<QString> _lastCloseAmount;
    std::optional<QString> _lastClosedBy;
};
