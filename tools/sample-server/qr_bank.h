#pragma once

#include "http.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrlQuery>

#include <map>

struct Caller;
class SalesBook;
class Store;

// A made-up bank for QR charges: a charge is a QR code for the sale's amount that waits for a
// payment; once paid, the server books the sale the charge carries through the sales book, as
// POST /sales would. Nobody pays by itself: the fault switch plays the bank (play()). Charges
// live in memory only.
// A PNG of the QR code of `text`, black modules on white with the quiet zone around.
QByteArray qrPng(const std::string& text);

class QrBank {
public:
    QrBank(const Store& store, SalesBook& sales);

    // POST /qr-charges: 201 with a new pending charge and its QR picture, or why the sale would
    // be refused.
    Reply create(const Json& body, const Caller& caller);
    // GET /qr-charges/<id> in the caller's company.
    Reply find(const Caller& caller, const QString& id);
    // POST /qr-charges/<id>/cancel: a pending charge becomes CANCELLED; any other is answered
    // as it stands (a paid one stays paid).
    Reply cancel(const Caller& caller, const QString& id);
    // The fault switch's {"bank": "pay" | "pay-without-sale" | "expire" | "fail", "charge": id};
    // without "charge", the newest pending charge.
    Reply play(const Json& order);

    // GET /qr-charges: one page of the company's charges, newest first, filtered by "status"
    // and "pending_review", with the count of paid charges without sale ("pending_review").
    Reply page(const Caller& caller, const QUrlQuery& query);
    // POST /qr-charges/sync: asks the bank about every pending charge of the company;
    // {"settled", "checked"}.
    Reply sync(const Caller& caller);
    // POST /qr-charges/<id>/register-sale: books the sale of a charge paid without one; a
    // charge that has its sale (or needs none) is refused, so a sale is booked once.
    Reply registerSale(const Caller& caller, const QString& id);
    // POST /qr-charges/<id>/review {"note"}: what a supervisor did with a payment without sale.
    Reply review(const Caller& caller, const QString& id, const Json& body);

    // How long a new charge may be paid.
    static constexpr int lifetimeSeconds = 15 * 60;

private:
    struct Charge {
        long long organizationId = 0;
        long long userId = 0;
        Json sale; // the body to book once paid, with its term, method and key
        Json row;  // what the answers show, picture included
        QDateTime expiresAt;
    };

    Charge* chargeOf(const Caller& caller, const QString& id);
    // A pending charge past its expiry is expired, as the bank would report it.
    static void expireIfDue(Charge& charge);
    void pay(Charge& charge, bool bookSale);
    // Books the charge's sale as the seller who made it; false with the refusal's text as
    // review reason.
    bool book(Charge& charge);
    // A few charges of the demo company in every state, so the charges list has something.
    void seed();

    const Store& _store;
    SalesBook& _sales;
    std::map<long long, Charge> _charges;
    long long _nextId = 1;
};
