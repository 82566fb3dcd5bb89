// The sample server's customers and what they owe: pages of customers, the debtors' summary and
// pages, a customer's account, payments (kept once per key, counted in an open shift) and their
// cancellation, retiring a customer; all of it outlives a restart.
#include "core/json/json_value.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/sample_users.h"
#include "support/test_main.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>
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

// Ids set by the server's starting data. customersComeInPagesByName checks both: customer 2 by
// name, and customer 1 by its place at the head of the list and its is_walk_in flag.
constexpr int maria = 2;
constexpr int walkIn = 1;
// Caja 2 of the shop, closed in the demo data; the company's other registers are 1 and 2.
constexpr int spareRegister = 4;
// The restaurant's register.
constexpr int otherCompanysRegister = 3;

// A new 32-digit hexadecimal key on each call, without braces or dashes. A test that wants a
// repeated request must resend the same body instead of building another one. retiringACustomer
// also borrows the first six digits to make a name unique.
std::string freshKey() {
    return QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

// The calendar day at a fixed four hours behind UTC, whatever the time zone of the machine that
// runs the tests. At 02:00 UTC on 10 May this still gives 9 May.
QDate businessToday() {
    return QDateTime::currentDateTimeUtc().toOffsetFromUtc(-4 * 3600).date();
}

// Writes whole cents as the text the payments endpoint takes: 1234 becomes "12.34" and 5 becomes
// "0.05". It is for amounts from zero up, since the remainder of a negative number carries its own
// sign.
QString money(qint64 cents) {
    return QString::asprintf("%lld.%02lld", cents / 100, cents % 100);
}

} // namespace

// Apart from the restart test, which starts servers of its own, the tests share the server begun
// in initTestCase and leave their customers, sales and payments on it. Qt Test runs the slots in
// the order they are declared, so a later test sees what the earlier ones booked. That is why
// totals are compared as a difference from a value read just before, and why the demo account is
// examined before a test cancels one of its payments.
class TestSampleReceivables : public QObject, protected support::SampleUsers {
    Q_OBJECT
    QProcess process;
    // Shared by the rows of refusedPaymentsBookNothing. Eight of them go on to pay 0.01 on it, so
    // its balance has to be read again for each row.
    json::Value owedSale;      // a credit sale of a customer of the suite's own
    // Holds the sale as it was answered on creation. The cancellation's own answer is not stored,
    // so use this for the id and not for the present state.
    json::Value cancelledSale; // a credit sale cancelled at once

    // The helpers pass base on to answer(). Tests on the shared server leave it empty;
    // everythingOutlivesARestart gives the address of the server it started.
    json::Value newCustomer(const std::string& name, QString base = {}) {
        return answer("POST", "/customers", {{"name", name}}, "vendedor", 201, base);
    }
    // Two coffees on credit to the customer, posted as the terminal does.
    json::Value creditSale(const json::Value& customer, QString base = {}) {
        // The CREDIT term makes the sale a debt. It goes through register 1, apart from the spare
        // register whose shift the cash tests count. The customer and a fresh key are filled in
        // below, so two otherwise equal sales stay separate.
        json::Value sale = support::parse(
            "{'branch_id': 1, 'warehouse_id': 1, 'cash_register_id': 1, 'payment_term': 'CREDIT',"
            " 'payment_method': 'CASH', 'items': [{'product_id': 1, 'quantity': 2}]}");
        sale["customer_id"] = customer["id"];
        sale["idempotency_key"] = freshKey();
        return answer("POST", "/sales", sale, "vendedor", 201, base);
    }
    // Insists on status 200, which must also hold for the walk-in customer and for a customer
    // already retired.
    json::Value account(qint64 customer, QString base = {}) {
        return answer("GET", "/receivables/customers/" + QString::number(customer), nullptr,
                      "vendedor", 200, base);
    }
    // The account's entry for the sale, null without it.
    json::Value entryOf(const json::Value& sale, QString base = {}) {
        // The sale must be an answer of the server that carries its customer, because the account
        // is looked up by that customer's id.
        const json::Value sales = account(sale["customer"].value("id", 0), base)["sales"];
        // The two fallbacks differ, 0 for an entry and -1 for the sale, so an entry without an id
        // cannot match a sale without one.
        for (const auto& entry : sales)
            if (entry.value("id", 0) == sale.value("id", -1))
                return entry;
        return {};
    }
    // One row is enough, because totalDebt covers all debtors and not just the rows returned;
    // theSummaryHasTheBiggestDebtsAndTheTotalOfAll checks that against a sum over every page.
    qint64 totalDebt(QString base = {}) {
        return cents(answer("GET", "/receivables/debtors?limit=1", nullptr, "vendedor", 200,
                            base)["totalDebt"]);
    }
    // Builds the body without sending it, so a test can alter it or send it twice. The amount goes
    // as text, since a JSON number is refused. No register is named; tests of cash payments add
    // cash_register_id themselves.
    json::Value payment(const json::Value& sale, const char* amount, const char* method = "QR") {
        return {{"sale_id", sale["id"]},
                {"amount", amount},
                {"method", method},
                {"idempotency_key", freshKey()}};
    }
    // Takes two requests: the list of registers tells which session is open on this one, then the
    // session is fetched by its id for its counted figures. The result is null when the register
    // has no open session.
    json::Value shift(int reg, QString base = {}) {
        for (const auto& r : answer("GET", "/cash/registers", nullptr, "vendedor", 200, base))
            if (r.value("id", 0) == reg && r["session"].is_object())
                return answer("GET", "/cash/" + idText(r["session"]), nullptr, "vendedor", 200,
                              base);
        return {};
    }
    // A shift of its own on the register.
    json::Value opened(int reg, QString base = {}) {
        // A shift left open by an earlier test is closed first, so the new one starts with no
        // payments counted. On a fresh server the spare register is closed and this step is
        // skipped.
        if (shift(reg, base).is_object())
            answer("POST", "/cash/close", {{"cash_register_id", reg}, {"counted_amount", 0}},
                   "vendedor", 200, base);
        return answer("POST", "/cash/open", {{"cash_register_id", reg}, {"opening_amount", 50}},
                      "vendedor", 201, base);
    }
    // Without inner the name is read from the row itself, as in the customers' list. The debtors'
    // rows hold it one level down, under "customer".
    QStringList names(const json::Value& rows, const char* inner = nullptr) {
        QStringList out;
        for (const auto& row : rows)
            out << QString::fromStdString(text(inner ? row[inner] : row, "name"));
        return out;
    }

private slots:
    // A failed check here keeps Qt Test from running the tests, so they can rely on the address,
    // the signed-in users and both prepared sales.
    void initTestCase() {
        manager = std::make_unique<QNetworkAccessManager>();
        // Port 0 lets the system pick a free one, so the address is known only from what the start
        // returns.
        url = support::startSampleServer(process, QStringLiteral(SAMPLE_SERVER_PATH),
                                         {"--port", "0"});
        QVERIFY(!url.isEmpty());
        QVERIFY(signInAll({"vendedor", "supervisor", "admin", "consulta"}));
        owedSale = creditSale(newCustomer("Eulogia Callisaya Poma"));
        QVERIFY(owedSale.is_object());
        cancelledSale = creditSale(newCustomer("Teodoro Mamani Cusi"));
        answer("POST", "/sales/" + idText(cancelledSale) + "/cancel",
               {{"reason", "Venta registrada dos veces."}}, "supervisor", 200);
    }
    void cleanupTestCase() {
        support::stopSampleServer(process);
        manager.reset();
    }

    void customersComeInPagesByName() {
        const json::Value first = answer("GET", "/customers?limit=50", nullptr, "vendedor", 200);
        const qint64 total = first.value("total", qint64(0));
        QVERIFY2(total > 600, qPrintable(dump(first["total"])));
        // Rounds up: 601 customers at 50 a page make (601 + 49) / 50 = 13 pages.
        QCOMPARE(first.value("pageCount", 0), int((total + 49) / 50));
        QCOMPARE(first["data"].size(), std::size_t(50));
        // The walk-in customer heads the first page whatever its name, so it is left out of the
        // check of the order below.
        QCOMPARE(first["data"][0].value("id", 0), walkIn);
        QVERIFY(first["data"][0].value("is_walk_in", false));
        const json::Value second =
            answer("GET", "/customers?limit=50&page=2", nullptr, "vendedor", 200);
        // 49 names of the first page and those of the second, joined so that the order is also
        // checked across the page boundary.
        QStringList listed = names(first["data"]).mid(1) + names(second["data"]);
        QStringList sorted = listed;
        // Sorts by names in lower case with the accents removed: form D splits a letter from its
        // accent, and the accent is then dropped as a non-spacing mark. "Á" thus sorts with "a"
        // and "ñ" with "n", where a plain comparison would put them after "z".
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            const auto fold = [](QString s) {
                s = s.toLower().normalized(QString::NormalizationForm_D);
                s.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
                return s;
            };
            return fold(a) < fold(b);
        });
        QCOMPARE(listed, sorted);
        // Not more than 100 at once.
        QCOMPARE(answer("GET", "/customers?limit=500", nullptr, "vendedor", 200)["data"].size(),
                 std::size_t(100));
        QCOMPARE(dump(answer("GET", "/customers/2", nullptr, "vendedor", 200)["name"]),
                 dump("María Quispe Mamani"));
        answer("GET", "/customers/5", nullptr, "vendedor", 404); // the restaurant's
    }

    // Each search must fit exactly one customer of the starting data, because the test compares
    // the whole list of names and expects a total of 1.
    void customerSearchIgnoresAccents_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("first");
        QTest::newRow("name without accents") << "maria quispe"
                                              << "María Quispe Mamani";
        QTest::newRow("name in capitals") << "MARÍA QUISPE"
                                          << "María Quispe Mamani";
        // The same search field also looks at the document number and, in the next row, at the
        // phone.
        QTest::newRow("document") << "4567891"
                                  << "María Quispe Mamani";
        QTest::newRow("phone") << "70123456"
                               << "María Quispe Mamani";
        // The word stands at the end of the firm's name, so a match is not tied to the start of a
        // name.
        QTest::newRow("a firm") << "constructor"
                                << "Ferretería El Constructor";
    }
    void customerSearchIgnoresAccents() {
        QFETCH(QString, search);
        QFETCH(QString, first);
        // The text goes into a URL, so its spaces and accented letters have to be percent-encoded.
        const json::Value found =
            answer("GET", "/customers?search=" + QUrl::toPercentEncoding(search), nullptr,
                   "vendedor", 200);
        QCOMPARE(names(found["data"]), QStringList{first});
        QCOMPARE(found.value("total", 0), 1);
        const json::Value owing =
            answer("GET", "/receivables/debtors?page=1&search=" + QUrl::toPercentEncoding(search),
                   nullptr, "vendedor", 200);
        // Whether the customer found owes anything is left open, so no row is fine too. More than
        // one would mean that the debtors' pages do not apply the search.
        QVERIFY(names(owing["data"], "customer").size() <= 1);
    }

    void theSummaryHasTheBiggestDebtsAndTheTotalOfAll() {
        // Without a page parameter the endpoint gives the summary: the biggest debts up to the
        // limit and no "total". With page it gives one page plus total and pageCount.
        const json::Value summary =
            answer("GET", "/receivables/debtors?limit=500", nullptr, "vendedor", 200);
        QCOMPARE(summary["data"].size(), std::size_t(500));
        QVERIFY(!summary.contains("total"));
        // Every debtor, page by page.
        qint64 sum = 0;
        std::vector<qint64> debts;
        const json::Value first =
            answer("GET", "/receivables/debtors?page=1&limit=100", nullptr, "vendedor", 200);
        const int pages = first.value("pageCount", 0);
        QVERIFY2(first.value("total", 0) > 500, qPrintable(dump(first["total"])));
        // Rounds up as well: 501 debtors at 100 a page make (501 + 99) / 100 = 6 pages.
        QCOMPARE(pages, (first.value("total", 0) + 99) / 100);
        // Starts again at page 1, because the answer above is used for its counts and total but
        // not for its rows.
        for (int page = 1; page <= pages; ++page) {
            const json::Value rows =
                answer("GET", "/receivables/debtors?limit=100&page=" + QString::number(page),
                       nullptr, "vendedor", 200)["data"];
            for (const auto& row : rows) {
                debts.push_back(cents(row["debt"]));
                sum += debts.back();
            }
        }
        QCOMPARE(qint64(debts.size()), qint64(first.value("total", 0)));
        // The summary returned 500 rows and the first page at most 100, yet both must report the
        // sum over every debtor.
        QCOMPARE(cents(summary["totalDebt"]), sum);
        QCOMPARE(cents(first["totalDebt"]), sum);
        // Ascending when read from the back means descending from the front; equal debts next to
        // each other are allowed.
        QVERIFY(std::is_sorted(debts.rbegin(), debts.rend()));
        // The last debt is the smallest, so this one check shows that nobody with a zero debt is
        // listed.
        QVERIFY(debts.back() > 0);
        // Debts from a few bolivianos to a couple of thousand.
        QVERIFY(debts.front() >= 100000 && debts.front() <= 300000);
        // The list is sorted, so this is the middle debt: at least half of the debtors owe less
        // than 500.00.
        QVERIFY(debts[debts.size() / 2] < 50000);
        // Only the amounts are compared, so the check does not depend on the order among debtors
        // who owe the same.
        for (std::size_t i = 0; i < 500; ++i)
            QCOMPARE(cents(summary["data"][i]["debt"]), debts[i]);
        const json::Value top = summary["data"][0]["customer"];
        for (const char* key : {"id", "name", "document", "phone"})
            QVERIFY2(top.contains(key), key);
    }

    // Rebuilds each balance from the sale's own detail and its payments, then the customer's debt
    // from the balances. It must run before the tests that cancel a payment on this account.
    void mariaOwesOnSomeSalesWithPayments() {
        const json::Value mine = account(maria);
        QCOMPARE(dump(mine["customer"]), dump({{"id", maria}, {"name", "María Quispe Mamani"}}));
        qint64 debt = 0;
        int owing = 0;
        int paidInPart = 0;
        // Sorts after any timestamp of a present-day year, so the first sale passes. After that
        // each sale must be strictly older than the one before it, which plain text comparison
        // decides for timestamps of the same form.
        QString newer = "9999";
        for (const auto& sale : mine["sales"]) {
            const QString issued = QString::fromStdString(text(sale, "issued_at"));
            QVERIFY(issued < newer);
            newer = issued;
            const json::Value detail =
                answer("GET", "/sales/" + idText(sale), nullptr, "vendedor", 200);
            QCOMPARE(text(detail, "payment_term"), std::string("CREDIT"));
            QCOMPARE(dump(sale["due_date"]), dump(detail["due_date"]));
            // The day of issue is taken at UTC-4 before the 30 days are added. A sale issued on 2
            // March at 02:30 UTC belongs to 1 March and falls due on 31 March; counting from the
            // UTC date would be a day off.
            QCOMPARE(QDate::fromString(QString::fromStdString(text(sale, "due_date")), Qt::ISODate),
                     QDateTime::fromString(issued, Qt::ISODateWithMs)
                         .toOffsetFromUtc(-4 * 3600)
                         .date()
                         .addDays(30));
            // What the sale itself records as paid counts along with the later payments. The field
            // may hold something other than text, such as null, and then counts as zero.
            qint64 paid = detail["paid_amount"].is_string() ? cents(detail["paid_amount"]) : 0;
            // An empty string is not greater than any other, so the first payment passes. Payments
            // run oldest first, the reverse of the sales, and two may share a time.
            QString earlier;
            for (const auto& p : sale["payments"]) {
                paid += cents(p["amount"]);
                QVERIFY(QString::fromStdString(text(p, "paid_at")) >= earlier);
                earlier = QString::fromStdString(text(p, "paid_at"));
                for (const char* key : {"id", "method", "notes", "created_by"})
                    QVERIFY2(p.contains(key), key);
            }
            QCOMPARE(cents(sale["total"]), cents(detail["total"]));
            QCOMPARE(cents(sale["paid"]), paid);
            // A balance stops at zero: with a total of 100.00 and 120.00 paid it is 0.00, not
            // -20.00.
            QCOMPARE(cents(sale["balance"]), std::max<qint64>(cents(sale["total"]) - paid, 0));
            QVERIFY(sale["branch"].contains("name"));
            debt += cents(sale["balance"]);
            // A true comparison adds 1. A sale that is paid off stays in the account but counts
            // neither here nor among those paid in part.
            owing += cents(sale["balance"]) > 0;
            paidInPart += cents(sale["balance"]) > 0 && paid > 0;
        }
        QCOMPARE(cents(mine["debt"]), debt);
        QVERIFY2(owing >= 2 && owing <= 3, qPrintable(dump(mine)));
        QVERIFY(paidInPart >= 1);
        // The debtors' list has to agree with the account. This relies on no other debtor matching
        // the search.
        const json::Value listed =
            answer("GET", "/receivables/debtors?page=1&search=maria", nullptr, "vendedor", 200);
        QCOMPARE(listed["data"].size(), std::size_t(1));
        QCOMPARE(cents(listed["data"][0]["debt"]), debt);
    }

    void someDebtsArePastDue() {
        // Looks only at the thirty biggest debtors, with one more request for each; a single
        // overdue sale among them is enough.
        const json::Value summary =
            answer("GET", "/receivables/debtors?limit=30", nullptr, "vendedor", 200);
        int pastDue = 0;
        // The inner loop walks over a copy of the sales. A reference into the account returned by
        // the call could outlive that temporary value before the first pass.
        for (const auto& row : summary["data"])
            for (const auto& sale : json::Value(account(row["customer"].value("id", 0))["sales"]))
                pastDue += cents(sale["balance"]) > 0 &&
                           QDate::fromString(QString::fromStdString(text(sale, "due_date")),
                                             Qt::ISODate) < businessToday();
        QVERIFY(pastDue > 0);
    }

    void aCreditSaleAtTheTerminalIsOwedAtOnce() {
        // Read before the sale, as the shared server already holds the debts of the demo data and
        // of earlier tests.
        const qint64 before = totalDebt();
        const json::Value customer = newCustomer("Crispín Tola Ramos");
        const json::Value sale = creditSale(customer);
        QCOMPARE(text(sale, "due_date"),
                 businessToday().addDays(30).toString(Qt::ISODate).toStdString());
        const json::Value mine = account(customer.value("id", 0));
        QCOMPARE(mine["sales"].size(), std::size_t(1));
        QCOMPARE(dump(mine["sales"][0]["code"]), dump(sale["code"]));
        QCOMPARE(dump(mine["sales"][0]["balance"]), dump(sale["total"]));
        QCOMPARE(dump(mine["debt"]), dump(sale["total"]));
        // A sale without payments carries an empty array, not null.
        QCOMPARE(dump(mine["sales"][0]["payments"]), dump(json::Value::array()));
        QCOMPARE(totalDebt(), before + cents(sale["total"]));
        const json::Value listed =
            answer("GET", "/receivables/debtors?page=1&search=crispin", nullptr, "vendedor", 200);
        QCOMPARE(names(listed["data"], "customer"), QStringList{"Crispín Tola Ramos"});
        QCOMPARE(dump(listed["data"][0]["debt"]), dump(sale["total"]));
        // The walk-in customer answers too, owing nothing.
        const json::Value counter = account(walkIn);
        QCOMPARE(dump(counter["debt"]), dump("0.00"));
        QCOMPARE(dump(counter["sales"]), dump(json::Value::array()));
    }

    // Sends the same body twice, then checks the account, the debtors' total and finally the full
    // payment of the sale.
    void aPaymentLowersTheBalanceOnceForItsKey() {
        const json::Value sale = creditSale(newCustomer("Benedicta Huarachi"));
        const qint64 before = totalDebt();
        json::Value body = payment(sale, "10.00");
        // The spaces around the note must be gone in the answer, while those between its words
        // stay.
        body["notes"] = "  Primer abono  ";
        const json::Value paid = answer("POST", "/receivables/payments", body, "vendedor", 201);
        QCOMPARE(text(paid, "amount"), std::string("10.00"));
        QCOMPARE(text(paid, "method"), std::string("QR"));
        QCOMPARE(text(paid, "notes"), std::string("Primer abono"));
        QCOMPARE(text(paid, "created_by"), std::string("Pedro Condori"));
        // The repeated key is answered with 201 and the first payment again. The checks below show
        // that nothing was booked twice: one payment in the entry, and a total lower by 1000
        // cents, not 2000.
        QCOMPARE(answer("POST", "/receivables/payments", body, "vendedor", 201).dump(),
                 paid.dump());
        const json::Value entry = entryOf(sale);
        QCOMPARE(cents(entry["balance"]), cents(sale["total"]) - 1000);
        QCOMPARE(cents(entry["paid"]), qint64(1000));
        QCOMPARE(dump(entry["payments"]), dump(json::Value::array({paid})));
        QCOMPARE(totalDebt(), before - 1000);
        // Paid off, the customer no longer owes.
        answer("POST", "/receivables/payments",
               payment(sale, text(entry, "balance").c_str(), "BANK_TRANSFER"), "vendedor", 201);
        // Paying exactly the balance is accepted; one cent more is refused, as the row "above the
        // balance" shows.
        QCOMPARE(dump(entryOf(sale)["balance"]), dump("0.00"));
        QCOMPARE(answer("GET", "/receivables/debtors?page=1&search=huarachi", nullptr, "vendedor",
                        200)["data"]
                     .size(),
                 std::size_t(0));
    }

    // Each patch is laid over an otherwise acceptable payment of 1.00, so a row is refused for the
    // one thing it changes. An empty field means that only the status and the message are checked.
    void refusedPaymentsBookNothing_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("sale"); // owed, cancelled or unknown
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("field");
        // "above" is a marker, not an amount to send: the test replaces it with the current
        // balance plus one cent, which cannot be written here because the balance changes from row
        // to row.
        QTest::newRow("above the balance") << QByteArray("vendedor") << "owed"
                                           << QByteArray("{'amount': 'above'}") << 422 << "amount";
        QTest::newRow("zero") << QByteArray("vendedor") << "owed"
                              << QByteArray("{'amount': '0.00'}") << 422 << "amount";
        QTest::newRow("negative") << QByteArray("vendedor") << "owed"
                                  << QByteArray("{'amount': '-5.00'}") << 422 << "amount";
        QTest::newRow("a number, not text")
            << QByteArray("vendedor") << "owed" << QByteArray("{'amount': 5}") << 422 << "amount";
        QTest::newRow("a tenth of a cent") << QByteArray("vendedor") << "owed"
                                           << QByteArray("{'amount': '1.005'}") << 422 << "amount";
        QTest::newRow("unknown method") << QByteArray("vendedor") << "owed"
                                        << QByteArray("{'method': 'CHEQUE'}") << 422 << "method";
        QTest::newRow("mixed is no method of a payment")
            << QByteArray("vendedor") << "owed" << QByteArray("{'method': 'MIXED'}") << 422
            << "method";
        QTest::newRow("another company's register")
            << QByteArray("vendedor") << "owed"
            << QByteArray("{'method': 'CASH', 'cash_register_id': 3}") << 422 << "cash_register_id";
        QTest::newRow("no key") << QByteArray("vendedor") << "owed"
                                << QByteArray("{'idempotency_key': ''}") << 422
                                << "idempotency_key";
        QTest::newRow("a viewer") << QByteArray("consulta") << "owed" << QByteArray("{}") << 403
                                  << "";
        QTest::newRow("a cancelled sale")
            << QByteArray("vendedor") << "cancelled" << QByteArray("{}") << 409 << "";
        QTest::newRow("an unknown sale")
            << QByteArray("vendedor") << "unknown" << QByteArray("{}") << 404 << "";
    }
    void refusedPaymentsBookNothing() {
        QFETCH(QByteArray, user);
        QFETCH(QString, sale);
        QFETCH(QByteArray, patch);
        QFETCH(int, status);
        QFETCH(QString, field);
        // An unknown sale starts from the owed one, and only its id is replaced below.
        json::Value body = payment(sale == "cancelled" ? cancelledSale : owedSale, "1.00");
        if (sale == "unknown")
            body["sale_id"] = 999999;
        const json::Value changes = support::parse(patch);
        for (const auto& [key, value] : changes.items())
            body[key] = value;
        const json::Value before = entryOf(owedSale);
        // With a balance of 19.99 this sends 20.00, the smallest amount that is too much.
        if (text(body, "amount") == "above")
            body["amount"] = money(cents(before["balance"]) + 1).toStdString();
        // Goes through raw() because the test needs the body of the refusal as well as its status.
        const auto refused = raw("POST", "/receivables/payments", body, user.toStdString());
        QVERIFY(refused);
        QCOMPARE(refused->status, status);
        QVERIFY(!text(refused->body, "message").empty());
        if (status == 403)
            QCOMPARE(text(refused->body, "message"), std::string("Tu rol solo permite consultar."));
        if (!field.isEmpty())
            QVERIFY2(refused->body["errors"].contains(field.toStdString()),
                     qPrintable(dump(refused->body)));
        // Compares the whole entry, so neither the balance nor the list of payments may have
        // changed. In the rows for the cancelled and the unknown sale, it shows that the owed sale
        // was not charged in their place.
        QCOMPARE(dump(entryOf(owedSale)), dump(before));
        // A refused payment does not use up its key.
        if (status == 422 && !text(body, "idempotency_key").empty()) {
            // The same key with a valid body must now be booked. The row with an empty key is left
            // out, since that key would be refused again.
            json::Value fine = payment(owedSale, "0.01");
            fine["idempotency_key"] = body["idempotency_key"];
            answer("POST", "/receivables/payments", fine, "vendedor", 201);
        }
    }

    void aCashPaymentCountsInTheOpenShiftUntilCancelled() {
        // Kept as the figures at opening; the shift is fetched again after each step and compared
        // with them.
        const json::Value open = opened(spareRegister);
        const json::Value sale = creditSale(newCustomer("Saturnina Quisbert"));
        json::Value body = payment(sale, "25.00", "CASH");
        body["cash_register_id"] = spareRegister;
        const json::Value paid = answer("POST", "/receivables/payments", body, "vendedor", 201);
        const json::Value counted = shift(spareRegister);
        QCOMPARE(dump(counted["id"]), dump(open["id"]));
        QCOMPARE(text(counted, "debt_collected"), std::string("25.00"));
        QCOMPARE(counted.value("debt_payments_count", -1), 1);
        QCOMPARE(cents(counted["expected"]), cents(open["expected"]) + 2500);
        // By card, the drawer sees nothing.
        json::Value card = payment(sale, "5.00", "CARD");
        // The card payment names the register too, so it is the method and not the register that
        // keeps it out of the drawer.
        card["cash_register_id"] = spareRegister;
        answer("POST", "/receivables/payments", card, "vendedor", 201);
        QCOMPARE(dump(shift(spareRegister)["debt_collected"]), dump("25.00"));

        const QString path = "/receivables/payments/" + idText(paid);
        answer("DELETE", path, nullptr, "vendedor", 403);
        // The refused cancellation changed nothing: 25.00 in cash and 5.00 by card still count,
        // 3000 cents together.
        QCOMPARE(cents(entryOf(sale)["balance"]), cents(sale["total"]) - 3000);
        answer("DELETE", path, nullptr, "supervisor", 200);
        const json::Value back = shift(spareRegister);
        QCOMPARE(text(back, "debt_collected"), std::string("0.00"));
        QCOMPARE(back.value("debt_payments_count", -1), 0);
        QCOMPARE(dump(back["expected"]), dump(open["expected"]));
        // Only the cash payment was taken back, so the 500 cents paid by card still lower the
        // balance.
        QCOMPARE(cents(entryOf(sale)["balance"]), cents(sale["total"]) - 500);
        // A payment already cancelled answers 409, while an id that does not exist answers 404.
        answer("DELETE", path, nullptr, "supervisor", 409);
        answer("DELETE", "/receivables/payments/424242", nullptr, "supervisor", 404);
    }

    void cancellingAMadeUpPaymentBringsTheDebtBack() {
        const json::Value before = account(maria);
        json::Value paidSale;
        // Keeps the first sale that has payments. The sales come newest first, so this is the
        // latest one.
        for (const auto& sale : before["sales"])
            if (!sale["payments"].empty() && !paidSale.is_object())
                paidSale = sale;
        QVERIFY(paidSale.is_object());
        const json::Value first = paidSale["payments"][0];
        answer("DELETE", "/receivables/payments/" + idText(first), nullptr, "supervisor", 200);
        const json::Value after = account(maria);
        // The debt rises by the payment, but by no more than the part of the total that was
        // covered. With a total of 100.00 and a balance of 40.00, cancelling 25.00 adds 25.00.
        // With a single payment of 120.00 on that total the balance was 0.00, so cancelling it
        // adds 100.00.
        QCOMPARE(cents(after["debt"]),
                 cents(before["debt"]) +
                     std::min(cents(first["amount"]),
                              cents(paidSale["total"]) - cents(paidSale["balance"])));
    }

    void retiringACustomer_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("theWalkIn");
        QTest::addColumn<int>("status");
        QTest::newRow("a seller") << QByteArray("vendedor") << false << 403;
        QTest::newRow("a supervisor") << QByteArray("supervisor") << false << 403;
        // Refused even to the admin, and with 409 instead of 403: it is the customer that cannot
        // be retired, not the role that falls short.
        QTest::newRow("the walk-in customer") << QByteArray("admin") << true << 409;
        QTest::newRow("an admin") << QByteArray("admin") << false << 204;
    }
    void retiringACustomer() {
        QFETCH(QByteArray, user);
        QFETCH(bool, theWalkIn);
        QFETCH(int, status);
        // Every row makes its own customer with the same name but for the random ending. Without
        // it, the search below would also find those left by earlier rows.
        const json::Value customer = newCustomer("Florencio Yapura " + freshKey().substr(0, 6));
        const json::Value sale = creditSale(customer);
        // In the walk-in row the new customer is not the one to be retired, so it must still be
        // listed afterwards.
        const QString id = theWalkIn ? QString::number(walkIn) : idText(customer);
        const QString name = QString::fromStdString(text(customer, "name"));
        answer("DELETE", "/customers/" + id, nullptr, user.toStdString(), status);
        const bool gone = status == 204;
        const json::Value listed = answer(
            "GET", "/customers?search=" + QUrl::toPercentEncoding(name), nullptr, "vendedor", 200);
        QCOMPARE(listed["data"].size(), std::size_t(gone ? 0 : 1));
        // This endpoint answers with a plain array, so its own size is counted instead of that of
        // "data".
        QCOMPARE(answer("GET", "/customers/select-data?search=" + QUrl::toPercentEncoding(name),
                        nullptr, "vendedor", 200)
                     .size(),
                 std::size_t(gone ? 0 : 1));
        // Kept, with its sale and what it owes.
        QCOMPARE(dump(answer("GET", "/customers/" + idText(customer), nullptr, "vendedor", 200)),
                 dump(customer));
        QCOMPARE(dump(account(customer.value("id", 0))["debt"]), dump(sale["total"]));
        if (theWalkIn)
            QCOMPARE(answer("GET", "/customers?limit=1", nullptr, "vendedor", 200)["data"][0].value(
                         "id", 0),
                     walkIn);
    }

    // Books one of each kind of change on a server with a state file, stops it and compares every
    // answer with what a new process gives for the same file. Each start may get another port, so
    // the address is passed to every call.
    void everythingOutlivesARestart() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString state = dir.filePath("state.json");
        const QStringList arguments{"--port", "0", "--state", state};
        QProcess first;
        const QString base =
            support::startSampleServer(first, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        QVERIFY(!base.isEmpty());
        // The users sign in to this server as well, so the shared server's tokens are set aside.
        // The guard puts them back even when a failed check leaves the test early.
        const auto shared = tokens;
        const auto restore = qScopeGuard([&] { tokens = shared; });
        QVERIFY(signInAll({"vendedor", "supervisor", "admin"}, base));

        opened(spareRegister, base);
        const json::Value customer = newCustomer("Nicanor Ticona Alvarado", base);
        const json::Value sale = creditSale(customer, base);
        // Kept until after the restart, where the same body with the same key is sent again.
        json::Value cash = payment(sale, "12.00", "CASH");
        cash["cash_register_id"] = spareRegister;
        const json::Value paid =
            answer("POST", "/receivables/payments", cash, "vendedor", 201, base);
        json::Value cancelled = payment(sale, "3.00");
        answer("DELETE",
               "/receivables/payments/" + idText(answer("POST", "/receivables/payments", cancelled,
                                                        "vendedor", 201, base)),
               nullptr, "supervisor", 200, base);
        // Needs a payment on the second newest sale of the demo data. This server has its own
        // state, so the payment cancelled in the earlier test does not matter here.
        const json::Value madeUp = account(maria, base)["sales"][1]["payments"][0];
        answer("DELETE", "/receivables/payments/" + idText(madeUp), nullptr, "supervisor", 200,
               base);
        answer("DELETE", "/customers/" + idText(customer), nullptr, "admin", 204, base);
        // These four are taken after the last change and before the stop, so they are exactly what
        // the restarted server has to reproduce.
        const json::Value theirs = account(customer.value("id", 0), base);
        const json::Value hers = account(maria, base);
        const json::Value counted = shift(spareRegister, base);
        const qint64 total = totalDebt(base);
        support::stopSampleServer(first);

        // Returns the process together with its address. A QProcess can be neither copied nor
        // moved, hence the pointer. The macro QFAIL would return without a value, which does not
        // fit this lambda; qFail only records the failure, so each caller checks the address
        // itself.
        const auto restarted = [&](const char* what) {
            auto second = std::make_unique<QProcess>();
            const QString again =
                support::startSampleServer(*second, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
            if (again.isEmpty())
                QTest::qFail(what, __FILE__, __LINE__);
            return std::pair(std::move(second), again);
        };
        {
            // The block ends the second server before the state file is edited below. Nobody signs
            // in again, so the tokens from before the restart must still be accepted.
            auto [second, again] = restarted("no restart");
            const auto stop = qScopeGuard([&] { support::stopSampleServer(*second); });
            QVERIFY(!again.isEmpty());
            QCOMPARE(dump(account(customer.value("id", 0), again)), dump(theirs));
            QCOMPARE(dump(account(maria, again)), dump(hers));
            QCOMPARE(dump(shift(spareRegister, again)), dump(counted));
            QCOMPARE(totalDebt(again), total);
            QCOMPARE(answer("GET", "/customers?search=nicanor", nullptr, "vendedor", 200, again)
                         .value("total", -1),
                     0);
            // The key is remembered across the restart: the answer is the old payment, and the
            // account stays as it was.
            QCOMPARE(dump(answer("POST", "/receivables/payments", cash, "vendedor", 201, again)),
                     dump(paid));
            QCOMPARE(dump(account(customer.value("id", 0), again)), dump(theirs));
            // A new payment takes an id no earlier one holds.
            const json::Value next = answer("POST", "/receivables/payments", payment(sale, "1.00"),
                                            "vendedor", 201, again);
            // The payment is accepted although the customer is retired, since the sale is still
            // owed.
            QVERIFY(next.value("id", 0) > paid.value("id", 0));
        }

        // A state from before payments were kept still loads, without them.
        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        json::Value saved = json::Value::parse(file.readAll().toStdString());
        file.close();
        QVERIFY(saved.contains("receivables"));
        // Takes out this one section and leaves the rest, so the customer and the sale are still
        // there to be asked for.
        saved.erase("receivables");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(saved.dump()));
        // Closing writes out what is buffered, so the third server reads the complete file.
        file.close();
        auto [third, later] = restarted("no restart from an older state");
        const auto stop = qScopeGuard([&] { support::stopSampleServer(*third); });
        QVERIFY(!later.isEmpty());
        // With the payments gone the debt is the whole total of the sale again, although 12.00 and
        // 1.00 had been paid on it.
        QCOMPARE(dump(account(customer.value("id", 0), later)["debt"]), dump(sale["total"]));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the code that
// moc generates for it has to be included after it.
TENDAL_TEST_GUILESS_MAIN(TestSampleReceivables)
#include "tst_sample_receivables.moc"
