/*
 * Reads workers, their account entries, salary settlements and the short pick list from JSON, and
 * supplies the Spanish labels for entry types. WorkerDetail::fromJson ties the readers together:
 * it reads the head with Worker::fromJson from its own object, then runs the entry and settlement
 * readers over their arrays. Balances, deductions and limits are taken as sent, as text, and none
 * is derived from the entries.
 */
#include "models/staff.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

Worker Worker::fromJson(const json::Value& value) {
    Worker worker;
    worker._id = fields::integer(value, "id", 0);
    worker._name = fields::text(value, "name", worker._name);
    worker._document = fields::text(value, "document");
    worker._phone = fields::text(value, "phone");
    worker._position = fields::text(value, "position");
    // The id is a key of the worker while the name sits in a nested branch object, so one can be
    // present without the other.
    worker._branchId = fields::integer(value, "branch_id");
    worker._branchName = fields::text(json::at(value, "branch"), "name");
    worker._salary = fields::text(value, "salary", worker._salary);
    worker._payFrequency = fields::text(value, "pay_frequency", worker._payFrequency);
    worker._chargeLimit = fields::text(value, "charge_limit", worker._chargeLimit);
    worker._hiredAt = fields::text(value, "hired_at");
    worker._notes = fields::text(value, "notes");
    // Read to lean towards true, matching the member's default: a worker sent without the flag
    // counts as enabled.
    worker._enabled = json::trueUnlessFalse(json::at(value, "enabled"));
    // Only the presence of the deletion time is kept, not the time itself. Enabled and deleted are
    // independent, so a deleted worker can still read as enabled.
    worker._deleted = fields::text(value, "deleted_at").has_value();
    worker._balance = fields::text(value, "balance", worker._balance);
    worker._available = fields::text(value, "available", worker._available);
    worker._lastPaidAt = fields::text(value, "last_paid_at");
    // Like the username from the nested user object, absent for a worker without a user.
    worker._membershipId = fields::integer(value, "membership_id");
    worker._username = fields::text(json::at(value, "user"), "username");
    return worker;
}

WorkerEntry WorkerEntry::fromJson(const json::Value& value) {
    WorkerEntry entry;
    entry._id = fields::integer(value, "id", 0);
    entry._type = fields::text(value, "type", entry._type);
    entry._amount = fields::text(value, "amount", entry._amount);
    entry._description = fields::text(value, "description", entry._description);
    entry._created = fields::text(value, "created");
    entry._createdBy = fields::text(value, "created_by", entry._createdBy);
    // Entries that do not come from a sale have no such object, which leaves both the id and the
    // code absent.
    const json::Value& sale = json::at(value, "sale");
    entry._saleId = fields::integer(sale, "id");
    entry._saleCode = fields::text(sale, "code");
    entry._balanceAfter = fields::text(value, "balance_after", entry._balanceAfter);
    // Leans towards false, the opposite of a worker's enabled flag: without the key the entry does
    // not count as charged by the worker.
    entry._selfRecorded = json::trueOnlyIfTrue(json::at(value, "self_recorded"));
    return entry;
}

// Salary, deducted and paid are three separate readings; paid is not worked out as salary minus
// deducted.
WorkerSettlement WorkerSettlement::fromJson(const json::Value& value) {
    WorkerSettlement settlement;
    settlement._id = fields::integer(value, "id", 0);
    settlement._period = fields::text(value, "period", settlement._period);
    settlement._salary = fields::text(value, "salary", settlement._salary);
    settlement._deducted = fields::text(value, "deducted", settlement._deducted);
    settlement._paid = fields::text(value, "paid", settlement._paid);
    settlement._paidAt = fields::text(value, "paid_at");
    settlement._createdBy = fields::text(value, "created_by", settlement._createdBy);
    return settlement;
}

WorkerDetail WorkerDetail::fromJson(const json::Value& value) {
    WorkerDetail detail;
    // The head must come from the whole value, because the worker's fields are not nested under a
    // key of their own.
    detail._worker = Worker::fromJson(value);
    const json::Value& suggested = json::at(value, "suggested");
    detail._suggestedPeriod = fields::text(suggested, "period", detail._suggestedPeriod);
    // The key is "deducted", as in a settlement, but here it is the proposed amount for one not
    // yet made. Without a suggestion the period is empty and the deduction "0".
    detail._suggestedDeduction = fields::text(suggested, "deducted", detail._suggestedDeduction);
    detail._entries = fields::list(value, "entries", WorkerEntry::fromJson);
    detail._settlements = fields::list(value, "settlements", WorkerSettlement::fromJson);
    // Debt as a customer is kept apart from the worker's account balance and is not added to it.
    // Without the object it reads as 0 sales and "0".
    const json::Value& debt = json::at(value, "customer_debt");
    detail._customerDebtCount = fields::integer(debt, "count", 0);
    detail._customerDebtTotal = fields::text(debt, "total", detail._customerDebtTotal);
    return detail;
}

// Carries a few of Worker's fields plus the is_me flag, which reads as false when missing.
WorkerOption WorkerOption::fromJson(const json::Value& value) {
    WorkerOption option;
    option._id = fields::integer(value, "id", 0);
    option._name = fields::text(value, "name", option._name);
    option._position = fields::text(value, "position");
    option._available = fields::text(value, "available", option._available);
    option._isMe = json::trueOnlyIfTrue(json::at(value, "is_me"));
    return option;
}

namespace staff {

const labels::CodeTable& workerEntryTypeLabels() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid and later calls cost no rebuild. A new entry type needs its row here to get a
    // label.
    static const labels::CodeTable table{
        {QStringLiteral("CONSUMPTION"), QStringLiteral("Consumo")},
        {QStringLiteral("ADVANCE"), QStringLiteral("Adelanto")},
        {QStringLiteral("SALARY_DEDUCTION"), QStringLiteral("Descuento del sueldo")},
        {QStringLiteral("REVERSAL"), QStringLiteral("Consumo anulado")},
        {QStringLiteral("ADJUSTMENT"), QStringLiteral("Ajuste")},
    };
    return table;
}

} // namespace staff
