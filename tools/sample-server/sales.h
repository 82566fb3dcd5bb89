#pragma once

#include "http.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct Caller;
class Dice;
class Store;

// The warehouse belongs to the branch or is shared with it.
bool sellsFrom(const Json& warehouse, long long branchId);

// The calendar day of a moment in business time (UTC−4), which days and shifts follow.
QDate businessDay(const QDateTime& moment);
// That clock time of a business day, in UTC.
QDateTime businessMoment(QDate day, QTime time);

// Shifts that the cash book kept from an earlier run: ids no new shift may take, and the
// made-up shifts it holds records of, by (register, business day), which the history keeps.
struct KeptShifts {
    std::set<long long> ids;
    std::map<std::pair<long long, QDate>, long long> madeUp;
};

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
    explicit SalesBook(Store& store, const Json& saved = nullptr, const KeptShifts& kept = {});

    // `qrPayment`, the bank's payment of a QR charge, is the sale's "qr_charge".
    Reply post(const Json& body, const Caller& caller, const Json& qrPayment = nullptr);
    // The sale as post() would book it now, unnumbered and booking nothing, or why post()
    // would refuse it.
    std::variant<Json, Reply> quote(const Json& body, const Caller& caller);
    // One page of the company's sales: {"data", "total", "page", "pageCount"}.
    Json page(const Caller& caller, const SalesQuery& query) const;
    // The whole sale, or 404 when the company has none with that id.
    Reply detail(const Caller& caller, long long id) const;
    // A supervisor's cancellation of the sale, {"reason"}: what it took from the stock goes
    // back to its warehouse. The sale as it reads then, or why not.
    Reply cancel(const Caller& caller, long long id, const Json& body);
    // Another payment method, {"payment_method"}, for a cash sale of a shift still open, noted
    // among its corrections. The sale as it reads then, or why not.
    Reply correctMethod(const Caller& caller, long long id, const Json& body);
    // The sales that clients posted, newest first.
    std::vector<const Json*> booked(const Caller& caller) const;
    // The company's sales on credit, cancelled ones too, newest first.
    std::vector<const Json*> onCredit(long long organizationId) const;
    // The company's sale with that id, or null.
    const Json* sale(long long organizationId, long long id) const;
    // What customers paid later on the made-up credit sales, oldest sale first: {"id",
    // "organization_id", "sale_id", "amount", "method", "paid_at", "notes", "created_by"}; the
    // same ids on every run that makes the same sales.
    const std::vector<Json>& madeUpPayments() const { return _madeUpPayments; }
    // The made-up shift of a register on a business day, the one its made-up sales of that day
    // are booked in.
    long long shiftOf(long long registerId, QDate day);
    // Every made-up shift: (register, business day) → shift id.
    const std::map<std::pair<long long, QDate>, long long>& madeUpShifts() const { return _shifts; }
    // A shift id that no shift holds.
    long long freshShift();
    // The company's sales booked in that shift, in the order they were taken.
    std::vector<const Json*> inShift(long long organizationId, long long shiftId) const;
    // How posted sales find their register's open shift, and whether a shift is still open; without
    // them a register's shift is open on the day it was taken.
    void setShiftHooks(std::function<std::optional<long long>(long long registerId)> openShift,
                       std::function<bool(long long registerId, long long shiftId)> isOpen) {
        _openShift = std::move(openShift);
        _isOpen = std::move(isOpen);
    }

    // Called after every sale that is booked, once its stock is lowered.
    void setOnChange(std::function<void()> onChange) { _onChange = std::move(onChange); }
    // The posted sales, the answers kept for their idempotency keys and what changed in made-up
    // sales, for the state file.
    Json saved() const;

private:
    struct Booked {
        long long organizationId = 0;
        QDateTime issuedAt;
        bool posted = false; // by a client, not made up
        Json sale;
    };

    void restore(const Json& saved, const KeptShifts& kept);
    // The company's sale with that id, or null.
    Booked* find(const Caller& caller, long long id);
    // After a change to a sale: a made-up one, which the next run makes again, keeps its
    // changed keys aside. Then saves.
    void changed(const Booked& booked, std::initializer_list<const char*> keys);
    // Lays the kept changes over the made-up sales they were made to, once the history is made;
    // a change whose sale the history no longer makes is dropped.
    void applyAmendments();
    // The next sale id, receipt number of a company and shift id that no restored sale holds.
    long long freshId();
    long long freshCode(long long organizationId);

    // Who may post a sale at all, or why not.
    std::optional<Reply> refusalFor(const Json& body, const Caller& caller) const;
    // The priced sale issued at that moment, or why it is refused; in no shift, and unnumbered
    // unless it is booked.
    // The made-up history is not held to today's stock, so that it stays the same sales
    // whatever the stock became.
    std::variant<Json, Reply> build(const Json& body, const Caller& caller, const QDateTime& at,
                                    bool booked = true, bool checksStock = true);
    // What the sale takes from each tracked product's stock, in thousandths; when `checked`,
    // throws Refused when the warehouse holds too little.
    std::map<long long, std::int64_t> stockTaken(const Json& lines, long long orgId,
                                                 long long warehouseId, bool checked = true) const;
    // Adds `sign` times each quantity to the products' stock in the warehouse, saving nothing.
    void moveStock(const std::map<long long, std::int64_t>& quantities, long long warehouseId,
                   int sign);
    // The sale as it reads now, with its shift open or closed.
    Json current(const Booked& booked) const;
    // The company's made-up sales until `now`, oldest first (sales_history.cpp).
    void makeHistory(const Json& organization, const QDateTime& now);
    // Payments of the company's named customers' made-up credit sales from index `first` of
    // the sales on: the older sales paid off, the newest few still owing.
    void settleNamedDebts(long long organizationId, std::size_t first, const QDateTime& now);
    // A later payment of a made-up credit sale; the k-th of that sale.
    void madeUpPayment(const Json& sale, long long organizationId, std::int64_t amount, int k,
                       const QDateTime& at, const std::string& by, Dice& dice);

    Store& _store;
    long long _nextId = 1;
    std::map<long long, long long> _lastCode; // per company
    long long _lastShift = 0;
    std::map<std::pair<long long, QDate>, long long> _shifts; // (register, day) → shift id
    std::set<long long> _takenIds;                            // by restored sales
    std::set<std::pair<long long, long long>> _takenCodes;    // (company, receipt number)
    std::set<long long> _takenShifts;
    std::vector<Booked> _sales;
    std::vector<Json> _madeUpPayments;
    KeptAnswers _answers;
    // Made-up sale id → {"organization_id", "code", "total", "values"}: the keys changed.
    std::map<long long, Json> _amendments;
    std::function<void()> _onChange;
    std::function<std::optional<long long>(long long)> _openShift;
    std::function<bool(long long, long long)> _isOpen;
};
