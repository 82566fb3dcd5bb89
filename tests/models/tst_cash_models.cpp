/*
 * Pins down how cash register, cash session and QR charge answers are read from JSON, and how
 * charge codes become texts. Each kind of answer gets a full example, where the fields are
 * compared with the input, and a set of empty, null or mistyped answers, which must end in fixed
 * defaults and not in an error. Further tests cover exact status matching and list elements that
 * are not objects. The last one compares the code tables entry by entry. No test keeps state, so
 * they can run in any order.
 */
#include "core/labels.h"
#include "models/cash.h"
#include "models/qr_charge.h"
#include "support/test_main.h"

#include "support/json_text.h"
#include "support/shown.h"

#include <QtTest>

using json::Value;

namespace {

using support::shown;

using support::parse;

} // namespace

// Answers are written with single quotes, which support::parse accepts, so the C++ literals need
// no escaping.
class TestCashModels : public QObject {
    Q_OBJECT

private slots:
    // The values differ from the defaults that registerDefaults expects, so a key that is not read
    // cannot pass unnoticed.
    void registerReadsEveryField() {
        const auto state = CashRegisterState::fromJson(
            parse("{'id': 3, 'name': 'Caja 1', 'branch': {'id': 2, 'name': 'Centro'},"
                  " 'session': {'id': 40, 'opening_amount': '100.00'},"
                  " 'last_close': {'amount': '512.30', 'closed_by': 'ana'}}"));
        QCOMPARE(state.id(), 3);
        QCOMPARE(state.name(), QStringLiteral("Caja 1"));
        QCOMPARE(state.branchId(), 2);
        QCOMPARE(state.branchName(), QStringLiteral("Centro"));
        // Checked first because the lines below dereference the session, which is absent when no
        // register session is given.
        QVERIFY(state.session());
        QCOMPARE(state.session()->id(), 40);
        QCOMPARE(state.session()->openingAmount(), QStringLiteral("100.00"));
        // The nested session carries no status; a missing status reads as OPEN, so it counts as
        // open.
        QVERIFY(state.session()->isOpen());
        // shown() turns an optional into text, with a marker for an empty one, so a single
        // comparison covers both presence and value.
        QCOMPARE(shown(state.lastCloseAmount()), QStringLiteral("512.30"));
        QCOMPARE(shown(state.lastClosedBy()), QStringLiteral("ana"));
    }

    // A part of the wrong shape has to end like a missing one, so the rows share one set of
    // expected values.
    void registerDefaults_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty object") << "{}";
        // The list holds an object with a name, yet the expected name is Caja and not Caja 1: an
        // answer is never unwrapped from a list.
        QTest::newRow("not an object") << "[{'name': 'Caja 1'}]";
        QTest::newRow("nested keys null")
            << "{'id': null, 'name': null, 'branch': null, 'session': null, 'last_close': null}";
        // A session that is not an object leaves the register without one. It must not become a
        // default session, which would count as open.
        QTest::newRow("session a list") << "{'session': [{'id': 40}]}";
        QTest::newRow("session a text") << "{'session': 'OPEN'}";
        QTest::newRow("session a number") << "{'session': 40}";
        QTest::newRow("last close a text") << "{'last_close': '512.30'}";
        QTest::newRow("last close a list") << "{'last_close': [{'amount': '512.30'}]}";
        QTest::newRow("branch a list") << "{'branch': [{'id': 2, 'name': 'Centro'}]}";
    }
    void registerDefaults() {
        QFETCH(QString, answer);
        const auto state = CashRegisterState::fromJson(parse(answer));
        QCOMPARE(state.id(), 0);
        QCOMPARE(state.name(), QStringLiteral("Caja"));
        QCOMPARE(state.branchId(), 0);
        // Names that are missing read as a dash for display, while ids fall back to 0 and the last
        // close stays absent.
        QCOMPARE(state.branchName(), QStringLiteral("—"));
        QVERIFY(!state.session());
        QCOMPARE(shown(state.lastCloseAmount()), QStringLiteral("<absent>"));
        QCOMPARE(shown(state.lastClosedBy()), QStringLiteral("<absent>"));
    }

    // The figures fit together: 100 opening, 450 cash, 50 debt and 20 in, less 20 out, make 600
    // expected; 590 counted leaves -10. Sales are 450 and 80, so 530 in 3 + 1 = 4 sales. The test
    // itself only compares what was read.
    void sessionReadsEveryField() {
        const auto session = CashSession::fromJson(
            parse("{'id': 40, 'status': 'CLOSED', 'branch': {'name': 'Centro'},"
                  " 'opening_amount': '100.00', 'opened_at': '2025-01-15T12:00:00Z',"
                  " 'opened_by': 'ana', 'counted_amount': '590.00', 'expected_amount': '600.00',"
                  " 'difference': '-10.00', 'closed_by': 'luis', 'notes': 'Faltó cambio',"
                  " 'sales_by_method': [{'count': 3, 'payment_method': 'CASH', 'total': '450.00'},"
                  " {'count': '1', 'payment_method': 'QR', 'total': 80}], 'sales_total': '530.00',"
                  " 'sales_count': 4, 'cash_collected': '450.00', 'debt_collected': '50.00',"
                  " 'debt_payments_count': 1, 'movement_in': '20.00', 'movement_out': '20.00',"
                  " 'expected': '600.00', 'movements': [{'id': 7, 'type': 'OUT', 'amount': '20.00',"
                  " 'reason': 'Hielo', 'created': '2025-01-15T15:00:00Z', 'created_by': 'ana'}],"
                  " 'register': {'name': 'Caja 1'}, 'sales_credit': {'count': 2, 'total': '70.00'},"
                  " 'sales_payroll': {'count': 1, 'total': '15.50'}}"));
        QCOMPARE(session.id(), 40);
        QCOMPARE(session.status(), QStringLiteral("CLOSED"));
        // Any status other than OPEN means not open; the closing fields are read separately and
        // have their own checks.
        QVERIFY(!session.isOpen());
        QCOMPARE(session.branchName(), QStringLiteral("Centro"));
        QCOMPARE(session.openingAmount(), QStringLiteral("100.00"));
        QCOMPARE(shown(session.openedAt()), QStringLiteral("2025-01-15T12:00:00Z"));
        QCOMPARE(session.openedBy(), QStringLiteral("ana"));
        QCOMPARE(shown(session.countedAmount()), QStringLiteral("590.00"));
        QCOMPARE(shown(session.expectedAmount()), QStringLiteral("600.00"));
        QCOMPARE(shown(session.difference()), QStringLiteral("-10.00"));
        QCOMPARE(shown(session.closedBy()), QStringLiteral("luis"));
        QCOMPARE(shown(session.notes()), QStringLiteral("Faltó cambio"));
        // The size is checked before indexing, since operator[] does not check its range. The
        // size_t cast is there because QCOMPARE wants the same type on both sides.
        QCOMPARE(session.salesByMethod().size(), size_t(2));
        QCOMPARE(session.salesByMethod()[0].count, 3);
        QCOMPARE(session.salesByMethod()[0].method, QStringLiteral("CASH"));
        QCOMPARE(session.salesByMethod()[0].total, QStringLiteral("450.00"));
        // This count was sent as the text '1' and still reads as the number 1.
        QCOMPARE(session.salesByMethod()[1].count, 1);
        QCOMPARE(session.salesByMethod()[1].method, QStringLiteral("QR"));
        // Amounts are kept as text. The number 80 becomes "80", with no decimals added, while
        // '450.00' keeps the ones it came with.
        QCOMPARE(session.salesByMethod()[1].total, QStringLiteral("80"));
        QCOMPARE(session.salesTotal(), QStringLiteral("530.00"));
        QCOMPARE(session.salesCount(), 4);
        QCOMPARE(session.cashCollected(), QStringLiteral("450.00"));
        QCOMPARE(session.debtCollected(), QStringLiteral("50.00"));
        QCOMPARE(session.debtPaymentsCount(), 1);
        QCOMPARE(session.movementIn(), QStringLiteral("20.00"));
        QCOMPARE(session.movementOut(), QStringLiteral("20.00"));
        QCOMPARE(session.expected(), QStringLiteral("600.00"));
        QCOMPARE(session.movements().size(), size_t(1));
        // The reference points into the session's own list, so the session has to outlive it.
        const CashMovement& movement = session.movements()[0];
        QCOMPARE(movement.id(), 7);
        QCOMPARE(movement.type(), QStringLiteral("OUT"));
        QCOMPARE(movement.amount(), QStringLiteral("20.00"));
        QCOMPARE(movement.reason(), QStringLiteral("Hielo"));
        QCOMPARE(shown(movement.created()), QStringLiteral("2025-01-15T15:00:00Z"));
        QCOMPARE(movement.createdBy(), QStringLiteral("ana"));
        QCOMPARE(shown(session.registerName()), QStringLiteral("Caja 1"));
        QCOMPARE(session.salesCredit().count, 2);
        QCOMPARE(session.salesCredit().total, QStringLiteral("70.00"));
        QCOMPARE(session.salesPayroll().count, 1);
        QCOMPARE(session.salesPayroll().total, QStringLiteral("15.50"));
    }

    // The rows range from nothing at all to every key present but null; both must read the same.
    void sessionDefaults_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty object") << "{}";
        QTest::newRow("text") << "'OPEN'";
        QTest::newRow("every key null")
            << "{'id': null, 'status': null, 'branch': null, 'opening_amount': null,"
               " 'opened_at': null, 'opened_by': null, 'counted_amount': null,"
               " 'expected_amount': null, 'difference': null, 'closed_by': null, 'notes': null,"
               " 'sales_by_method': null, 'sales_total': null, 'sales_count': null,"
               " 'cash_collected': null, 'debt_collected': null, 'debt_payments_count': null,"
               " 'movement_in': null, 'movement_out': null, 'expected': null,"
               " 'movements': null, 'register': null, 'sales_credit': null,"
               " 'sales_payroll': null}";
        // A count given as text is accepted only if it is a whole number: '1' is read in the full
        // example, but '4.5' gives 0 here and not 4. true is not taken as 1, and a list around a
        // count and total is not opened.
        QTest::newRow("lists and counts mistyped")
            << "{'sales_by_method': {'CASH': 3}, 'movements': 'none', 'sales_count': '4.5',"
               " 'debt_payments_count': true, 'register': 'Caja 1', 'sales_credit': '70',"
               " 'sales_payroll': [{'count': 1, 'total': '15.50'}]}";
    }
    void sessionDefaults() {
        QFETCH(QString, answer);
        const auto session = CashSession::fromJson(parse(answer));
        QCOMPARE(session.id(), 0);
        // A session without a status counts as open, so an incomplete answer is not mistaken for a
        // closed one.
        QCOMPARE(session.status(), QStringLiteral("OPEN"));
        QVERIFY(session.isOpen());
        QCOMPARE(session.branchName(), QStringLiteral("—"));
        QCOMPARE(session.openingAmount(), QStringLiteral("0"));
        QCOMPARE(session.openedBy(), QStringLiteral("—"));
        // These stay absent and do not fall back to 0 or a dash, so a caller can tell an amount
        // not yet counted from one of zero. The braced list needs one common type for all its
        // getters.
        for (const auto& text :
             {session.openedAt(), session.countedAmount(), session.expectedAmount(),
              session.difference(), session.closedBy(), session.notes(), session.registerName()})
            QCOMPARE(shown(text), QStringLiteral("<absent>"));
        QVERIFY(session.salesByMethod().empty());
        QVERIFY(session.movements().empty());
        // The running totals, in contrast, are plain text and start at "0", so they can be shown
        // without a check for absence.
        for (const auto& amount :
             {session.salesTotal(), session.cashCollected(), session.debtCollected(),
              session.movementIn(), session.movementOut(), session.expected()})
            QCOMPARE(amount, QStringLiteral("0"));
        QCOMPARE(session.salesCount(), 0);
        QCOMPARE(session.debtPaymentsCount(), 0);
        // Both pairs are always there, with a count of 0 and a total of "0", even when their key
        // is missing or mistyped.
        for (const auto& pair : {session.salesCredit(), session.salesPayroll()}) {
            QCOMPARE(pair.count, 0);
            QCOMPARE(pair.total, QStringLiteral("0"));
        }
    }

    // The match is exact: case and a trailing space both count. Only a missing or null status
    // falls back to OPEN; the number 1 does not, so it reads as not open.
    void sessionIsOpen_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("open");
        QTest::newRow("OPEN") << "{'status': 'OPEN'}" << true;
        QTest::newRow("CLOSED") << "{'status': 'CLOSED'}" << false;
        QTest::newRow("lower case") << "{'status': 'open'}" << false;
        QTest::newRow("padded") << "{'status': 'OPEN '}" << false;
        QTest::newRow("missing") << "{}" << true;
        QTest::newRow("null") << "{'status': null}" << true;
        QTest::newRow("number") << "{'status': 1}" << false;
    }
    void sessionIsOpen() {
        QFETCH(QString, answer);
        QFETCH(bool, open);
        QCOMPARE(CashSession::fromJson(parse(answer)).isOpen(), open);
    }

    // Elements are never dropped: four go in and four come out in the same places, even where one
    // is null or a bare text.
    void salesByMethodElementDefaults() {
        const auto session = CashSession::fromJson(
            parse("{'sales_by_method': [{'count': 2, 'total': '30'}, null, 'CASH', {}]}"));
        QCOMPARE(session.salesByMethod().size(), size_t(4));
        QCOMPARE(session.salesByMethod()[0].count, 2);
        // An entry without a payment method keeps its count and total and is filed under OTHER.
        QCOMPARE(session.salesByMethod()[0].method, QStringLiteral("OTHER"));
        QCOMPARE(session.salesByMethod()[0].total, QStringLiteral("30"));
        // Places 1 to 3 hold null, a text and an empty object, and all three give the same default
        // entry. The text 'CASH' is not taken as the method.
        for (size_t i = 1; i < 4; ++i) {
            QCOMPARE(session.salesByMethod()[i].count, 0);
            QCOMPARE(session.salesByMethod()[i].method, QStringLiteral("OTHER"));
            QCOMPARE(session.salesByMethod()[i].total, QStringLiteral("0"));
        }
    }

    // Each row is one element of the movements list, not a whole answer.
    void movementDefaults_data() {
        QTest::addColumn<QString>("movement");
        QTest::newRow("empty object") << "{}";
        QTest::newRow("not an object") << "'OUT'";
        QTest::newRow("keys null")
            << "{'id': null, 'type': null, 'amount': null, 'reason': null, 'created': null,"
               " 'created_by': null}";
    }
    void movementDefaults() {
        QFETCH(QString, movement);
        // The row is wrapped in a list before parsing: 'OUT' becomes {'movements': ['OUT']}. The
        // bare text is not an object, so the movement exists but its type is the default IN.
        const auto session = CashSession::fromJson(parse("{'movements': [" + movement + "]}"));
        QCOMPARE(session.movements().size(), size_t(1));
        const CashMovement& read = session.movements()[0];
        QCOMPARE(read.id(), 0);
        QCOMPARE(read.type(), QStringLiteral("IN"));
        QCOMPARE(read.amount(), QStringLiteral("0"));
        // The reason falls back to an empty text, unlike createdBy(), which falls back to a dash.
        QCOMPARE(read.reason(), QString());
        QCOMPARE(shown(read.created()), QStringLiteral("<absent>"));
        QCOMPARE(read.createdBy(), QStringLiteral("—"));
    }

    // Sale and branch are nested objects in the answer but are read through flat getters such as
    // saleId() and branchName().
    void chargeReadsEveryField() {
        const auto charge = QrCharge::fromJson(parse(
            "{'id': 12, 'transaction_id': 'TX-9', 'environment': 'PRODUCTION',"
            " 'amount': '85.50', 'status': 'PAID', 'expires_at': '2025-01-15T18:20:00Z',"
            " 'paid_at': '2025-01-15T18:07:00Z', 'payer_name': 'Juan Mamani',"
            " 'payer_account': '****1234', 'settled_via': 'AVISO',"
            " 'review_reason': 'Sin stock', 'review_note': 'Se devolvió',"
            " 'reviewed_by': 'ana', 'last_error': 'timeout', 'created': '2025-01-15T18:05:00Z',"
            " 'created_by': 'luis', 'branch': {'name': 'Centro'},"
            " 'sale': {'id': 31, 'code': 'V-0031'}, 'needs_review': true,"
            " 'qr_image': 'iVBORw0KGgo='}"));
        QCOMPARE(charge.id(), 12);
        QCOMPARE(charge.transactionId(), QStringLiteral("TX-9"));
        QCOMPARE(charge.environment(), QStringLiteral("PRODUCTION"));
        QCOMPARE(charge.amount(), QStringLiteral("85.50"));
        QCOMPARE(charge.status(), QStringLiteral("PAID"));
        QCOMPARE(shown(charge.expiresAt()), QStringLiteral("2025-01-15T18:20:00Z"));
        QCOMPARE(shown(charge.paidAt()), QStringLiteral("2025-01-15T18:07:00Z"));
        QCOMPARE(shown(charge.payerName()), QStringLiteral("Juan Mamani"));
        QCOMPARE(shown(charge.payerAccount()), QStringLiteral("****1234"));
        QCOMPARE(shown(charge.settledVia()), QStringLiteral("AVISO"));
        QCOMPARE(shown(charge.reviewReason()), QStringLiteral("Sin stock"));
        QCOMPARE(shown(charge.reviewNote()), QStringLiteral("Se devolvió"));
        QCOMPARE(shown(charge.reviewedBy()), QStringLiteral("ana"));
        QCOMPARE(shown(charge.lastError()), QStringLiteral("timeout"));
        QCOMPARE(shown(charge.created()), QStringLiteral("2025-01-15T18:05:00Z"));
        QCOMPARE(charge.createdBy(), QStringLiteral("luis"));
        QCOMPARE(charge.branchName(), QStringLiteral("Centro"));
        // The id is an optional number; shown() prints it as text, so it is compared with "31".
        QCOMPARE(shown(charge.saleId()), QStringLiteral("31"));
        QCOMPARE(shown(charge.saleCode()), QStringLiteral("V-0031"));
        QVERIFY(charge.needsReview());
        // The image comes back as the very text that was sent; reading the charge does not decode
        // it.
        QCOMPARE(shown(charge.qrImage()), QStringLiteral("iVBORw0KGgo="));
        QVERIFY(charge.isPaid());
        QVERIFY(!charge.isPending());
    }

    // The rows agree on one expected result, so a row with a readable value for one of the checked
    // fields does not belong here.
    void chargeDefaults_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty object") << "{}";
        // The charge inside the list is PAID, yet the result must be PENDING: a list is not read
        // as its first element.
        QTest::newRow("list") << "[{'status': 'PAID'}]";
        QTest::newRow("every key null")
            << "{'id': null, 'transaction_id': null, 'environment': null, 'amount': null,"
               " 'status': null, 'expires_at': null, 'paid_at': null, 'payer_name': null,"
               " 'payer_account': null, 'settled_via': null, 'review_reason': null,"
               " 'review_note': null, 'reviewed_by': null, 'last_error': null,"
               " 'created': null, 'created_by': null, 'branch': null, 'sale': null,"
               " 'needs_review': null, 'qr_image': null}";
        // A bare 31 is not taken as the sale's id, nor 'Centro' as the branch's name, and the text
        // 'true' does not set the review flag.
        QTest::newRow("sale not an object, review as text")
            << "{'sale': 31, 'needs_review': 'true', 'branch': 'Centro'}";
        // V-31 cannot be read as a number, so the sale id is absent and not 0. The number 1 does
        // not set the review flag either; it takes a real true.
        QTest::newRow("unreadable sale id") << "{'sale': {'id': 'V-31'}, 'needs_review': 1}";
    }
    void chargeDefaults() {
        QFETCH(QString, answer);
        const auto charge = QrCharge::fromJson(parse(answer));
        QCOMPARE(charge.id(), 0);
        QCOMPARE(charge.transactionId(), QString());
        // Without a stated environment a charge counts as TEST, so it is never taken for a real
        // one by default.
        QCOMPARE(charge.environment(), QStringLiteral("TEST"));
        QCOMPARE(charge.amount(), QStringLiteral("0"));
        // A charge of unknown status is treated as still waiting and never as paid.
        QCOMPARE(charge.status(), QStringLiteral("PENDING"));
        QVERIFY(charge.isPending());
        QVERIFY(!charge.isPaid());
        for (const auto& text :
             {charge.expiresAt(), charge.paidAt(), charge.payerName(), charge.payerAccount(),
              charge.settledVia(), charge.reviewReason(), charge.reviewNote(), charge.reviewedBy(),
              charge.lastError(), charge.created(), charge.saleCode(), charge.qrImage()})
            QCOMPARE(shown(text), QStringLiteral("<absent>"));
        QCOMPARE(charge.createdBy(), QStringLiteral("—"));
        QCOMPARE(charge.branchName(), QStringLiteral("—"));
        QCOMPARE(shown(charge.saleId()), QStringLiteral("<absent>"));
        QVERIFY(!charge.needsReview());
    }

    // isPending() and isPaid() each match one exact code. The remaining codes make both false, so
    // neither is the opposite of the other.
    void chargeStatus_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("label");
        QTest::newRow("PENDING") << "PENDING" << true << false << "Esperando pago";
        QTest::newRow("PAID") << "PAID" << false << true << "Pagado";
        QTest::newRow("CANCELLED") << "CANCELLED" << false << false << "Anulado";
        QTest::newRow("EXPIRED") << "EXPIRED" << false << false << "Vencido";
        QTest::newRow("FAILED") << "FAILED" << false << false << "Falló";
        // A code missing from the table is shown as it came, so a status added by the server still
        // displays something.
        QTest::newRow("unknown") << "REFUNDED" << false << false << "REFUNDED";
        // Lower case matches neither the paid check nor the label table, so the text stays "paid"
        // and not Pagado.
        QTest::newRow("lower case") << "paid" << false << false << "paid";
    }
    void chargeStatus() {
        QFETCH(QString, status);
        QFETCH(bool, pending);
        QFETCH(bool, paid);
        QFETCH(QString, label);
        // Built directly, without parse, since the status is the only key that varies; all other
        // fields take their defaults.
        Value answer = Value::object();
        answer["status"] = status.toStdString();
        const auto charge = QrCharge::fromJson(answer);
        QCOMPARE(charge.isPending(), pending);
        QCOMPARE(charge.isPaid(), paid);
        QCOMPARE(labels::labelOf(QrCharge::statusLabels(), charge.status()), label);
    }

    // Codes and texts run in parallel: the first code belongs to the first text. A new entry in a
    // table has to be added to both lists, at the same place.
    void codeTables_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("status") << "status"
                                << QStringList{"PENDING", "PAID", "CANCELLED", "EXPIRED", "FAILED"}
                                << QStringList{"Esperando pago", "Pagado", "Anulado", "Vencido",
                                               "Falló"};
        QTest::newRow("environment") << "environment" << QStringList{"TEST", "PRODUCTION"}
                                     << QStringList{"Prueba", "Producción"};
        QTest::newRow("settled via")
            << "settledVia"
            << QStringList{"CONSULTA", "AVISO", "CONCILIACION", "ANULACION", "SINCRONIZACION"}
            << QStringList{"Consulta de la caja", "Aviso del banco", "Conciliación",
                           "Al intentar anular", "Sincronización manual"};
    }
    void codeTables() {
        QFETCH(QString, table);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, texts);
        // Any name other than the first two picks the settled-via table, so a further table needs
        // its own branch here as well as its row.
        const labels::CodeTable& entries = table == "status"        ? QrCharge::statusLabels()
                                           : table == "environment" ? QrCharge::environmentLabels()
                                                                    : QrCharge::settledViaLabels();
        QStringList readCodes, readLabels;
        // Walking the table in its own order and comparing whole lists checks the entries, their
        // order and their number, so an extra entry fails too.
        for (const labels::CodeLabel& entry : entries) {
            readCodes << entry.code;
            readLabels << entry.label;
        }
        QCOMPARE(readCodes, codes);
        QCOMPARE(readLabels, texts);
        // No code at all gives a dash, while an unknown code gives itself; OTRO appears in none of
        // the three tables.
        QCOMPARE(labels::labelOf(entries, std::nullopt), QStringLiteral("—"));
        QCOMPARE(labels::labelOf(entries, QStringLiteral("OTRO")), QStringLiteral("OTRO"));
    }
};

// The models need no window, so this test runs without the GUI variant of the main macro that the
// user sheet test uses.
TENDAL_TEST_GUILESS_MAIN(TestCashModels)
#include "tst_cash_models.moc"
