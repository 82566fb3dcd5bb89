// The sample server's cash shifts: a register is opened with a fund, takes movements and the cash
// of its sales, pays worker advances from the drawer and is closed with a counted amount; all of
// it outlives a restart.
#include "core/json/json_value.h"
#include "core/money.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/sample_users.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>
#include <QtTest>

#include <map>
#include <memory>

namespace {

using support::cents;
using support::dump;
using support::idText;
using support::text;

using Reply = support::RawReply;

// Caja 2 of the shop, closed in the demo data and without made-up sales.
constexpr int spareRegister = 4;
// Caja 1, open in the data with the made-up sales of today.
constexpr int madeUpRegister = 1;

// Id128 gives 32 hex digits without braces or dashes. A new key for each call keeps separate
// requests apart; a test that wants a repeat sends the same body again, key included.
std::string freshKey() {
    return QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

// A sale of one coffee at Caja 2 paid in cash; `patch` changes it.
json::Value saleAt(int cashRegister, const char* patch = "{}") {
    json::Value sale = support::parse("{'branch_id': 1, 'warehouse_id': 1, 'payment_term': 'CASH',"
                                      " 'payment_method': 'CASH',"
                                      " 'items': [{'product_id': 1, 'quantity': 1}]}");
    sale["cash_register_id"] = cashRegister;
    // Top-level keys are replaced whole, not merged: a patch with 'payments' adds that list, while
    // one with 'items' would drop the coffee.
    const json::Value changes = support::parse(patch);
    for (const auto& [key, value] : changes.items())
        sale[key] = value;
    // Set after the patch, so a sale has a key of its own whatever the patch holds.
    sale["idempotency_key"] = freshKey();
    return sale;
}

} // namespace

// One server process serves most of the test functions, so what one leaves in a register is there
// for the next; tests that need a known state go through opened or makeClosed first. The order
// matters for the made-up register: theMadeUpShiftOfTodayHoldsItsSales needs the shift that
// theMadeUpShiftClosesLikeAnyOther closes. The last two tests run servers of their own and pass
// the base URL to the helpers.
class TestSampleCash : public QObject, protected support::SampleUsers {
    Q_OBJECT
    QProcess process;

    // Finds the register in the list the seller gets, with a new request each time, and gives null
    // when the id is not there. An entry carries its open shift under "session", which is null
    // while the register is closed.
    json::Value cashRegister(int id, QString base = {}) {
        for (const auto& r : answer("GET", "/cash/registers", nullptr, "vendedor", 200, base))
            if (r.value("id", 0) == id)
                return r;
        return {};
    }
    // Only the id of `session` is used, so an answer taken before the shift changed or closed can
    // be passed to read its present state.
    json::Value shift(const json::Value& session, QString base = {}) {
        return answer("GET", "/cash/" + idText(session), nullptr, "vendedor", 200, base);
    }
    // The count is JSON text parsed here, so "0" goes out as the number 0 and not as a string. The
    // seller does the closing, and closed_by names that user.
    json::Value closed(int reg, const char* counted, QString base = {}) {
        return answer("POST", "/cash/close",
                      {{"cash_register_id", reg}, {"counted_amount", json::Value::parse(counted)}},
                      "vendedor", 200, base);
    }
    // The register closed, whatever an earlier test left in it.
    void makeClosed(int reg, QString base = {}) {
        // A closed register has null here. Closing it again would be answered with 409, and closed
        // would fail the test because it expects 200.
        if (cashRegister(reg, base)["session"].is_object())
            closed(reg, "0", base);
    }
    // A shift of its own on the register, opened with that fund.
    json::Value opened(int reg, const char* fund, QString base = {}) {
        // Opening a register that has a shift is refused with 409, so closing first makes this
        // usable in either state. The new shift starts without the sales and movements of earlier
        // tests.
        makeClosed(reg, base);
        return answer("POST", "/cash/open",
                      {{"cash_register_id", reg}, {"opening_amount", json::Value::parse(fund)}},
                      "vendedor", 201, base);
    }
    // Needs an open shift on the register, or the expected 201 does not come. The amount is JSON
    // text sent as a number and is positive in both directions: the type says whether it enters or
    // leaves the drawer.
    json::Value moved(int reg, const char* type, const char* amount, QString base = {}) {
        return answer("POST", "/cash/movements",
                      {{"cash_register_id", reg},
                       {"type", type},
                       {"amount", json::Value::parse(amount)},
                       {"reason", "Cambio para el día"}},
                      "vendedor", 201, base);
    }
    // What is left to a worker, as the pickers read it.
    std::string availableTo(int worker, QString base = {}) {
        // Gives the server's own text, so two readings can be compared as they are; tests that
        // calculate turn it into cents. A worker who is not in the list gives an empty text.
        for (const auto& w : answer("GET", "/workers/select-data", nullptr, "vendedor", 200, base))
            if (w.value("id", 0) == worker)
                return text(w, "available");
        return {};
    }

private slots:
    void initTestCase() {
        // Requests go through the manager, so it has to exist before signInAll sends the first
        // one.
        manager = std::make_unique<QNetworkAccessManager>();
        // Port 0 lets the system pick a free port; the server prints the one it got, and url takes
        // it from there.
        url = support::startSampleServer(process, QStringLiteral(SAMPLE_SERVER_PATH),
                                         {"--port", "0"});
        QVERIFY(!url.isEmpty());
        // The tests need four kinds of user: vendedor works the register, supervisor cancels sales
        // and gives advances, consulta may only read, and cajero belongs to another company.
        QVERIFY(signInAll({"vendedor", "supervisor", "consulta", "cajero"}));
    }
    void cleanupTestCase() {
        support::stopSampleServer(process);
        manager.reset();
    }

    void aClosedRegisterOpensWithItsFund() {
        // The request differs from what comes back: the number 150.5 returns as the text 150.50,
        // and the notes lose their outer spaces.
        makeClosed(spareRegister);
        const json::Value shown = answer("POST", "/cash/open",
                                         {{"cash_register_id", spareRegister},
                                          {"opening_amount", 150.5},
                                          {"opening_notes", "  Fondo del día  "}},
                                         "vendedor", 201);
        QCOMPARE(text(shown, "status"), std::string("OPEN"));
        QCOMPARE(text(shown, "opening_amount"), std::string("150.50"));
        QCOMPARE(text(shown, "opening_notes"), std::string("Fondo del día"));
        QCOMPARE(text(shown, "opened_by"), std::string("Pedro Condori"));
        QCOMPARE(text(shown["register"], "name"), std::string("Caja 2"));
        QCOMPARE(text(shown["branch"], "name"), std::string("Sucursal Centro"));
        QCOMPARE(text(shown, "expected"), std::string("150.50"));
        // The default of -1 keeps a missing count from passing as 0. Where a count above zero is
        // expected, 0 does the same job.
        QCOMPARE(shown.value("sales_count", -1), 0);
        const QDateTime at = QDateTime::fromString(QString::fromStdString(text(shown, "opened_at")),
                                                   Qt::ISODateWithMs);
        // A minute leaves room for a slow request, while a local time labelled as UTC would be
        // hours off in most zones.
        QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        // The answer to the opening, the shift read by its id and the one inside its register must
        // be the same JSON.
        QCOMPARE(dump(shift(shown)), dump(shown));
        QCOMPARE(dump(cashRegister(spareRegister)["session"]), dump(shown));
    }

    // The register open in the data shows today's made-up sales in its shift.
    void theMadeUpShiftOfTodayHoldsItsSales() {
        const json::Value session = cashRegister(madeUpRegister)["session"];
        QCOMPARE(text(session, "status"), std::string("OPEN"));
        QCOMPARE(text(session, "opening_amount"), std::string("200.00"));
        QVERIFY2(session.value("sales_count", 0) > 0, qPrintable(dump(session)));
        // The number of made-up sales is not fixed here, so the figures are checked against each
        // other. With the fund of 200.00 and, say, 35.00 collected, expected has to be 23500
        // cents.
        QCOMPARE(cents(session["expected"]),
                 cents(session["opening_amount"]) + cents(session["cash_collected"]));
        QCOMPARE(dump(shift(session)), dump(session));
    }

    void movementsMoveTheExpectedAmount_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("amount");
        QTest::addColumn<qint64>("change"); // of the expected amount, in cents
        QTest::newRow("in") << QByteArray("IN") << QByteArray("20") << qint64(2000);
        QTest::newRow("out") << QByteArray("OUT") << QByteArray("12.5") << qint64(-1250);
    }
    void movementsMoveTheExpectedAmount() {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, amount);
        QFETCH(qint64, change);
        // Each row gets a shift of its own with a fund of 100, so expected goes from 10000 cents
        // to 12000 in the IN row and to 8750 in the OUT row.
        const json::Value before = opened(spareRegister, "100");
        const json::Value movement = moved(spareRegister, type.constData(), amount.constData());
        QCOMPARE(text(movement, "type"), type.toStdString());
        QCOMPARE(text(movement, "reason"), std::string("Cambio para el día"));
        QCOMPARE(text(movement, "created_by"), std::string("Pedro Condori"));
        // `before` keeps the figures of the opening; reading the shift again by its id gives those
        // after the movement.
        const json::Value after = shift(before);
        QCOMPARE(cents(after["expected"]), cents(before["expected"]) + change);
        // Both totals are positive amounts, so the sign of `change` picks the field and its
        // absolute value is compared.
        QCOMPARE(cents(after[change > 0 ? "movement_in" : "movement_out"]), qAbs(change));
        // The shift is new, so its list holds this one movement, in the same form as the POST
        // answered it.
        QCOMPARE(dump(after["movements"]), dump(json::Value::array({movement})));
    }

    void salesAddWhatTheyPaidInCash_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<qint64>("cash");       // cents that reach the drawer
        QTest::addColumn<QByteArray>("bucket"); // where the sale is counted
        // Here -1 stands for the whole total, which the row cannot give because the price comes
        // from the server.
        QTest::newRow("in cash") << QByteArray("{}") << qint64(-1) << QByteArray("CASH");
        QTest::newRow("by card") << QByteArray("{'payment_method': 'CARD'}") << qint64(0)
                                 << QByteArray("CARD");
        // Of the 20 in cash and 25 by card only 2000 cents reach the drawer, but the sale is
        // counted under MIXED with its full total.
        QTest::newRow("the cash part of a mixed payment")
            << QByteArray("{'payment_method': 'MIXED', 'payments': [{'method': 'CASH', 'amount': "
                          "20}, {'method': 'CARD', 'amount': 25}]}")
            << qint64(2000) << QByteArray("MIXED");
        // A credit sale is counted apart in sales_credit, and the list by payment method stays
        // empty.
        QTest::newRow("on credit") << QByteArray("{'payment_term': 'CREDIT', 'customer_id': 2}")
                                   << qint64(0) << QByteArray("sales_credit");
    }
    void salesAddWhatTheyPaidInCash() {
        QFETCH(QByteArray, patch);
        QFETCH(qint64, cash);
        QFETCH(QByteArray, bucket);
        const json::Value before = opened(spareRegister, "50");
        const json::Value sale =
            answer("POST", "/sales", saleAt(spareRegister, patch.constData()), "vendedor", 201);
        // The sale names the shift it was booked in, so one that went to an older shift fails
        // here, before the figures are compared.
        QCOMPARE(dump(sale["cash_session"]["id"]), dump(before["id"]));
        QCOMPARE(text(sale["cash_session"], "status"), std::string("OPEN"));
        const qint64 total = cents(sale["total"]);
        // Only a negative `cash` is replaced by the total. The 0 of the card and credit rows is a
        // real amount, so it could not have served as the marker.
        const qint64 collected = cash < 0 ? total : cash;

        const json::Value after = shift(before);
        QCOMPARE(cents(after["cash_collected"]), collected);
        // 5000 is the fund of 50 in cents. The mixed row gives 5000 + 2000 = 7000, and the card
        // and credit rows stay at 5000.
        QCOMPARE(cents(after["expected"]), 5000 + collected);
        QCOMPARE(after.value("sales_count", 0), 1);
        QCOMPARE(cents(after["sales_total"]), total);
        if (bucket == "sales_credit") {
            QCOMPARE(dump(after["sales_credit"]),
                     dump({{"count", 1}, {"total", text(sale, "total")}}));
            QCOMPARE(after["sales_by_method"].size(), std::size_t(0));
        } else {
            QCOMPARE(dump(after["sales_by_method"]),
                     dump(json::Value::array({{{"payment_method", bucket.toStdString()},
                                               {"count", 1},
                                               {"total", text(sale, "total")}}})));
        }

        // A cancelled sale leaves the figures.
        answer("POST", "/sales/" + idText(sale) + "/cancel", {{"reason", "Error en el cobro."}},
               "supervisor", 200);
        const json::Value cancelled = shift(before);
        // Only the fund of 50 is left, whichever way the sale was paid.
        QCOMPARE(text(cancelled, "expected"), std::string("50.00"));
        QCOMPARE(cancelled.value("sales_count", -1), 0);
    }

    // A correction of the payment method follows the figures while the shift is open.
    void aCorrectedMethodMovesTheCash() {
        const json::Value session = opened(spareRegister, "0");
        const json::Value sale = answer("POST", "/sales", saleAt(spareRegister), "vendedor", 201);
        answer("POST", "/sales/" + idText(sale) + "/payment-method", {{"payment_method", "QR"}},
               "vendedor", 200);
        const json::Value after = shift(session);
        // The fund is 0 and the sale was first paid in cash, so 0.00 shows that its money left the
        // drawer's figures when the method changed.
        QCOMPARE(text(after, "cash_collected"), std::string("0.00"));
        // The shift has no other sale, so the first entry of the list is the corrected one.
        QCOMPARE(text(after["sales_by_method"][0], "payment_method"), std::string("QR"));
    }

    void closingStoresTheCount() {
        const json::Value session = opened(spareRegister, "100");
        moved(spareRegister, "IN", "50");
        const json::Value sale = answer("POST", "/sales", saleAt(spareRegister), "vendedor", 201);
        // The fund of 100 and the movement of 50 make 15000 cents, and the sale, paid in cash,
        // adds its total.
        const qint64 expected = 15000 + cents(sale["total"]);

        // The seller opened this shift and the supervisor closes it, so closed_by can be told
        // apart from opened_by.
        const json::Value shown = answer("POST", "/cash/close",
                                         {{"cash_register_id", spareRegister},
                                          {"counted_amount", 140},
                                          {"notes", "Faltó cambio."}},
                                         "supervisor", 200);
        QCOMPARE(text(shown, "status"), std::string("CLOSED"));
        QCOMPARE(cents(shown["expected_amount"]), expected);
        QCOMPARE(text(shown, "counted_amount"), std::string("140.00"));
        // The difference is counted less expected, so a shortage is negative: a sale of 45.00
        // would make expected 19500 and the difference -5500.
        QCOMPARE(cents(shown["difference"]), 14000 - expected);
        QCOMPARE(text(shown, "closed_by"), std::string("Lucía Flores"));
        QCOMPARE(text(shown, "notes"), std::string("Faltó cambio."));
        QVERIFY(QDateTime::fromString(QString::fromStdString(text(shown, "closed_at")),
                                      Qt::ISODateWithMs)
                    .isValid());
        // The closed shift can still be read by its id, and it is what the closing answered.
        QCOMPARE(dump(shift(session)), dump(shown));

        const json::Value reg = cashRegister(spareRegister);
        // The register lets go of the shift when it closes and keeps only a summary of it in
        // last_close.
        QVERIFY(reg["session"].is_null());
        QCOMPARE(dump(reg["last_close"]),
                 dump({{"amount", "140.00"}, {"closed_by", "Lucía Flores"}}));
        // Its sales are of a closed shift now.
        const json::Value detail =
            answer("GET", "/sales/" + idText(sale), nullptr, "vendedor", 200);
        QCOMPARE(text(detail["cash_session"], "status"), std::string("CLOSED"));
        // The correction that aCorrectedMethodMovesTheCash makes in an open shift is a conflict in
        // a closed one, whose expected amount and difference are already stored.
        AWAIT(refused, call("POST", "/sales/" + idText(sale) + "/payment-method",
                            {{"payment_method", "CARD"}}, "vendedor"));
        QCOMPARE(refused.status, 409);

        // A sale of a register without a shift is still booked, in none.
        const json::Value late = answer("POST", "/sales", saleAt(spareRegister), "vendedor", 201);
        QVERIFY(late["cash_session"].is_null());
    }

    // Closing the data's open shift keeps today's made-up sales in it; the next shift is new.
    void theMadeUpShiftClosesLikeAnyOther() {
        // Read before the closing, because the register shows no session afterwards.
        const json::Value session = cashRegister(madeUpRegister)["session"];
        QVERIFY(session.is_object());
        const json::Value shown = closed(madeUpRegister, "0");
        QCOMPARE(text(shown, "expected_amount"), text(session, "expected"));
        // The defaults differ on purpose: a count missing on both sides gives 0 against -1 and
        // fails, instead of comparing equal.
        QCOMPARE(shown.value("sales_count", 0), session.value("sales_count", -1));
        const json::Value next = opened(madeUpRegister, "200");
        // Here the ids have to differ, so the defaults are the same: two missing ids would both be
        // 0 and fail.
        QVERIFY(next.value("id", 0) != session.value("id", 0));
        QCOMPARE(next.value("sales_count", -1), 0);
    }

    // The first three rows are refused for the state of the register. The others start from the
    // state their request needs, closed for an opening and open for a movement or a closing, so
    // that the named fault is the one reason left to refuse them.
    void aCashRequestIsRefused_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("open"); // the spare register before the request
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The key under "errors" that repeats the message; empty for a refusal that names no
        // field.
        QTest::addColumn<QString>("field");
        const QString noShift = QStringLiteral("La caja no tiene un turno abierto.");
        const QByteArray seller("vendedor");
        QTest::newRow("opened twice")
            << seller << "/cash/open" << QByteArray("{'opening_amount': 10}") << true << 409
            << "La caja ya tiene un turno abierto." << QString();
        QTest::newRow("a movement without a shift")
            << seller << "/cash/movements"
            << QByteArray("{'type': 'IN', 'amount': 5, 'reason': 'Cambio'}") << false << 409
            << noShift << QString();
        QTest::newRow("closed without a shift")
            << seller << "/cash/close" << QByteArray("{'counted_amount': 5}") << false << 409
            << noShift << QString();
        QTest::newRow("a negative fund")
            << seller << "/cash/open" << QByteArray("{'opening_amount': -1}") << false << 422
            << "El monto de apertura no es válido."
            << "opening_amount";
        // A fund has to be a JSON number. The advances further down are the other way round and
        // take their amount as text.
        QTest::newRow("a fund as text")
            << seller << "/cash/open" << QByteArray("{'opening_amount': '10'}") << false << 422
            << "El monto de apertura no es válido."
            << "opening_amount";
        // 10.005 is a positive number, but it falls between 1000 and 1001 cents.
        QTest::newRow("a fund in fractions of a cent")
            << seller << "/cash/open" << QByteArray("{'opening_amount': 10.005}") << false << 422
            << "El monto de apertura no es válido."
            << "opening_amount";
        QTest::newRow("a movement of nothing")
            << seller << "/cash/movements"
            << QByteArray("{'type': 'OUT', 'amount': 0, 'reason': 'Cambio'}") << true << 422
            << "El monto debe ser mayor que cero."
            << "amount";
        // The type is matched exactly, so lower case is refused even though IN exists.
        QTest::newRow("a movement of another kind")
            << seller << "/cash/movements"
            << QByteArray("{'type': 'in', 'amount': 5, 'reason': 'Cambio'}") << true << 422
            << "El movimiento es de entrada (IN) o de salida (OUT)."
            << "type";
        // The text has six characters but only two once trimmed, and the trimmed length is the one
        // that counts.
        QTest::newRow("a reason short once trimmed")
            << seller << "/cash/movements"
            << QByteArray("{'type': 'IN', 'amount': 5, 'reason': '  ab  '}") << true << 422
            << "Escribe el motivo del movimiento."
            << "reason";
        QTest::newRow("a negative count")
            << seller << "/cash/close" << QByteArray("{'counted_amount': -0.5}") << true << 422
            << "El monto contado no es válido."
            << "counted_amount";
        QTest::newRow("a viewer opens")
            << QByteArray("consulta") << "/cash/open" << QByteArray("{'opening_amount': 10}")
            << false << 403 << "Tu rol solo permite consultar." << QString();
        QTest::newRow("a viewer closes")
            << QByteArray("consulta") << "/cash/close" << QByteArray("{'counted_amount': 10}")
            << true << 403 << "Tu rol solo permite consultar." << QString();
        // A register of another company is answered as one that does not exist, with 404, and not
        // with the 403 a viewer gets.
        QTest::newRow("another company's register")
            << QByteArray("cajero") << "/cash/close" << QByteArray("{'counted_amount': 10}") << true
            << 404 << "La caja no existe." << QString();
        // The key is there with null because the test fills in the spare register when a body has
        // no such key; leaving it out would send a valid register.
        QTest::newRow("no register") << seller << "/cash/open"
                                     << QByteArray("{'cash_register_id': null, 'opening_amount': "
                                                   "10}")
                                     << false << 422 << "Elige una caja."
                                     << "cash_register_id";
    }
    void aCashRequestIsRefused() {
        QFETCH(QByteArray, user);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, open);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, field);
        if (open)
            opened(spareRegister, "10");
        else
            makeClosed(spareRegister);
        // Taken after the setup, so a later difference can only come from the refused request.
        const json::Value before = cashRegister(spareRegister);
        json::Value request = support::parse(QString::fromUtf8(body));
        if (!request.contains("cash_register_id"))
            request["cash_register_id"] = spareRegister;

        // call is used instead of answer because the test needs the status and the body of the
        // refusal, and the status changes from row to row.
        AWAIT(refused, call("POST", path, request, user.toStdString()));
        QCOMPARE(refused.status, status);
        QCOMPARE(text(refused.body, "message"), message.toStdString());
        if (!field.isEmpty())
            QCOMPARE(text(refused.body["errors"], field.toUtf8().constData()),
                     message.toStdString());
        // A refusal leaves no trace: the open shift with its figures and the last close are as
        // they were.
        QCOMPARE(dump(cashRegister(spareRegister)), dump(before));
    }

    void anUnknownShiftIsNotFound_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::newRow("no such shift") << QByteArray("vendedor");
        QTest::newRow("another company's shift") << QByteArray("cajero");
    }
    void anUnknownShiftIsNotFound() {
        QFETCH(QByteArray, user);
        const json::Value mine = opened(spareRegister, "10");
        // cajero asks for a shift that exists in another company, the seller for an id that no
        // shift has. Both must get 404, so the answer does not tell the two cases apart.
        const QString id = user == "cajero" ? idText(mine) : QStringLiteral("999999999");
        AWAIT(refused, call("GET", "/cash/" + id, nullptr, user.toStdString()));
        QCOMPARE(refused.status, 404);
    }

    void anAdvanceIsBookedOnce_data() {
        QTest::addColumn<int>("worker");
        QTest::addColumn<QByteArray>("amount");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("reason");
        QTest::addColumn<QString>("booked"); // the drawer's movement, empty for none
        // The rows write their amounts with one, two and no decimals (150.5, 84.50 and 15), which
        // the test brings to one form before it compares.
        QTest::newRow("from the drawer, with a reason")
            << 1 << QByteArray("150.5") << QByteArray("DRAWER") << QByteArray("Pasajes")
            << "Adelanto a Lucía Flores: Pasajes";
        // Without a reason the movement's text ends at the worker's name, with no colon after it.
        QTest::newRow("from the drawer") << 4 << QByteArray("84.50") << QByteArray("DRAWER")
                                         << QByteArray() << "Adelanto a Pedro Condori";
        QTest::newRow("from outside the drawer") << 3 << QByteArray("15") << QByteArray("OUTSIDE")
                                                 << QByteArray("Almuerzo") << QString();
    }
    void anAdvanceIsBookedOnce() {
        QFETCH(int, worker);
        QFETCH(QByteArray, amount);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, reason);
        QFETCH(QString, booked);
        const json::Value session = opened(spareRegister, "300");
        // What is left depends on the advances the worker already has, so it is read first and the
        // test checks by how much it falls.
        const qint64 left = cents(json::Value(availableTo(worker)));
        // The body is built once and sent twice, so the repeat carries the same key.
        json::Value body = {{"amount", amount.toStdString()},
                            {"source", source.toStdString()},
                            {"idempotency_key", freshKey()}};
        // Only an advance from the drawer names a register; one from outside has no shift to be
        // booked in.
        if (source == "DRAWER")
            body["cash_register_id"] = spareRegister;
        if (!reason.isEmpty())
            body["reason"] = reason.toStdString();
        const QString path = "/workers/" + QString::number(worker) + "/advances";

        const json::Value given = answer("POST", path, body, "supervisor", 201);
        // toFixed(2) gives the row's amount the two decimals that amounts have in the answers:
        // 150.5 becomes 150.50, which is 15050 cents.
        const qint64 paid =
            cents(json::Value(money::toDecimal(amount.toStdString()).toFixed(2).toStdString()));
        QCOMPARE(cents(given["amount"]), paid);
        QCOMPARE(given["worker"].value("id", 0), worker);
        QCOMPARE(cents(given["available"]), left - paid);
        // The answer and the list of workers must agree on what is left, in the same text.
        QCOMPARE(text(given, "available"), availableTo(worker));
        // The same key again answers the same and books nothing more.
        QCOMPARE(dump(answer("POST", path, body, "supervisor", 201)), dump(given));
        QCOMPARE(cents(json::Value(availableTo(worker))), left - paid);

        const json::Value after = shift(session);
        // Money from outside the drawer changes nothing in the shift, so the whole shift is
        // compared and there is no movement to look at.
        if (booked.isEmpty()) {
            QCOMPARE(dump(after), dump(session));
            return;
        }
        // The request was sent twice by now, so a single movement also shows that the repeat
        // booked none.
        QCOMPARE(after["movements"].size(), std::size_t(1));
        const json::Value& movement = after["movements"][0];
        QCOMPARE(text(movement, "type"), std::string("OUT"));
        QCOMPARE(text(movement, "reason"), booked.toStdString());
        // This is the supervisor who gave the advance, not the seller who opened the shift.
        QCOMPARE(text(movement, "created_by"), std::string("Lucía Flores"));
        QCOMPARE(cents(movement["amount"]), paid);
        // 30000 is the fund of 300 in cents; the advance of 150.50 leaves 14950 and the one of
        // 84.50 leaves 21550.
        QCOMPARE(cents(after["expected"]), 30000 - paid);
    }

    void anAdvanceIsRefused_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<int>("worker");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // "{left}" stands for what is left to the worker
        QTest::addColumn<QString>("field");
        const QByteArray supervisor("supervisor");
        const QString badAmount = QStringLiteral("El monto del adelanto no es válido.");
        QTest::newRow("by a seller")
            << QByteArray("vendedor") << 1 << QByteArray("{'amount': '10', 'source': 'OUTSIDE'}")
            << 403 << "Solo un supervisor puede dar adelantos." << QString();
        // The test replaces {over} with one cent more than what is left, the smallest amount above
        // the limit.
        QTest::newRow("above what is left")
            << supervisor << 3 << QByteArray("{'amount': '{over}', 'source': 'OUTSIDE'}") << 422
            << "Supera su tope: le quedan Bs {left}."
            << "amount";
        // This row expects worker 2 to have used up the limit before the test, so its message
        // holds a fixed 0.00.
        QTest::newRow("nothing left")
            << supervisor << 2 << QByteArray("{'amount': '1', 'source': 'OUTSIDE'}") << 422
            << "Supera su tope: le quedan Bs 0.00."
            << "amount";
        // The same amount is accepted elsewhere as the text '10'; as a JSON number it is refused.
        QTest::newRow("an amount as a number")
            << supervisor << 1 << QByteArray("{'amount': 10, 'source': 'OUTSIDE'}") << 422
            << badAmount << "amount";
        QTest::newRow("no amount")
            << supervisor << 1 << QByteArray("{'amount': '0', 'source': 'OUTSIDE'}") << 422
            << badAmount << "amount";
        QTest::newRow("no source") << supervisor << 1 << QByteArray("{'amount': '10'}") << 422
                                   << "El adelanto sale de la caja (DRAWER) o de fuera (OUTSIDE)."
                                   << "source";
        // Register 4 is the spare one, which the test closes before it sends the request.
        QTest::newRow("a drawer without a shift")
            << supervisor << 1
            << QByteArray("{'amount': '10', 'source': 'DRAWER', 'cash_register_id': 4}") << 409
            << "La caja no tiene un turno abierto." << QString();
        // An inactive worker gets the same status and message as an unknown one.
        QTest::newRow("an inactive worker")
            << supervisor << 6 << QByteArray("{'amount': '10', 'source': 'OUTSIDE'}") << 404
            << "El trabajador no existe." << QString();
        QTest::newRow("an unknown worker")
            << supervisor << 999 << QByteArray("{'amount': '10', 'source': 'OUTSIDE'}") << 404
            << "El trabajador no existe." << QString();
    }
    void anAdvanceIsRefused() {
        QFETCH(QByteArray, user);
        QFETCH(int, worker);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, field);
        makeClosed(spareRegister);
        const std::string left = availableTo(worker);
        const qint64 over = cents(json::Value(left)) + 1;
        // With 84.50 left, `over` is 8451 and the text becomes 84.51. The padding to two digits
        // matters for values such as 8405, which would otherwise read 84.5 instead of 84.05.
        // Bodies without {over} stay as they are.
        json::Value request = support::parse(QString::fromUtf8(body).replace(
            "{over}", QStringLiteral("%1.%2").arg(over / 100).arg(over % 100, 2, 10, QChar(u'0'))));
        // With a new key, the refusal cannot be the repeated answer to an earlier request.
        request["idempotency_key"] = freshKey();
        // The rows are written before the server is asked, so what is left to the worker goes into
        // the message only here.
        const std::string expected =
            message.replace("{left}", QString::fromStdString(left)).toStdString();

        AWAIT(refused, call("POST", "/workers/" + QString::number(worker) + "/advances", request,
                            user.toStdString()));
        QCOMPARE(refused.status, status);
        QCOMPARE(text(refused.body, "message"), expected);
        if (!field.isEmpty())
            QCOMPARE(text(refused.body["errors"], field.toUtf8().constData()), expected);
        // A refused advance takes nothing from what is left to the worker.
        QCOMPARE(availableTo(worker), left);
    }

    void theShiftsOutliveARestart() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Both servers get these arguments and so share the state file. With port 0 the second may
        // listen on another port, which is why its URL is read again.
        const QStringList arguments{"--port", "0", "--state", dir.filePath("state.json")};
        QProcess first;
        const QString base =
            support::startSampleServer(first, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        QVERIFY(!base.isEmpty());
        const auto shared = tokens;
        // signInAll overwrites the tokens of the shared server with those of this one. The guard
        // puts them back however the test ends, also when a failed check returns early.
        const auto restore = qScopeGuard([&] { tokens = shared; });
        QVERIFY(signInAll({"vendedor", "supervisor"}, base));

        // Caja 2 opened here, with a movement, a sale and an advance; Caja 1's made-up shift
        // closed; Caja Miraflores untouched.
        const json::Value spare = opened(spareRegister, "80", base);
        moved(spareRegister, "IN", "20", base);
        answer("POST", "/sales", saleAt(spareRegister), "vendedor", 201, base);
        const json::Value advance = {{"amount", "10"},
                                     {"source", "DRAWER"},
                                     {"cash_register_id", spareRegister},
                                     {"idempotency_key", freshKey()}};
        const json::Value given =
            answer("POST", "/workers/1/advances", advance, "supervisor", 201, base);
        const json::Value madeUp = cashRegister(madeUpRegister, base)["session"];
        const json::Value closedMadeUp = closed(madeUpRegister, "500", base);
        const json::Value untouched = cashRegister(2, base)["session"];
        // Taken after the movement, the sale and the advance, so it holds all that the second
        // server must give back for this shift.
        const json::Value spareBefore = shift(spare, base);
        const std::string available = availableTo(1, base);
        // This kills the process, which gets no chance to write on its way out, so what the second
        // server knows had to be in the file already.
        support::stopSampleServer(first);

        QProcess second;
        const QString again =
            support::startSampleServer(second, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        // Set before the URL is checked, so a failed start is stopped as well, and declared after
        // `second`, so it runs before that QProcess is destroyed.
        const auto stop = qScopeGuard([&] { support::stopSampleServer(second); });
        QVERIFY(!again.isEmpty());
        // The requests to the second server still carry the tokens the first one gave, so they
        // also show that the sign-ins outlive the restart.
        QCOMPARE(dump(shift(spare, again)), dump(spareBefore));
        QCOMPARE(dump(shift(madeUp, again)), dump(closedMadeUp));
        QCOMPARE(dump(cashRegister(madeUpRegister, again)["last_close"]),
                 dump({{"amount", "500.00"}, {"closed_by", "Pedro Condori"}}));
        QCOMPARE(cashRegister(2, again)["session"].value("id", 0), untouched.value("id", -1));
        QCOMPARE(availableTo(1, again), available);
        // The same body with the same key goes to the second server. It must know the key from the
        // state file and answer as the first did; the comparison of the shift that follows shows
        // that nothing was booked again.
        QCOMPARE(dump(answer("POST", "/workers/1/advances", advance, "supervisor", 201, again)),
                 dump(given));
        QCOMPARE(dump(shift(spare, again)), dump(spareBefore));

        // A new shift takes an id no earlier one holds, and new sales go to it.
        const json::Value next = opened(madeUpRegister, "100", again);
        for (const auto& earlier : {spare, madeUp, untouched})
            QVERIFY(next.value("id", 0) != earlier.value("id", 0));
        const json::Value sale =
            answer("POST", "/sales", saleAt(madeUpRegister), "vendedor", 201, again);
        // The request names only the register, so the server has to find the new shift by itself.
        QCOMPARE(dump(sale["cash_session"]["id"]), dump(next["id"]));
    }

    void aStateWithoutShiftsStillLoads() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString state = dir.filePath("state.json");
        const QStringList arguments{"--port", "0", "--state", state};
        QProcess first;
        const QString base =
            support::startSampleServer(first, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        QVERIFY(!base.isEmpty());
        const auto shared = tokens;
        const auto restore = qScopeGuard([&] { tokens = shared; });
        QVERIFY(signInAll({"vendedor"}, base));
        // The sale goes to the register whose open shift comes with the data, so that shift can be
        // there again when the saved shifts are gone.
        const json::Value sale =
            answer("POST", "/sales", saleAt(madeUpRegister), "vendedor", 201, base);
        // Stopped before the file is edited, so the server cannot write over the change.
        support::stopSampleServer(first);

        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        json::Value saved = json::Value::parse(file.readAll().toStdString());
        // A QFile that is already open cannot be opened again, so it is closed between reading and
        // writing.
        file.close();
        // Without this check a state that never had the key would go through unchanged, and the
        // test would prove nothing.
        QVERIFY(saved.contains("cash"));
        saved.erase("cash");
        // The text is shorter without "cash", so the old content has to go or its tail would
        // follow the new text.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(saved.dump()));
        file.close();

        // A state that did not load would have forgotten the token and the sale.
        QProcess second;
        const QString again =
            support::startSampleServer(second, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        const auto stop = qScopeGuard([&] { support::stopSampleServer(second); });
        QVERIFY(!again.isEmpty());
        const json::Value detail =
            answer("GET", "/sales/" + idText(sale), nullptr, "vendedor", 200, again);
        QCOMPARE(dump(detail["cash_session"]), dump(sale["cash_session"]));
        // The register must also show the sale's shift as its open one. The defaults differ, so
        // ids missing on both sides do not pass as equal.
        QCOMPARE(cashRegister(madeUpRegister, again)["session"].value("id", 0),
                 sale["cash_session"].value("id", -1));
    }
};

// The tests need an event loop for HTTP and the child process but no widgets, so a
// QCoreApplication is enough. The moc file is included here because the Q_OBJECT class is defined
// in a .cpp.
TENDAL_TEST_GUILESS_MAIN(TestSampleCash)
#include "tst_sample_cash.moc"
