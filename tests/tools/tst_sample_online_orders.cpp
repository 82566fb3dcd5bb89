// The sample server's online orders of the restaurant: each tray holds its statuses and the
// counts add up, the kitchen advances an order one step at a time, a supervisor cancels one with
// a reason (its sale too), and a restart keeps what changed.
#include "core/json/json_value.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/test_main.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <map>
#include <memory>
#include <set>

namespace {

using support::dump;
using support::text;

using Reply = support::RawReply;

// A page's orders without their times, which count from the server's start.
QString timeless(json::Value page) {
    // The page is a copy, so dropping the times here leaves the caller's orders whole for further
    // comparisons.
    for (json::Value& order : page["data"])
        order.erase("created");
    return dump(page["data"]);
}

// Each key serves as the tray's name in the query and as its entry in the counts. An order whose
// status is missing from its tray's set fails traysAndCounts.
const std::map<std::string, std::set<std::string>> trays{
    {"activos", {"NEW", "PREPARING", "DISPATCHED"}},
    {"entregados", {"DELIVERED"}},
    {"cancelados", {"CANCELLED"}},
    {"sin_pagar", {"PENDING_PAYMENT", "EXPIRED"}},
};

// The restaurant, where its seller and its administrator work.
const QString restaurant = QStringLiteral("2");

} // namespace

class TestSampleOnlineOrders : public QObject {
    Q_OBJECT
    std::unique_ptr<QNetworkAccessManager> manager;
    QProcess process;
    // Lives as long as the test object, so the state file survives a restart within one test and
    // would also leak into the next one if init did not delete it.
    QTemporaryDir dir;
    QString url;
    // Access tokens by user name, refreshed by signIn before each test. A name that is not in the
    // map sends no Authorization header.
    std::map<std::string, std::string> tokens;

    // Passes the same state file every time, which is what lets a second start pick up the changes
    // of the first. The port is chosen anew, so callers must store the returned address in url
    // again.
    QString start() {
        return support::startSampleServer(process, QStringLiteral(SAMPLE_SERVER_PATH),
                                          {"--port", "0", "--state", dir.filePath("state.json")});
    }

    // Sends one request as the given user for the restaurant and returns the body. A missing reply
    // or another status marks the test as failed and gives a null value. The calls made just for
    // their status, such as the 409 ones, rely on that check and ignore the result.
    json::Value answer(QString method, QString path, json::Value body, const std::string& user,
                       int expected) {
        support::RawHeaders headers;
        if (tokens.count(user))
            headers.append({"Authorization", "Bearer " + QByteArray::fromStdString(tokens[user])});
        headers.append({"x-organization-id", restaurant.toUtf8()});
        auto reply = support::awaitOrFail(support::sendRaw(manager.get(), method, QUrl(url + path),
                                                           std::move(body), std::move(headers)),
                                          __FILE__, __LINE__);
        // Status -1 in the message means that no reply came at all. The failure is recorded here,
        // but this return does not leave the test function, which goes on with the null value.
        if (!reply || reply->status != expected) {
            QTest::qFail(qPrintable(method + " " + path + " answered " +
                                    QString::number(reply ? reply->status : -1) + " " +
                                    (reply ? dump(reply->body) : QString())),
                         __FILE__, __LINE__);
            return {};
        }
        return reply->body;
    }

    bool signIn() {
        // Each password is the user's name followed by 123, so cajero signs in with cajero123. The
        // empty user name keeps an old token from being sent with the login.
        for (const std::string user : {"cajero", "soporte"}) {
            const json::Value login = answer(
                "POST", "/auth/login", {{"username", user}, {"password", user + "123"}}, "", 200);
            tokens[user] = text(login, "access_token");
            // Without this check a login that failed would surface later as puzzling refusals in
            // the test itself.
            if (tokens[user].empty())
                return false;
        }
        return true;
    }

    // Reads the first page, as the seller. The searches in firstOf therefore see no order beyond
    // that page.
    json::Value tray(const std::string& name) {
        return answer("GET", "/online-orders?page=1&bandeja=" + QString::fromStdString(name),
                      nullptr, "cajero", 200);
    }

    // The first order of the tray in that status (and way of delivery, when given).
    json::Value firstOf(const std::string& trayName, const std::string& status,
                        const std::string& method = {}) {
        const json::Value page = tray(trayName);
        for (const json::Value& order : page["data"])
            if (text(order, "status") == status &&
                (method.empty() || text(order, "delivery_method") == method))
                return order;
        // A null value stands for no match, which the callers can tell from an order with is_null.
        return {};
    }

    // For an order with id 7 and the action cancel this gives /online-orders/7/cancel. An order
    // without an id gives 0.
    QString path(const json::Value& order, const char* action) {
        return QStringLiteral("/online-orders/%1/%2").arg(order.value("id", qint64(0))).arg(action);
    }

private slots:
    void initTestCase() { manager = std::make_unique<QNetworkAccessManager>(); }

    // Runs before each test, so every test starts from the demo orders and may change them freely.
    void init() {
        QVERIFY(dir.isValid());
        // Must come before start, because the server is handed this file and would go on from the
        // previous test's orders.
        QFile::remove(dir.filePath("state.json"));
        url = start();
        QVERIFY(!url.isEmpty());
        QVERIFY(signIn());
    }

    // Qt calls this after each test, including one that stopped early at a failed check, so no
    // server is left running.
    void cleanup() { support::stopSampleServer(process); }

    // Each tray holds only its statuses, newest first, and every tray has a few orders.
    void traysAndCounts() {
        // Kept for the end of the test, where its counts must equal those sent with another tray:
        // the counts do not depend on which tray is asked for.
        const json::Value first = tray("activos");
        for (const auto& [name, statuses] : trays) {
            const json::Value page = tray(name);
            QVERIFY2(page["data"].size() >= 2, name.c_str());
            // The tray's count, the total and the rows received must agree, which also requires
            // the demo orders of each tray to fit on one page.
            QCOMPARE(page["counts"][name].get<qint64>(), qint64(page["data"].size()));
            QCOMPARE(page["total"].get<qint64>(), qint64(page["data"].size()));
            // Times are compared as text, and 9999 sorts after any present-day year, so the first
            // order passes. Equal times are allowed.
            QString previous = QStringLiteral("9999");
            for (const json::Value& order : page["data"]) {
                QVERIFY2(statuses.count(text(order, "status")), qPrintable(dump(order)));
                const QString created = QString::fromStdString(text(order, "created"));
                QVERIFY(created <= previous);
                previous = created;
                QVERIFY(!text(order, "total").empty());
                QVERIFY(order["lines"].is_array() && !order["lines"].empty());
            }
        }
        QCOMPARE(dump(first["counts"]), dump(tray("sin_pagar")["counts"]));
        // An unknown tray is an error with a message, not an empty page.
        QCOMPARE(answer("GET", "/online-orders?bandeja=otra", nullptr, "cajero", 400)["message"]
                     .is_string(),
                 true);
    }

    // A paid order points at a sale of the company, the same one on every read.
    void paidOrdersHaveTheirSale() {
        const json::Value delivered = tray("entregados");
        std::set<qint64> sales;
        for (const json::Value& order : delivered["data"]) {
            // Orders without a sale are skipped, and the check that the set is not empty keeps the
            // test from passing without having looked at one.
            if (!order["sale"].is_object())
                continue;
            const qint64 id = order["sale"]["id"].get<qint64>();
            sales.insert(id);
            const json::Value sale =
                answer("GET", "/sales/" + QString::number(id), nullptr, "cajero", 200);
            QCOMPARE(text(sale, "code"), text(order["sale"], "code"));
        }
        QVERIFY(!sales.empty());
        // Within one run of the server the times stand still, so the whole page can be compared,
        // sale ids included.
        QCOMPARE(dump(tray("entregados")), dump(delivered));
        const json::Value waiting = tray("sin_pagar");
        for (const json::Value& order : waiting["data"])
            QVERIFY(order["sale"].is_null());
    }

    // Pickup goes from preparing straight to delivered; delivery through dispatched. Only the
    // next step is taken, and the counts follow.
    void advancingOneStepAtATime() {
        const json::Value pickup = firstOf("activos", "NEW", "PICKUP");
        QVERIFY(!pickup.is_null());
        // Both counts are taken before the first change, to be compared after the order has gone
        // all the way.
        const qint64 attending = tray("activos")["counts"]["activos"].get<qint64>();
        const qint64 delivered = tray("activos")["counts"]["entregados"].get<qint64>();
        // A new order cannot jump to delivered, even for a pickup.
        answer("PATCH", path(pickup, "status"), {{"status", "DELIVERED"}}, "cajero", 409);
        QCOMPARE(
            text(answer("PATCH", path(pickup, "status"), {{"status", "PREPARING"}}, "cajero", 200),
                 "status"),
            std::string("PREPARING"));
        // Dispatching belongs to deliveries, so a pickup that is being prepared is refused it.
        answer("PATCH", path(pickup, "status"), {{"status", "DISPATCHED"}}, "cajero", 409);
        answer("PATCH", path(pickup, "status"), {{"status", "DELIVERED"}}, "cajero", 200);
        const json::Value counts = tray("activos")["counts"];
        // New and preparing orders share the active tray, so of the two accepted steps only the
        // last moves the order: one less active, one more delivered.
        QCOMPARE(counts["activos"].get<qint64>(), attending - 1);
        QCOMPARE(counts["entregados"].get<qint64>(), delivered + 1);

        const json::Value home = firstOf("activos", "PREPARING", "DELIVERY");
        QVERIFY(!home.is_null());
        // The step that was right for the pickup is refused here, because a delivery has to be
        // dispatched first.
        answer("PATCH", path(home, "status"), {{"status", "DELIVERED"}}, "cajero", 409);
        answer("PATCH", path(home, "status"), {{"status", "DISPATCHED"}}, "cajero", 200);
        answer("PATCH", path(home, "status"), {{"status", "DELIVERED"}}, "cajero", 200);
        // Delivered is final, and repeating the same status is a conflict rather than a silent
        // success.
        answer("PATCH", path(home, "status"), {{"status", "DELIVERED"}}, "cajero", 409);

        // Waiting for its payment, an order is not the kitchen's yet.
        const json::Value waiting = firstOf("sin_pagar", "PENDING_PAYMENT");
        QVERIFY(!waiting.is_null());
        // The order exists but is in the wrong state, hence 409; an unknown id in the next request
        // gives 404.
        answer("PATCH", path(waiting, "status"), {{"status", "PREPARING"}}, "cajero", 409);
        answer("PATCH", "/online-orders/999/status", {{"status", "PREPARING"}}, "cajero", 404);
    }

    // Only a supervisor cancels, with a reason of three characters or more; a paid order's sale
    // is cancelled with it.
    void cancelling() {
        const json::Value order = firstOf("activos", "NEW", "DELIVERY");
        QVERIFY(!order.is_null());
        QVERIFY(order["sale"].is_object());
        // Remembered now, so that the sale itself can be looked up after the order is cancelled.
        const qint64 sale = order["sale"]["id"].get<qint64>();
        answer("POST", path(order, "cancel"), {{"reason", "El cliente no contesta."}}, "cajero",
               403);
        // Four characters as sent, but two once the blanks around them are gone, so it is below
        // the minimum of three.
        answer("POST", path(order, "cancel"), {{"reason", " ok "}}, "soporte", 400);
        const json::Value cancelled =
            answer("POST", path(order, "cancel"), {{"reason", "  El cliente no contesta. "}},
                   "soporte", 200);
        QCOMPARE(text(cancelled, "status"), std::string("CANCELLED"));
        // The reason is kept without the blanks it was sent with.
        QCOMPARE(text(cancelled, "cancel_reason"), std::string("El cliente no contesta."));
        const json::Value detail =
            answer("GET", "/sales/" + QString::number(sale), nullptr, "cajero", 200);
        QCOMPARE(text(detail, "status"), std::string("CANCELLED"));
        // An order is cancelled once, and neither a cancelled nor a delivered one can be cancelled
        // afterwards.
        answer("POST", path(order, "cancel"), {{"reason", "Otra vez."}}, "soporte", 409);
        const json::Value delivered = firstOf("entregados", "DELIVERED");
        answer("POST", path(delivered, "cancel"), {{"reason", "Tarde."}}, "soporte", 409);
        // A waiting order has no sale to give back.
        const json::Value waiting = firstOf("sin_pagar", "PENDING_PAYMENT");
        answer("POST", path(waiting, "cancel"), {{"reason", "No pagó."}}, "soporte", 200);
    }

    void theChangesOutliveARestart() {
        const json::Value preparing = firstOf("activos", "PREPARING", "PICKUP");
        // Picked together with the other order before anything changes, so the two are different
        // orders in known states.
        const json::Value fresh = firstOf("activos", "NEW", "DELIVERY");
        QVERIFY(!preparing.is_null() && !fresh.is_null());
        answer("PATCH", path(preparing, "status"), {{"status", "DELIVERED"}}, "cajero", 200);
        answer("POST", path(fresh, "cancel"), {{"reason", "Pidió por error."}}, "soporte", 200);
        // Read after both changes and before the stop: these pages are what the restarted server
        // has to reproduce.
        const json::Value before = tray("cancelados");
        const json::Value delivered = tray("entregados");
        support::stopSampleServer(process);

        // The new process may listen on another port. There is no new sign-in, so the server must
        // also accept the tokens it gave out before the restart.
        url = start();
        QVERIFY(!url.isEmpty());
        QCOMPARE(timeless(tray("cancelados")), timeless(before));
        QCOMPARE(timeless(tray("entregados")), timeless(delivered));
        // The counts cover all the trays whichever is asked for, so those of the cancelled tray
        // can be compared with those of the active one.
        QCOMPARE(dump(tray("activos")["counts"]), dump(before["counts"]));
    }

    // The menu page builds its address from the restaurant's slug; its modules are on.
    void theRestaurantHasItsMenu() {
        const json::Value company = answer("GET", "/organizations/current", nullptr, "cajero", 200);
        QCOMPARE(text(company, "slug"), std::string("salteneria-el-prado"));
        const json::Value context = answer("GET", "/me/context", nullptr, "cajero", 200);
        const QString features = dump(context["features"]);
        QVERIFY2(features.contains("ONLINE_STORE") && features.contains("DIGITAL_MENU"),
                 qPrintable(features));
    }
};

TENDAL_TEST_GUILESS_MAIN(TestSampleOnlineOrders)
#include "tst_sample_online_orders.moc"
