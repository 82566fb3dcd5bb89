#pragma once

#include "http.h"

#include <QUrlQuery>

#include <functional>
#include <map>
#include <vector>

struct Caller;
class CashBook;
class SalesBook;
class Store;

// What customers owe on their credit sales and what they pay later. Debts are not kept: each
// answer works them out from the sales, what their "paid_amount" took at the counter and the
// payments that were not cancelled, so a credit sale the terminal posts is owed at once.
class Receivables {
public:
    // Takes the payments and cancellations of an earlier run (saved(), or null for none);
    // throws std::runtime_error when `saved` is not in that shape.
    Receivables(const Store& store, const SalesBook& sales, CashBook& cash,
                const Json& saved = nullptr);

    // The company's customers who owe, biggest debt first: the first "limit" with the total
    // over all of them, or with "page" a page of those found by "search".
    Reply debtors(const Caller& caller, const QUrlQuery& query) const;
    // The customer's credit sales with what each still owes and its payments.
    Reply account(const Caller& caller, long long customerId) const;
    // A payment of a credit sale, {"sale_id", "amount", "method", "idempotency_key",
    // "cash_register_id", "notes"}; a cash one at a register with an open shift counts there.
    Reply pay(const Caller& caller, const Json& body);
    // A supervisor's cancellation of a payment: the debt comes back.
    Reply cancel(const Caller& caller, long long paymentId);

    // Called after every change.
    void setOnChange(std::function<void()> onChange) { _onChange = std::move(onChange); }
    // The payments booked here, the made-up ones cancelled and the answers kept for the keys.
    Json saved() const;

private:
    // The payments of the company that still count, by sale, oldest first, as answers give them.
    std::map<long long, std::vector<Json>> paymentsBySale(long long organizationId) const;
    // Whether a made-up payment was cancelled here.
    bool cancelledMadeUp(const Json& payment) const;
    void changed();

    const Store& _store;
    const SalesBook& _sales;
    CashBook& _cash;
    std::vector<Json> _payments; // booked here, a cancelled one with its "cancelled_at"
    // Made-up payment id → {"sale_id", "amount", "cancelled_at", "cancelled_by"}: kept by what
    // it paid too, since a later day's history may give that id to another payment.
    std::map<long long, Json> _cancelled;
    KeptAnswers _answers;
    // Booked payments take ids far above the made-up ones (a sale's id times ten and more).
    long long _lastId = 1'000'000;
    std::function<void()> _onChange;
};
