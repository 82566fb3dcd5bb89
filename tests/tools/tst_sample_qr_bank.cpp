// The sample server's bank QR charges: a charge with a picture a reader can scan, its status and
// cancellation, the fault switch playing the bank (paying, with or without the sale booked,
// expiring, failing), the list of charges and what a supervisor does with a payment without sale.
#include "core/json/json_value.h"
#include "core/money.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/picture_files.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QImage>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <set>

namespace {

using support::text;

using Reply = support::RawReply;

// One coffee from the shop's counter, as checkout sends a bank-QR sale: no key, term or method.
json::Value qrSale(int quantity = 1) {
    json::Value sale = support::parse("{'branch_id': 1, 'warehouse_id': 1, 'cash_register_id': 1,"
                                      " 'customer_id': null, 'items': [{'product_id': 1}]}");
    // The quantity is the one thing the tests vary: one for an ordinary charge, a huge one to
    // exceed the stock, or all that is left of it.
    sale["items"][0]["quantity"] = quantity;
    return sale;
}

} // namespace

// Qt Test can hold this type in a data column only once it is declared as a metatype, and
// whatIsRefused and the last test use it so.
Q_DECLARE_METATYPE(json::Value)

class TestSampleQrBank : public QObject {
    Q_OBJECT
    std::unique_ptr<QNetworkAccessManager> manager;
    // One server serves the whole run, and Qt calls the tests in the order they are declared.
    // Charges, sales and stock used by one test are therefore seen by the later ones, so moving a
    // test can break its expected counts.
    QProcess process;
    QString url;
    // Access tokens by user name, filled by initTestCase.
    std::map<std::string, std::string> tokens;

    // Sends as the owner unless told otherwise. An empty user name sends no token, as the logins
    // and the fault switch do.
    QCoro::Task<Reply> call(QString method, QString path, json::Value body = nullptr,
                            std::string user = "dueno") {
        support::RawHeaders headers;
        if (!user.empty() && tokens.count(user))
            headers.append({"Authorization", "Bearer " + QByteArray::fromStdString(tokens[user])});
        return support::sendRaw(manager.get(), std::move(method), QUrl(url + path), std::move(body),
                                std::move(headers));
    }

    // A new pending charge's id, 0 after a failure.
    qint64 newCharge(const json::Value& sale = qrSale()) {
        // Anything but 201 fails the test and gives 0, which the callers check before they use the
        // id.
        auto created = support::awaitOrFail(call("POST", "/qr-charges", sale), __FILE__, __LINE__);
        if (!created || created->status != 201) {
            QTest::qFail("the charge was not created", __FILE__, __LINE__);
            return 0;
        }
        return created->body.value("id", qint64(0));
    }

    // Plays one bank event through the fault switch, without a token, and returns the answer. A
    // status other than the expected one fails the test, so a refusal is checked by passing 409.
    json::Value bank(const QString& action, qint64 charge, int expected = 200) {
        json::Value order = json::Value::object();
        order["bank"] = action.toStdString();
        // Zero leaves the charge out of the order, and the server then picks one itself.
        if (charge)
            order["charge"] = charge;
        auto played =
            support::awaitOrFail(call("POST", "/__faults", order, ""), __FILE__, __LINE__);
        if (!played || played->status != expected)
            QTest::qFail(
                qPrintable("the bank answered " + QString::number(played ? played->status : -1)),
                __FILE__, __LINE__);
        return played ? played->body : json::Value();
    }

    // Reads the charge afresh as the owner. A failed read gives a null value instead of failing
    // here, so it shows up in the caller's comparison.
    json::Value chargeNow(qint64 id) {
        auto read = support::awaitOrFail(call("GET", "/qr-charges/" + QString::number(id)),
                                         __FILE__, __LINE__);
        return read && read->status == 200 ? read->body : json::Value();
    }

private slots:
    void initTestCase() {
        manager = std::make_unique<QNetworkAccessManager>();
        url = support::startSampleServer(process, QStringLiteral(SAMPLE_SERVER_PATH),
                                         {"--port", "0"});
        QVERIFY(!url.isEmpty());
        // Three users for three points of view: the owner of the shop, a user of another company,
        // and a seller of the shop who lacks the supervisor's rights.
        for (const std::string user : {"dueno", "cajero", "vendedor"}) {
            json::Value login = json::Value::object();
            login["username"] = user;
            login["password"] = user + "123";
            AWAIT(signedIn, call("POST", "/auth/login", login, ""));
            QCOMPARE(signedIn.status, 200);
            tokens[user] = text(signedIn.body, "access_token");
        }
    }
    void cleanupTestCase() {
        support::stopSampleServer(process);
        manager.reset();
    }

    // Before anything else runs: the demo company starts with charges of every kind.
    void theListStartsWithTheDemoCharges() {
        AWAIT(all, call("GET", "/qr-charges?page=1&limit=20&sidx=created&sord=DESC"));
        QCOMPARE(all.status, 200);
        const json::Value rows = all.body["data"];
        // The default of -1 makes a missing field fail instead of passing for a count.
        QCOMPARE(all.body.value("pending_review", -1), 1);
        // The total equals the rows received only while the demo charges fit in this page of 20.
        QCOMPARE(all.body.value("total", -1), int(rows.size()));
        std::set<std::string> statuses;
        // The tilde sorts after digits, so the first row passes the comparison. The times are
        // compared as text and may be equal.
        std::string previous = "~";
        for (const json::Value& row : rows) {
            statuses.insert(text(row, "status"));
            // The picture comes with a single charge; the list leaves it out.
            QVERIFY(!row.contains("qr_image"));
            QVERIFY(text(row, "created") <= previous);
            previous = text(row, "created");
        }
        for (const char* status : {"PAID", "EXPIRED", "CANCELLED", "FAILED"})
            QVERIFY2(statuses.count(status), status);
        bool tiedToASale = false;
        for (const json::Value& row : rows)
            tiedToASale = tiedToASale || row["sale"].is_object();
        // At least one charge must lead to a sale; which one does not matter.
        QVERIFY(tiedToASale);
        // Another company sees none of them.
        AWAIT(other, call("GET", "/qr-charges", nullptr, "cajero"));
        QCOMPARE(other.body["data"].size(), std::size_t(0));
    }

    void theListFilters_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("status"); // every row's; "" any
        QTest::addColumn<bool>("reviewOnly");
        QTest::addColumn<int>("rows");
        // Three charges are paid and one of them has no sale, which is the row that the next
        // filter finds. These numbers hold only while no earlier test has added or settled a
        // charge.
        QTest::newRow("paid") << "status=PAID"
                              << "PAID" << false << 3;
        QTest::newRow("without sale") << "pending_review=true"
                                      << "PAID" << true << 1;
        // The filters are combined, not alternatives: a charge still pending has no payment to
        // review, so nothing is left.
        QTest::newRow("pending without sale") << "status=PENDING&pending_review=true"
                                              << "" << true << 0;
        // Two rows on the second page of two mean that there are at least four charges.
        QTest::newRow("second page of two") << "limit=2&page=2"
                                            << "" << false << 2;
    }
    void theListFilters() {
        QFETCH(QString, query);
        QFETCH(QString, status);
        QFETCH(bool, reviewOnly);
        AWAIT(page, call("GET", "/qr-charges?" + query));
        QCOMPARE(page.status, 200);
        QTEST(int(page.body["data"].size()), "rows");
        for (const json::Value& row : page.body["data"]) {
            if (!status.isEmpty())
                QCOMPARE(text(row, "status"), status.toStdString());
            if (reviewOnly)
                QCOMPARE(row.value("needs_review", false), true);
        }
        // The count ignores the filter: it stays 1 even in the row where the page is empty.
        QCOMPARE(page.body.value("pending_review", -1), 1);
    }

    // The payment without sale gets its sale once; a seller may not do it.
    void aPaymentWithoutSaleGetsItsSaleOnce() {
        AWAIT(waiting, call("GET", "/qr-charges?pending_review=true"));
        // This is the demo company's own charge. The test uses it up, so the list tests that
        // expect one payment to review have to run before it.
        QCOMPARE(waiting.body["data"].size(), std::size_t(1));
        const QString path = "/qr-charges/" +
                             QString::number(waiting.body["data"][0]["id"].get<qint64>()) +
                             "/register-sale";
        // The seller tries first, while the sale can still be booked, so the 403 is about the role
        // and not about the charge's state.
        AWAIT(seller, call("POST", path, nullptr, "vendedor"));
        QCOMPARE(seller.status, 403);
        AWAIT(booked, call("POST", path));
        QCOMPARE(booked.status, 200);
        // The default is true, so an answer without the field fails.
        QCOMPARE(booked.body.value("needs_review", true), false);
        const qint64 sale = booked.body["sale"].value("id", qint64(0));
        QVERIFY(sale > 0);
        AWAIT(detail, call("GET", "/sales/" + QString::number(sale)));
        QCOMPARE(detail.status, 200);
        // A second request must not book a second sale.
        AWAIT(again, call("POST", path));
        QCOMPARE(again.status, 409);
        AWAIT(after, call("GET", "/qr-charges"));
        // The counter has dropped from 1 to 0 because the payment now has its sale.
        QCOMPARE(after.body.value("pending_review", -1), 0);
    }

    void aSupervisorNotesWhatWasDone() {
        // Makes its own charge, since the previous test has settled the one from the demo data.
        const qint64 id = newCharge();
        QVERIFY(id);
        bank(QStringLiteral("pay-without-sale"), id);
        const QString path = "/qr-charges/" + QString::number(id);
        // Five characters as sent, but two without the blanks around them, which is too short for
        // a note.
        AWAIT(tooShort, call("POST", path + "/review", support::parse("{'note': '  ok '}")));
        QCOMPARE(tooShort.status, 422);
        AWAIT(seller, call("POST", path + "/review", support::parse("{'note': 'Se devolvió.'}"),
                           "vendedor"));
        QCOMPARE(seller.status, 403);
        AWAIT(noted, call("POST", path + "/review", support::parse("{'note': ' Se devolvió. '}")));
        QCOMPARE(noted.status, 200);
        // The note is stored without its outer blanks, together with who wrote it.
        QCOMPARE(text(noted.body, "review_note"), std::string("Se devolvió."));
        QVERIFY(!text(noted.body, "reviewed_by").empty());
        QCOMPARE(noted.body.value("needs_review", true), false);
        // A note closes the matter as a sale does, so the payment can no longer be turned into a
        // sale.
        AWAIT(register_, call("POST", path + "/register-sale"));
        QCOMPARE(register_.status, 409);
        AWAIT(unknown, call("POST", "/qr-charges/999/review", support::parse("{'note': 'Nada.'}")));
        QCOMPARE(unknown.status, 404);
    }

    void theSyncAsksAboutThePendingCharges() {
        const qint64 id = newCharge();
        QVERIFY(id);
        AWAIT(synced, call("POST", "/qr-charges/sync"));
        QCOMPARE(synced.status, 200);
        // At least one, because pending charges left by other tests would be asked about too.
        QVERIFY(synced.body.value("checked", 0) >= 1);
        // The bank has not been told to pay, so asking settles nothing and the charge stays
        // pending.
        QCOMPARE(synced.body.value("settled", -1), 0);
        QCOMPARE(text(chargeNow(id), "status"), std::string("PENDING"));
    }

    // The answer has what the dialog reads, and a picture whose code names the charge.
    void aChargeCarriesAScannablePicture() {
        // Taken before the request, so the time the request takes can only lengthen the measured
        // term.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        AWAIT(created, call("POST", "/qr-charges", qrSale(2)));
        QCOMPARE(created.status, 201);
        const json::Value& charge = created.body;
        QCOMPARE(text(charge, "status"), std::string("PENDING"));
        QCOMPARE(text(charge, "environment"), std::string("TEST"));
        QVERIFY(charge["sale"].is_null());
        const auto expires =
            QDateTime::fromString(QString::fromStdString(text(charge, "expires_at")), Qt::ISODate);
        QVERIFY(expires.isValid());
        // The term is 15 minutes, 900 seconds, and from 895 to 905 is accepted to allow for a slow
        // request and for rounding to whole seconds.
        QVERIFY(qAbs(before.secsTo(expires) - 15 * 60) <= 5);
        // With this option malformed text decodes to nothing, so the picture fails to load instead
        // of being read from damaged bytes.
        const QByteArray png =
            QByteArray::fromBase64(QByteArray::fromStdString(text(charge, "qr_image")),
                                   QByteArray::AbortOnBase64DecodingErrors);
        QImage picture;
        QVERIFY(picture.loadFromData(png, "PNG"));
        // An unreadable code becomes an empty string, which fails the next check.
        const QString code = support::readQrCode(picture).value_or(QString());
        QVERIFY2(code.contains(QString::fromStdString(text(charge, "transaction_id"))),
                 qPrintable(code));
        // The amount must appear in the code exactly as the answer writes it.
        QVERIFY(code.contains(QString::fromStdString(text(charge, "amount"))));

        // Read again, it is the same charge.
        const json::Value again = chargeNow(charge["id"].get<qint64>());
        QCOMPARE(again["id"], charge["id"]);
        QCOMPARE(again["amount"], charge["amount"]);
    }

    // A mixed payment charges only its QR part.
    void aMixedSaleChargesItsQrPart() {
        // A plain charge for the same item is made first to learn its price, so the test does not
        // depend on the catalog's figures.
        AWAIT(one, call("POST", "/qr-charges", qrSale()));
        QCOMPARE(one.status, 201);
        const money::Decimal total = money::toDecimal(text(one.body, "amount"));
        const money::Decimal cash = money::toDecimal("5");
        // If the item cost 12, cash would take 5 and the QR part would be 7, and the second charge
        // must be for 7. The two parts add up to the total.
        const money::Decimal qr = total - cash;
        json::Value mixed = qrSale();
        mixed["payments"] = json::Value::array();
        mixed["payments"].push_back({{"method", "CASH"}, {"amount", money::toJson(cash)}});
        mixed["payments"].push_back({{"method", "QR"}, {"amount", money::toJson(qr)}});
        AWAIT(part, call("POST", "/qr-charges", mixed));
        QCOMPARE(part.status, 201);
        QVERIFY(money::toDecimal(text(part.body, "amount")) == qr);
    }

    void whatIsRefused_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("path");
        QTest::addColumn<json::Value>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("a company without bank QR") << "cajero"
                                                   << "/qr-charges" << qrSale() << 422;
        QTest::newRow("no items") << "dueno"
                                  << "/qr-charges"
                                  << support::parse("{'branch_id': 1, 'warehouse_id': 1}") << 422;
        // Stock is checked when the charge is asked for, before there is anything to pay.
        QTest::newRow("more than the stock") << "dueno"
                                             << "/qr-charges" << qrSale(100000) << 422;
        QTest::newRow("an unknown charge") << "dueno"
                                           << "/qr-charges/9999" << json::Value() << 404;
        QTest::newRow("cancel an unknown charge")
            << "dueno"
            << "/qr-charges/9999/cancel" << json::Value() << 404;
    }
    void whatIsRefused() {
        QFETCH(QString, user);
        QFETCH(QString, path);
        QFETCH(json::Value, body);
        QFETCH(int, status);
        // The method follows from the path: creating and cancelling are POST, and a path such as
        // /qr-charges/9999 is read with GET. A new row for another action would need its ending
        // added here.
        const QString method = path.endsWith(u"/qr-charges") || path.endsWith(u"/cancel")
                                   ? QStringLiteral("POST")
                                   : QStringLiteral("GET");
        AWAIT(reply, call(method, path, body, user.toStdString()));
        QCOMPARE(reply.status, status);
        // Each refusal has to carry a text, not just a status.
        QVERIFY(!text(reply.body, "message").empty());
    }

    // Another company never sees a charge.
    void aChargeStaysInItsCompany() {
        const qint64 id = newCharge();
        QVERIFY(id);
        AWAIT(other, call("GET", "/qr-charges/" + QString::number(id), nullptr, "cajero"));
        // The answer is the same 404 as for a charge that does not exist, not a 403.
        QCOMPARE(other.status, 404);
    }

    void theBankPlays_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("sale");
        QTest::addColumn<bool>("review");
        QTest::addColumn<bool>("lastError");
        // The columns after the status say whether a sale is tied to the charge, whether it needs
        // review, and whether an error is recorded.
        QTest::newRow("pay") << "pay"
                             << "PAID" << true << false << false;
        QTest::newRow("pay without sale") << "pay-without-sale"
                                          << "PAID" << false << true << false;
        QTest::newRow("expire") << "expire"
                                << "EXPIRED" << false << false << false;
        QTest::newRow("fail") << "fail"
                              << "FAILED" << false << false << true;
    }
    void theBankPlays() {
        QFETCH(QString, action);
        QFETCH(QString, status);
        QFETCH(bool, sale);
        QFETCH(bool, review);
        QFETCH(bool, lastError);
        // Each row plays on a new charge, because a settled one cannot be played again.
        const qint64 id = newCharge();
        QVERIFY(id);
        const json::Value played = bank(action, id);
        QCOMPARE(played["charge"]["id"].get<qint64>(), id);
        const json::Value charge = chargeNow(id);
        QCOMPARE(QString::fromStdString(text(charge, "status")), status);
        QCOMPARE(charge["sale"].is_object(), sale);
        // The flag and its reason must come together, so both are compared with the same column.
        QCOMPARE(charge.value("needs_review", false), review);
        QCOMPARE(!text(charge, "review_reason").empty(), review);
        // Of the four outcomes, just the failed one leaves an error text.
        QCOMPARE(!text(charge, "last_error").empty(), lastError);
        if (sale) {
            // Booked as POST /sales books it, paid by QR.
            AWAIT(booked,
                  call("GET", "/sales/" + QString::number(charge["sale"]["id"].get<qint64>())));
            QCOMPARE(booked.status, 200);
            QCOMPARE(text(booked.body, "code"), text(charge["sale"], "code"));
            QCOMPARE(text(booked.body, "payment_method"), std::string("QR"));
        }
        // A settled charge is answered as it stands when cancelled, and the bank cannot play it
        // again.
        AWAIT(cancelled, call("POST", "/qr-charges/" + QString::number(id) + "/cancel"));
        // Cancelling a settled charge is not an error: the answer is 200 and the status stays, for
        // example, PAID.
        QCOMPARE(cancelled.status, 200);
        QCOMPARE(QString::fromStdString(text(cancelled.body, "status")), status);
        // The bank, in contrast, is refused with 409 whatever the charge's final status is.
        bank(QStringLiteral("pay"), id, 409);
    }

    void aPendingChargeIsCancelled() {
        const qint64 id = newCharge();
        QVERIFY(id);
        AWAIT(cancelled, call("POST", "/qr-charges/" + QString::number(id) + "/cancel"));
        QCOMPARE(cancelled.status, 200);
        QCOMPARE(text(cancelled.body, "status"), std::string("CANCELLED"));
        // Read again, to see that the cancellation was stored and not merely echoed.
        QCOMPARE(text(chargeNow(id), "status"), std::string("CANCELLED"));
        // A payment arriving after the cancellation is refused, so the charge cannot become paid.
        bank(QStringLiteral("pay"), id, 409);
    }

    // Without a charge named the bank pays the newest one still waiting.
    void theBankFindsTheNewestPendingCharge() {
        // Created one after the other, so the second is the newest. Charges that earlier tests
        // left pending are older and do not disturb the choice.
        const qint64 older = newCharge();
        const qint64 newer = newCharge();
        QVERIFY(older && newer);
        const json::Value played = bank(QStringLiteral("expire"), 0);
        QCOMPARE(played["charge"]["id"].get<qint64>(), newer);
        // The older charge shows that one order from the bank touches a single charge.
        QCOMPARE(text(chargeNow(older), "status"), std::string("PENDING"));
    }

    // Stock sold meanwhile: the bank's payment arrives but the sale cannot be booked.
    void aPaymentWhoseSaleIsRefusedNeedsReview() {
        AWAIT(stock, call("GET", "/products?warehouse_id=1&search=caf-500"));
        QCOMPARE(stock.status, 200);
        // The stock is sent as decimal text and cut to whole units. The test needs this product to
        // be the one qrSale sells.
        const int left = int(std::stod(text(stock.body["data"][0], "stock")));
        QVERIFY(left > 0);
        // Both charges are accepted because a charge does not reserve stock. With 8 left, one is
        // made for 8 and another for 1.
        const qint64 all = newCharge(qrSale(left));
        const qint64 one = newCharge(qrSale(1));
        QVERIFY(all && one);
        // The order matters: paying the large charge books its sale and empties the stock, so the
        // second payment arrives with nothing left to sell.
        bank(QStringLiteral("pay"), all);
        bank(QStringLiteral("pay"), one);
        const json::Value charge = chargeNow(one);
        QCOMPARE(text(charge, "status"), std::string("PAID"));
        // The money has arrived, so the charge counts as paid although it has no sale, and the
        // review flag is what keeps it from being forgotten.
        QVERIFY(charge["sale"].is_null());
        QCOMPARE(charge.value("needs_review", false), true);
        // The stock of this product is used up from here on, so a test that creates a charge has
        // to be declared before this one.
        QVERIFY2(QString::fromStdString(text(charge, "review_reason")).contains(u"stock"),
                 text(charge, "review_reason").c_str());
    }

    void theSwitchRefusesAnUnknownBankOrder_data() {
        QTest::addColumn<json::Value>("order");
        QTest::addColumn<int>("status");
        // An action the bank does not know is a bad request, 400; a known action on a charge that
        // does not exist is 404.
        QTest::newRow("unknown action") << support::parse("{'bank': 'refund', 'charge': 1}") << 400;
        // The number has to stay above the ids handed out during the run.
        QTest::newRow("unknown charge") << support::parse("{'bank': 'pay', 'charge': 777}") << 404;
    }
    void theSwitchRefusesAnUnknownBankOrder() {
        QFETCH(json::Value, order);
        QFETCH(int, status);
        AWAIT(reply, call("POST", "/__faults", order, ""));
        QCOMPARE(reply.status, status);
        QVERIFY(!text(reply.body, "message").empty());
    }
};

TENDAL_TEST_MAIN(TestSampleQrBank)
#include "tst_sample_qr_bank.moc"
