#pragma once

#include "http.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct Caller;
class Store;

// The warehouse belongs to the branch or is shared with it.
bool sellsFrom(const Json& warehouse, long long branchId);

// The calendar day of a moment in business time (UTC−4), which days and shifts follow.
QDate businessDay(const QDateTime& moment);
// That clock time of a business day, in UTC.
QDateTime businessMoment(QDate day, QTime time);

// What a list of sales asks for; empty texts and no dates filter nothing.
struct SalesQuery {
    long long page = 1;
    long long limit = 20;
    bool ascending = false; // by issued_at
    QString search;         // folded; in the code or the customer's name
    std::string status;
    std::string paymentTerm; // "CASH" or "CREDIT"
    std::optional<QDate> from;
    std::optional<QDate> to; // both inclusive, in business days
};

// The companies' sales: a made-up history of the last three months and those that clients
// posted. The server prices every sale from its own catalog; a repeated idempotency key
// within a company gets the answer of the sale it first booked.
class SalesBook {
public:
    // Takes the posted sales of an earlier run (saved(), or null for none), then makes up each
    // company's history up to this moment around their ids, receipt codes and shifts
    // (sales_history.cpp). Throws std::runtime_error when `saved` is not in that shape.
    explicit SalesBook(Store& store, const Json& saved = nullptr);

    Reply post(const Json& body, const Caller& caller);
    // The sale as post() would book it now, unnumbered and booking nothing, or why post()
    // would refuse it.
    std::variant<Json, Reply> quote(const Json& body, const Caller& caller);
    // One page of the company's sales: {"data", "total", "page", "pageCount"}.
    Json page(const Caller& caller, const SalesQuery& query) const;
    // The whole sale, or 404 when the company has none with that id.
    Reply detail(const Caller& caller, long long id) const;
    // The sales that clients posted, newest first.
    std::vector<const Json*> booked(const Caller& caller) const;
    // The shift of a register on a business day, the one its sales of that day are booked in.
    long long shiftOf(long long registerId, QDate day);

    // Called after every sale that is booked, once its stock is lowered.
    void setOnChange(std::function<void()> onChange) { _onChange = std::move(onChange); }
    // The posted sales and the answers kept for their idempotency keys, for the state file.
    Json saved() const;

private:
    struct Booked {
        long long organizationId = 0;
        QDateTime issuedAt;
        bool posted = false; // by a client, not made up
        Json sale;
    };

    void restore(const Json& saved);
    // The next sale id, receipt number of a company and shift id that no restored sale holds.
    long long freshId();
    long long freshCode(long long organizationId);
    long long freshShift();

    // Who may post a sale at all, or why not.
    std::optional<Reply> refusalFor(const Json& body, const Caller& caller) const;
    // The priced sale issued at that moment, or why it is refused; unnumbered and in no shift
    // unless it is booked.
    std::variant<Json, Reply> build(const Json& body, const Caller& caller, const QDateTime& at,
                                    bool booked = true);
    // What the sale takes from each tracked product's stock, in thousandths; throws Refused
    // when the warehouse holds too little.
    std::map<long long, std::int64_t> stockTaken(const Json& lines, long long orgId,
                                                 long long warehouseId) const;
    // The sale as it reads now: its shift is open only on the day it was taken.
    Json current(const Booked& booked) const;
    // The company's made-up sales until `now`, oldest first (sales_history.cpp).
    void makeHistory(const Json& organization, const QDateTime& now);

    Store& _store;
    long long _nextId = 1;
    std::map<long long, long long> _lastCode; // per company
    long long _lastShift = 0;
    std::map<std::pair<long long, QDate>, long long> _shifts; // (register, day) → shift id
    std::set<long long> _takenIds;                            // by restored sales
    std::set<std::pair<long long, long long>> _takenCodes;    // (company, receipt number)
    std::set<long long> _takenShifts;
    std::vector<Booked> _sales;
    std::map<std::pair<long long, std::string>, Reply> _answers; // (company, key) → first answer
    std::function<void()> _onChange;
};
