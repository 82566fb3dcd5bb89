/*
 * Keeps QR charges in a map and moves each one from PENDING to PAID, EXPIRED, CANCELLED or FAILED.
 * create has the sales book quote the sale, works out the part due by QR and stores the sale next
 * to the row that answers show. The status lives in that row, and no timer runs: find, cancel and
 * play first expire a charge that is overdue. play stands in for the bank, and its payment goes
 * through pay to book, which posts the stored sale and marks the charge for review if that is
 * refused.
 */
#include "qr_bank.h"

#include "amounts.h"
#include "pictures.h"
#include "sales.h"
#include "server.h"
#include "store.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int moduleSide = 8;
// The QR standard asks for four blank modules on each side.
constexpr int quietModules = 4;
// ZXing's scale runs from 0 to 8; 4 is the level M.
constexpr int eccMedium = 4;

QString isoUtc(const QDateTime& moment) {
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

QByteArray qrPng(const std::string& text) {
    // Size 0 and margin 0 make the matrix one cell per module; the scale and the quiet zone are
    // applied by hand below.
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                      .setEncoding(ZXing::CharacterSet::UTF8)
                                      .setEccLevel(eccMedium)
                                      .setMargin(0)
                                      .encode(QString::fromStdString(text).toStdWString(), 0, 0);
    // A code of 21 modules becomes 29 with the quiet zone, so the picture is 232 pixels wide.
    const int modules = bits.width() + 2 * quietModules;
    const int side = modules * moduleSide;
    // Starts all white, so only the dark modules need painting.
    std::vector<std::uint8_t> rgb(std::size_t(side) * side * 3, 255);
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x) {
            if (!bits.get(x, y))
                continue;
            // Each dark module is painted as eight runs of eight pixels, three bytes each. Module
            // (0, 0) starts at pixel (32, 32), past the quiet zone.
            for (int dy = 0; dy < moduleSide; ++dy) {
                const int py = (y + quietModules) * moduleSide + dy;
                const int px = (x + quietModules) * moduleSide;
                std::fill_n(rgb.begin() + (std::ptrdiff_t(py) * side + px) * 3, moduleSide * 3,
                            std::uint8_t(0));
            }
        }
    return pictures::png(side, side, rgb);
}

namespace {

// The charge's picture as standard Base64.
std::string qrPicture(const std::string& text) {
    return qrPng(text).toBase64().toStdString();
}

// The part of the sale the customer pays by QR: the QR parts of a mixed payment, else all.
std::int64_t qrShare(const Json& body, const Json& quoted) {
    const Json parts = row::value(body, "payments");
    // Without a list of parts the whole quoted total is due by QR.
    if (!parts.is_array())
        return amounts::fromJson(row::value(quoted, "total"), amounts::moneyScale).value_or(0);
    // Cash 30.00 and QR 20.00 give a share of 20.00; a QR part without a readable amount adds
    // nothing.
    std::int64_t share = 0;
    for (const auto& part : parts)
        if (row::text(part, "method") == "QR")
            share += amounts::fromJson(row::value(part, "amount"), amounts::moneyScale).value_or(0);
    return share;
}

} // namespace

// The references are kept for later bookings, so the store and the sales book must outlive the
// bank.
QrBank::QrBank(const Store& store, SalesBook& sales) : _store(store), _sales(sales) {
    seed();
}

// Works on a copy of the body, where the term, the method and the key are overwritten whatever the
// client sent.
Reply QrBank::create(const Json& body, const Caller& caller) {
    if (caller.organization && row::value(*caller.organization, "qr_configured") != true)
        return failure(422, "La empresa no tiene configurado el cobro con QR.");
    // Booked later as a cash sale paid by QR, or in parts when the body brings them.
    Json sale = body.is_object() ? body : Json::object();
    const bool mixed = sale.contains("payments");
    sale["payment_term"] = "CASH";
    sale["payment_method"] = mixed ? "MIXED" : "QR";
    // Quoting now lets a sale that would be refused fail before anyone is asked to pay; the
    // refusal is passed on as it is.
    auto quoted = _sales.quote(sale, caller);
    if (auto* refusal = std::get_if<Reply>(&quoted))
        return *refusal;
    const std::int64_t share = qrShare(sale, std::get<Json>(quoted));
    // Checked before an id is taken, so a mixed payment with no QR part does not use up a number.
    if (share <= 0)
        return fieldFailure(422, "payments", "El pago no tiene una parte por QR.");

    const long long id = _nextId++;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    char transaction[32];
    // Id 7 gives QR-000007. Longer ids widen the text, and even the largest fits the buffer.
    std::snprintf(transaction, sizeof transaction, "QR-%06lld", id);
    // The key comes from the transaction and is stored with the sale, so each attempt to book this
    // charge sends the same one.
    sale["idempotency_key"] = std::string("qr-charge-") + transaction;
    Charge charge;
    charge.organizationId = caller.organizationId();
    charge.userId = row::id(*caller.user);
    // The local sale is moved from here on; the branch below is therefore read from body.
    charge.sale = std::move(sale);
    charge.expiresAt = now.addSecs(lifetimeSeconds);
    const std::string amount = amounts::money(share);
    const Json* branch =
        _store.find("branches", row::integer(body, "branch_id"), charge.organizationId);
    charge.row = {
        {"id", id},
        {"transaction_id", transaction},
        {"environment", "TEST"},
        {"amount", amount},
        {"currency", row::text(*caller.organization, "currency", "BOB")},
        {"status", "PENDING"},
        {"expires_at", isoUtc(charge.expiresAt).toStdString()},
        {"paid_at", nullptr},
        {"payer_name", nullptr},
        {"payer_account", nullptr},
        {"settled_via", nullptr},
        {"needs_review", false},
        {"review_reason", nullptr},
        {"review_note", nullptr},
        {"reviewed_by", nullptr},
        {"last_error", nullptr},
        {"created", isoUtc(now).toStdString()},
        {"created_by", displayName(*caller.user)},
        {"branch", row::named(branch)},
        {"sale", nullptr},
        // What a banking app reads: who is paid, how much and for which charge.
        {"qr_image", qrPicture(std::string("TENDAL-QR|") + transaction + "|" + amount + "|" +
                               row::text(*caller.organization, "currency", "BOB"))},
    };
    // The charge is moved into the map, so the answer has to be read from the stored one.
    const auto placed = _charges.emplace(id, std::move(charge)).first;
    return Reply::json(201, placed->second.row);
}

Reply QrBank::find(const Caller& caller, const QString& id) {
    Charge* charge = chargeOf(caller, id);
    if (!charge)
        return failure(404, "Cobro QR no encontrado.");
    expireIfDue(*charge);
    return Reply::json(200, charge->row);
}

Reply QrBank::cancel(const Caller& caller, const QString& id) {
    Charge* charge = chargeOf(caller, id);
    if (!charge)
        return failure(404, "Cobro QR no encontrado.");
    expireIfDue(*charge);
    // Only a pending charge changes, and the expiry just applied means that an overdue one is
    // answered as EXPIRED, not CANCELLED.
    if (charge->row["status"] == "PENDING") {
        charge->row["status"] = "CANCELLED";
        charge->row["settled_via"] = "ANULACION";
    }
    return Reply::json(200, charge->row);
}

// Takes no caller, so a charge of any company can be played. Unknown actions are refused first,
// which leaves "fail" as the only case for the last branch below.
Reply QrBank::play(const Json& order) {
    const std::string action = row::text(order, "bank");
    if (action != "pay" && action != "pay-without-sale" && action != "expire" && action != "fail")
        return fieldFailure(400, "bank", "El banco sabe pay, pay-without-sale, expire o fail.");
    Charge* charge = nullptr;
    if (order.contains("charge")) {
        const auto found = _charges.find(row::integer(order, "charge"));
        charge = found == _charges.end() ? nullptr : &found->second;
    } else {
        // The map is ordered by id and ids grow, so walking backwards meets the newest charge
        // first.
        for (auto it = _charges.rbegin(); it != _charges.rend() && !charge; ++it)
            if (it->second.row["status"] == "PENDING")
                charge = &it->second;
    }
    if (!charge)
        return failure(404, "Cobro QR no encontrado.");
    // The stored status may still say PENDING after the time has run out; without this a late
    // payment would be accepted.
    expireIfDue(*charge);
    if (charge->row["status"] != "PENDING")
        return failure(409, "El cobro QR ya no espera un pago.");
    if (action == "pay" || action == "pay-without-sale") {
        pay(*charge, action == "pay");
    } else if (action == "expire") {
        charge->row["status"] = "EXPIRED";
    } else {
        charge->row["status"] = "FAILED";
        charge->row["last_error"] = "El banco rechazó el cobro (simulado).";
    }
    // The picture is dropped from a copy; the charge keeps it for later answers.
    Json answer = charge->row;
    answer.erase("qr_image");
    return Reply::json(200, {{"bank", action}, {"charge", answer}});
}

// An id that is no number, an unknown one and one of another company all give null, so callers
// answer the same 404. The pointer leads into the map and stays valid when other charges are
// added.
QrBank::Charge* QrBank::chargeOf(const Caller& caller, const QString& id) {
    bool ok = false;
    const long long number = id.toLongLong(&ok);
    const auto found = ok ? _charges.find(number) : _charges.end();
    if (found == _charges.end() || found->second.organizationId != caller.organizationId())
        return nullptr;
    return &found->second;
}

// The comparison is strict, so a charge can still be paid at the exact moment of its expiry.
// Settled charges are left alone.
void QrBank::expireIfDue(Charge& charge) {
    if (charge.row["status"] == "PENDING" && QDateTime::currentDateTimeUtc() > charge.expiresAt)
        charge.row["status"] = "EXPIRED";
}

// Does not check the status itself: the caller must have made sure that the charge is pending. The
// payment fields are filled in first because book copies them from the row.
void QrBank::pay(Charge& charge, bool bookSale) {
    charge.row["status"] = "PAID";
    charge.row["paid_at"] = isoUtc(QDateTime::currentDateTimeUtc()).toStdString();
    charge.row["payer_name"] = "Cliente de prueba";
    charge.row["payer_account"] = "****4321";
    charge.row["settled_via"] = "AVISO";
    // Plays a payment that arrives while the sale fails to be booked: the charge is PAID but waits
    // for review.
    if (!bookSale) {
        charge.row["needs_review"] = true;
        charge.row["review_reason"] = "El banco avisó el pago, pero la venta no se registró.";
        return;
    }
    book(charge);
}

bool QrBank::book(Charge& charge) {
    // Booked as the seller who made the charge, in the charge's company, as POST /sales does.
    Caller caller;
    // The charge keeps ids rather than the request's Caller, so the seller and the membership are
    // looked up as they stand when the sale is booked.
    caller.user = _store.find("users", charge.userId);
    caller.organization = _store.find("organizations", charge.organizationId);
    if (caller.user) {
        caller.staff = isPlatformStaff(*caller.user);
        caller.membership = _store.membership(*caller.user, charge.organizationId);
    }
    Json payment = Json::object();
    for (const char* key :
         {"transaction_id", "environment", "amount", "paid_at", "payer_name", "payer_account"})
        payment[key] = charge.row[key];
    // If the seller is no longer found, nothing is posted; a made-up refusal takes the same path
    // as a real one.
    const Reply booked = caller.user ? _sales.post(charge.sale, caller, payment)
                                     : failure(422, "Quien hizo el cobro ya no existe.");
    // Any 2xx status counts as booked, as 201 / 100 is 2, but a body is needed for the sale's id
    // and code.
    if (booked.status / 100 == 2 && booked.body) {
        charge.row["sale"] = {{"id", row::id(*booked.body)},
                              {"code", row::text(*booked.body, "code")}};
        charge.row["needs_review"] = false;
        return true;
    }
    // The charge stays PAID, since the money has arrived; only the review flag and the reason tell
    // that its sale is still to be booked.
    charge.row["needs_review"] = true;
    charge.row["review_reason"] = booked.body ? row::text(*booked.body, "message")
                                              : std::string("No se pudo registrar la venta.");
    return false;
}
