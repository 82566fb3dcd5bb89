// The sample server's shift report adds up from the shift's own sales, movements and debt
// payments; the shift history pages through real and made-up shifts; admins create, rename and
// remove registers, and all of it outlives a restart.
#include "core/json/json_value.h"
#include "support/json_text.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/sample_users.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {

using support::cents;
using support::dump;
using support::idText;
using support::text;

// Caja 2 of the shop, closed in the demo data; Caja 1 beside it is open with today's sales.
constexpr int spareRegister = 4;
constexpr int madeUpRegister = 1;
// Caja Miraflores, the only register of its branch.
constexpr int loneRegister = 2;

// Returns 32 hex digits with no braces or dashes, new on every call, so two otherwise equal
// requests never share an idempotency key.
std::string freshKey() {
    return QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

// Builds a cash sale of two units of product 1 and lays the patch over it. The merge is shallow: a
// patched key replaces the whole old value, so a patch with 'items' would drop the default line,
// and "{}" changes nothing. The register is set before the patch and the key after it, so a patch
// can move the sale to another register but cannot fix its key.
json::Value saleAt(int cashRegister, const char* patch) {
    json::Value sale = support::parse("{'branch_id': 1, 'warehouse_id': 1, 'payment_term': 'CASH',"
                                      " 'payment_method': 'CASH',"
                                      " 'items': [{'product_id': 1, 'quantity': 2}]}");
    sale["cash_register_id"] = cashRegister;
    const json::Value changes = support::parse(patch);
    for (const auto& [key, value] : changes.items())
        sale[key] = value;
    sale["idempotency_key"] = freshKey();
    return sale;
}

// Parses the opening time so shifts are compared as moments, not as text.
QDateTime momentOf(const json::Value& shift) {
    return QDateTime::fromString(QString::fromStdString(text(shift, "opened_at")),
                                 Qt::ISODateWithMs);
}

} // namespace

// The first three tests share the server started in initTestCase, and QtTest runs the slots in the
// order declared, so shifts opened by one test are still there for the next. The restart test runs
// servers of its own; the helpers take a base address for its sake, and the other tests leave it
// empty.
class TestSampleCashReport : public QObject, protected support::SampleUsers {
    Q_OBJECT
    QProcess process;

    json::Value report(const json::Value& shift, QString base = {}) {
        return answer("GET", "/cash/" + idText(shift) + "/report", nullptr, "admin", 200, base);
    }
    // Asks for the newest shifts first; pages count from 1.
    json::Value history(int page, int limit, QString base = {}) {
        return answer(
            "GET",
            QStringLiteral("/cash?page=%1&limit=%2&sidx=opened_at&sord=DESC").arg(page).arg(limit),
            nullptr, "admin", 200, base);
    }
    // Matches the name exactly, case included, and returns a null value when no register has it,
    // which is how the restart test sees that a removed register is gone.
    json::Value registerNamed(const std::string& name, QString base = {}) {
        for (const auto& r : answer("GET", "/cash-registers", nullptr, "admin", 200, base))
            if (text(r, "name") == name)
                return r;
        return {};
    }
    // Closes the register's shift if it has one and does nothing otherwise, so it can be called in
    // any state. The count sent is 0, so a shift opened with 50.00 and no sales ends 50.00 short;
    // use it only where the difference doesn't matter.
    void makeClosed(int reg, QString base = {}) {
        for (const auto& r : answer("GET", "/cash-registers", nullptr, "admin", 200, base))
            if (r.value("id", 0) == reg && r["open_session"].is_object())
                answer("POST", "/cash/close", {{"cash_register_id", reg}, {"counted_amount", 0}},
                       "vendedor", 200, base);
    }
    // Closes any shift left by an earlier test first, so the new one starts with just the given
    // fund. Returns the new shift, whose id the report and history checks use.
    json::Value opened(int reg, int fund, QString base = {}) {
        makeClosed(reg, base);
        return answer("POST", "/cash/open", {{"cash_register_id", reg}, {"opening_amount", fund}},
                      "vendedor", 201, base);
    }

private slots:
    void initTestCase() {
        manager = std::make_unique<QNetworkAccessManager>();
        // Port 0 lets the system pick a free port, so the real address is known only from the
        // returned text; an empty one means the server did not start.
        url = support::startSampleServer(process, QStringLiteral(SAMPLE_SERVER_PATH),
                                         {"--port", "0"});
        QVERIFY(!url.isEmpty());
        QVERIFY(signInAll({"vendedor", "admin", "cajero"}));
    }
    void cleanupTestCase() {
        support::stopSampleServer(process);
        manager.reset();
    }

    // Runs one shift through each kind of entry, checks the report while it is open, then closes
    // it 5.00 short and checks again. The cash sale, the debt payment and the movement touch the
    // drawer; the card and credit sales must not.
    void aShiftsReportAddsUpFromOpenToClose() {
        const json::Value shift = opened(spareRegister, 100);
        const json::Value cash =
            answer("POST", "/sales", saleAt(spareRegister, "{}"), "vendedor", 201);
        const json::Value card = answer(
            "POST", "/sales", saleAt(spareRegister, "{'payment_method': 'CARD'}"), "vendedor", 201);
        // The credit sale puts nothing in the drawer by itself; the payment of 5 made on it below
        // does.
        const json::Value credit = answer(
            "POST", "/sales", saleAt(spareRegister, "{'payment_term': 'CREDIT', 'customer_id': 2}"),
            "vendedor", 201);
        answer("POST", "/cash/movements",
               {{"cash_register_id", spareRegister},
                {"type", "OUT"},
                {"amount", 15},
                {"reason", "Pago de hielo"}},
               "vendedor", 201);
        answer("POST", "/receivables/payments",
               {{"sale_id", credit["id"]},
                {"amount", "5"},
                {"method", "CASH"},
                {"cash_register_id", spareRegister},
                {"idempotency_key", freshKey()}},
               "vendedor", 201);

        const json::Value open = report(shift);
        const json::Value& drawer = open["drawer"];
        // Adds in whole cents, so no rounding creeps in. Money paid out is the only line
        // subtracted; cancelled sales and annulled payments have lines of their own that are added
        // back.
        const qint64 sum = cents(drawer["opening"]) + cents(drawer["cash_sales"]) +
                           cents(drawer["cash_sales_cancelled_after"]) +
                           cents(drawer["debt_cash"]) + cents(drawer["debt_cash_annulled_after"]) +
                           cents(drawer["movement_in"]) - cents(drawer["movement_out"]) +
                           cents(drawer["unexplained"]);
        const json::Value shown = answer("GET", "/cash/" + idText(shift), nullptr, "admin", 200);
        QCOMPARE(cents(drawer["expected"]), sum);
        QCOMPARE(cents(drawer["expected"]), cents(shown["expected"]));
        // Checks the same figure against what the test itself did: fund 100.00, plus the cash
        // sale, plus 5.00 of debt, minus 15.00 paid out. A cash sale of 20.00 would give 110.00.
        QCOMPARE(cents(drawer["expected"]), 10000 + cents(cash["total"]) + 500 - 1500);
        QCOMPARE(drawer.value("debt_cash_count", 0), 1);
        // The counted amount appears only once the shift is closed.
        QVERIFY(!drawer.contains("counted"));
        QCOMPARE(text(open["session"], "status"), std::string("OPEN"));
        // The fallback of -1 tells a missing field from a real 0. The check expects the shift to
        // be less than a minute old.
        QCOMPARE(open["session"].value("minutes", -1), 0);
        QCOMPARE(text(open["session"]["register"], "name"), std::string("Caja 2"));

        const json::Value& sales = open["sales"];
        QCOMPARE(sales.value("count", 0), 3);
        // Only two of the three sales are listed by payment method; the credit sale is reported
        // apart, under credit. The order, cash before card, is part of the check.
        QCOMPARE(dump(sales["paid_by_method"]),
                 dump({{{"payment_method", "CASH"}, {"count", 1}, {"total", cash["total"]}},
                       {{"payment_method", "CARD"}, {"count", 1}, {"total", card["total"]}}}));
        QCOMPARE(dump(sales["credit"]), dump({{"count", 1}, {"total", credit["total"]}}));
        QCOMPARE(dump(open["outside_drawer"]),
                 dump({{"total", card["total"]},
                       {"by_method", {{{"method", "CARD"}, {"total", card["total"]}}}}}));
        QCOMPARE(sales["products"].size(), std::size_t(1));
        // Three sales of two units each fold into one product line of 6, the credit sale included.
        QCOMPARE(text(sales["products"][0], "quantity"), std::string("6"));
        QVERIFY(sales.contains("margin"));
        std::vector<std::string> codes;
        for (const auto& receipt : sales["list"])
            codes.push_back(text(receipt, "code"));
        // Receipts come newest first, the reverse of the order in which the sales were made above.
        QCOMPARE(codes,
                 (std::vector{text(credit, "code"), text(card, "code"), text(cash, "code")}));
        // The payment was sent as "5" and comes back with two decimals.
        QCOMPARE(dump(open["debt"]["list"]), dump({{{"customer", credit["customer"]["name"]},
                                                    {"sale_code", credit["code"]},
                                                    {"method", "CASH"},
                                                    {"amount", "5.00"}}}));
        QCOMPARE(dump(open["movements"]["list"]), dump({{{"reason", "Pago de hielo"},
                                                         {"created_by", "Pedro Condori"},
                                                         {"type", "OUT"},
                                                         {"amount", "15.00"}}}));

        const qint64 expected = cents(drawer["expected"]);
        const qint64 short5 = expected - 500;
        // Writes the amount as decimal text from whole cents, without floating-point arithmetic.
        // Cents below 10 need the extra zero: 12305 becomes 123.05, not 123.5. This relies on a
        // positive amount, which the fund of 100.00 guarantees.
        const json::Value counted =
            json::Value::parse(std::to_string(short5 / 100) + (short5 % 100 < 10 ? ".0" : ".") +
                               std::to_string(short5 % 100));
        answer("POST", "/cash/close",
               {{"cash_register_id", spareRegister}, {"counted_amount", counted}}, "vendedor", 200);
        const json::Value closed = report(shift);
        QCOMPARE(text(closed["session"], "status"), std::string("CLOSED"));
        QVERIFY(closed["session"]["closed_at"].is_string());
        QCOMPARE(cents(closed["drawer"]["counted"]), expected - 500);
        QCOMPARE(text(closed["drawer"], "difference"), std::string("-5.00"));
        // Closing must not change what the drawer was expected to hold, so this compares with the
        // figure read while the shift was open.
        QCOMPARE(cents(closed["drawer"]["expected"]), expected);
        // The shift just closed was the last one opened on this server, so it heads the history.
        const json::Value first = history(1, 20)["data"][0];
        QCOMPARE(first.value("id", 0), shift.value("id", -1));
        QCOMPARE(text(first, "difference"), std::string("-5.00"));
    }

    void theHistoryPagesThroughMadeUpDays() {
        const json::Value one = history(1, 20);
        const json::Value two = history(2, 20);
        // More than two pages of 20 means at least 41 shifts, so page two must be full as well.
        QVERIFY2(one.value("pageCount", 0) > 2, qPrintable(dump(one).left(200)));
        QCOMPARE(one["data"].size(), std::size_t(20));
        QCOMPARE(two["data"].size(), std::size_t(20));
        QCOMPARE(two.value("page", 0), 2);
        std::vector<json::Value> shifts;
        // Joining both pages makes the order check below cover the step from the last shift of
        // page one to the first of page two.
        for (const json::Value* page : {&one, &two})
            for (const auto& shift : (*page)["data"])
                shifts.push_back(shift);
        int shortDays = 0;
        int overDays = 0;
        // Equal times are allowed, since different registers may open at the same moment.
        for (std::size_t i = 1; i < shifts.size(); ++i)
            QVERIFY(momentOf(shifts[i - 1]) >= momentOf(shifts[i]));
        const json::Value many = history(1, 100);
        for (const json::Value& shift : many["data"]) {
            // An open shift has no count yet, and so no difference to check.
            if (text(shift, "status") != "CLOSED")
                continue;
            const qint64 difference = cents(shift["difference"]);
            // The difference is counted minus expected: 95.00 counted against 100.00 expected
            // gives -5.00, a short day. Exact days add to neither counter.
            QCOMPARE(cents(shift["counted_amount"]) - cents(shift["expected_amount"]), difference);
            shortDays += difference < 0;
            overDays += difference > 0;
        }
        QVERIFY(shortDays > 0 && overDays > 0);

        // A made-up day answers as a shift and as a report, in its own company only.
        const json::Value old = two["data"][19];
        QCOMPARE(text(old, "status"), std::string("CLOSED"));
        // A shift asked for by id must match its row in the history in every field.
        QCOMPARE(dump(answer("GET", "/cash/" + idText(old), nullptr, "admin", 200)), dump(old));
        const json::Value shown = report(old);
        QCOMPARE(dump(shown["drawer"]["expected"]), dump(old["expected"]));
        QCOMPARE(dump(shown["drawer"]["difference"]), dump(old["difference"]));
        QVERIFY(shown["session"].value("minutes", 0) > 0);
        for (const QString& path : {"/cash/" + idText(old), "/cash/" + idText(old) + "/report"}) {
            const auto refused = raw("GET", path, nullptr, "cajero");
            QVERIFY(refused);
            // The answer is 404 and not 403, so it does not reveal that the shift exists.
            QCOMPARE(refused->status, 404);
        }
    }

    // Each row is a request that must be refused. The column names and types have to match the
    // QFETCH calls in registersRefuse. A closeFirst of 0 closes nothing, and an empty message
    // leaves the text unchecked.
    void registersRefuse_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("closeFirst"); // a register whose shift is closed before
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // the field's text when it names one
        QTest::newRow("a seller") << "POST"
                                  << "/cash-registers"
                                  << "{'branch_id': 1, 'name': 'Caja 9'}"
                                  << "vendedor" << 0 << 403 << "";
        QTest::newRow("an empty name") << "POST"
                                       << "/cash-registers"
                                       << "{'branch_id': 1, 'name': '   '}"
                                       << "admin" << 0 << 422 << "Escribe el nombre de la caja.";
        // 61 characters, one past the limit.
        QTest::newRow("a name too long")
            << "POST"
            << "/cash-registers"
            << "{'branch_id': 1, 'name': '" + QString(61, u'x') + "'}"
            << "admin" << 0 << 422 << "El nombre no puede pasar de 60 caracteres.";
        // Names are compared without outer spaces or case, so ' caja 1 ' collides with Caja 1.
        QTest::newRow("a name the branch has")
            << "POST"
            << "/cash-registers"
            << "{'branch_id': 1, 'name': ' caja 1 '}"
            << "admin" << 0 << 422 << "Ya hay una caja con ese nombre en la sucursal.";
        QTest::newRow("renamed to a name the branch has")
            << "PATCH"
            << "/cash-registers/4"
            << "{'name': 'Caja 1'}"
            << "admin" << 0 << 422 << "Ya hay una caja con ese nombre en la sucursal.";
        QTest::newRow("removed by a seller") << "DELETE"
                                             << "/cash-registers/4"
                                             << "{}"
                                             << "vendedor" << 0 << 403 << "";
        QTest::newRow("removed with an open shift")
            << "DELETE"
            << "/cash-registers/1"
            << "{}"
            << "admin" << 0 << 409 << "La caja tiene un turno abierto.";
        // Its shift is closed first so that being the only register is the one reason left to
        // refuse; an open shift is also a 409, with another message.
        QTest::newRow("the last of its branch")
            << "DELETE"
            << "/cash-registers/2"
            << "{}"
            << "admin" << loneRegister << 409 << "Es la única caja de la sucursal.";
    }
    void registersRefuse() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QString, user);
        QFETCH(int, closeFirst);
        QFETCH(int, status);
        QFETCH(QString, message);
        if (closeFirst)
            makeClosed(closeFirst);
        // Taken after closeFirst has done its work, because closing a shift changes the register's
        // open_session and the comparison at the end would fail.
        const auto before = answer("GET", "/cash-registers", nullptr, "admin", 200);
        // A DELETE goes out with a null value for its body, so the "{}" in those rows is never
        // sent.
        const auto refused =
            raw(method, path, method == "DELETE" ? json::Value() : support::parse(body),
                user.toStdString());
        QVERIFY(refused);
        QCOMPARE(refused->status, status);
        // A 422 carries its text under the field's name in errors; other refusals carry one
        // message at the top level.
        if (status == 422)
            QCOMPARE(text(refused->body["errors"], "name"), message.toStdString());
        else if (!message.isEmpty())
            QCOMPARE(text(refused->body, "message"), message.toStdString());
        QCOMPARE(dump(answer("GET", "/cash-registers", nullptr, "admin", 200)), dump(before));
    }

    void registersChangeAndOutliveARestart() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Both runs get the same arguments, and so the same state file, in a fresh directory that
        // goes away with the test.
        const QStringList arguments{"--port", "0", "--state", dir.filePath("state.json")};
        QProcess first;
        const QString base =
            support::startSampleServer(first, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        QVERIFY(!base.isEmpty());
        const auto shared = tokens;
        // Signing in to this server replaces the tokens the other tests use with the shared one.
        // The guard puts them back on every way out, including a QVERIFY that returns early.
        const auto restore = qScopeGuard([&] { tokens = shared; });
        QVERIFY(signInAll({"vendedor", "admin"}, base));

        const json::Value made =
            answer("POST", "/cash-registers", {{"branch_id", 1}, {"name", "  Caja 3 "}}, "admin",
                   201, base);
        // The name is stored without its outer spaces, and a new register starts with no open
        // shift.
        QCOMPARE(dump(made), dump({{"id", made["id"]},
                                   {"name", "Caja 3"},
                                   {"branch", {{"id", 1}, {"name", "Sucursal Centro"}}},
                                   {"open_session", nullptr}}));
        QCOMPARE(dump(registerNamed("Caja 3", base)), dump(made));
        // Sellers read registers from a path of their own, so the new one must show up there too.
        bool listed = false;
        for (const auto& r : answer("GET", "/cash/registers", nullptr, "vendedor", 200, base))
            listed = listed || r.value("id", 0) == made.value("id", -1);
        QVERIFY(listed);
        const json::Value renamed = answer("PATCH", "/cash-registers/" + idText(made),
                                           {{"name", "Caja del fondo"}}, "admin", 200, base);
        QCOMPARE(text(renamed, "name"), std::string("Caja del fondo"));

        // A shift of the spare register, then the register removed: its shift stays.
        const json::Value shift = opened(spareRegister, 50, base);
        makeClosed(spareRegister, base);
        const auto removed = raw("DELETE", "/cash-registers/4", nullptr, "admin", base);
        QVERIFY(removed);
        QCOMPARE(removed->status, 204);
        QVERIFY(registerNamed("Caja 2", base).is_null());
        const auto gone =
            raw("POST", "/cash/open", {{"cash_register_id", spareRegister}, {"opening_amount", 10}},
                "vendedor", base);
        QVERIFY(gone);
        QCOMPARE(gone->status, 404);
        const json::Value kept =
            answer("GET", "/cash/" + idText(shift), nullptr, "admin", 200, base);
        // The shift still names its register after the removal.
        QCOMPARE(text(kept["register"], "name"), std::string("Caja 2"));
        const json::Value registers = answer("GET", "/cash-registers", nullptr, "admin", 200, base);
        // The lists to compare are read before this stop, and the first server must be down before
        // the second one uses the same state file.
        support::stopSampleServer(first);

        QProcess second;
        const QString again =
            support::startSampleServer(second, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        // Set before the next check, so the second server is stopped even when a comparison fails.
        const auto stop = qScopeGuard([&] { support::stopSampleServer(second); });
        QVERIFY(!again.isEmpty());
        // Nobody signs in again: these requests carry the tokens from the first run, so the
        // restarted server has to accept them.
        QCOMPARE(dump(answer("GET", "/cash-registers", nullptr, "admin", 200, again)),
                 dump(registers));
        QCOMPARE(dump(answer("GET", "/cash/" + idText(shift), nullptr, "admin", 200, again)),
                 dump(kept));
        bool inHistory = false;
        // The page is kept in a variable because, before C++23, looping straight over
        // history(...)["data"] would not keep the temporary page alive.
        const json::Value page = history(1, 20, again);
        for (const auto& listed : page["data"])
            inHistory = inHistory || dump(listed) == dump(kept);
        QVERIFY(inHistory);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestSampleCashReport)
#include "tst_sample_cash_report.moc"
