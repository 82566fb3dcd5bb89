#pragma once

#include "http.h"
#include "sales.h"

#include <QDate>
#include <QDateTime>
#include <QUrlQuery>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct Caller;
class Store;

// Whether a debt payment the shift noted went into its drawer.
bool inDrawer(const Json& debtPayment);
// What the sale put in the drawer.
std::int64_t cashOf(const Json& sale);
// Whether the sale was cancelled after the shift closed.
bool cancelledAfterClose(const Json& sale, const Json& shift);

// What may still be charged to the worker: the limit less what the worker owes, never below 0.
std::int64_t availableOf(const Json& worker);

// The registers' shifts: at most one open per register, and those it closed. A register the
// book holds nothing for shows the data's state: when "open", the made-up shift of today, in
// which its made-up sales of today are booked. Once a shift of a register is opened, moved or
// closed here, the book's records rule for it.
class CashBook {
public:
    // Takes the records of an earlier run (saved(), or null for none); throws
    // std::runtime_error when `saved` is not in that shape.
    explicit CashBook(Store& store, const Json& saved = nullptr);

    // The shifts of an earlier run, which the sales must know before they make up history.
    KeptShifts kept() const;
    // Posted sales go to the open shift of their register, and read it open while it is.
    void attach(SalesBook& sales);

    // Every register of the caller's company with its open shift and last close.
    Reply registers(const Caller& caller);
    // The company's shift with that id, open or closed, with its figures.
    Reply shift(const Caller& caller, long long id);
    // Every figure of the shift, for its report (cash_report.cpp).
    Reply report(const Caller& caller, long long id);
    // A page of the company's shifts, newest first: those of the book, today's made-up open ones
    // and the made-up history's days, closed.
    Reply history(const Caller& caller, const QUrlQuery& query);
    Reply open(const Caller& caller, const Json& body);
    Reply move(const Caller& caller, const Json& body);
    Reply close(const Caller& caller, const Json& body);
    // A supervisor's advance to a worker, from the drawer or from outside it.
    Reply advance(const Caller& caller, long long workerId, const Json& body);

    // The registers' administration (cash_registers.cpp): a removed register keeps its row,
    // marked "removed", so that its old shifts still name it.
    Reply registerList(const Caller& caller);
    Reply addRegister(const Caller& caller, const Json& body);
    Reply renameRegister(const Caller& caller, long long id, const Json& body);
    Reply removeRegister(const Caller& caller, long long id);

    // The id of the register's open shift, none when it is closed.
    std::optional<long long> openShiftOf(long long registerId);
    // A customer's debt paid at the register, noted in its open shift and counted in its drawer
    // when in cash; false when the register has none.
    bool recordDebtPayment(long long registerId, long long paymentId, long long saleId,
                           const std::string& method, std::int64_t amount, const std::string& by,
                           const QDateTime& at);
    // A cancelled payment no longer counts in the shift that took it, while that shift is open;
    // a closed shift keeps what it counted. False when no open shift counted it.
    bool dropDebtPayment(long long paymentId);

    // Called after every change.
    void setOnChange(std::function<void()> onChange) { _onChange = std::move(onChange); }
    // The shifts, the debt payments, the answers kept for advances' idempotency keys and the last
    // movement id, for the state file.
    Json saved() const;

private:
    // The register's record that is open, else none.
    Json* openRecordOf(long long registerId);
    // The register's open shift, made a record of the book when it was the data's.
    Json* takeOpen(long long registerId);
    // The data's open shift of today, for a register the book holds nothing for; null otherwise.
    Json seeded(const Json& cashRegister);
    bool holds(long long registerId) const;
    // The company's shift record with that id, the made-up ones included; null for none.
    Json recordOf(long long organizationId, long long id);
    // Every shift record of the company, in no order.
    std::vector<Json> recordsOf(long long organizationId);
    // The made-up shift of a register's day, closed with a counted amount of its own; null
    // when the company has no such register, the day no sale or it is today's open one.
    Json madeUpClosed(long long organizationId, long long registerId, QDate day,
                      long long id) const;
    // The name refused for a register of that branch, or none when it may be given.
    std::optional<Reply> refusedName(const Json& name, long long branchId, long long except) const;
    // The shift as the routes answer it, figures included.
    Json shiftJson(const Json& record) const;
    // The register named by the body, if it has an open shift; else the refusal.
    std::variant<long long, Reply> withOpenShift(const Caller& caller, const Json& body);
    // The company's register named by the body, or the refusal.
    std::variant<const Json*, Reply> registerIn(const Caller& caller, const Json& body,
                                                bool books) const;
    Json movement(const std::string& type, std::int64_t amount, const std::string& reason,
                  const std::string& by);
    void changed();

    Store& _store;
    QDateTime _startedAt;
    SalesBook* _sales = nullptr;
    std::vector<Json> _shifts; // in the order they were opened
    std::vector<Json> _debtPayments;
    KeptAnswers _answers;
    long long _lastMovement = 0;
    std::function<void()> _onChange;
};
