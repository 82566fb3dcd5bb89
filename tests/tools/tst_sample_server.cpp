/*
 * Runs the sample server as a separate process and checks its HTTP replies: sign-in, roles and
 * companies, sales and their history, stock, products, password changes and the fault switch. One
 * long-lived server, started in initTestCase, answers the requests that name no base URL. Tests
 * that change passwords, count exact stock or switch faults on start a server of their own and
 * pass its URL to each call. Sales booked on the shared server stay there, so tests on it compare
 * counts before and after instead of fixed totals. Most slots read their rows from the slot of the
 * same name ending in _data.
 */
#include "core/json/json_value.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/test_main.h"

#include "support/sample_server_process.h"
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrlQuery>
#include <QUuid>

#include "support/plain_text.h"
#include "support/raw_request.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

using support::cents;
using support::dump;
using support::text;

using Reply = support::RawReply;
using Headers = support::RawHeaders;

QCoro::Task<Reply> send(QNetworkAccessManager* manager, QString method, QUrl url, json::Value body,
                        Headers headers) {
    return support::sendRaw(manager, std::move(method), std::move(url), std::move(body),
                            std::move(headers));
}

Headers bearer(const std::string& token, const QByteArray& organization = {}) {
    Headers headers{{"Authorization", "Bearer " + QByteArray::fromStdString(token)}};
    // Without the header the server answers for the user's default company. For dueno that is
    // company 1, and bearer(token, "2") moves the same token to company 2.
    if (!organization.isEmpty())
        headers.append({"x-organization-id", organization});
    return headers;
}

std::string newKey() {
    // Id128 gives 32 hexadecimal digits without braces or dashes. Each call makes a new key, so
    // two sales with keys from here are two sales to the server.
    return QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

QStringList keysOf(const json::Value& object) {
    // The keys come in the order in which the object yields them. A QCOMPARE on the result
    // therefore checks the order of the fields as well as their names, and fails on an additional
    // field too.
    QStringList keys;
    for (const auto& [key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

// Every demo password is the user name followed by "123".
QByteArray passwordOf(const QByteArray& username) {
    return username + "123";
}

// A sale that the server accepts for the user's default company; tests patch it.
json::Value validSale(const QByteArray& username) {
    // cajero works in company 2, so that sale needs a branch, warehouse, register and product from
    // there. Any other name gets the ids of company 1, which makes this wrong for a user whose
    // default company is neither.
    json::Value sale = json::Value::parse(
        username == "cajero"
            ? R"({"branch_id":3,"warehouse_id":4,"cash_register_id":3,"customer_id":null,)"
              R"("items":[{"product_id":10,"quantity":1}]})"
            : R"({"branch_id":1,"warehouse_id":1,"cash_register_id":1,"customer_id":null,)"
              R"("items":[{"product_id":1,"quantity":1}]})");
    // The key is new on each call. A test that repeats a sale has to keep the returned value and
    // send it twice; calling validSale again would book a second one.
    sale["idempotency_key"] = newKey();
    sale["payment_term"] = "CASH";
    sale["payment_method"] = "CASH";
    return sale;
}

// JSON text, so that a failed comparison shows both values.
json::Value nullOr(int value) {
    // The data tables write 0 where the server sends null: nullOr(3) becomes 3 and nullOr(0)
    // becomes null. A real 0 cannot be expected through this function.
    return value ? json::Value(value) : json::Value();
}
json::Value nullOr(const QString& value) {
    return value.isEmpty() ? json::Value() : json::Value(value.toStdString());
}

// Business time of the demo companies.
QDate businessDay(const json::Value& sale) {
    // The shift to UTC-4 has to come before the date is taken. A sale issued at 02:30 UTC on 2 May
    // was made at 22:30 on 1 May, and belongs to that day.
    return QDateTime::fromString(QString::fromStdString(text(sale, "issued_at")), Qt::ISODateWithMs)
        .toOffsetFromUtc(-4 * 3600)
        .date();
}

QDate businessToday() {
    // Uses the same offset as businessDay, so the two can be compared on a machine in any time
    // zone.
    return QDateTime::currentDateTimeUtc().toOffsetFromUtc(-4 * 3600).date();
}

// Keeps the order of the sales, so comparing two results also checks how the lists are sorted.
QList<qint64> idsOf(const std::vector<json::Value>& sales) {
    QList<qint64> ids;
    for (const auto& sale : sales)
        ids.append(sale["id"].get<qint64>());
    return ids;
}

QString startServer(QProcess& process, const QStringList& arguments) {
    // Returns the base URL of the started server, or an empty string when it did not print its
    // listening line. Callers pass port 0, which lets the system pick a free port, so several
    // servers can run side by side.
    return support::startSampleServer(process, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
}

// A server of one test's own, whose stock starts as the data files say: the sales of the other
// tests lower the stock of the shared one.
struct OwnServer {
    // process must stay declared before base: members are initialised in the order of declaration,
    // and the initialiser of base starts the process. The destructor body runs before the members
    // are destroyed, so the server is stopped while the QProcess still exists.
    QProcess process;
    QString base = startServer(process, {"--port", "0"});
    ~OwnServer() { support::stopSampleServer(process); }
};

} // namespace

// QtTest runs the private slots in the order of their declaration, all on one object. Sales booked
// by an earlier slot are therefore in the shared server's lists when a later slot reads them, and
// no slot may count on a list as it was at the start.
class TestSampleServer : public QObject {
    Q_OBJECT
    QProcess process;
    // The address of the shared server. An empty base argument in the helpers below stands for
    // this one.
    QString baseUrl;
    std::unique_ptr<QNetworkAccessManager> manager;

    QCoro::Task<Reply> call(QString method, QString path, json::Value body = nullptr,
                            Headers headers = {}, QString base = {}) {
        // A test with its own server has to pass base in every call. If it is forgotten, the
        // request goes to the shared server, which does not know the other server's token and
        // answers 401.
        return send(manager.get(), method, QUrl((base.isEmpty() ? baseUrl : base) + path),
                    std::move(body), std::move(headers));
    }
    QCoro::Task<Reply> signIn(QByteArray username, QByteArray password, QString base = {}) {
        // Sends no bearer, so the reply depends on the name and password alone. Each successful
        // call gives a new pair of tokens to work with.
        return call("POST", "/auth/login",
                    {{"username", username.toStdString()}, {"password", password.toStdString()}},
                    {}, base);
    }

    // The access token of a user of the long-lived server, or empty after a failure.
    std::string accessTokenOf(const QByteArray& username) {
        // passwordOf is the password at the start of a server. That holds on the shared one
        // because the tests that change a password do so on servers of their own.
        auto reply =
            support::awaitOrFail(signIn(username, passwordOf(username)), __FILE__, __LINE__);
        if (!reply)
            return {};
        const std::string token = text(reply->body, "access_token");
        // qFail records the failure but does not leave the running slot, and QVERIFY cannot be
        // used here because it returns without a value. The caller therefore has to test for an
        // empty token and return by itself.
        if (reply->status != 200 || token.empty())
            QTest::qFail(qPrintable("cannot sign in as " + username), __FILE__, __LINE__);
        return reply->status == 200 ? token : std::string();
    }

    // Sales booked so far in the user's default company, -1 when the list fails.
    qint64 bookedSales(const std::string& token) {
        // Reads the total that the server reports with the first page instead of counting rows, so
        // one request is enough however long the list is. Callers check for -1 before they
        // compare.
        auto reply =
            support::awaitOrFail(call("GET", "/sales", nullptr, bearer(token)), __FILE__, __LINE__);
        if (!reply || reply->status != 200 || !reply->body["total"].is_number_integer())
            return -1;
        return reply->body["total"].get<qint64>();
    }

    // Every sale of the list with that query, page after page; empty after a failure.
    std::vector<json::Value> allSales(const std::string& token, QString query = {},
                                      const QByteArray& organization = {}, QString base = {}) {
        std::vector<json::Value> sales;
        // Pages count from 1. With 230 sales at 100 a page, pageCount is 3 and the loop returns
        // after the third page. With no sales it returns after the first, since page 1 is already
        // at or past the count.
        for (int page = 1;; ++page) {
            // The query is appended as it stands, so the caller must have encoded it for a URL. An
            // empty one leaves only a trailing "&".
            auto reply = support::awaitOrFail(
                call("GET", "/sales?limit=100&page=" + QString::number(page) + "&" + query, nullptr,
                     bearer(token, organization), base),
                __FILE__, __LINE__);
            // The pages read so far are dropped, so a caller never compares a partial list. The
            // failure is already recorded at that point, and the caller sees an empty vector.
            if (!reply || reply->status != 200) {
                QTest::qFail("the sales list failed", __FILE__, __LINE__);
                return {};
            }
            for (const auto& sale : reply->body["data"])
                sales.push_back(sale);
            if (page >= reply->body["pageCount"].get<int>())
                return sales;
        }
    }

    // The whole sale, or null after a failure.
    json::Value detailOf(const std::string& token, const json::Value& id,
                         const QByteArray& organization = {}) {
        // The id is taken as JSON, straight from a reply. dump() writes a number as bare digits,
        // which fit into the path.
        auto reply = support::awaitOrFail(call("GET", "/sales/" + QString::fromStdString(id.dump()),
                                               nullptr, bearer(token, organization)),
                                          __FILE__, __LINE__);
        if (!reply || reply->status != 200)
            QTest::qFail("the sale detail failed", __FILE__, __LINE__);
        return reply && reply->status == 200 ? reply->body : json::Value();
    }

    // The owner's access token on another server, or empty after a failure.
    std::string ownerTokenAt(const QString& base) {
        // A refused sign-in is not reported here, unlike in accessTokenOf. Callers have to check
        // with QVERIFY that the token is not empty.
        auto reply =
            support::awaitOrFail(signIn("dueno", passwordOf("dueno"), base), __FILE__, __LINE__);
        return reply ? text(reply->body, "access_token") : std::string();
    }

    // The stock of the one product that code finds, in warehouse 1: "null" for one that counts
    // none; empty after a failure.
    QString stockOf(const std::string& token, const QString& code, const QString& base) {
        auto reply = support::awaitOrFail(
            call("GET", "/products?warehouse_id=1&search=" + code, nullptr, bearer(token), base),
            __FILE__, __LINE__);
        // The search must find exactly one product, or the stock read below could be another
        // product's. The empty string returned here differs from "null", so it cannot pass for a
        // service that counts no stock.
        if (!reply || reply->status != 200 || reply->body["data"].size() != 1)
            return {};
        // The server sends stock as decimal text, such as "50.5", and null for a product that
        // keeps none. Both become text here, so one column of a data table can expect either.
        const json::Value& stock = reply->body["data"][0]["stock"];
        return stock.is_string() ? QString::fromStdString(stock.get<std::string>())
                                 : QStringLiteral("null");
    }

private slots:
    void initTestCase() {
        baseUrl = startServer(process, {"--port", "0"});
        // QtTest runs no test slot after a failure in initTestCase, so the slots below need not
        // check baseUrl again.
        QVERIFY2(!baseUrl.isEmpty(), "the sample server did not print its listening line");
        manager = std::make_unique<QNetworkAccessManager>();
    }
    void cleanupTestCase() {
        // The manager goes first, so its connections are closed before the server they lead to is
        // stopped.
        manager.reset();
        support::stopSampleServer(process);
    }

    void signInGivesTokensOrASpanishMessage_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // A wrong password and an unknown user get the same status and the same words, so the
        // reply does not tell whether a user name exists.
        const QString wrong = QStringLiteral("Usuario o contraseña incorrectos.");
        QTest::newRow("right password")
            << QByteArray("dueno") << QByteArray("dueno123") << 200 << QString();
        QTest::newRow("wrong password")
            << QByteArray("dueno") << QByteArray("dueno124") << 401 << wrong;
        QTest::newRow("another user's password")
            << QByteArray("vendedor") << QByteArray("dueno123") << 401 << wrong;
        QTest::newRow("unknown user")
            << QByteArray("nadie") << QByteArray("nadie123") << 401 << wrong;
        // An empty password is refused as an incomplete request, with 400, before it counts as a
        // wrong one. aPasswordChangeIsRefused relies on this difference.
        QTest::newRow("no password") << QByteArray("dueno") << QByteArray() << 400
                                     << QStringLiteral("Escribe tu usuario y tu contraseña.");
    }
    void signInGivesTokensOrASpanishMessage() {
        QFETCH(QByteArray, username);
        QFETCH(QByteArray, password);
        QFETCH(int, status);
        QFETCH(QString, message);
        AWAIT(reply, signIn(username, password));
        QCOMPARE(reply.status, status);
        if (status != 200) {
            // An error body repeats the HTTP status as statusCode, next to a message for the user.
            // It must hold no token, not even an empty one.
            QCOMPARE(QString::fromStdString(text(reply.body, "message")), message);
            QCOMPARE(dump(reply.body["statusCode"]), dump(status));
            QVERIFY(!reply.body.contains("access_token"));
            return;
        }
        const std::string access = text(reply.body, "access_token");
        const std::string refresh = text(reply.body, "refresh_token");
        QVERIFY(!access.empty());
        QVERIFY(!refresh.empty());
        QVERIFY(access != refresh);
        // The token is tried out and not only looked at: the context it opens has to name the user
        // who signed in.
        AWAIT(context, call("GET", "/me/context", nullptr, bearer(access)));
        QCOMPARE(context.status, 200);
        QCOMPARE(QByteArray::fromStdString(text(context.body, "username")), username);
    }

    void contextFollowsTheUser_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<int>("organizationId");
        QTest::addColumn<QString>("orgRole"); // empty for none
        QTest::addColumn<QStringList>("platformRoles");
        QTest::addColumn<int>("branchId"); // 0 for none
        QTest::addColumn<bool>("mustChangePassword");
        QTest::addColumn<QString>("vertical");
        QTest::newRow("owner") << QByteArray("dueno") << 1 << "OWNER" << QStringList() << 0 << false
                               << "RETAIL";
        QTest::newRow("admin") << QByteArray("admin") << 1 << "ADMIN" << QStringList() << 0 << false
                               << "RETAIL";
        QTest::newRow("supervisor") << QByteArray("supervisor") << 1 << "SUPERVISOR"
                                    << QStringList() << 0 << false << "RETAIL";
        QTest::newRow("seller bound to a branch")
            << QByteArray("vendedor") << 1 << "SELLER" << QStringList() << 1 << false << "RETAIL";
        QTest::newRow("viewer") << QByteArray("consulta") << 1 << "VIEWER" << QStringList() << 0
                                << false << "RETAIL";
        QTest::newRow("seller of the restaurant")
            << QByteArray("cajero") << 2 << "SELLER" << QStringList() << 3 << false << "GASTRONOMY";
        QTest::newRow("new password demanded")
            << QByteArray("nuevo") << 1 << "SELLER" << QStringList() << 2 << true << "RETAIL";
        // A user with only a platform role is still placed in company 1, but with a null orgRole.
        // The empty string in this row becomes that null through nullOr.
        QTest::newRow("super admin without company")
            << QByteArray("superadmin") << 1 << "" << QStringList{"SUPER_ADMIN"} << 0 << false
            << "RETAIL";
        // Here a platform role and a company role meet. The user is placed in company 2, where the
        // ADMIN role is held, and both roles are reported.
        QTest::newRow("support with a company role")
            << QByteArray("soporte") << 2 << "ADMIN" << QStringList{"SUPPORT"} << 0 << false
            << "GASTRONOMY";
    }
    void contextFollowsTheUser() {
        QFETCH(QByteArray, username);
        QFETCH(int, organizationId);
        QFETCH(QString, orgRole);
        QFETCH(QStringList, platformRoles);
        QFETCH(int, branchId);
        QFETCH(bool, mustChangePassword);
        QFETCH(QString, vertical);
        const std::string token = accessTokenOf(username);
        if (token.empty())
            return; // accessTokenOf reported why
        AWAIT(reply, call("GET", "/me/context", nullptr, bearer(token)));
        QCOMPARE(reply.status, 200);
        const json::Value& c = reply.body;
        // The list has to match exactly, so adding, removing or moving a field in the server's
        // reply means changing it here as well.
        QCOMPARE(keysOf(c),
                 QStringList({"userId", "username", "organizationId", "orgRole", "platformRoles",
                              "branchId", "serviceStatus", "serviceNote", "mustChangePassword",
                              "features", "qrConfigured", "serviceUntil", "vertical"}));
        QVERIFY(c["userId"].is_number_integer());
        QCOMPARE(QByteArray::fromStdString(text(c, "username")), username);
        QCOMPARE(dump(c["organizationId"]), dump(organizationId));
        QCOMPARE(dump(c["orgRole"]), dump(nullOr(orgRole)));
        QStringList roles;
        for (const auto& role : c["platformRoles"])
            roles.append(QString::fromStdString(role.get<std::string>()));
        QCOMPARE(roles, platformRoles);
        QCOMPARE(dump(c["branchId"]), dump(nullOr(branchId)));
        QCOMPARE(dump(c["mustChangePassword"]), dump(mustChangePassword));
        QCOMPARE(QString::fromStdString(text(c, "vertical")), vertical);
        QCOMPARE(text(c, "serviceStatus"), std::string("ACTIVE"));
        QVERIFY(c["qrConfigured"].is_boolean());
        // The features belong to the company, not to the role: every user of company 1 gets the
        // first list. Discount codes, branches and the offline QR are found only there, the online
        // store and the digital menu only in company 2. The arrays are compared as text, so their
        // order matters.
        const json::Value features =
            organizationId == 1
                ? json::Value{"INVENTORY",      "CASH_REGISTER", "QR_PAYMENTS",
                              "STAFF",          "EXPENSES",      "DISCOUNT_CODES",
                              "MIXED_PAYMENTS", "BRANCHES",      "OFFLINE_QR"}
                : json::Value{"INVENTORY", "CASH_REGISTER",  "QR_PAYMENTS",  "STAFF",
                              "EXPENSES",  "MIXED_PAYMENTS", "ONLINE_STORE", "DIGITAL_MENU"};
        QCOMPARE(dump(c["features"]), dump(features));
    }

    void companyHeaderIsHonoured_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QByteArray>("organization");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("orgRole"); // when 200; empty for none
        // The same token serves both companies of this user, and the header alone decides which
        // one a request is about.
        QTest::newRow("owner switches to the second company")
            << QByteArray("dueno") << QByteArray("2") << 200 << "OWNER";
        QTest::newRow("seller asks for a foreign company")
            << QByteArray("vendedor") << QByteArray("2") << 403 << "";
        QTest::newRow("restaurant seller asks for the shop")
            << QByteArray("cajero") << QByteArray("1") << 403 << "";
        // For a user without a platform role, an unknown company gives the same 403 as a foreign
        // one, so the reply does not show which ids exist. Staff may enter any company, and so get
        // 404 for this id in a row further down.
        QTest::newRow("unknown company") << QByteArray("vendedor") << QByteArray("99") << 403 << "";
        QTest::newRow("super admin in any company")
            << QByteArray("superadmin") << QByteArray("2") << 200 << "";
        QTest::newRow("support in its own company")
            << QByteArray("soporte") << QByteArray("2") << 200 << "ADMIN";
        // The ADMIN role is held in company 2 only. In company 1 the platform role opens the door,
        // but orgRole is null.
        QTest::newRow("support in another company")
            << QByteArray("soporte") << QByteArray("1") << 200 << "";
        QTest::newRow("staff asks for an unknown company")
            << QByteArray("superadmin") << QByteArray("99") << 404 << "";
        // A header that is no number is refused as malformed with 400, even for a user who belongs
        // to both companies.
        QTest::newRow("not a number") << QByteArray("dueno") << QByteArray("dos") << 400 << "";
    }
    void companyHeaderIsHonoured() {
        QFETCH(QByteArray, username);
        QFETCH(QByteArray, organization);
        QFETCH(int, status);
        QFETCH(QString, orgRole);
        const std::string token = accessTokenOf(username);
        if (token.empty())
            return; // accessTokenOf reported why
        // Both paths are asked with the same header, because each has to apply the rule. If only
        // one did, a client could show one company's name over another's data.
        AWAIT(context, call("GET", "/me/context", nullptr, bearer(token, organization)));
        AWAIT(company, call("GET", "/organizations/current", nullptr, bearer(token, organization)));
        QCOMPARE(context.status, status);
        QCOMPARE(company.status, status);
        if (status != 200) {
            QVERIFY(!text(context.body, "message").empty());
            return;
        }
        // toInt cannot fail here: the rows that expect 200 hold digits, and "dos" has returned
        // above.
        QCOMPARE(dump(context.body["organizationId"]), dump(organization.toInt()));
        QCOMPARE(dump(context.body["orgRole"]), dump(nullOr(orgRole)));
        QCOMPARE(dump(company.body["id"]), dump(organization.toInt()));
    }

    void currentCompanyHasTheCompanyKeys() {
        const std::string token = accessTokenOf("dueno");
        if (token.empty())
            return;
        AWAIT(reply, call("GET", "/organizations/current", nullptr, bearer(token)));
        QCOMPARE(reply.status, 200);
        const QStringList keys = keysOf(reply.body);
        // Here the keys only have to be present, in any order, and other fields may join them.
        // That is looser than the exact lists used for the context and the profile.
        for (const char* key :
             {"slug", "operations_started_at", "created", "id", "name", "currency", "logo_url",
              "cover_url", "suspended_at", "uses_product_codes", "uses_brands", "payment_methods",
              "period_start_day", "offline_qr_url", "legal_name", "contact_phone", "whatsapp_phone",
              "tax_rate"})
            QVERIFY2(keys.contains(QLatin1String(key)), key);
        // The features come with /me/context and are not repeated in the company's own record.
        QVERIFY(!keys.contains("password") && !keys.contains("features"));
        QCOMPARE(dump(reply.body["id"]), dump(1));
        QCOMPARE(text(reply.body, "currency"), std::string("BOB"));
        QCOMPARE(dump(reply.body["period_start_day"]), dump(1));
        QVERIFY(!text(reply.body, "slug").empty());
    }

    void myCompanies_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QStringList>("companies"); // "id role default"
        // Each company is written as one line. Id 1 with role OWNER and is_default true gives "1
        // OWNER default"; without the default mark the line ends after the role.
        QTest::newRow("owner of two")
            << QByteArray("dueno") << QStringList{"1 OWNER default", "2 OWNER"};
        QTest::newRow("seller of one") << QByteArray("cajero") << QStringList{"2 SELLER default"};
        // This user's context names company 1, but that is no membership, so the list of companies
        // is empty.
        QTest::newRow("staff without company") << QByteArray("superadmin") << QStringList();
    }
    void myCompanies() {
        QFETCH(QByteArray, username);
        QFETCH(QStringList, companies);
        const std::string token = accessTokenOf(username);
        if (token.empty())
            return; // accessTokenOf reported why
        AWAIT(reply, call("GET", "/me/organizations", nullptr, bearer(token)));
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.body.is_array());
        QStringList seen;
        for (const auto& entry : reply.body) {
            QCOMPARE(keysOf(entry), QStringList({"id", "name", "role", "slug", "logo_url",
                                                 "currency", "is_default"}));
            QString line = QString::number(entry["id"].get<int>()) + " " +
                           QString::fromStdString(text(entry, "role"));
            // Compares the JSON value itself with true, so a null or a missing mark simply leaves
            // the word out instead of throwing.
            if (entry["is_default"] == true)
                line += " default";
            seen.append(line);
        }
        QCOMPARE(seen, companies);
    }

    void everyCompanyIsForStaffOnly_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<int>("status");
        QTest::newRow("super admin") << QByteArray("superadmin") << 200;
        QTest::newRow("support") << QByteArray("soporte") << 200;
        // Owning both demo companies is not enough: the full list asks for a platform role, and a
        // company role of any rank gets 403.
        QTest::newRow("owner") << QByteArray("dueno") << 403;
        QTest::newRow("seller") << QByteArray("vendedor") << 403;
    }
    void everyCompanyIsForStaffOnly() {
        QFETCH(QByteArray, username);
        QFETCH(int, status);
        const std::string token = accessTokenOf(username);
        if (token.empty())
            return; // accessTokenOf reported why
        AWAIT(reply, call("GET", "/organizations/select-data", nullptr, bearer(token)));
        QCOMPARE(reply.status, status);
        if (status != 200) {
            QVERIFY(!text(reply.body, "message").empty());
            return;
        }
        QList<int> ids;
        for (const auto& company : reply.body)
            ids.append(company["id"].get<int>());
        QCOMPARE(ids, QList<int>({1, 2}));
    }

    void profileOfTheSignedInUser() {
        const std::string token = accessTokenOf("vendedor");
        if (token.empty())
            return;
        AWAIT(reply, call("GET", "/me/profile", nullptr, bearer(token)));
        QCOMPARE(reply.status, 200);
        // The exact list keeps roles, branch and company out of the profile; a client reads those
        // from the context.
        QCOMPARE(keysOf(reply.body), QStringList({"id", "username", "name", "last_name", "email",
                                                  "mobile", "avatar_url"}));
        QCOMPARE(text(reply.body, "username"), std::string("vendedor"));
        QCOMPARE(text(reply.body, "name"), std::string("Pedro"));
        QVERIFY(!reply.body.contains("password"));
    }

    void guardedPathsNeedALiveBearer_data() {
        QTest::addColumn<QByteArray>("authorization"); // empty for no header
        QTest::newRow("no header") << QByteArray();
        QTest::newRow("empty bearer") << QByteArray("Bearer ");
        QTest::newRow("unknown token") << QByteArray("Bearer 0123456789abcdef");
        // The scheme is checked as well: a header that is present but not a bearer counts as no
        // sign-in.
        QTest::newRow("other scheme") << QByteArray("Basic ZHVlbm86ZHVlbm8xMjM=");
    }
    void guardedPathsNeedALiveBearer() {
        QFETCH(QByteArray, authorization);
        const Headers headers =
            authorization.isEmpty() ? Headers() : Headers{{"Authorization", authorization}};
        // One path of each kind is enough to show that the check is not tied to a single handler.
        for (const char* path : {"/me/context", "/me/profile", "/sales"}) {
            AWAIT(reply, call("GET", path, nullptr, headers));
            QCOMPARE(reply.status, 401);
            QVERIFY(!text(reply.body, "message").empty());
        }
        // The current password is the right one and the new one is strong enough, so the lack of a
        // live token is the only reason left to refuse. Were it accepted, the user's password
        // would change on the shared server.
        AWAIT(change,
              call("PATCH", "/me/password",
                   {{"current_password", "nuevo123"}, {"password", "Nuevo#2026"}}, headers));
        QCOMPARE(change.status, 401);
        QVERIFY(!text(change.body, "message").empty());
    }

    void unknownPathsAnswer404_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << "GET"
                                   << "/nada" << true;
        // Even without a token the answer is 404 and not 401: whether the path exists is decided
        // before the bearer is looked at.
        QTest::newRow("signed out") << "GET"
                                    << "/nada" << false;
        // A known path with an unsupported method is treated as unknown, so it gives 404. The
        // fault switch differs and answers 405.
        QTest::newRow("known path, other method") << "DELETE"
                                                  << "/me/context" << true;
    }
    void unknownPathsAnswer404() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(bool, signedIn);
        const std::string token = signedIn ? accessTokenOf("dueno") : std::string();
        AWAIT(reply, call(method, path, nullptr, signedIn ? bearer(token) : Headers()));
        QCOMPARE(reply.status, 404);
        QCOMPARE(text(reply.body, "message"), std::string("No encontrado"));
    }

    void anExpiredAccessTokenIsRenewed() {
        QProcess shortLived;
        // The short life of the access token is why this test has its own server. On the shared
        // one it would make other tests fail halfway with 401.
        const QString base = startServer(shortLived, {"--port", "0", "--access-ttl", "2"});
        // QCOMPARE and QVERIFY leave the slot early when they fail. The guard stops the server on
        // those paths too.
        const auto stop = qScopeGuard([&] { support::stopSampleServer(shortLived); });
        QVERIFY(!base.isEmpty());
        AWAIT(login, signIn("vendedor", "vendedor123", base));
        QCOMPARE(login.status, 200);
        const std::string access = text(login.body, "access_token");
        const std::string refresh = text(login.body, "refresh_token");

        Reply last;
        // Each call sends a new request and keeps the whole reply in last. The wait below compares
        // only the status, and the body of the reply that ended it is still needed afterwards.
        const auto statusNow = [&] {
            auto reply = support::awaitOrFail(
                call("GET", "/me/context", nullptr, bearer(access), base), __FILE__, __LINE__);
            last = reply ? *reply : Reply{};
            return last.status;
        };
        // The macro evaluates statusNow() again and again until it gives 401 or ten seconds have
        // passed, so the test does not depend on when exactly the token runs out.
        QTRY_COMPARE_WITH_TIMEOUT(statusNow(), 401, 10000);
        QVERIFY(!text(last.body, "message").empty());

        // The refresh token travels in the body and no bearer is sent, since the access token is
        // already dead when a client gets here.
        AWAIT(renewed, call("POST", "/auth/refresh", {{"refresh_token", refresh}}, {}, base));
        QCOMPARE(renewed.status, 200);
        const std::string newAccess = text(renewed.body, "access_token");
        const std::string newRefresh = text(renewed.body, "refresh_token");
        QVERIFY(!newAccess.empty() && newAccess != access);
        // Renewal replaces both tokens. A client that stored only the new access token would be
        // left with a refresh token that no longer works.
        QVERIFY(!newRefresh.empty() && newRefresh != refresh);
        AWAIT(context, call("GET", "/me/context", nullptr, bearer(newAccess), base));
        QCOMPARE(context.status, 200);

        // A refresh token can be used once. Sent again it gives 401, although the session it
        // started is alive under the new pair.
        AWAIT(replayed, call("POST", "/auth/refresh", {{"refresh_token", refresh}}, {}, base));
        QCOMPARE(replayed.status, 401);
        QVERIFY(!text(replayed.body, "message").empty());
    }

    void signOutEndsTheSession() {
        AWAIT(login, signIn("supervisor", "supervisor123"));
        QCOMPARE(login.status, 200);
        const std::string access = text(login.body, "access_token");
        const std::string refresh = text(login.body, "refresh_token");
        // Only the access token is sent, yet signing out must end the refresh token too. Otherwise
        // a client could renew its way back into a closed session.
        AWAIT(logout, call("GET", "/auth/logout", nullptr, bearer(access)));
        QCOMPARE(logout.status, 204);
        AWAIT(renewal, call("POST", "/auth/refresh", {{"refresh_token", refresh}}));
        QCOMPARE(renewal.status, 401);
        // The access token had time left, so this 401 comes from the sign-out and not from expiry.
        AWAIT(context, call("GET", "/me/context", nullptr, bearer(access)));
        QCOMPARE(context.status, 401);
    }

    void aRepeatedIdempotencyKeyBooksOneSale() {
        const std::string token = accessTokenOf("vendedor");
        if (token.empty())
            return;
        const qint64 before = bookedSales(token);
        QVERIFY(before >= 0);
        // One value is built and sent twice, so both requests carry the same key.
        const json::Value sale = validSale("vendedor");
        AWAIT(first, call("POST", "/sales", sale, bearer(token)));
        AWAIT(second, call("POST", "/sales", sale, bearer(token)));
        QCOMPARE(first.status, 201);
        QCOMPARE(second.status, 201);
        // The repeat gets 201 and the very body of the first reply, so a client that lost the
        // first answer cannot tell the difference. The count on the next line shows that only one
        // sale was stored.
        QCOMPARE(dump(second.body), dump(first.body));
        QCOMPARE(bookedSales(token), before + 1);

        // The contents stay equal and only the key changes. It is the key that makes a sale a
        // repeat, so this one gets its own id and code, and the count rises to two above the
        // start.
        json::Value another = sale;
        another["idempotency_key"] = newKey();
        AWAIT(third, call("POST", "/sales", another, bearer(token)));
        QCOMPARE(third.status, 201);
        QVERIFY(third.body["id"] != first.body["id"]);
        QVERIFY(text(third.body, "code") != text(first.body, "code"));
        QCOMPARE(bookedSales(token), before + 2);
    }

    void aRefusedSaleLeavesItsKeyFree() {
        const std::string token = accessTokenOf("vendedor");
        if (token.empty())
            return;
        json::Value sale = validSale("vendedor");
        json::Value broken = sale;
        // broken is a copy of sale and shares its key. Were the refusal remembered under that key,
        // the valid sale sent next would get 422 instead of 201.
        broken["items"] = json::Value::array();
        AWAIT(refused, call("POST", "/sales", broken, bearer(token)));
        QCOMPARE(refused.status, 422);
        AWAIT(booked, call("POST", "/sales", sale, bearer(token)));
        QCOMPARE(booked.status, 201);
    }

    void salesArePricedByTheServer_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QByteArray>("patch"); // merged over a valid sale
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("total");
        // Product 1 costs 45.00, so two units give 90.00. The request carries no price; the server
        // looks it up.
        QTest::newRow("two units")
            << QByteArray("dueno") << QByteArray(R"({"items":[{"product_id":1,"quantity":2}]})")
            << "90.00"
            << "90.00";
        QTest::newRow("variant adds its difference")
            << QByteArray("dueno")
            << QByteArray(R"({"items":[{"product_id":2,"variant_id":3,"quantity":1}]})") << "85.00"
            << "85.00";
        QTest::newRow("quantity by weight")
            << QByteArray("dueno") << QByteArray(R"({"items":[{"product_id":3,"quantity":1.5}]})")
            << "12.75"
            << "12.75";
        // Product 3 costs 8.50 for one unit of weight. The lines come to 2.125 and 6.375, which
        // add up to exactly 8.50. Rounding each line up to cents first would give 2.13 + 6.38 =
        // 8.51, so the subtotal has to be rounded last.
        QTest::newRow("weighed lines add up before rounding")
            << QByteArray("dueno")
            << QByteArray(R"({"items":[{"product_id":3,"quantity":0.25},)"
                          R"({"product_id":3,"quantity":0.75}]})")
            << "8.50"
            << "8.50";
        // Product 4 costs 120.00 and the two options add 5.00 and 3.00 to each unit. That makes
        // 128.00, and two units give 256.00. Adding the options once per line would give only
        // 248.00.
        QTest::newRow("options add their price to each unit")
            << QByteArray("dueno")
            << QByteArray(R"({"items":[{"product_id":4,"quantity":2,"modifiers":)"
                          R"([{"option_id":1,"quantity":1},{"option_id":2,"quantity":1}]}]})")
            << "256.00"
            << "256.00";
        // Three units give 30.00, that is 10.00 each with both options. The free option is counted
        // for each unit again, not once for the line.
        QTest::newRow("included option is free, the next costs the group's price")
            << QByteArray("cajero")
            << QByteArray(R"({"items":[{"product_id":7,"quantity":3,"modifiers":)"
                          R"([{"option_id":4,"quantity":1},{"option_id":5,"quantity":1}]}]})")
            << "30.00"
            << "30.00";
        QTest::newRow("product's own extra price and an option's own price")
            << QByteArray("cajero")
            << QByteArray(R"({"items":[{"product_id":8,"quantity":1,"modifiers":)"
                          R"([{"option_id":4,"quantity":2},{"option_id":8,"quantity":1}]}]})")
            << "13.50"
            << "13.50";
        // The discount is taken from the sum of the lines and leaves the subtotal as it was: 40.00
        // - 5.50 = 34.50.
        QTest::newRow("several lines and a discount")
            << QByteArray("dueno")
            << QByteArray(R"({"items":[{"product_id":6,"quantity":2},{"product_id":5,)"
                          R"("quantity":1}],"discount":5.5})")
            << "40.00"
            << "34.50";
        // The parts, 20 + 25, have to meet the total of 45.00. paid_amount may be higher than the
        // total, here 50; the refused rows show that it may not be lower.
        QTest::newRow("mixed payment that adds up")
            << QByteArray("dueno")
            << QByteArray(R"({"payment_method":"MIXED","paid_amount":50,"payments":)"
                          R"([{"method":"CASH","amount":20},{"method":"CARD","amount":25}]})")
            << "45.00"
            << "45.00";
        QTest::newRow("credit sale to a customer")
            << QByteArray("dueno") << QByteArray(R"({"payment_term":"CREDIT","customer_id":2})")
            << "45.00"
            << "45.00";
    }
    void salesArePricedByTheServer() {
        QFETCH(QByteArray, username);
        QFETCH(QByteArray, patch);
        QFETCH(QString, subtotal);
        QFETCH(QString, total);
        const std::string token = accessTokenOf(username);
        if (token.empty())
            return; // accessTokenOf reported why
        json::Value sale = validSale(username);
        // A merge patch replaces an array whole. A row with its own items therefore drops the item
        // of the valid sale instead of adding to it, while fields that the patch does not name
        // stay as they were.
        sale.merge_patch(json::Value::parse(patch.toStdString()));
        AWAIT(reply, call("POST", "/sales", sale, bearer(token)));
        QCOMPARE(reply.status, 201);
        // Amounts come back as text with two decimals, so they are compared as text and no binary
        // fraction gets in between.
        QCOMPARE(QString::fromStdString(text(reply.body, "subtotal")), subtotal);
        QCOMPARE(QString::fromStdString(text(reply.body, "total")), total);
        QVERIFY(reply.body["id"].is_number_integer());
        QVERIFY(!text(reply.body, "code").empty());
        // Lines are not merged: two lines of the same product stay two in the reply.
        QCOMPARE(reply.body["items"].size(), sale["items"].size());
        QCOMPARE(dump(reply.body["payment_term"]), dump(sale["payment_term"]));
        QCOMPARE(dump(reply.body["branch"]["id"]), dump(sale["branch_id"]));
    }

    void refusedSalesBookNothing_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QByteArray>("patch"); // merged over a valid sale
        QTest::addColumn<int>("status");
        const QByteArray dueno("dueno");
        QTest::newRow("no items") << dueno << QByteArray(R"({"items":[]})") << 422;
        QTest::newRow("unknown product")
            << dueno << QByteArray(R"({"items":[{"product_id":999,"quantity":1}]})") << 422;
        // Product 7 exists, and cajero sells it in another test, but it belongs to company 2. To a
        // user working in company 1 it is as unknown as product 999.
        QTest::newRow("product of the other company")
            << dueno << QByteArray(R"({"items":[{"product_id":7,"quantity":1}]})") << 422;
        // Product 2 is sold by variant, and the server does not pick one by itself. With variant 3
        // the same product is accepted.
        QTest::newRow("variant missing")
            << dueno << QByteArray(R"({"items":[{"product_id":2,"quantity":1}]})") << 422;
        QTest::newRow("disabled variant")
            << dueno << QByteArray(R"({"items":[{"product_id":2,"variant_id":5,"quantity":1}]})")
            << 422;
        QTest::newRow("zero quantity")
            << dueno << QByteArray(R"({"items":[{"product_id":1,"quantity":0}]})") << 422;
        // The same quantity of 1.5 is accepted for product 3, which is sold by weight. The rule
        // depends on the product's unit.
        QTest::newRow("fraction of a unit")
            << dueno << QByteArray(R"({"items":[{"product_id":1,"quantity":1.5}]})") << 422;
        // Option 1 exists and is valid for product 4. An option has to belong to the product of
        // its own line.
        QTest::newRow("option of another product")
            << dueno
            << QByteArray(R"({"items":[{"product_id":1,"quantity":1,)"
                          R"("modifiers":[{"option_id":1,"quantity":1}]}]})")
            << 422;
        // With options 4 and 8 this product is accepted at 13.50. Without them it breaks the
        // minimum choice of one of its option groups.
        QTest::newRow("required option missing")
            << QByteArray("cajero") << QByteArray(R"({"items":[{"product_id":8,"quantity":1}]})")
            << 422;
        QTest::newRow("warehouse that does not sell")
            << dueno << QByteArray(R"({"warehouse_id":2})") << 422;
        QTest::newRow("warehouse of another branch")
            << dueno << QByteArray(R"({"warehouse_id":3})") << 422;
        QTest::newRow("register of another branch")
            << dueno << QByteArray(R"({"cash_register_id":2})") << 422;
        QTest::newRow("unknown customer") << dueno << QByteArray(R"({"customer_id":999})") << 422;
        // Customer 1 stands for whoever is at the counter, so there is nobody to collect from.
        // Customer 2 may buy on credit.
        QTest::newRow("credit to the walk-in customer")
            << dueno << QByteArray(R"({"payment_term":"CREDIT","customer_id":1})") << 422;
        QTest::newRow("payroll without worker")
            << dueno << QByteArray(R"({"payment_term":"PAYROLL"})") << 422;
        QTest::newRow("unknown payment method")
            << dueno << QByteArray(R"({"payment_method":"CRYPTO"})") << 422;
        // The parts make 20 against a total of 45. A mixed payment has to be covered exactly by
        // its parts.
        QTest::newRow("mixed parts that do not add up")
            << dueno
            << QByteArray(R"({"payment_method":"MIXED","payments":)"
                          R"([{"method":"CASH","amount":10},{"method":"CARD","amount":10}]})")
            << 422;
        QTest::newRow("paid below the total")
            << dueno << QByteArray(R"({"paid_amount":40})") << 422;
        // The sale comes to 45.00, so a discount of 46 is the first whole amount that would push
        // the total below zero.
        QTest::newRow("discount above the sale")
            << dueno << QByteArray(R"({"discount":46})") << 422;
        // In a merge patch null means removal, so the request goes out without the key and not
        // with a null in it.
        QTest::newRow("no idempotency key")
            << dueno << QByteArray(R"({"idempotency_key":null})") << 422;
        // The empty patch leaves the sale valid, so the role alone can be the reason for this 403.
        QTest::newRow("viewer") << QByteArray("consulta") << QByteArray("{}") << 403;
    }
    void refusedSalesBookNothing() {
        QFETCH(QByteArray, username);
        QFETCH(QByteArray, patch);
        QFETCH(int, status);
        const std::string token = accessTokenOf(username);
        if (token.empty())
            return; // accessTokenOf reported why
        // The count is taken just before the request, because earlier slots have booked sales on
        // this server. The check at the end then shows that a refusal left no trace.
        const qint64 before = bookedSales(token);
        QVERIFY(before >= 0);
        json::Value sale = validSale(username);
        sale.merge_patch(json::Value::parse(patch.toStdString()));
        AWAIT(reply, call("POST", "/sales", sale, bearer(token)));
        QCOMPARE(reply.status, status);
        QVERIFY(!text(reply.body, "message").empty());
        QCOMPARE(dump(reply.body["statusCode"]), dump(status));
        QCOMPARE(bookedSales(token), before);
    }

    void salesListFilters_data() {
        QTest::addColumn<QString>("field"); // what the filter looks at
        // "days" is no parameter of the server: it marks the rows that filter by date alone, and
        // no value is sent for it. For the other rows the field is the parameter's name.
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("fromAgo"); // days before today; -1 for none
        QTest::addColumn<int>("toAgo");
        QTest::addColumn<bool>("some"); // the history has sales that pass
        QTest::newRow("cancelled") << "status"
                                   << "CANCELLED" << -1 << -1 << true;
        QTest::newRow("issued") << "status"
                                << "ISSUED" << -1 << -1 << true;
        QTest::newRow("cash") << "payment_term"
                              << "CASH" << -1 << -1 << true;
        QTest::newRow("credit") << "payment_term"
                                << "CREDIT" << -1 << -1 << true;
        QTest::newRow("part of the code") << "search"
                                          << "v-00012" << -1 << -1 << true;
        QTest::newRow("customer without case or accent") << "search"
                                                         << "MARIA" << -1 << -1 << true;
        QTest::newRow("nobody") << "search"
                                << "Zacarías" << -1 << -1 << false;
        QTest::newRow("one day") << "days" << QString() << 7 << 7 << true;
        QTest::newRow("from a day on") << "days" << QString() << 3 << -1 << true;
        QTest::newRow("until a day") << "days" << QString() << -1 << 60 << true;
        QTest::newRow("a month") << "days" << QString() << 40 << 10 << true;
        // From five days ago to ten days ago holds no day. The server answers with an empty list
        // and not with an error, or allSales would have reported a failure.
        QTest::newRow("to before from") << "days" << QString() << 5 << 10 << false;
    }
    void salesListFilters() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, fromAgo);
        QFETCH(int, toAgo);
        QFETCH(bool, some);
        const std::string token = accessTokenOf("dueno");
        if (token.empty())
            return;
        const QDate today = businessToday();
        // Counts back from the business day: 7 and 7 give from and to the same date, and that one
        // day passes because both ends are included. A negative number gives an invalid QDate, and
        // the parameter is then left out of the query.
        const QDate from = fromAgo < 0 ? QDate() : today.addDays(-fromAgo);
        const QDate to = toAgo < 0 ? QDate() : today.addDays(-toAgo);
        QUrlQuery query;
        if (field != "days")
            query.addQueryItem(field, QString::fromLatin1(QUrl::toPercentEncoding(value)));
        if (from.isValid())
            query.addQueryItem("from", from.toString(Qt::ISODate));
        if (to.isValid())
            query.addQueryItem("to", to.toString(Qt::ISODate));
        // States the server's rule a second time, on the test's side. A search passes if the
        // folded text is part of the sale's code or of the customer's name, days are compared in
        // business time, and any other filter needs an equal field.
        const auto passes = [&](const json::Value& sale) {
            if (field == "search")
                return support::plainText(text(sale, "code"))
                           .contains(support::plainText(value.toStdString())) ||
                       support::plainText(text(sale["customer"], "name"))
                           .contains(support::plainText(value.toStdString()));
            if (field == "days")
                return (!from.isValid() || businessDay(sale) >= from) &&
                       (!to.isValid() || businessDay(sale) <= to);
            return text(sale, field.toLatin1().constData()) == value.toStdString();
        };
        // The expected list is cut out of the full one just read from the server, so sales booked
        // by earlier slots count on both sides. copy_if keeps the order, which the comparison of
        // ids then checks too.
        const std::vector<json::Value> everything = allSales(token);
        std::vector<json::Value> expected;
        std::copy_if(everything.begin(), everything.end(), std::back_inserter(expected), passes);
        const std::vector<json::Value> listed = allSales(token, query.toString());
        QCOMPARE(idsOf(listed), idsOf(expected));
        // Two empty lists would be equal and prove nothing, so each row says whether it must find
        // sales. The next check catches a server that ignores the filter and returns the full
        // list.
        QCOMPARE(listed.empty(), !some);
        QVERIFY(listed.size() < everything.size());
    }

    void payrollIsListedOnlyWithoutATerm() {
        const std::string token = accessTokenOf("dueno");
        if (token.empty())
            return;
        const auto everything = allSales(token);
        // The payment_term filter takes CASH and CREDIT and refuses PAYROLL with 400, so payroll
        // sales have to be counted in the unfiltered list.
        const auto payroll =
            std::count_if(everything.begin(), everything.end(), [](const json::Value& sale) {
                return text(sale, "payment_term") == "PAYROLL";
            });
        QVERIFY(payroll > 0);
        // The two filtered lists and the payroll count must make up the whole. A payroll sale that
        // slipped into one of the filtered lists would make the sum too large.
        QCOMPARE(allSales(token, "payment_term=CASH").size() +
                     allSales(token, "payment_term=CREDIT").size() + std::size_t(payroll),
                 everything.size());
    }

    void salesListPagesInOrder_data() {
        QTest::addColumn<QString>("order"); // sord; empty for the default
        QTest::addColumn<bool>("ascending");
        QTest::newRow("default") << QString() << false;
        QTest::newRow("newest first") << "DESC" << false;
        QTest::newRow("oldest first") << "ASC" << true;
    }
    void salesListPagesInOrder() {
        QFETCH(QString, order);
        QFETCH(bool, ascending);
        const std::string token = accessTokenOf("vendedor");
        if (token.empty())
            return;
        // In the default row sord is sent with an empty value, which the server takes as newest
        // first.
        const QString sort = "sidx=issued_at&sord=" + order;
        const auto everything = allSales(token, sort);
        // Page 2 of seven rows covers positions 7 to 13, so the slice taken below needs at least
        // 14 sales to exist.
        QVERIFY(everything.size() > 20);
        for (std::size_t i = 1; i < everything.size(); ++i) {
            // Sales issued at the same moment are ordered by id, in the same direction as the
            // time. The times can be compared as text because ISO timestamps of one format sort
            // like the moments they name. The comparison is strict, so a sale that turned up on
            // two pages would fail as well.
            const auto earlier = std::pair(text(everything[i - 1], "issued_at"),
                                           everything[i - 1]["id"].get<qint64>());
            const auto later =
                std::pair(text(everything[i], "issued_at"), everything[i]["id"].get<qint64>());
            QVERIFY2(ascending ? earlier < later : later < earlier,
                     qPrintable(dump(everything[i])));
        }
        AWAIT(second, call("GET", "/sales?limit=7&page=2&" + sort, nullptr, bearer(token)));
        QCOMPARE(second.status, 200);
        // The server's second page of seven has to be the same seven sales, in the same order, as
        // the slice of the list that was read in pages of 100.
        QCOMPARE(
            idsOf(std::vector<json::Value>(second.body["data"].begin(), second.body["data"].end())),
            idsOf(std::vector<json::Value>(everything.begin() + 7, everything.begin() + 14)));
        QCOMPARE(dump(second.body["total"]), dump(everything.size()));
        QCOMPARE(dump(second.body["page"]), dump(2));
        // Rounds the division up: 14 sales make 2 pages, and 15 make (15 + 6) / 7 = 3.
        QCOMPARE(dump(second.body["pageCount"]), dump((everything.size() + 6) / 7));
        // A page past the end is no error. It comes with empty data and the right total, so a
        // client can find its way back.
        AWAIT(past, call("GET", "/sales?limit=7&page=1000&" + sort, nullptr, bearer(token)));
        QCOMPARE(past.status, 200);
        QVERIFY(past.body["data"].empty());
        QCOMPARE(dump(past.body["total"]), dump(everything.size()));
    }

    void senselessListFiltersAreRefused_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("field");
        QTest::newRow("unknown status") << "status=OPEN"
                                        << "status";
        // Sales with this term do exist, but the list does not filter by it. A refusal is clearer
        // to the client than an empty list that looks like an answer.
        QTest::newRow("payroll term") << "payment_term=PAYROLL"
                                      << "payment_term";
        QTest::newRow("unknown order") << "sord=UP"
                                       << "sord";
        QTest::newRow("order by total") << "sidx=total"
                                        << "sidx";
        // The text has the shape of a date, but there is no month 13, so the value has to be
        // checked as a day and not only by its pattern.
        QTest::newRow("no such day") << "from=2024-13-01"
                                     << "from";
        QTest::newRow("day in words") << "to=ayer"
                                      << "to";
    }
    void senselessListFiltersAreRefused() {
        QFETCH(QString, query);
        QFETCH(QString, field);
        const std::string token = accessTokenOf("dueno");
        if (token.empty())
            return;
        AWAIT(reply, call("GET", "/sales?" + query, nullptr, bearer(token)));
        QCOMPARE(reply.status, 400);
        QVERIFY(!text(reply.body, "message").empty());
        // The errors object is keyed by the query parameter, which lets a client put the message
        // next to the right field.
        QVERIFY(reply.body["errors"].contains(field.toStdString()));
    }

    void aPostedSaleLeadsTheListWithItsDetail_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QByteArray>("patch"); // merged over a valid sale
        QTest::addColumn<QStringList>("lines"); // "product · variant · quantity · total · extras"
        // The lines come to 125.00, 85.00 and 1.375 × 8.50 = 11.6875, together 221.6875, and the
        // parts 100 + 121.6875 meet that sum before it is rounded. The third line is then shown as
        // 11.69. The blanks around the note are there to be trimmed.
        QTest::newRow("mixed payment, options, a variant and a weight")
            << QByteArray("dueno")
            << QByteArray(
                   R"({"customer_id":2,"notes":" Dejar en portería ","payment_method":)"
                   R"("MIXED","payments":[{"method":"QR","amount":100},{"method":"CASH",)"
                   R"("amount":121.6875}],"items":[{"product_id":4,"quantity":1,"modifiers":)"
                   R"([{"option_id":1,"quantity":1}]},{"product_id":2,"variant_id":3,)"
                   R"("quantity":1},{"product_id":3,"quantity":1.375}]})")
            << QStringList{"Canasta de regalo ·  · 1 · 125.00 · Papel de regalo",
                           "Polera de algodón · L · 1 · 85.00 · ",
                           "Azúcar blanca ·  · 1.375 · 11.69 · "};
        // Two combos at 26.00 make 52.00. The components are listed for a single combo, so they
        // read 2 and 1 although the line's quantity is 2.
        QTest::newRow("combo") << QByteArray("cajero")
                               << QByteArray(R"({"items":[{"product_id":11,"quantity":2}]})")
                               << QStringList{"Combo Prado ·  · 2 · 52.00 · 2 × Salteña de pollo, "
                                              "1 × Api con pastel"};
    }
    void aPostedSaleLeadsTheListWithItsDetail() {
        QFETCH(QByteArray, username);
        QFETCH(QByteArray, patch);
        QFETCH(QStringList, lines);
        const std::string token = accessTokenOf(username);
        if (token.empty())
            return;
        json::Value sale = validSale(username);
        sale.merge_patch(json::Value::parse(patch.toStdString()));
        AWAIT(posted, call("POST", "/sales", sale, bearer(token)));
        QCOMPARE(posted.status, 201);
        // The default order is newest first, so with a limit of one the list has to hold the sale
        // just posted.
        AWAIT(list, call("GET", "/sales?limit=1", nullptr, bearer(token)));
        QCOMPARE(list.status, 200);
        QCOMPARE(dump(list.body["data"][0]["id"]), dump(posted.body["id"]));
        QCOMPARE(dump(list.body["data"][0]["total"]), dump(posted.body["total"]));

        const json::Value detail = detailOf(token, posted.body["id"]);
        // The reply to the POST is the full detail, field for field. A client can show the receipt
        // from it without a second request.
        QCOMPARE(dump(detail), dump(posted.body));
        QCOMPARE(dump(detail["cash_session"]["status"]), dump("OPEN"));
        QCOMPARE(dump(detail["warehouse"]["id"]), dump(sale["warehouse_id"]));
        QVERIFY(!text(detail, "created_by").empty());
        // Notes come back trimmed, and a sale sent without them has null there and not an empty
        // text.
        QCOMPARE(dump(detail["notes"]),
                 dump(sale.contains("notes") ? json::Value("Dejar en portería") : json::Value()));
        QStringList shown;
        // Each item is put on one line so that a failure shows the whole sale at once. A product
        // without a variant leaves two blanks between the separators, and the extras are option
        // names or combo components, whichever the item has.
        for (const auto& item : detail["items"]) {
            QStringList extras;
            for (const auto& m : item["modifiers"])
                extras << QString::fromStdString(text(m, "option_name"));
            for (const auto& c : item["components"])
                extras << QString::fromStdString(text(c, "quantity") + " × " +
                                                 text(c, "product_name"));
            shown << QString::fromStdString(text(item, "product_name") + " · " +
                                            text(item, "variant_name") + " · " +
                                            text(item, "quantity") + " · " + text(item, "total")) +
                         " · " + extras.join(", ");
        }
        QCOMPARE(shown, lines);
        // A sale that is not mixed was sent without payments and must come back with no parts. The
        // empty array as default makes the expected size 0.
        QCOMPARE(detail["payment_parts"].size(),
                 sale.value("payments", json::Value::array()).size());
    }

    void aSaleOutsideTheCompanyIsNotFound_data() {
        QTest::addColumn<QString>("id"); // empty for a sale of the other company
        QTest::newRow("zero") << "0";
        QTest::newRow("unknown") << "999999";
        QTest::newRow("not a number") << "abc";
        QTest::newRow("negative") << "-1";
        QTest::newRow("of the other company") << QString();
    }
    void aSaleOutsideTheCompanyIsNotFound() {
        QFETCH(QString, id);
        const std::string owner = accessTokenOf("dueno");
        const std::string seller = accessTokenOf("vendedor");
        if (owner.empty() || seller.empty())
            return;
        // An id of the other company is not known when the rows are built, so it is looked up here
        // with the owner's token, which also opens company 2.
        if (id.isEmpty()) {
            const auto other = allSales(owner, "limit=1", "2");
            QVERIFY(!other.empty());
            id = QString::fromStdString(other.front()["id"].dump());
            // Shows first that the sale can be read from inside its own company. Without this, the
            // 404 below could simply mean that there is no such sale.
            QVERIFY(!detailOf(owner, other.front()["id"], "2").is_null());
        }
        AWAIT(reply, call("GET", "/sales/" + id, nullptr, bearer(seller)));
        QCOMPARE(reply.status, 404);
        QCOMPARE(dump(reply.body["statusCode"]), dump(404));
        // The five kinds of id give the same words. The seller cannot tell a foreign sale from one
        // that does not exist, and "abc" gives 404 here and not 400.
        QCOMPARE(text(reply.body, "message"), std::string("La venta no existe."));
    }

    void theHistorySpreadsOverMonths_data() {
        QTest::addColumn<QByteArray>("organization");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<bool>("codes"); // the company takes discount codes
        QTest::addColumn<bool>("combos");
        QTest::addColumn<bool>("weighed");
        // The methods are written in alphabetical order, since they are compared with the contents
        // of a std::set, which sorts them.
        QTest::newRow("shop") << QByteArray("1") << QStringList{"BANK_TRANSFER", "CARD",  "CASH",
                                                                "MIXED",         "OTHER", "QR"}
                              << true << false << true;
        QTest::newRow("restaurant") << QByteArray("2") << QStringList{"CARD", "CASH", "MIXED", "QR"}
                                    << false << true << false;
    }
    void theHistorySpreadsOverMonths() {
        QFETCH(QByteArray, organization);
        QFETCH(QStringList, methods);
        QFETCH(bool, codes);
        QFETCH(bool, combos);
        QFETCH(bool, weighed);
        const std::string token = accessTokenOf("dueno");
        if (token.empty())
            return;
        // Ascending order puts the oldest sale in front and the newest at the back, which the two
        // date checks below rely on.
        const auto sales = allSales(token, "sord=ASC", organization);
        QVERIFY(sales.size() >= 200);
        const QDate today = businessToday();
        // The filters by day need this span: "until a day" looks 60 days back and must still find
        // sales.
        QVERIFY(businessDay(sales.front()) <= today.addDays(-85));
        QCOMPARE(businessDay(sales.back()), today);
        std::set<QString> months;
        std::set<QString> seenMethods;
        std::set<std::string> terms;
        std::map<std::string, int> seen; // what the details hold, by kind
        for (const auto& head : sales) {
            months.insert(businessDay(head).toString("yyyy-MM"));
            seenMethods.insert(QString::fromStdString(text(head, "payment_method")));
            terms.insert(text(head, "payment_term"));
            // The list rows do not serve for these checks, so the detail of each sale is fetched,
            // one request per sale. A failed one has been reported by detailOf, and the slot ends.
            const json::Value sale = detailOf(token, head["id"], organization);
            if (sale.is_null())
                return;
            const QString what = dump(sale);
            // Amounts are compared as whole cents, which avoids the rounding of binary fractions.
            QCOMPARE(cents(sale["subtotal"]) - cents(sale["discount"]), cents(sale["total"]));
            qint64 lines = 0;
            for (const auto& item : sale["items"]) {
                lines += cents(item["total"]);
                // A quantity with a decimal point, such as "1.375", counts as weighed, and "2"
                // does not. The comparison yields true or false, which is added as 1 or 0; the
                // lines below count in the same way.
                seen["weighed"] += text(item, "quantity").find('.') != std::string::npos;
                seen["variant"] += item["variant_name"].is_string();
                seen["modifier"] += !item["modifiers"].empty();
                seen["combo"] += !item["components"].empty();
            }
            // Each line's total is rounded to cents, while the subtotal adds the exact amounts, so
            // they may differ by up to one cent per line. Lines of 2.125 and 6.375 shown as 2.13
            // and 6.38 make 851 cents against 850, which is within the two allowed.
            QVERIFY2(std::abs(lines - cents(sale["subtotal"])) <= qint64(sale["items"].size()),
                     qPrintable(what));
            if (text(sale, "payment_method") == "MIXED") {
                qint64 parts = 0;
                for (const auto& part : sale["payment_parts"])
                    parts += cents(part["amount"]);
                QVERIFY2(sale["payment_parts"].size() >= 2, qPrintable(what));
                // The parts get no such tolerance: they are money received and must meet the total
                // to the cent.
                QVERIFY2(parts == cents(sale["total"]), qPrintable(what));
                ++seen["mixed"];
            }
            if (text(sale, "status") == "CANCELLED") {
                // A cancelled sale stays in the list, so it has to say when, by whom and why it
                // was cancelled.
                QVERIFY2(!text(sale, "cancelled_at").empty() &&
                             !text(sale, "cancelled_by").empty() &&
                             !text(sale, "cancel_reason").empty(),
                         qPrintable(what));
                ++seen["cancelled"];
            }
            // A charge may only be attached to a sale paid by QR. The reverse is not demanded: a
            // QR sale without a charge passes.
            if (sale["qr_charge"].is_object()) {
                QCOMPARE(text(sale, "payment_method"), std::string("QR"));
                QVERIFY2(!text(sale["qr_charge"], "transaction_id").empty(), qPrintable(what));
                ++seen["qr"];
            }
            for (const auto& correction : sale["payment_corrections"]) {
                // After a correction the sale itself carries the new method, and the correction
                // keeps the old one. A correction to the same method would be meaningless, so the
                // two must differ.
                QCOMPARE(text(correction, "to_method"), text(sale, "payment_method"));
                QVERIFY(text(correction, "from_method") != text(sale, "payment_method"));
                ++seen["corrected"];
            }
            seen["code"] += sale["discount_code"].is_string();
            // Sales of today belong to a shift that is still open, and those of earlier business
            // days to a closed one.
            QCOMPARE(dump(sale["cash_session"]["status"]),
                     dump(businessDay(sale) == today ? "OPEN" : "CLOSED"));
        }
        QVERIFY(months.size() >= 3);
        QCOMPARE(QStringList(seenMethods.begin(), seenMethods.end()), methods);
        QCOMPARE(terms, (std::set<std::string>{"CASH", "CREDIT", "PAYROLL"}));
        // Both companies need at least one sale of each of these kinds. The map's [] gives 0 for a
        // kind that was never counted, so a missing one fails under its own name.
        for (const char* kind : {"cancelled", "mixed", "qr", "corrected", "variant", "modifier"})
            QVERIFY2(seen[kind] > 0, kind);
        // These three work in both directions: the shop has to show weighed goods and discount
        // codes, and the restaurant must have neither but must have combos.
        QCOMPARE(seen["weighed"] > 0, weighed);
        QCOMPARE(seen["code"] > 0, codes);
        QCOMPARE(seen["combo"] > 0, combos);
    }

    // On a server of its own each time, so that no other test meets a changed password.
    void aPasswordChangeIsRefused_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("field");
        // The names of the two body fields. Each row says which one the server has to blame, and
        // the expected message follows from it.
        const QString wrong = QStringLiteral("current_password");
        const QString weak = QStringLiteral("password");
        QTest::newRow("wrong current") << "nuevo124"
                                       << "Nuevo#2026" << wrong;
        // This is a valid password, but of someone else. The current password has to be that of
        // the user whose token is sent.
        QTest::newRow("another user's current") << "dueno123"
                                                << "Nuevo#2026" << wrong;
        QTest::newRow("empty current") << ""
                                       << "Nuevo#2026" << wrong;
        // Holds a symbol and a digit, so the length of seven is the only thing wrong. The other
        // weak rows are likewise built to break the rule their name gives.
        QTest::newRow("seven characters") << "nuevo123"
                                          << "Nuev#26" << weak;
        QTest::newRow("no digit") << "nuevo123"
                                  << "Nuevo#Dos" << weak;
        QTest::newRow("no symbol") << "nuevo123"
                                   << "Nuevo2026" << weak;
        QTest::newRow("digits only") << "nuevo123"
                                     << "20262026" << weak;
        QTest::newRow("empty") << "nuevo123"
                               << "" << weak;
        // Nine bytes in UTF-8 but five UTF-16 code units.
        QTest::newRow("short in code units") << "nuevo123"
                                             << "ññññ1" << weak;
    }
    void aPasswordChangeIsRefused() {
        QFETCH(QString, current);
        QFETCH(QString, password);
        QFETCH(QString, field);
        QProcess own;
        const QString base = startServer(own, {"--port", "0"});
        const auto stop = qScopeGuard([&] { support::stopSampleServer(own); });
        QVERIFY(!base.isEmpty());
        AWAIT(login, signIn("nuevo", "nuevo123", base));
        QCOMPARE(login.status, 200);
        const std::string token = text(login.body, "access_token");

        AWAIT(reply, call("PATCH", "/me/password",
                          {{"current_password", current.toStdString()},
                           {"password", password.toStdString()}},
                          bearer(token), base));
        QCOMPARE(reply.status, 400);
        const std::string message = field == "current_password"
                                        ? "La contraseña actual no es correcta"
                                        : "La contraseña nueva necesita al menos 8 caracteres, "
                                          "un número y un símbolo";
        // The whole body is compared, so the message has to stand both at the top and under the
        // field to blame, and no further field may appear.
        QCOMPARE(dump(reply.body), dump({{"statusCode", 400},
                                         {"error", "Bad Request"},
                                         {"message", message},
                                         {"errors", {{field.toStdString(), message}}}}));

        // Nothing changed: the demand stays and only the old password signs in.
        AWAIT(context, call("GET", "/me/context", nullptr, bearer(token), base));
        QCOMPARE(dump(context.body["mustChangePassword"]), dump(true));
        AWAIT(old, signIn("nuevo", "nuevo123", base));
        QCOMPARE(old.status, 200);
        // An empty password is left out because signing in with it gives 400 for an incomplete
        // request, and not the 401 checked here.
        if (!password.isEmpty()) {
            AWAIT(refused, signIn("nuevo", password.toUtf8(), base));
            QCOMPARE(refused.status, 401);
        }
    }

    void aChangedPasswordLiftsTheDemand_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QString>("password");
        QTest::newRow("the demanded change") << QByteArray("nuevo") << "Nuevo#2026";
        // Nine UTF-16 code units in five characters.
        QTest::newRow("a change nobody demanded") << QByteArray("vendedor") << "😀😀😀😀1";
        // "ñ" and the blank are symbols: not A-Z, a-z or 0-9.
        QTest::newRow("accents and a blank") << QByteArray("vendedor") << "contraseña 1";
    }
    void aChangedPasswordLiftsTheDemand() {
        QFETCH(QByteArray, username);
        QFETCH(QString, password);
        QProcess own;
        const QString base = startServer(own, {"--port", "0"});
        const auto stop = qScopeGuard([&] { support::stopSampleServer(own); });
        QVERIFY(!base.isEmpty());
        AWAIT(login, signIn(username, passwordOf(username), base));
        QCOMPARE(login.status, 200);
        const std::string token = text(login.body, "access_token");
        AWAIT(before, call("GET", "/me/context", nullptr, bearer(token), base));
        // Only "nuevo" starts with the demand. The other rows show that a password can also be
        // changed when nobody asked for it.
        QCOMPARE(dump(before.body["mustChangePassword"]), dump(username == "nuevo"));

        AWAIT(change, call("PATCH", "/me/password",
                           {{"current_password", passwordOf(username).toStdString()},
                            {"password", password.toStdString()}},
                           bearer(token), base));
        QCOMPARE(change.status, 200);
        QVERIFY(change.body.is_object());

        // The session goes on, without the demand.
        AWAIT(after, call("GET", "/me/context", nullptr, bearer(token), base));
        QCOMPARE(after.status, 200);
        QCOMPARE(dump(after.body["mustChangePassword"]), dump(false));
        // The old and the new password are both tried, because a server that merely added the new
        // one would pass the second check alone.
        AWAIT(old, signIn(username, passwordOf(username), base));
        QCOMPARE(old.status, 401);
        AWAIT(fresh, signIn(username, password.toUtf8(), base));
        QCOMPARE(fresh.status, 200);
        // The demand is lifted for the user and not only for the session that made the change: a
        // new sign-in does not bring it back.
        AWAIT(context,
              call("GET", "/me/context", nullptr, bearer(text(fresh.body, "access_token")), base));
        QCOMPARE(dump(context.body["mustChangePassword"]), dump(false));

        // The old password no longer counts as the current one.
        AWAIT(again, call("PATCH", "/me/password",
                          {{"current_password", passwordOf(username).toStdString()},
                           {"password", "Otra#2027"}},
                          bearer(token), base));
        // The new password sent here is strong enough, so the 400 can only come from the outdated
        // current one.
        QCOMPARE(again.status, 400);
        // Another user still signs in as before, so the change reached one account only.
        AWAIT(other, signIn("dueno", "dueno123", base));
        QCOMPARE(other.status, 200);
    }

    void theHistoryIsTheSameEveryRun() {
        QProcess again;
        const QString base = startServer(again, {"--port", "0"});
        const auto stop = qScopeGuard([&] { support::stopSampleServer(again); });
        QVERIFY(!base.isEmpty());
        AWAIT(login, signIn("dueno", "dueno123", base));
        // Tokens are known only to the server that issued them, so each of the two needs its own
        // sign-in.
        const std::string other = text(login.body, "access_token");
        const std::string token = accessTokenOf("dueno");
        if (token.empty())
            return;
        // Ends the comparison at yesterday, because other slots have booked sales on the shared
        // server today and the fresh one does not have them.
        const QString before = "to=" + businessToday().addDays(-1).toString(Qt::ISODate);
        const auto first = allSales(token, before);
        const auto second = allSales(other, before, {}, base);
        QVERIFY(!first.empty());
        QCOMPARE(dump(json::Value(second)), dump(json::Value(first)));
        // The list comes newest first, so back() is the oldest sale. Its detail is compared too,
        // as it holds fields that a list row need not show.
        AWAIT(detail, call("GET", "/sales/" + QString::fromStdString(first.back()["id"].dump()),
                           nullptr, bearer(other), base));
        QCOMPARE(dump(detail.body), dump(detailOf(token, first.back()["id"])));
    }
    // The lists the sale terminal opens with, each of the caller's company.
    void theTerminalsListsAreTheCompanys_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("names");
        QTest::newRow("branches") << QByteArray("dueno") << "/branches/select-data"
                                  << "Sucursal Centro, Sucursal Miraflores";
        QTest::newRow("every warehouse")
            << QByteArray("dueno") << "/warehouses/select-data"
            << "Almacén Centro, Depósito El Alto, Almacén Miraflores, Bodega La Ceja";
        // The filter drops the one depot that does not sell and keeps the order of the others.
        QTest::newRow("selling warehouses")
            << QByteArray("dueno") << "/warehouses/select-data?only_selling=true"
            << "Almacén Centro, Almacén Miraflores, Bodega La Ceja";
        QTest::newRow("customers") << QByteArray("cajero") << "/customers/select-data"
                                   << "Cliente de mostrador, Rodrigo Choque";
        QTest::newRow("customers found")
            << QByteArray("dueno") << "/customers/select-data?search=andina"
            << "Distribuidora Andina S.R.L.";
        QTest::newRow("registers") << QByteArray("dueno") << "/cash/registers"
                                   << "Caja 1, Caja Miraflores, Caja 2";
    }
    void theTerminalsListsAreTheCompanys() {
        QFETCH(QByteArray, username);
        QFETCH(QString, path);
        const std::string token = accessTokenOf(username);
        if (token.empty())
            return;
        AWAIT(reply, call("GET", path, nullptr, bearer(token)));
        QCOMPARE(reply.status, 200);
        QStringList names;
        for (const auto& row : reply.body)
            names << QString::fromStdString(text(row, "name"));
        // QTEST fetches the expected column "names" by itself, which is why there is no QFETCH for
        // it above. Joining the names checks their order as well as the names.
        QTEST(names.join(", "), "names");
    }

    // A shared warehouse names the branches it sells for; a register its open shift of today,
    // the shift its sales of today go to.
    void warehousesAndRegistersCarryWhatTheTerminalChoosesBy() {
        const std::string token = accessTokenOf("dueno");
        if (token.empty())
            return;
        AWAIT(stores,
              call("GET", "/warehouses/select-data?only_selling=true", nullptr, bearer(token)));
        // The third selling warehouse is the shared one, as the list in the test before shows. It
        // belongs to branch 2 and also sells for branch 1, so the terminal has to look at both
        // fields to offer it.
        const json::Value& shared = stores.body[2];
        QCOMPARE(dump(shared["branch"]),
                 QStringLiteral("{\"id\":2,\"name\":\"Sucursal Miraflores\"}"));
        QCOMPARE(dump(shared["shares"]),
                 QStringLiteral("[{\"branch\":{\"id\":1,\"name\":\"Sucursal Centro\"}}]"));

        AWAIT(registers, call("GET", "/cash/registers", nullptr, bearer(token)));
        const json::Value& open = registers.body[0];
        QCOMPARE(text(open["session"], "status"), std::string("OPEN"));
        QCOMPARE(text(open["session"], "opened_by"), std::string("Pedro Condori"));
        QCOMPARE(dump(open["branch"]), QStringLiteral("{\"id\":1,\"name\":\"Sucursal Centro\"}"));
        const json::Value& closed = registers.body[2];
        // A register without an open shift has a null session, and tells instead who closed it
        // last.
        QVERIFY(closed["session"].is_null());
        QCOMPARE(text(closed["last_close"], "closed_by"), std::string("Lucía Flores"));

        AWAIT(sale, call("POST", "/sales", validSale("dueno"), bearer(token)));
        QCOMPARE(sale.status, 201);
        // validSale sells through register 1, which is the first of the list. The sale names no
        // shift; the server has to place it in the one that is open there.
        QCOMPARE(dump(sale.body["cash_session"]["id"]), dump(open["session"]["id"]));
    }

    // Products in the counter's order with the stock of the warehouse asked for.
    void stockIsLoweredOrTheSaleRefused_data() {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QString>("code"); // of the product whose stock is read after the sale
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("stock");
        // Warehouse 1 starts with 24 units of product 1 and 50.5 of product 3. Selling 3 leaves
        // 21, selling 24 leaves 0, and 25 are refused with the 24 untouched. By weight, 50.5 - 1.5
        // leaves 49.
        QTest::newRow("some of it")
            << QByteArray(R"([{"product_id":1,"quantity":3}])") << "caf-500" << 201 << "21";
        QTest::newRow("all that is left")
            << QByteArray(R"([{"product_id":1,"quantity":24}])") << "caf-500" << 201 << "0";
        QTest::newRow("one more than is left")
            << QByteArray(R"([{"product_id":1,"quantity":25}])") << "caf-500" << 422 << "24";
        // Each line would fit alone, but 20 + 5 = 25 is one more than there is. Checking the lines
        // one by one would let this sale through.
        QTest::newRow("lines of one product add up")
            << QByteArray(R"([{"product_id":1,"quantity":20},{"product_id":1,"quantity":5}])")
            << "caf-500" << 422 << "24";
        QTest::newRow("by weight")
            << QByteArray(R"([{"product_id":3,"quantity":1.5}])") << "azu-kg" << 201 << "49";
        // The line of product 3 could be served, yet its stock stays at 50.5. The check of all
        // lines has to come before any stock is taken.
        QTest::newRow("a short line refuses the whole sale")
            << QByteArray(R"([{"product_id":3,"quantity":1},{"product_id":1,"quantity":30}])")
            << "azu-kg" << 422 << "50.5";
        QTest::newRow("a service counts no stock")
            << QByteArray(R"([{"product_id":5,"quantity":100}])") << "envio" << 201 << "null";
    }
    void stockIsLoweredOrTheSaleRefused() {
        QFETCH(QByteArray, items);
        QFETCH(QString, code);
        QFETCH(int, status);
        // Each row has a new server, so the stock starts from the same numbers whichever rows ran
        // before.
        OwnServer own;
        const QString base = own.base;
        const std::string token = ownerTokenAt(base);
        QVERIFY(!token.empty());
        json::Value sale = validSale("dueno");
        sale["items"] = json::Value::parse(items.toStdString());
        AWAIT(reply, call("POST", "/sales", sale, bearer(token), base));
        QCOMPARE(reply.status, status);
        if (status == 422)
            QVERIFY2(QString::fromStdString(text(reply.body, "message"))
                         .startsWith(QStringLiteral("No hay stock suficiente de ")),
                     qPrintable(dump(reply.body)));
        QTEST(stockOf(token, code, base), "stock");
        // A refused sale leaves its key free: with less it books.
        if (status == 422) {
            // One unit fits into the 24 that the refused sale left in place, and the key is still
            // the one of that sale.
            sale["items"] = json::Value::parse(R"([{"product_id":1,"quantity":1}])");
            AWAIT(less, call("POST", "/sales", sale, bearer(token), base));
            QCOMPARE(less.status, 201);
        }
    }

    void bookedSalesTakeTheNextCodeAndReadBackWhole() {
        OwnServer own;
        const QString base = own.base;
        const std::string token = ownerTokenAt(base);
        QVERIFY(!token.empty());
        AWAIT(first, call("POST", "/sales", validSale("dueno"), bearer(token), base));
        AWAIT(second, call("POST", "/sales", validSale("dueno"), bearer(token), base));
        QCOMPARE(first.status, 201);
        QCOMPARE(second.status, 201);
        // The group captures the digits after "V-", so the codes are compared as numbers and
        // leading zeros do not matter: V-00099 is followed by V-00100.
        static const QRegularExpression shape(QStringLiteral("^V-(\\d+)$"));
        const auto a = shape.match(QString::fromStdString(text(first.body, "code")));
        const auto b = shape.match(QString::fromStdString(text(second.body, "code")));
        QVERIFY2(a.hasMatch() && b.hasMatch(), qPrintable(dump(first.body["code"])));
        // The next number can be demanded exactly because nobody else books on this server between
        // the two requests.
        QCOMPARE(b.captured(1).toLongLong(), a.captured(1).toLongLong() + 1);
        // What the client reads back: the sale whole, its lines and where it was sold from.
        QCOMPARE(dump(first.body["items"][0]["product_id"]), dump(1));
        // Quantities come back as text without needless decimals, although the request sends a
        // number.
        QCOMPARE(text(first.body["items"][0], "quantity"), std::string("1"));
        QCOMPARE(dump(first.body["warehouse"]["id"]), dump(1));
        QCOMPARE(text(first.body, "status"), std::string("ISSUED"));
        AWAIT(detail, call("GET", "/sales/" + QString::fromStdString(first.body["id"].dump()),
                           nullptr, bearer(token), base));
        QCOMPARE(dump(detail.body), dump(first.body));
    }

    void aRepeatedKeyTakesTheStockOnce() {
        OwnServer own;
        const QString base = own.base;
        const std::string token = ownerTokenAt(base);
        QVERIFY(!token.empty());
        json::Value sale = validSale("dueno");
        sale["items"] = json::Value::parse(R"([{"product_id":1,"quantity":20}])");
        AWAIT(first, call("POST", "/sales", sale, bearer(token), base));
        // The first sale leaves 24 - 20 = 4 units, too few for another 20. That the repeat still
        // gets 201 shows that the key is looked up before the stock is checked.
        AWAIT(again, call("POST", "/sales", sale, bearer(token), base));
        QCOMPARE(first.status, 201);
        QCOMPARE(again.status, 201);
        QCOMPARE(dump(again.body), dump(first.body));
        QCOMPARE(stockOf(token, "caf-500", base), QStringLiteral("4"));
    }

    void theFaultSwitch_data() {
        // What the client sees and what the server has stored are separate columns. In both
        // commit-then rows the sale is booked although the client gets an error or no answer.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status"); // of POST /sales; 0 when the connection drops
        QTest::addColumn<bool>("booked");
        QTest::newRow("none") << "none" << 201 << true;
        QTest::newRow("500") << "500" << 500 << false;
        QTest::newRow("drop") << "drop" << 0 << false;
        QTest::newRow("commit-then-drop") << "commit-then-drop" << 0 << true;
        QTest::newRow("commit-then-500") << "commit-then-500" << 500 << true;
    }
    void theFaultSwitch() {
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(bool, booked);
        OwnServer own;
        const QString base = own.base;
        const std::string token = ownerTokenAt(base);
        QVERIFY(!token.empty());
        // No token: the switch is for this machine only.
        AWAIT(flipped, call("POST", "/__faults", {{"mode", mode.toStdString()}}, {}, base));
        QCOMPARE(flipped.status, 200);
        QCOMPARE(QString::fromStdString(text(flipped.body, "mode")), mode);
        const json::Value sale = validSale("dueno");
        AWAIT(posted, call("POST", "/sales", sale, bearer(token), base));
        QCOMPARE(posted.status, status);
        AWAIT(other, call("GET", "/me/context", nullptr, bearer(token), base));
        // "drop" cuts off this request as well as the sale, while the other modes leave a plain
        // read alone.
        QCOMPARE(other.status, mode == "drop" ? 0 : 200);
        // The fault has to be off before the stock is read, or under "drop" stockOf would get no
        // answer. The switch itself still answers while a fault is on.
        AWAIT(off, call("POST", "/__faults", {{"mode", "none"}}, {}, base));
        QCOMPARE(off.status, 200);
        // One unit of the 24 is gone only if the sale was booked before the fault struck.
        QCOMPARE(stockOf(token, "caf-500", base), QString(booked ? "23" : "24"));
        // Sent again as a client resends it, the sale is booked once.
        AWAIT(again, call("POST", "/sales", sale, bearer(token), base));
        // With the same key this is right in both cases: a sale already booked is answered again
        // without taking stock, and one that was lost is booked now. Either way 23 units remain.
        QCOMPARE(again.status, 201);
        QCOMPARE(stockOf(token, "caf-500", base), QStringLiteral("23"));
    }

    void theFaultSwitchRefusesWhatItDoesNotKnow_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown mode") << "POST" << QByteArray(R"({"mode":"slow"})") << 400;
        QTest::newRow("no mode") << "POST" << QByteArray("{}") << 400;
        QTest::newRow("not a text") << "POST" << QByteArray(R"({"mode":500})") << 400;
        // Reading the mode is not offered. "null" is parsed into a null body like the default of
        // call.
        QTest::newRow("read") << "GET" << QByteArray("null") << 405;
    }
    void theFaultSwitchRefusesWhatItDoesNotKnow() {
        QFETCH(QString, method);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // Goes to the shared server, so a mode taken by mistake would disturb the tests that
        // follow. The request for the context below makes sure that none is active.
        AWAIT(reply, call(method, "/__faults", json::Value::parse(body.toStdString())));
        QCOMPARE(reply.status, status);
        QVERIFY(!text(reply.body, "message").empty());
        // The server goes on without a fault.
        AWAIT(context, call("GET", "/me/context", nullptr, bearer(accessTokenOf("dueno"))));
        QCOMPARE(context.status, 200);
    }

    void productsComeWithTheWarehousesStock_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("total");
        // The total counts the products that match, not the three on the page, and it is the same
        // for another warehouse because only the stock column depends on that.
        QTest::newRow("the counter, first three")
            << "limit=3&enabled=true&sidx=pos_position&warehouse_id=1"
            << "CAF-500 24, POL-001 30, AZU-KG 50.5" << 5026;
        QTest::newRow("another warehouse")
            << "limit=3&enabled=true&sidx=pos_position&warehouse_id=3"
            << "CAF-500 10, POL-001 12, AZU-KG 20" << 5026;
        // A product that keeps stock but has none in this warehouse gives 0, while a service gives
        // null. A client can thus tell sold out from not counted.
        QTest::newRow("none kept there counts 0") << "limit=2&search=qui-1k&warehouse_id=5"
                                                  << "QUI-1K 0" << 1;
        QTest::newRow("a service counts no stock") << "search=envio&warehouse_id=1"
                                                   << "ENV null" << 1;
        // The two words are no single piece of a product code, and the query names no warehouse;
        // the stock then reads 0.
        QTest::newRow("search without accents, by brand") << "search=brillo andino&sidx=name"
                                                          << "DET-1K 0, JAB-TOC 0, LAV-1L 0" << 3;
        // Page 5 of five rows holds positions 21 to 25 of the counter's order.
        QTest::newRow("a later page")
            << "limit=5&page=5&sidx=pos_position&warehouse_id=1"
            << "CHO-ALP 8, GOR-LAN 12, CAL-ALG 30, TAZ-CER 2, LLA-ART 25" << 5026;
    }
    void productsComeWithTheWarehousesStock() {
        QFETCH(QString, query);
        QFETCH(int, total);
        OwnServer own;
        const QString base = own.base;
        const std::string token = ownerTokenAt(base);
        QVERIFY(!token.empty());
        AWAIT(reply, call("GET", "/products?" + query, nullptr, bearer(token), base));
        QCOMPARE(reply.status, 200);
        QStringList rows;
        // Code and stock are written as one text per product, with "null" for a service, so that
        // the order and the numbers are checked in one comparison.
        for (const auto& product : reply.body["data"])
            rows << QString::fromStdString(text(product, "code")) + " " +
                        (product["stock"].is_string()
                             ? QString::fromStdString(text(product, "stock"))
                             : QStringLiteral("null"));
        QTEST(rows.join(", "), "rows");
        QCOMPARE(reply.body["total"].get<int>(), total);
    }

    // Each product as the client reads it: its category and unit, variants and option groups.
    void aProductCarriesWhatTheCardAndPickersShow() {
        const std::string token = accessTokenOf("cajero");
        if (token.empty())
            return;
        AWAIT(reply,
              call("GET", "/products?search=SAL-CAR&warehouse_id=4", nullptr, bearer(token)));
        // The code belongs to company 2, which is cajero's, and warehouse 4 is the one that
        // validSale uses there.
        const json::Value& product = reply.body["data"][0];
        QCOMPARE(dump(product["category"]),
                 QStringLiteral("{\"id\":5,\"name\":\"Salteñas\",\"color\":\"#F97316\"}"));
        QCOMPARE(text(product["unit"], "symbol"), std::string("u"));
        QCOMPARE(product["modifier_groups"].size(), size_t(2));
        // What depends on the product, such as the extra price and the minimum choice, stands
        // beside the group. The name is inside it, because a group can serve more than one
        // product.
        const json::Value& sauces = product["modifier_groups"][0];
        QCOMPARE(text(sauces["group"], "name"), std::string("Salsas"));
        QCOMPARE(text(sauces, "extra_price"), std::string("1.50"));
        QCOMPARE(dump(sauces["min_select"]), QStringLiteral("1"));
        // The company's id is a matter of the server and is left out of what the client reads.
        QVERIFY(!sauces["group"].contains("organization_id"));

        AWAIT(combo, call("GET", "/products?search=combo&warehouse_id=4", nullptr, bearer(token)));
        // A component names its product by id and name only, and its quantity is text, like the
        // other quantities: two of product 7 in one combo.
        QCOMPARE(dump(combo.body["data"][0]["combo_components"][0]),
                 QStringLiteral("{\"product\":{\"id\":7,\"name\":\"Salteña de pollo\"},"
                                "\"quantity\":\"2\"}"));
    }

    void aCodeFindsOneProduct_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("found");
        QTest::newRow("a barcode") << "7771002000012" << 200 << "ARR-1K 48";
        QTest::newRow("a code in small letters") << "fid-400" << 200 << "FID-400 36";
        // These are the first twelve digits of the thirteen in the first row. A search would match
        // on a part, but a scanned code must match whole or find nothing.
        QTest::newRow("a barcode is exact") << "777100200001" << 404 << "";
        // The encoded slash stays inside one path segment. The 404 carries the message about the
        // product and not the "No encontrado" of an unknown path, so the request did reach the
        // lookup.
        QTest::newRow("a slash travels encoded") << "CAF%2F500" << 404 << "";
        QTest::newRow("another company's") << "SAL-POL" << 404 << "";
    }
    void aCodeFindsOneProduct() {
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(QString, found);
        const std::string token = accessTokenOf("dueno");
        if (token.empty())
            return;
        AWAIT(reply, call("GET", "/products/by-barcode/" + code + "?warehouse_id=1", nullptr,
                          bearer(token)));
        QCOMPARE(reply.status, status);
        // A product of another company gets the same words as a code that does not exist, since
        // both fall into the second branch.
        if (status == 200)
            QCOMPARE(
                QString::fromStdString(text(reply.body, "code") + " " + text(reply.body, "stock")),
                found);
        else
            QCOMPARE(QString::fromStdString(text(reply.body, "message")),
                     QStringLiteral("No hay un producto con ese código."));
    }

    void senselessProductQueriesAreRefused_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("field");
        // Warehouse 4 exists, but in company 2. It is reported as a wrong parameter instead of
        // being answered with stock of 0, which would look like an empty shelf.
        QTest::newRow("another company's warehouse") << "warehouse_id=4"
                                                     << "warehouse_id";
        QTest::newRow("a warehouse that is no number") << "warehouse_id=uno"
                                                       << "warehouse_id";
        // The lists above are ordered by name and by the counter's position. An order that the
        // server does not offer is refused and not silently replaced by a default.
        QTest::newRow("an unknown order") << "sidx=price"
                                          << "sidx";
        QTest::newRow("enabled is true or false") << "enabled=si"
                                                  << "enabled";
    }
    void senselessProductQueriesAreRefused() {
        QFETCH(QString, query);
        QFETCH(QString, field);
        const std::string token = accessTokenOf("dueno");
        if (token.empty())
            return;
        AWAIT(reply, call("GET", "/products?" + query, nullptr, bearer(token)));
        QCOMPARE(reply.status, 400);
        // The status alone would not show which parameter was at fault, so the name of the field
        // has to be among the errors.
        QVERIFY(reply.body["errors"].contains(field.toStdString()));
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so the code that moc
// generates for it is included below, after the class is complete.
TENDAL_TEST_MAIN(TestSampleServer)
#include "tst_sample_server.moc"
