#include "core/json/json_value.h"
#include "support/await_task.h"
#include "support/test_main.h"

#include "support/sample_server_process.h"
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>

#include <QtTest>

#include <memory>

namespace {

struct Reply {
    int status = 0;
    json::Value body;
};

using Headers = QList<std::pair<QByteArray, QByteArray>>;

QCoro::Task<Reply> send(QNetworkAccessManager* manager, QString method, QUrl url, json::Value body,
                        Headers headers) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QByteArray data;
    if (!body.is_null()) {
        data = QByteArray::fromStdString(body.dump());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    }
    QNetworkReply* reply = manager->sendCustomRequest(request, method.toLatin1(), data);
    co_await reply;
    reply->deleteLater();
    Reply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    out.body =
        json::Value::parse(answer.constData(), answer.constData() + answer.size(), nullptr, false);
    co_return out;
}

Headers bearer(const std::string& token, const QByteArray& organization = {}) {
    Headers headers{{"Authorization", "Bearer " + QByteArray::fromStdString(token)}};
    if (!organization.isEmpty())
        headers.append({"x-organization-id", organization});
    return headers;
}

std::string newKey() {
    return QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

QStringList keysOf(const json::Value& object) {
    QStringList keys;
    for (const auto& [key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

std::string text(const json::Value& value, const char* key) {
    return value.is_object() && value.contains(key) && value[key].is_string()
               ? value[key].get<std::string>()
               : std::string();
}

// Every demo password is the user name followed by "123".
QByteArray passwordOf(const QByteArray& username) {
    return username + "123";
}

// A sale that the server accepts for the user's default company; tests patch it.
json::Value validSale(const QByteArray& username) {
    json::Value sale = json::Value::parse(
        username == "cajero"
            ? R"({"branch_id":3,"warehouse_id":4,"cash_register_id":3,"customer_id":null,)"
              R"("items":[{"product_id":10,"quantity":1}]})"
            : R"({"branch_id":1,"warehouse_id":1,"cash_register_id":1,"customer_id":null,)"
              R"("items":[{"product_id":1,"quantity":1}]})");
    sale["idempotency_key"] = newKey();
    sale["payment_term"] = "CASH";
    sale["payment_method"] = "CASH";
    return sale;
}

// JSON text, so that a failed comparison shows both values.
QString dump(const json::Value& value) {
    return QString::fromStdString(value.dump());
}

json::Value nullOr(int value) {
    return value ? json::Value(value) : json::Value();
}
json::Value nullOr(const QString& value) {
    return value.isEmpty() ? json::Value() : json::Value(value.toStdString());
}

QString startServer(QProcess& process, const QStringList& arguments) {
    return support::startSampleServer(process, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
}

} // namespace

class TestSampleServer : public QObject {
    Q_OBJECT
    QProcess process;
    QString baseUrl;
    std::unique_ptr<QNetworkAccessManager> manager;

    QCoro::Task<Reply> call(QString method, QString path, json::Value body = nullptr,
                            Headers headers = {}, QString base = {}) {
        return send(manager.get(), method, QUrl((base.isEmpty() ? baseUrl : base) + path),
                    std::move(body), std::move(headers));
    }
    QCoro::Task<Reply> signIn(QByteArray username, QByteArray password, QString base = {}) {
        return call("POST", "/auth/login",
                    {{"username", username.toStdString()}, {"password", password.toStdString()}},
                    {}, base);
    }

    // The access token of a user of the long-lived server, or empty after a failure.
    std::string accessTokenOf(const QByteArray& username) {
        auto reply =
            support::awaitOrFail(signIn(username, passwordOf(username)), __FILE__, __LINE__);
        if (!reply)
            return {};
        const std::string token = text(reply->body, "access_token");
        if (reply->status != 200 || token.empty())
            QTest::qFail(qPrintable("cannot sign in as " + username), __FILE__, __LINE__);
        return reply->status == 200 ? token : std::string();
    }

    // Sales booked so far in the user's default company, -1 when the list fails.
    qint64 bookedSales(const std::string& token) {
        auto reply =
            support::awaitOrFail(call("GET", "/sales", nullptr, bearer(token)), __FILE__, __LINE__);
        if (!reply || reply->status != 200 || !reply->body["total"].is_number_integer())
            return -1;
        return reply->body["total"].get<qint64>();
    }

private slots:
    void initTestCase() {
        baseUrl = startServer(process, {"--port", "0"});
        QVERIFY2(!baseUrl.isEmpty(), "the sample server did not print its listening line");
        manager = std::make_unique<QNetworkAccessManager>();
    }
    void cleanupTestCase() {
        manager.reset();
        support::stopSampleServer(process);
    }

    void signInGivesTokensOrASpanishMessage_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString wrong = QStringLiteral("Usuario o contraseña incorrectos.");
        QTest::newRow("right password")
            << QByteArray("dueno") << QByteArray("dueno123") << 200 << QString();
        QTest::newRow("wrong password")
            << QByteArray("dueno") << QByteArray("dueno124") << 401 << wrong;
        QTest::newRow("another user's password")
            << QByteArray("vendedor") << QByteArray("dueno123") << 401 << wrong;
        QTest::newRow("unknown user")
            << QByteArray("nadie") << QByteArray("nadie123") << 401 << wrong;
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
        QTest::newRow("super admin without company")
            << QByteArray("superadmin") << 1 << "" << QStringList{"SUPER_ADMIN"} << 0 << false
            << "RETAIL";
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
        const json::Value features =
            organizationId == 1
                ? json::Value{"INVENTORY", "CASH_REGISTER",  "QR_PAYMENTS",    "STAFF",
                              "EXPENSES",  "DISCOUNT_CODES", "MIXED_PAYMENTS", "BRANCHES"}
                : json::Value{"INVENTORY", "CASH_REGISTER", "QR_PAYMENTS",
                              "STAFF",     "EXPENSES",      "MIXED_PAYMENTS"};
        QCOMPARE(dump(c["features"]), dump(features));
    }

    void companyHeaderIsHonoured_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QByteArray>("organization");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("orgRole"); // when 200; empty for none
        QTest::newRow("owner switches to the second company")
            << QByteArray("dueno") << QByteArray("2") << 200 << "OWNER";
        QTest::newRow("seller asks for a foreign company")
            << QByteArray("vendedor") << QByteArray("2") << 403 << "";
        QTest::newRow("restaurant seller asks for the shop")
            << QByteArray("cajero") << QByteArray("1") << 403 << "";
        QTest::newRow("unknown company") << QByteArray("vendedor") << QByteArray("99") << 403 << "";
        QTest::newRow("super admin in any company")
            << QByteArray("superadmin") << QByteArray("2") << 200 << "";
        QTest::newRow("support in its own company")
            << QByteArray("soporte") << QByteArray("2") << 200 << "ADMIN";
        QTest::newRow("support in another company")
            << QByteArray("soporte") << QByteArray("1") << 200 << "";
        QTest::newRow("staff asks for an unknown company")
            << QByteArray("superadmin") << QByteArray("99") << 404 << "";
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
        AWAIT(context, call("GET", "/me/context", nullptr, bearer(token, organization)));
        AWAIT(company, call("GET", "/organizations/current", nullptr, bearer(token, organization)));
        QCOMPARE(context.status, status);
        QCOMPARE(company.status, status);
        if (status != 200) {
            QVERIFY(!text(context.body, "message").empty());
            return;
        }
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
        for (const char* key :
             {"slug", "operations_started_at", "created", "id", "name", "currency", "logo_url",
              "cover_url", "suspended_at", "uses_product_codes", "uses_brands", "payment_methods",
              "period_start_day", "offline_qr_url", "legal_name", "contact_phone", "whatsapp_phone",
              "tax_rate"})
            QVERIFY2(keys.contains(QLatin1String(key)), key);
        QVERIFY(!keys.contains("password") && !keys.contains("features"));
        QCOMPARE(dump(reply.body["id"]), dump(1));
        QCOMPARE(text(reply.body, "currency"), std::string("BOB"));
        QCOMPARE(dump(reply.body["period_start_day"]), dump(1));
        QVERIFY(!text(reply.body, "slug").empty());
    }

    void myCompanies_data() {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QStringList>("companies"); // "id role default"
        QTest::newRow("owner of two")
            << QByteArray("dueno") << QStringList{"1 OWNER default", "2 OWNER"};
        QTest::newRow("seller of one") << QByteArray("cajero") << QStringList{"2 SELLER default"};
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
        QTest::newRow("other scheme") << QByteArray("Basic ZHVlbm86ZHVlbm8xMjM=");
    }
    void guardedPathsNeedALiveBearer() {
        QFETCH(QByteArray, authorization);
        const Headers headers =
            authorization.isEmpty() ? Headers() : Headers{{"Authorization", authorization}};
        for (const char* path : {"/me/context", "/me/profile", "/sales"}) {
            AWAIT(reply, call("GET", path, nullptr, headers));
            QCOMPARE(reply.status, 401);
            QVERIFY(!text(reply.body, "message").empty());
        }
    }

    void unknownPathsAnswer404_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << "GET"
                                   << "/nada" << true;
        QTest::newRow("signed out") << "GET"
                                    << "/nada" << false;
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
        const QString base = startServer(shortLived, {"--port", "0", "--access-ttl", "2"});
        const auto stop = qScopeGuard([&] { support::stopSampleServer(shortLived); });
        QVERIFY(!base.isEmpty());
        AWAIT(login, signIn("vendedor", "vendedor123", base));
        QCOMPARE(login.status, 200);
        const std::string access = text(login.body, "access_token");
        const std::string refresh = text(login.body, "refresh_token");

        Reply last;
        const auto statusNow = [&] {
            auto reply = support::awaitOrFail(
                call("GET", "/me/context", nullptr, bearer(access), base), __FILE__, __LINE__);
            last = reply ? *reply : Reply{};
            return last.status;
        };
        QTRY_COMPARE_WITH_TIMEOUT(statusNow(), 401, 10000);
        QVERIFY(!text(last.body, "message").empty());

        AWAIT(renewed, call("POST", "/auth/refresh", {{"refresh_token", refresh}}, {}, base));
        QCOMPARE(renewed.status, 200);
        const std::string newAccess = text(renewed.body, "access_token");
        const std::string newRefresh = text(renewed.body, "refresh_token");
        QVERIFY(!newAccess.empty() && newAccess != access);
        QVERIFY(!newRefresh.empty() && newRefresh != refresh);
        AWAIT(context, call("GET", "/me/context", nullptr, bearer(newAccess), base));
        QCOMPARE(context.status, 200);

        AWAIT(replayed, call("POST", "/auth/refresh", {{"refresh_token", refresh}}, {}, base));
        QCOMPARE(replayed.status, 401);
        QVERIFY(!text(replayed.body, "message").empty());
    }

    void signOutEndsTheSession() {
        AWAIT(login, signIn("supervisor", "supervisor123"));
        QCOMPARE(login.status, 200);
        const std::string access = text(login.body, "access_token");
        const std::string refresh = text(login.body, "refresh_token");
        AWAIT(logout, call("GET", "/auth/logout", nullptr, bearer(access)));
        QCOMPARE(logout.status, 204);
        AWAIT(renewal, call("POST", "/auth/refresh", {{"refresh_token", refresh}}));
        QCOMPARE(renewal.status, 401);
        AWAIT(context, call("GET", "/me/context", nullptr, bearer(access)));
        QCOMPARE(context.status, 401);
    }

    void aRepeatedIdempotencyKeyBooksOneSale() {
        const std::string token = accessTokenOf("vendedor");
        if (token.empty())
            return;
        const qint64 before = bookedSales(token);
        QVERIFY(before >= 0);
        const json::Value sale = validSale("vendedor");
        AWAIT(first, call("POST", "/sales", sale, bearer(token)));
        AWAIT(second, call("POST", "/sales", sale, bearer(token)));
        QCOMPARE(first.status, 201);
        QCOMPARE(second.status, 201);
        QCOMPARE(dump(second.body), dump(first.body));
        QCOMPARE(bookedSales(token), before + 1);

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
        QTest::newRow("weighed lines add up before rounding")
            << QByteArray("dueno")
            << QByteArray(R"({"items":[{"product_id":3,"quantity":0.25},)"
                          R"({"product_id":3,"quantity":0.75}]})")
            << "8.50"
            << "8.50";
        QTest::newRow("options add their price to each unit")
            << QByteArray("dueno")
            << QByteArray(R"({"items":[{"product_id":4,"quantity":2,"modifiers":)"
                          R"([{"option_id":1,"quantity":1},{"option_id":2,"quantity":1}]}]})")
            << "256.00"
            << "256.00";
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
        QTest::newRow("several lines and a discount")
            << QByteArray("dueno")
            << QByteArray(R"({"items":[{"product_id":6,"quantity":2},{"product_id":5,)"
                          R"("quantity":1}],"discount":5.5})")
            << "40.00"
            << "34.50";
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
        sale.merge_patch(json::Value::parse(patch.toStdString()));
        AWAIT(reply, call("POST", "/sales", sale, bearer(token)));
        QCOMPARE(reply.status, 201);
        QCOMPARE(QString::fromStdString(text(reply.body, "subtotal")), subtotal);
        QCOMPARE(QString::fromStdString(text(reply.body, "total")), total);
        QVERIFY(reply.body["id"].is_number_integer());
        QVERIFY(!text(reply.body, "code").empty());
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
        QTest::newRow("product of the other company")
            << dueno << QByteArray(R"({"items":[{"product_id":7,"quantity":1}]})") << 422;
        QTest::newRow("variant missing")
            << dueno << QByteArray(R"({"items":[{"product_id":2,"quantity":1}]})") << 422;
        QTest::newRow("disabled variant")
            << dueno << QByteArray(R"({"items":[{"product_id":2,"variant_id":5,"quantity":1}]})")
            << 422;
        QTest::newRow("zero quantity")
            << dueno << QByteArray(R"({"items":[{"product_id":1,"quantity":0}]})") << 422;
        QTest::newRow("fraction of a unit")
            << dueno << QByteArray(R"({"items":[{"product_id":1,"quantity":1.5}]})") << 422;
        QTest::newRow("option of another product")
            << dueno
            << QByteArray(R"({"items":[{"product_id":1,"quantity":1,)"
                          R"("modifiers":[{"option_id":1,"quantity":1}]}]})")
            << 422;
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
        QTest::newRow("credit to the walk-in customer")
            << dueno << QByteArray(R"({"payment_term":"CREDIT","customer_id":1})") << 422;
        QTest::newRow("payroll without worker")
            << dueno << QByteArray(R"({"payment_term":"PAYROLL"})") << 422;
        QTest::newRow("unknown payment method")
            << dueno << QByteArray(R"({"payment_method":"CRYPTO"})") << 422;
        QTest::newRow("mixed parts that do not add up")
            << dueno
            << QByteArray(R"({"payment_method":"MIXED","payments":)"
                          R"([{"method":"CASH","amount":10},{"method":"CARD","amount":10}]})")
            << 422;
        QTest::newRow("paid below the total")
            << dueno << QByteArray(R"({"paid_amount":40})") << 422;
        QTest::newRow("discount above the sale")
            << dueno << QByteArray(R"({"discount":46})") << 422;
        QTest::newRow("no idempotency key")
            << dueno << QByteArray(R"({"idempotency_key":null})") << 422;
        QTest::newRow("viewer") << QByteArray("consulta") << QByteArray("{}") << 403;
    }
    void refusedSalesBookNothing() {
        QFETCH(QByteArray, username);
        QFETCH(QByteArray, patch);
        QFETCH(int, status);
        const std::string token = accessTokenOf(username);
        if (token.empty())
            return; // accessTokenOf reported why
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
};

TENDAL_TEST_MAIN(TestSampleServer)
#include "tst_sample_server.moc"
