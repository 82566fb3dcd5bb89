// The sample server's actions on a booked sale: a supervisor cancels it and its stock goes back,
// and the payment method of a cash sale of an open shift is corrected; both outlive a restart.
#include "core/json/json_value.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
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

// The calendar day four hours behind UTC, whatever zone the machine is set to: at 02:30 UTC on the
// 10th this is still the 9th. The date filters below use it, so a list asked for "today" and one
// asked for "up to yesterday" do not overlap.
QDate businessToday() {
    return QDateTime::currentDateTimeUtc().toOffsetFromUtc(-4 * 3600).date();
}

// A cash sale at the seller's own counter, with its open register; `patch` changes it.
json::Value saleBy(const std::string& seller, const char* patch = "{}") {
    // Any seller other than "cajero" gets the first company's counter, so a new user of another
    // company needs a branch of its own here.
    json::Value sale = support::parse(
        seller == "cajero" ? "{'branch_id': 3, 'warehouse_id': 4, 'cash_register_id': 3,"
                             " 'items': [{'product_id': 10, 'quantity': 1}]}"
                           : "{'branch_id': 1, 'warehouse_id': 1, 'cash_register_id': 1,"
                             " 'items': [{'product_id': 1, 'quantity': 1}]}");
    sale["payment_term"] = "CASH";
    sale["payment_method"] = "CASH";
    // The patch works on top-level keys: a value replaces or adds the whole entry, and null
    // removes it. So {'items': [...]} swaps the full list instead of merging lines, and
    // {'cash_register_id': null} sends a sale with no such key, not one with a null in it.
    const json::Value changes = support::parse(patch);
    for (const auto& [key, value] : changes.items())
        if (value.is_null())
            sale.erase(key);
        else
            sale[key] = value;
    // Set after the patch, so no patch can fix it. A fresh key for each body keeps two otherwise
    // equal sales from looking like one request sent twice.
    sale["idempotency_key"] = QUuid::createUuid().toString(QUuid::Id128).toStdString();
    return sale;
}

// The company a seller's sale belongs to, as the header value that lets a canceller from elsewhere
// act in it.
QString organizationOf(const std::string& user) {
    return user == "cajero" ? QStringLiteral("2") : QStringLiteral("1");
}

} // namespace

// One server runs for the whole class and keeps the sales and stock of earlier tests, so tests
// compare before and after instead of expecting absolute figures. Requests go through call(),
// which answer() waits for and checks; the short helpers after it add the path, body and expected
// status. Tests that need a restart start servers of their own and pass their address as `base`.
class TestSampleSaleActions : public QObject {
    Q_OBJECT
    std::unique_ptr<QNetworkAccessManager> manager;
    // The shared server, started in initTestCase() and stopped in cleanupTestCase(); the restart
    // tests use local processes instead.
    QProcess process;
    QString url;
    std::map<std::string, std::string> tokens; // of the shared server's users

    // As `user` (in `organization`, else the user's default company) on the server at `base`.
    QCoro::Task<Reply> call(QString method, QString path, json::Value body, std::string user,
                            QString organization = {}, QString base = {}) {
        // A user with no token, such as the empty name used for signing in, sends no Authorization
        // header. The lookup by count() also keeps tokens[user] from adding an empty entry for
        // that name.
        support::RawHeaders headers;
        if (tokens.count(user))
            headers.append({"Authorization", "Bearer " + QByteArray::fromStdString(tokens[user])});
        // Without this header the server falls back on the user's default company, so an empty
        // organization is a real choice and not an omission.
        if (!organization.isEmpty())
            headers.append({"x-organization-id", organization.toUtf8()});
        // This function is no coroutine: it hands on the task of sendRaw(), so the token and
        // address are read when call() is invoked, even if the task is awaited later.
        return support::sendRaw(manager.get(), std::move(method),
                                QUrl((base.isEmpty() ? url : base) + path), std::move(body),
                                std::move(headers));
    }

    // Each call's answer, or a failed test and null.
    json::Value answer(QString method, QString path, json::Value body, const std::string& user,
                       int expected, QString organization = {}, QString base = {}) {
        // Blocks until the reply is there, which lets the tests read as plain sequential code.
        auto reply = support::awaitOrFail(
            call(method, path, std::move(body), user, organization, base), __FILE__, __LINE__);
        // QVERIFY and QCOMPARE return from a void function and cannot be used in a helper with a
        // result. qFail() records the failure but lets execution go on, so callers that need the
        // value check it for null. The reported location is this helper's, hence the method and
        // path in the message; status -1 stands for no reply at all.
        if (!reply || reply->status != expected) {
            QTest::qFail(qPrintable(method + " " + path + " answered " +
                                    QString::number(reply ? reply->status : -1) + " " +
                                    (reply ? dump(reply->body) : QString())),
                         __FILE__, __LINE__);
            return {};
        }
        return reply->body;
    }
    // Expects 201, so it suits only sales the server must accept.
    json::Value posted(const std::string& seller, const char* patch = "{}", QString base = {}) {
        return answer("POST", "/sales", saleBy(seller, patch), seller, 201, {}, base);
    }
    // The organization has no default, so each caller decides in which company the canceller acts;
    // {} means the canceller's own.
    json::Value cancelled(const json::Value& sale, const std::string& by, QString organization,
                          QString base = {}) {
        return answer("POST", "/sales/" + idText(sale) + "/cancel",
                      {{"reason", "Venta registrada dos veces."}}, by, 200, organization, base);
    }
    // Sends no organization, so the user must belong to the company of the sale.
    json::Value corrected(const json::Value& sale, const std::string& by, const char* method,
                          QString base = {}) {
        return answer("POST", "/sales/" + idText(sale) + "/payment-method",
                      {{"payment_method", method}}, by, 200, {}, base);
    }
    // Reads the sale afresh from the server, which is how the tests tell a stored change from one
    // that was only echoed in an answer.
    json::Value detail(const json::Value& sale, const std::string& user, QString organization = {},
                       QString base = {}) {
        return answer("GET", "/sales/" + idText(sale), nullptr, user, 200, organization, base);
    }
    // The first sale of the list with that query.
    json::Value firstListed(const QString& query, const std::string& user, QString base = {}) {
        // An empty list is no failure here: it gives null, and the caller decides whether a sale
        // had to be there.
        const json::Value list = answer("GET", "/sales?" + query, nullptr, user, 200, {}, base);
        return list["data"].empty() ? json::Value() : list["data"][0];
    }
    // The stock of the first product found, as the counter reads it.
    std::string stockOf(const std::string& user, int warehouse, const QString& search,
                        QString base = {}) {
        // The figure stays text and is compared only for equality. If nothing matches the search
        // the result is empty, which would make two failed lookups look equal; a test that also
        // expects a difference in between catches that.
        const json::Value page = answer(
            "GET", "/products?warehouse_id=" + QString::number(warehouse) + "&search=" + search,
            nullptr, user, 200, {}, base);
        return page["data"].empty() ? std::string() : text(page["data"][0], "stock");
    }
    // The name a sale shows for who acted on it.
    std::string nameOf(const std::string& user) {
        // Asks the shared server, with the token held for that user now, so it is not for use
        // while `tokens` belongs to another server.
        const json::Value profile = answer("GET", "/me/profile", nullptr, user, 200);
        return text(profile, "name") + " " + text(profile, "last_name");
    }
    // Stores the tokens under the user's name, so signing in to a second server replaces those of
    // the shared one. A test that does so must put the old map back.
    bool signInAll(const std::vector<std::string>& users, QString base = {}) {
        for (const std::string& user : users) {
            // Sent with an empty user, so no older token goes along with the sign-in.
            const json::Value login =
                answer("POST", "/auth/login", {{"username", user}, {"password", user + "123"}}, "",
                       200, {}, base);
            tokens[user] = text(login, "access_token");
            if (tokens[user].empty())
                return false;
        }
        return true;
    }
    // A made-up sale of today's open shift paid in cash, in the user's company.
    json::Value todaysCashSale(const std::string& user, QString base = {}) {
        // The same day bounds the list at both ends. Ascending order with the first row taken
        // relies on made-up sales coming ahead of the ones the tests post during the day.
        const QString today = businessToday().toString(Qt::ISODate);
        const json::Value head = firstListed("limit=100&sord=ASC&status=ISSUED&payment_term=CASH"
                                             "&from=" +
                                                 today + "&to=" + today,
                                             user, base);
        // The list row only serves to find the sale; the full record is read by its id, since
        // callers look at its shift and paid amount. A null row is passed on as it is.
        return head.is_null() ? head : detail(head, user, {}, base);
    }

private slots:
    void initTestCase() {
        manager = std::make_unique<QNetworkAccessManager>();
        // Port 0 lets the system pick a free port, so parallel runs do not collide; the address to
        // use is the one returned.
        url = support::startSampleServer(process, QStringLiteral(SAMPLE_SERVER_PATH),
                                         {"--port", "0"});
        QVERIFY(!url.isEmpty());
        // Must follow the start, since signing in needs `url`. A failure here keeps the test
        // functions from running, so they can count on a token for each of these users.
        QVERIFY(signInAll({"dueno", "supervisor", "vendedor", "consulta", "cajero", "superadmin"}));
    }
    void cleanupTestCase() {
        support::stopSampleServer(process);
        manager.reset();
    }

    void aCancellationGivesTheStockBack_data() {
        // The cells of each row must follow the order and types of these columns. A bare string
        // literal is streamed as a QString, which is why the byte array cells are wrapped by hand.
        QTest::addColumn<QByteArray>("seller");
        QTest::addColumn<QByteArray>("canceller");
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<int>("warehouse");
        QTest::addColumn<QString>("product"); // searched for its stock
        QTest::newRow("the shop's supervisor")
            << QByteArray("vendedor") << QByteArray("supervisor")
            << QByteArray("[{'product_id': 1, 'quantity': 3}]") << 1 << "caf-500";
        // The combo's drinks came out of the stock with the one sold apart.
        QTest::newRow("the restaurant's owner, a combo")
            << QByteArray("cajero") << QByteArray("dueno")
            << QByteArray("[{'product_id': 45, 'quantity': 1}, {'product_id': 40, 'quantity': 1}]")
            << 4 << "gaseosa";
        // Here the canceller acts in the shop's company by the organization header, which the test
        // derives from the seller.
        QTest::newRow("the platform's super admin")
            << QByteArray("vendedor") << QByteArray("superadmin")
            << QByteArray("[{'product_id': 1, 'quantity': 1}]") << 1 << "caf-500";
    }
    void aCancellationGivesTheStockBack() {
        QFETCH(QByteArray, seller);
        QFETCH(QByteArray, canceller);
        QFETCH(QByteArray, items);
        QFETCH(int, warehouse);
        QFETCH(QString, product);
        const QString organization = organizationOf(seller.toStdString());
        // Read before the sale is posted, since this is the figure the cancellation has to
        // restore.
        const std::string before = stockOf(seller.toStdString(), warehouse, product);
        const QByteArray patch = "{'items': " + items + "}";
        const json::Value sale = posted(seller.toStdString(), patch.constData());
        QVERIFY(!sale.is_null());
        // Proves that the sale took stock. Without it, a server that never touched the stock would
        // pass the equality check after the cancellation.
        QVERIFY(stockOf(seller.toStdString(), warehouse, product) != before);

        // Written out instead of using cancelled(), because the reason carries spaces at both
        // ends: it must come back trimmed.
        const json::Value answered = answer("POST", "/sales/" + idText(sale) + "/cancel",
                                            {{"reason", "  El cliente devolvió el producto.  "}},
                                            canceller.toStdString(), 200, organization);
        QCOMPARE(text(answered, "status"), std::string("CANCELLED"));
        QCOMPARE(text(answered, "cancel_reason"), std::string("El cliente devolvió el producto."));
        QCOMPARE(text(answered, "cancelled_by"), nameOf(canceller.toStdString()));
        // A time written without a zone would parse as local time and fail the UTC check. The
        // difference is taken as absolute, so a clock reading slightly ahead is accepted as well
        // as one behind, within a minute.
        const QDateTime at = QDateTime::fromString(
            QString::fromStdString(text(answered, "cancelled_at")), Qt::ISODateWithMs);
        QVERIFY(at.isValid() && at.timeSpec() == Qt::UTC);
        QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        QCOMPARE(stockOf(seller.toStdString(), warehouse, product), before);
        // Compares the whole record, read by the seller, with the canceller's answer, so any field
        // that differs between the two fails the test.
        QCOMPARE(dump(detail(sale, seller.toStdString())), dump(answered));
        // Searching by the code together with the status shows that the list filter sees the new
        // status too; a match by code alone would not.
        const json::Value listed =
            firstListed("status=CANCELLED&search=" + QString::fromStdString(text(sale, "code")),
                        seller.toStdString());
        QCOMPARE(dump(listed["id"]), dump(sale["id"]));
    }

    void aCancellationIsRefused_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("sale"); // "posted", "unknown", "other company", "twice"
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        const QString supervisorOnly = QStringLiteral("Solo un supervisor puede anular ventas.");
        const QString noReason = QStringLiteral("Escribe el motivo de la anulación.");
        const QByteArray reason("{'reason': 'Error en el cobro.'}");
        QTest::newRow("by a seller") << QByteArray("vendedor") << QByteArray("posted") << reason
                                     << 403 << supervisorOnly << QString();
        QTest::newRow("by a viewer") << QByteArray("consulta") << QByteArray("posted") << reason
                                     << 403 << supervisorOnly << QString();
        // "  ab  " has six characters but two once trimmed, so the length that counts is the
        // trimmed one.
        QTest::newRow("a reason short once trimmed")
            << QByteArray("supervisor") << QByteArray("posted")
            << QByteArray("{'reason': '  ab  '}") << 400 << noReason << "reason";
        QTest::newRow("no reason") << QByteArray("supervisor") << QByteArray("posted")
                                   << QByteArray("{}") << 400 << noReason << "reason";
        // As text, 12345 would be longer than the refused "ab"; it is turned down for its type.
        QTest::newRow("a reason that is no text")
            << QByteArray("supervisor") << QByteArray("posted") << QByteArray("{'reason': 12345}")
            << 400 << noReason << "reason";
        QTest::newRow("an unknown sale") << QByteArray("supervisor") << QByteArray("unknown")
                                         << reason << 404 << "La venta no existe." << QString();
        // Expects the same status and message as the unknown sale, so the answer does not tell
        // that the sale exists elsewhere.
        QTest::newRow("another company's sale")
            << QByteArray("supervisor") << QByteArray("other company") << reason << 404
            << "La venta no existe." << QString();
        QTest::newRow("cancelled twice")
            << QByteArray("supervisor") << QByteArray("twice") << reason << 409
            << "La venta ya está anulada." << QString();
    }
    void aCancellationIsRefused() {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, sale);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, field);
        // The id stays as it is only for the "unknown" row; the other rows replace the target with
        // a sale that exists.
        json::Value target = {{"id", 999999999}};
        if (sale == "posted" || sale == "twice")
            target = posted("vendedor");
        if (sale == "other company")
            target = posted("cajero");
        // This first cancellation must succeed, and it runs before the stock is read. With 10 in
        // stock, the sale leaves 9 and the cancellation 10, so `before` is 10; a second giving
        // back would make it 11 and fail the test.
        if (sale == "twice")
            QVERIFY(!cancelled(target, "supervisor", {}).is_null());
        const std::string before = stockOf("vendedor", 1, "caf-500");

        // Uses call() directly because answer() would report a refusal without handing over its
        // body for the checks below.
        AWAIT(refused, call("POST", "/sales/" + idText(target) + "/cancel",
                            support::parse(QString::fromUtf8(body)), user.toStdString()));
        QCOMPARE(refused.status, status);
        QCOMPARE(text(refused.body, "message"), message.toStdString());
        // Only the rows about the reason name a field; for them the same message must also appear
        // under that field in `errors`.
        if (!field.isEmpty())
            QCOMPARE(text(refused.body["errors"], field.toUtf8().constData()),
                     message.toStdString());
        // This watches the shop's warehouse, so for the other company's sale it shows only that
        // the shop's stock did not move.
        QCOMPARE(stockOf("vendedor", 1, "caf-500"), before);
        // A refused cancellation must leave the sale as issued. The "twice" row is left out
        // because its sale was rightly cancelled beforehand.
        if (sale == "posted")
            QCOMPARE(text(detail(target, "vendedor"), "status"), std::string("ISSUED"));
    }

    void aCashSaleOfAnOpenShiftTakesAnotherMethod() {
        const json::Value sale = posted("vendedor");
        QVERIFY(!sale.is_null());
        // The seller corrects this one and a supervisor the next, so both roles are covered.
        const json::Value card = corrected(sale, "vendedor", "CARD");
        QCOMPARE(text(card, "payment_method"), std::string("CARD"));
        QCOMPARE(card["payment_corrections"].size(), std::size_t(1));
        const json::Value correction = card["payment_corrections"][0];
        QCOMPARE(text(correction, "from_method"), std::string("CASH"));
        QCOMPARE(text(correction, "to_method"), std::string("CARD"));
        QCOMPARE(text(correction, "created_by"), nameOf("vendedor"));
        QVERIFY(QDateTime::fromString(QString::fromStdString(text(correction, "created")),
                                      Qt::ISODateWithMs)
                    .isValid());
        // The stored sale must match the answer in full, including the correction just added.
        QCOMPARE(dump(detail(sale, "vendedor")), dump(card));

        // Another correction adds to the first; the list shows the method of now.
        const json::Value qr = corrected(sale, "supervisor", "QR");
        // The history is a chain in order of time: CASH to CARD, then CARD to QR. The first entry
        // must stay byte for byte as it was, and the second must start from the method the first
        // one left.
        QCOMPARE(qr["payment_corrections"].size(), std::size_t(2));
        QCOMPARE(dump(qr["payment_corrections"][0]), dump(correction));
        QCOMPARE(text(qr["payment_corrections"][1], "from_method"), std::string("CARD"));
        const json::Value listed =
            firstListed("search=" + QString::fromStdString(text(sale, "code")), "vendedor");
        QCOMPARE(text(listed, "payment_method"), std::string("QR"));
    }

    void aCorrectionIsRefused_data() {
        // Rows with status 400 fail on the new method itself, using a plain cash sale. Rows with
        // 409 ask for a method that is accepted elsewhere, so the state of the sale is what
        // refuses them.
        QTest::addColumn<QByteArray>("sale"); // how the sale is made
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString closed = QStringLiteral("El turno de esa venta ya se cerró.");
        const QString invalid = QStringLiteral("El medio de pago no es válido.");
        QTest::newRow("mixed as the new method") << QByteArray("cash") << "MIXED" << 400 << invalid;
        QTest::newRow("offline QR as the new method")
            << QByteArray("cash") << "QR_OFFLINE" << 400 << invalid;
        // A null QString becomes an empty string in the body, so this row tests an empty method
        // and not an absent key.
        QTest::newRow("no method") << QByteArray("cash") << QString() << 400 << invalid;
        QTest::newRow("lower case") << QByteArray("cash") << "card" << 400 << invalid;
        // The target is a cash sale, so CASH is a valid method that changes nothing; it counts as
        // a conflict and not as bad input.
        QTest::newRow("the method it has")
            << QByteArray("cash") << "CASH" << 409 << "La venta ya tiene ese medio de pago.";
        QTest::newRow("a cancelled sale")
            << QByteArray("cancelled") << "CARD" << 409 << "La venta está anulada.";
        QTest::newRow("a shift of an earlier day")
            << QByteArray("earlier") << "CARD" << 409 << closed;
        QTest::newRow("no shift") << QByteArray("no register") << "CARD" << 409 << closed;
        QTest::newRow("on credit") << QByteArray("credit") << "CARD" << 409
                                   << "Solo se corrige el medio de pago de una venta al contado.";
        QTest::newRow("paid by a bank QR charge") << QByteArray("bank QR") << "CASH" << 409
                                                  << "Un cobro QR del banco no se puede corregir.";
        QTest::newRow("paid in parts")
            << QByteArray("mixed") << "CASH" << 409 << "Un pago mixto no se puede corregir.";
        QTest::newRow("paid by the offline QR")
            << QByteArray("offline QR") << "CASH" << 409
            << "Un cobro por QR sin conexión no se puede corregir.";
        QTest::newRow("an unknown sale")
            << QByteArray("unknown") << "CARD" << 404 << "La venta no existe.";
        QTest::newRow("another company's sale")
            << QByteArray("other company") << "CARD" << 404 << "La venta no existe.";
    }
    void aCorrectionIsRefused() {
        QFETCH(QByteArray, sale);
        QFETCH(QString, method);
        QFETCH(int, status);
        QFETCH(QString, message);
        json::Value target = {{"id", 999999999}};
        if (sale == "cash" || sale == "cancelled")
            target = posted("vendedor");
        if (sale == "cancelled")
            QVERIFY(!cancelled(target, "supervisor", {}).is_null());
        // The tests post their sales today, so a list ending yesterday yields a made-up one. If
        // there is none, the target is null and the check further down stops the test.
        if (sale == "earlier")
            target = firstListed("payment_term=CASH&status=ISSUED&to=" +
                                     businessToday().addDays(-1).toString(Qt::ISODate),
                                 "vendedor");
        // Null removes the register from the body, giving a sale with no shift. It is refused with
        // the same message as a shift that has closed.
        if (sale == "no register")
            target = posted("vendedor", "{'cash_register_id': null}");
        // Only the term changes: the body still says CASH as its method, so the refusal has to
        // come from the term.
        if (sale == "credit")
            target = posted("vendedor", "{'payment_term': 'CREDIT', 'customer_id': 2}");
        if (sale == "mixed")
            target =
                posted("vendedor", "{'payment_method': 'MIXED', 'payments': [{'method': "
                                   "'CASH', 'amount': 20}, {'method': 'CARD', 'amount': 25}]}");
        if (sale == "offline QR")
            target = posted("vendedor", "{'payment_method': 'QR_OFFLINE'}");
        if (sale == "other company")
            target = posted("cajero");
        // Such a sale is not posted directly. A charge is created, the bank is made to pay it
        // through the test server's fault endpoint, and reading the charge afterwards gives the
        // sale that came of it.
        if (sale == "bank QR") {
            json::Value charge = saleBy("vendedor");
            // A charge takes the branch, register and items of a sale but is sent without its
            // payment fields and key.
            for (const char* key : {"payment_term", "payment_method", "idempotency_key"})
                charge.erase(key);
            const json::Value created = answer("POST", "/qr-charges", charge, "vendedor", 201);
            answer("POST", "/__faults", {{"bank", "pay"}, {"charge", created["id"]}}, "", 200);
            const json::Value paid =
                answer("GET", "/qr-charges/" + idText(created), nullptr, "vendedor", 200);
            target = detail(paid["sale"], "vendedor");
            // Makes sure the sale really carries the bank's charge; otherwise the refusal could be
            // for another reason.
            QVERIFY(!text(target["qr_charge"], "transaction_id").empty());
        }
        QVERIFY(!target.is_null());
        // A made-up sale may carry corrections of its own already.
        const json::Value corrections =
            status == 409 ? detail(target, "vendedor")["payment_corrections"] : json::Value();

        AWAIT(refused, call("POST", "/sales/" + idText(target) + "/payment-method",
                            {{"payment_method", method.toStdString()}}, "vendedor"));
        QCOMPARE(refused.status, status);
        QCOMPARE(text(refused.body, "message"), message.toStdString());
        if (status == 400)
            QCOMPARE(text(refused.body["errors"], "payment_method"), message.toStdString());
        // A refusal must leave no trace in the history, so the list is compared with the one read
        // earlier and not with an empty one.
        if (status == 409)
            QCOMPARE(detail(target, "vendedor")["payment_corrections"], corrections);
    }

    void theOpenShiftOfTodayGaveChange_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::newRow("shop") << QByteArray("vendedor");
        QTest::newRow("restaurant") << QByteArray("cajero");
    }
    // What the sales screens show of a shift still open and of credit.
    void theOpenShiftOfTodayGaveChange() {
        QFETCH(QByteArray, user);
        const json::Value sale = todaysCashSale(user.toStdString());
        QVERIFY(!sale.is_null());
        // The sale was selected by its payment term alone, so the method has to be checked
        // separately.
        QCOMPARE(text(sale, "payment_method"), std::string("CASH"));
        QCOMPARE(text(sale["cash_session"], "status"), std::string("OPEN"));
        // Strictly greater, because change is what is tested: a total of 45 paid with exactly 45
        // would fail.
        QVERIFY2(cents(sale["paid_amount"]) > cents(sale["total"]), qPrintable(dump(sale)));
        const json::Value credit = firstListed(
            "payment_term=CREDIT&to=" + businessToday().addDays(-1).toString(Qt::ISODate),
            user.toStdString());
        QVERIFY(QDate::fromString(QString::fromStdString(text(credit, "due_date")), Qt::ISODate)
                    .isValid());
    }

    void theChangesOutliveARestart() {
        // Declared before both processes, so it is destroyed after them and the state file
        // outlives the servers that use it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Both runs get the same arguments, and the shared state path is what links them. With
        // port 0 the second run may listen elsewhere, so its own address must be used after the
        // restart.
        const QStringList arguments{"--port", "0", "--state", dir.filePath("state.json")};
        QProcess first;
        const QString base =
            support::startSampleServer(first, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        QVERIFY(!base.isEmpty());
        const auto shared = tokens;
        // Runs on every way out, including the early return of a failed check. Without it, later
        // tests would send this server's tokens to the shared one.
        const auto restore = qScopeGuard([&] { tokens = shared; });
        QVERIFY(signInAll({"supervisor", "vendedor"}, base));

        // Posted ones and made-up ones, each cancelled and corrected.
        std::vector<json::Value> sales = {posted("vendedor", "{}", base),
                                          posted("vendedor", "{}", base),
                                          todaysCashSale("vendedor", base),
                                          firstListed("status=ISSUED&sord=ASC", "vendedor", base)};
        // Checked before the changes, since each of them reads the id of its sale.
        for (const auto& sale : sales)
            QVERIFY(!sale.is_null());
        // Each sale is replaced by the answer to its change, so the vector holds what the
        // restarted server must show. The four must be different sales: a later change to an
        // earlier one would make its expected record stale.
        sales[0] = cancelled(sales[0], "supervisor", {}, base);
        sales[1] = corrected(sales[1], "vendedor", "CARD", base);
        sales[2] = corrected(sales[2], "vendedor", "BANK_TRANSFER", base);
        sales[3] = cancelled(sales[3], "supervisor", {}, base);
        // Taken after the last change and before the stop, so it includes what both cancellations
        // gave back.
        const std::string stock = stockOf("vendedor", 1, "caf-500", base);
        // The first server must be gone before the second starts, as both work on the same state
        // file.
        support::stopSampleServer(first);

        QProcess second;
        const QString again =
            support::startSampleServer(second, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        // Declared after the process it stops, so it runs first on the way out and the server is
        // shut down before its QProcess is destroyed.
        const auto stop = qScopeGuard([&] { support::stopSampleServer(second); });
        QVERIFY(!again.isEmpty());
        for (const auto& sale : sales) {
            // There is no new sign-in after the restart: the old token must still be accepted, so
            // this read also proves that sessions were kept.
            const json::Value now = detail(sale, "vendedor", {}, again);
            for (const char* key : {"code", "status", "cancelled_at", "cancelled_by",
                                    "cancel_reason", "payment_method", "payment_corrections"})
                QCOMPARE(dump(now[key]), dump(sale[key]));
        }
        // The cancelled sales must also be found through the status filter, not just by their id.
        for (const auto& sale : {sales[0], sales[3]}) {
            const json::Value listed =
                firstListed("status=CANCELLED&search=" + QString::fromStdString(text(sale, "code")),
                            "vendedor", again);
            QCOMPARE(dump(listed["id"]), dump(sale["id"]));
        }
        QCOMPARE(stockOf("vendedor", 1, "caf-500", again), stock);
    }

    void aStateWithoutChangedSalesStillLoads() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString state = dir.filePath("state.json");
        const QStringList arguments{"--port", "0", "--state", state};
        QProcess first;
        const QString base =
            support::startSampleServer(first, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        QVERIFY(!base.isEmpty());
        // As in the test above, the tokens of the shared server are put aside and come back on any
        // exit.
        const auto shared = tokens;
        const auto restore = qScopeGuard([&] { tokens = shared; });
        QVERIFY(signInAll({"vendedor"}, base));
        const json::Value sale = posted("vendedor", "{}", base);
        QVERIFY(!sale.is_null());
        // The file is read and rewritten only once the server has stopped, so the two do not work
        // on it at the same time.
        support::stopSampleServer(first);

        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        json::Value saved = json::Value::parse(file.readAll().toStdString());
        // Closing is needed before the file can be opened again for writing with the same object.
        file.close();
        // Keeps the test honest: if the section were missing or renamed, the erase would do
        // nothing and the load would prove nothing.
        QVERIFY(saved["sales"].contains("amended"));
        saved["sales"].erase("amended");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(saved.dump()));
        // Flushes the buffered text to disk before the second server reads it.
        file.close();

        // A state that did not load would have forgotten the token and the sale.
        QProcess second;
        const QString again =
            support::startSampleServer(second, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        const auto stop = qScopeGuard([&] { support::stopSampleServer(second); });
        QVERIFY(!again.isEmpty());
        // Takes both the token from before the restart and the stored sale, so it fails if either
        // was lost.
        QCOMPARE(text(detail(sale, "vendedor", {}, again), "code"), text(sale, "code"));
    }
};

// The class is declared with Q_OBJECT in a source file, so the moc output has to be included below
// for its slots to be found and linked.
TENDAL_TEST_GUILESS_MAIN(TestSampleSaleActions)
#include "tst_sample_sale_actions.moc"
