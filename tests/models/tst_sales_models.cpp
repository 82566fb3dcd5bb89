/*
 * Checks how a sale, its detail and its items are read from JSON, and which texts are made from
 * them for display. A full answer is read first, then answers with missing, null or mistyped keys,
 * and at last very deep or very large ones. SaleDetail reads the sale's own fields from the same
 * object into sale() and adds the items, payments, cash session and corrections around it. Amounts
 * are compared as text and optional values through shown(), which gives "<absent>" when there is
 * none. Most inputs pass through support::parse(); the last test calls the JSON parser directly.
 */
#include "core/json/json.h"
#include "core/labels.h"
#include "models/sale.h"
#include "support/test_main.h"

#include "support/json_text.h"
#include "support/shown.h"

#include <QtTest>

using json::Value;

namespace {

using support::shown;

using support::parse;

} // namespace

// Qt Test calls a _data slot before the slot it is named after, then runs that slot once per row.
// The column names and types given there must match the QFETCH lines.
class TestSalesModels : public QObject {
    Q_OBJECT

private slots:
    // Every key of the sale is set to something other than its default, so a key that isn't read
    // can't pass by chance.
    void saleReadsEveryField() {
        const auto sale = Sale::fromJson(
            parse("{'id': 31, 'code': 'V-0031', 'issued_at': '2025-01-15T18:05:00Z',"
                  " 'subtotal': '110.00', 'discount': '10.00', 'total': '100.00',"
                  " 'payment_term': 'CREDIT', 'payment_method': 'CARD', 'due_date': '2025-02-15',"
                  " 'status': 'CANCELLED', 'branch': {'name': 'Centro'},"
                  " 'customer': {'name': 'Ana', 'document': '123'}}"));
        QCOMPARE(sale.id(), 31);
        QCOMPARE(sale.code(), QStringLiteral("V-0031"));
        QCOMPARE(shown(sale.issuedAt()), QStringLiteral("2025-01-15T18:05:00Z"));
        QCOMPARE(sale.subtotal(), QStringLiteral("110.00"));
        QCOMPARE(sale.discount(), QStringLiteral("10.00"));
        QCOMPARE(sale.total(), QStringLiteral("100.00"));
        QCOMPARE(sale.paymentTerm(), QStringLiteral("CREDIT"));
        QCOMPARE(sale.paymentMethod(), QStringLiteral("CARD"));
        QCOMPARE(shown(sale.dueDate()), QStringLiteral("2025-02-15"));
        QCOMPARE(sale.status(), QStringLiteral("CANCELLED"));
        QCOMPARE(sale.branchName(), QStringLiteral("Centro"));
        QCOMPARE(sale.customerName(), QStringLiteral("Ana"));
        QCOMPARE(shown(sale.customerDocument()), QStringLiteral("123"));
        // Both flags are derived from codes: status CANCELLED and payment term CREDIT. saleFlags()
        // covers the other codes.
        QVERIFY(sale.cancelled());
        QVERIFY(sale.onCredit());
    }

    // Just the id differs between the rows; all other fields must come out the same, whichever way
    // the answer falls short.
    void saleDefaults_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<qint64>("id");
        QTest::newRow("only id") << "{'id': 31}" << qint64(31);
        QTest::newRow("empty object") << "{}" << qint64(0);
        // The id inside the list isn't used: a root that isn't an object reads as an empty one.
        QTest::newRow("list") << "[{'id': 31}]" << qint64(0);
        QTest::newRow("every key null")
            << "{'id': null, 'code': null, 'issued_at': null, 'subtotal': null,"
               " 'discount': null, 'total': null, 'payment_term': null,"
               " 'payment_method': null, 'due_date': null, 'status': null, 'branch': null,"
               " 'customer': null}"
            << qint64(0);
        // An id sent as text is read as 31, yet the text 'Centro' isn't taken for the name of a
        // branch, since the name is looked up inside an object.
        QTest::newRow("nested objects mistyped")
            << "{'id': '31', 'branch': 'Centro', 'customer': ['Ana']}" << qint64(31);
    }
    // The fallback depends on the use of a field: a dash for code and names, "0" for amounts,
    // absent for dates and the customer's document. The codes fall back to CASH, CASH and ISSUED,
    // so an empty answer reads as an issued cash sale with neither flag set.
    void saleDefaults() {
        QFETCH(QString, answer);
        QFETCH(qint64, id);
        const auto sale = Sale::fromJson(parse(answer));
        QCOMPARE(sale.id(), id);
        QCOMPARE(sale.code(), QStringLiteral("—"));
        QCOMPARE(shown(sale.issuedAt()), QStringLiteral("<absent>"));
        QCOMPARE(sale.subtotal(), QStringLiteral("0"));
        QCOMPARE(sale.discount(), QStringLiteral("0"));
        QCOMPARE(sale.total(), QStringLiteral("0"));
        QCOMPARE(sale.paymentTerm(), QStringLiteral("CASH"));
        QCOMPARE(sale.paymentMethod(), QStringLiteral("CASH"));
        QCOMPARE(shown(sale.dueDate()), QStringLiteral("<absent>"));
        QCOMPARE(sale.status(), QStringLiteral("ISSUED"));
        QCOMPARE(sale.branchName(), QStringLiteral("—"));
        QCOMPARE(sale.customerName(), QStringLiteral("—"));
        QCOMPARE(shown(sale.customerDocument()), QStringLiteral("<absent>"));
        QVERIFY(!sale.cancelled());
        QVERIFY(!sale.onCredit());
    }

    // Along with the two flags, each row gives the label for how the sale is collected. The
    // payment term comes first: CREDIT and PAYROLL have labels of their own, and in the other rows
    // the payment method decides.
    void saleFlags_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("onCredit");
        QTest::addColumn<QString>("collection");
        QTest::newRow("cash sale")
            << "{'payment_method': 'QR_OFFLINE'}" << false << false << "QR sin conexión";
        // The method is CASH, but the label follows the term.
        QTest::newRow("credit") << "{'payment_term': 'CREDIT', 'payment_method': 'CASH'}" << false
                                << true << "Crédito";
        // The PAYROLL term gets its own label and leaves onCredit() false, so the flag alone
        // doesn't tell every sale that is paid later.
        QTest::newRow("payroll is not credit") << "{'payment_term': 'PAYROLL', 'status': 'ISSUED'}"
                                               << false << false << "Crédito a trabajador";
        // A method without a label is shown as its code. The missing term falls back to CASH, so
        // the label comes from the method.
        QTest::newRow("cancelled")
            << "{'status': 'CANCELLED', 'payment_method': 'VOUCHER'}" << true << false << "VOUCHER";
        // Codes are compared by exact case, so neither flag is set. The label becomes "Efectivo"
        // because 'credit' isn't a known term and the missing method falls back to CASH.
        QTest::newRow("lower-case codes")
            << "{'status': 'cancelled', 'payment_term': 'credit'}" << false << false << "Efectivo";
    }
    void saleFlags() {
        QFETCH(QString, answer);
        QFETCH(bool, cancelled);
        QFETCH(bool, onCredit);
        QFETCH(QString, collection);
        const auto sale = Sale::fromJson(parse(answer));
        QCOMPARE(sale.cancelled(), cancelled);
        QCOMPARE(sale.onCredit(), onCredit);
        // The method goes first and the term second. Both are texts, so swapped arguments would
        // still compile and give wrong labels.
        QCOMPARE(labels::collectionLabel(sale.paymentMethod(), sale.paymentTerm()), collection);
    }

    // The two parts, 60.00 and 40, add up to the total of 100.00. The amounts come as text and as
    // a number to cover both forms.
    void detailReadsEveryField() {
        const auto detail = SaleDetail::fromJson(parse(
            "{'id': 31, 'code': 'V-0031', 'total': '100.00', 'payment_method': 'MIXED',"
            " 'paid_amount': '120.00', 'notes': 'Para llevar',"
            " 'cancelled_at': '2025-01-16T10:00:00Z', 'cancelled_by': 'ana',"
            " 'cancel_reason': 'Error de cobro', 'created_by': 'luis',"
            " 'warehouse': {'name': 'Depósito'}, 'discount_code': 'VERANO',"
            " 'items': [{'id': 1, 'product_name': 'Hamburguesa'}, {'id': 2}],"
            " 'qr_charge': {'transaction_id': 'TX-9', 'environment': 'PRODUCTION',"
            " 'paid_at': '2025-01-15T18:07:00Z', 'payer_name': 'Juan Mamani',"
            " 'payer_bank_code': '1001', 'payer_account': '****1234',"
            " 'bank_transaction_id': 'B-77'},"
            " 'payment_parts': [{'amount': '60.00', 'method': 'QR'}, {'amount': 40,"
            " 'method': 'CASH'}], 'cash_session': {'id': 40, 'status': 'OPEN'},"
            " 'payment_corrections': [{'created': '2025-01-15T19:00:00Z', 'created_by': 'ana',"
            " 'from_method': 'CASH', 'to_method': 'CARD'}]}"));
        // These values lie at the top level of the answer, beside the detail's own keys, not under
        // a nested sale.
        QCOMPARE(detail.sale().id(), 31);
        QCOMPARE(detail.sale().code(), QStringLiteral("V-0031"));
        QCOMPARE(detail.sale().total(), QStringLiteral("100.00"));
        QCOMPARE(detail.sale().paymentMethod(), QStringLiteral("MIXED"));
        QCOMPARE(shown(detail.paidAmount()), QStringLiteral("120.00"));
        QCOMPARE(shown(detail.notes()), QStringLiteral("Para llevar"));
        QCOMPARE(shown(detail.cancelledAt()), QStringLiteral("2025-01-16T10:00:00Z"));
        QCOMPARE(shown(detail.cancelledBy()), QStringLiteral("ana"));
        QCOMPARE(shown(detail.cancelReason()), QStringLiteral("Error de cobro"));
        QCOMPARE(detail.createdBy(), QStringLiteral("luis"));
        QCOMPARE(detail.warehouseName(), QStringLiteral("Depósito"));
        QCOMPARE(shown(detail.discountCode()), QStringLiteral("VERANO"));
        QCOMPARE(detail.items().size(), size_t(2));
        QCOMPARE(detail.items()[0].productName(), QStringLiteral("Hamburguesa"));
        QCOMPARE(detail.items()[1].id(), 2);
        // QVERIFY leaves the test on failure, so the optional isn't dereferenced below when it is
        // empty.
        QVERIFY(detail.qrPayment());
        const SaleQrPayment& qr = *detail.qrPayment();
        QCOMPARE(qr.transactionId(), QStringLiteral("TX-9"));
        QCOMPARE(qr.environment(), QStringLiteral("PRODUCTION"));
        QCOMPARE(shown(qr.paidAt()), QStringLiteral("2025-01-15T18:07:00Z"));
        QCOMPARE(shown(qr.payerName()), QStringLiteral("Juan Mamani"));
        QCOMPARE(shown(qr.payerBankCode()), QStringLiteral("1001"));
        QCOMPARE(shown(qr.payerAccount()), QStringLiteral("****1234"));
        QCOMPARE(shown(qr.bankTransactionId()), QStringLiteral("B-77"));
        QCOMPARE(detail.paymentParts().size(), size_t(2));
        QCOMPARE(detail.paymentParts()[0].amount, QStringLiteral("60.00"));
        QCOMPARE(detail.paymentParts()[0].method, QStringLiteral("QR"));
        // The number 40 becomes the text "40"; no decimals are added to match the 60.00 of the
        // other part.
        QCOMPARE(detail.paymentParts()[1].amount, QStringLiteral("40"));
        QCOMPARE(detail.paymentParts()[1].method, QStringLiteral("CASH"));
        QVERIFY(detail.cashSessionOpen());
        QCOMPARE(detail.paymentCorrections().size(), size_t(1));
        // The fields have shorter names than their keys: created is read into at, created_by into
        // by, and from_method and to_method into from and to.
        const SaleDetail::PaymentCorrection& correction = detail.paymentCorrections()[0];
        QCOMPARE(shown(correction.at), QStringLiteral("2025-01-15T19:00:00Z"));
        QCOMPARE(correction.by, QStringLiteral("ana"));
        QCOMPARE(correction.from, QStringLiteral("CASH"));
        QCOMPARE(correction.to, QStringLiteral("CARD"));
    }

    // The answers differ in form but must lead to one result. In the last row every value has the
    // wrong kind, such as an object for items, which must not count as a list with one item.
    void detailDefaults_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty object") << "{}";
        QTest::newRow("number") << "31";
        QTest::newRow("every key null")
            << "{'paid_amount': null, 'notes': null, 'cancelled_at': null,"
               " 'cancelled_by': null, 'cancel_reason': null, 'created_by': null,"
               " 'warehouse': null, 'discount_code': null, 'items': null, 'qr_charge': null,"
               " 'payment_parts': null, 'cash_session': null, 'payment_corrections': null}";
        QTest::newRow("lists and objects mistyped")
            << "{'warehouse': 'Depósito', 'items': {'id': 1}, 'qr_charge': 'TX-9',"
               " 'payment_parts': 'QR', 'cash_session': 'OPEN',"
               " 'payment_corrections': {'from_method': 'CASH'}}";
    }
    void detailDefaults() {
        QFETCH(QString, answer);
        const auto detail = SaleDetail::fromJson(parse(answer));
        QCOMPARE(detail.sale().code(), QStringLiteral("—"));
        QCOMPARE(detail.sale().status(), QStringLiteral("ISSUED"));
        // These six have no fallback text, so that "not sent" stays apart from an empty note or
        // reason. createdBy and warehouseName below get a dash instead.
        for (const auto& text :
             {detail.paidAmount(), detail.notes(), detail.cancelledAt(), detail.cancelledBy(),
              detail.cancelReason(), detail.discountCode()})
            QCOMPARE(shown(text), QStringLiteral("<absent>"));
        QCOMPARE(detail.createdBy(), QStringLiteral("—"));
        QCOMPARE(detail.warehouseName(), QStringLiteral("—"));
        QVERIFY(detail.items().empty());
        QVERIFY(!detail.qrPayment());
        QVERIFY(detail.paymentParts().empty());
        QVERIFY(!detail.cashSessionOpen());
        QVERIFY(detail.paymentCorrections().empty());
    }

    // A QR payment exists when qr_charge is an object, whatever that object holds. Text, null or a
    // list gives none, even if the list has a proper charge in it.
    void qrPaymentShapes_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << "{}" << false;
        QTest::newRow("null") << "{'qr_charge': null}" << false;
        QTest::newRow("text") << "{'qr_charge': 'TX-9'}" << false;
        QTest::newRow("list") << "{'qr_charge': [{'transaction_id': 'TX-9'}]}" << false;
        // Present although nothing is in it; the checks after the early return then see the
        // defaults.
        QTest::newRow("empty object") << "{'qr_charge': {}}" << true;
    }
    void qrPaymentShapes() {
        QFETCH(QString, answer);
        QFETCH(bool, present);
        const auto detail = SaleDetail::fromJson(parse(answer));
        QCOMPARE(bool(detail.qrPayment()), present);
        // Without a payment there is nothing to dereference, so the rows that expect none end
        // here.
        if (!present)
            return;
        const SaleQrPayment& qr = *detail.qrPayment();
        // The transaction id falls back to empty text, not to the dash used for names. The
        // comparison treats a null and an empty QString as equal.
        QCOMPARE(qr.transactionId(), QString());
        // With no environment sent, the payment reads as TEST, so it isn't taken for one made in
        // PRODUCTION.
        QCOMPARE(qr.environment(), QStringLiteral("TEST"));
        for (const auto& text : {qr.paidAt(), qr.payerName(), qr.payerBankCode(), qr.payerAccount(),
                                 qr.bankTransactionId()})
            QCOMPARE(shown(text), QStringLiteral("<absent>"));
    }

    // The session counts as open just for the exact text OPEN in its own status. A missing
    // session, a missing status, lower case and a list all read as not open.
    void cashSessionOpen_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("open");
        QTest::newRow("OPEN") << "{'cash_session': {'status': 'OPEN'}}" << true;
        QTest::newRow("CLOSED") << "{'cash_session': {'status': 'CLOSED'}}" << false;
        QTest::newRow("no cash session") << "{}" << false;
        QTest::newRow("no status") << "{'cash_session': {'id': 40}}" << false;
        QTest::newRow("lower case") << "{'cash_session': {'status': 'open'}}" << false;
        QTest::newRow("status a list") << "{'cash_session': {'status': ['OPEN']}}" << false;
        // The top-level status belongs to the sale, so it says nothing about the cash session.
        QTest::newRow("top-level status") << "{'status': 'OPEN'}" << false;
    }
    void cashSessionOpen() {
        QFETCH(QString, answer);
        QFETCH(bool, open);
        QCOMPARE(SaleDetail::fromJson(parse(answer)).cashSessionOpen(), open);
    }

    // Elements that aren't objects, here null and 3, still give an entry filled with defaults, so
    // the sizes match what was sent.
    void partAndCorrectionDefaults() {
        const auto detail = SaleDetail::fromJson(
            parse("{'payment_parts': [{'amount': '5'}, null], 'payment_corrections':"
                  " [{'created_by': 'ana'}, 3]}"));
        QCOMPARE(detail.paymentParts().size(), size_t(2));
        QCOMPARE(detail.paymentParts()[0].amount, QStringLiteral("5"));
        // A part without a method is OTHER, while a sale without one is CASH.
        QCOMPARE(detail.paymentParts()[0].method, QStringLiteral("OTHER"));
        QCOMPARE(detail.paymentParts()[1].amount, QStringLiteral("0"));
        QCOMPARE(detail.paymentParts()[1].method, QStringLiteral("OTHER"));
        QCOMPARE(detail.paymentCorrections().size(), size_t(2));
        for (const auto& correction : detail.paymentCorrections()) {
            QCOMPARE(shown(correction.at), QStringLiteral("<absent>"));
            // An unknown method in a correction is empty text; an unknown author is a dash, as the
            // last line shows.
            QCOMPARE(correction.from, QString());
            QCOMPARE(correction.to, QString());
        }
        QCOMPARE(detail.paymentCorrections()[0].by, QStringLiteral("ana"));
        QCOMPARE(detail.paymentCorrections()[1].by, QStringLiteral("—"));
    }

    void itemReadsEveryField() {
        const auto item = SaleItem::fromJson(
            parse("{'id': 1, 'product_name': 'Combo clásico', 'variant_name': 'Grande',"
                  " 'unit_symbol': 'u', 'quantity': '2.000', 'unit_price': '35.00',"
                  " 'discount': '5.00', 'total': '65.00',"
                  " 'modifiers': [{'option_name': 'Sin cebolla'}],"
                  " 'components': [{'quantity': '1', 'product_name': 'Soda'}]}"));
        QCOMPARE(item.id(), 1);
        QCOMPARE(item.productName(), QStringLiteral("Combo clásico"));
        QCOMPARE(shown(item.variantName()), QStringLiteral("Grande"));
        QCOMPARE(shown(item.unitSymbol()), QStringLiteral("u"));
        QCOMPARE(item.quantity(), QStringLiteral("2.000"));
        QCOMPARE(item.unitPrice(), QStringLiteral("35.00"));
        QCOMPARE(item.discount(), QStringLiteral("5.00"));
        QCOMPARE(item.total(), QStringLiteral("65.00"));
        // A modifier without a quantity shows just its name, whereas a component always starts
        // with its quantity, as in "1 × Soda".
        QCOMPARE(item.modifiers(), QStringList{QStringLiteral("Sin cebolla")});
        QCOMPARE(item.components(), QStringList{QStringLiteral("1 × Soda")});
    }

    // An empty object, a list and a null root must all give the same blank item.
    void itemDefaults() {
        for (const char* answer : {"{}", "[]", "null"}) {
            const auto item = SaleItem::fromJson(parse(QString::fromLatin1(answer)));
            QVERIFY(item.modifiers().isEmpty());
            QVERIFY(item.components().isEmpty());
            QCOMPARE(item.id(), 0);
            QCOMPARE(item.productName(), QStringLiteral("—"));
            QCOMPARE(shown(item.variantName()), QStringLiteral("<absent>"));
            QCOMPARE(shown(item.unitSymbol()), QStringLiteral("<absent>"));
            QCOMPARE(item.quantity(), QStringLiteral("0"));
            QCOMPARE(item.unitPrice(), QStringLiteral("0"));
            QCOMPARE(item.discount(), QStringLiteral("0"));
            QCOMPARE(item.total(), QStringLiteral("0"));
        }
    }

    // The text is the name, followed by " ×" and the quantity when that is readable and neither 0
    // nor 1. The quantity keeps the form in which it was sent, with no number formatting.
    void modifierTexts_data() {
        QTest::addColumn<QString>("modifiers");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("quantity 1")
            << "[{'option_name': 'Queso extra', 'quantity': 1}]" << QStringList{"Queso extra"};
        QTest::newRow("no quantity")
            << "[{'option_name': 'Queso extra'}]" << QStringList{"Queso extra"};
        // A quantity of 0 is treated like a missing one: the modifier stays in the list with no
        // number.
        QTest::newRow("quantity 0")
            << "[{'option_name': 'Queso extra', 'quantity': 0}]" << QStringList{"Queso extra"};
        QTest::newRow("unreadable quantity")
            << "[{'option_name': 'Queso extra', 'quantity': 'dos'}]" << QStringList{"Queso extra"};
        QTest::newRow("quantity 3")
            << "[{'option_name': 'Queso extra', 'quantity': 3}]" << QStringList{"Queso extra ×3"};
        // The text ' 2' is readable as 2, so the suffix is added, but its leading space is kept: "
        // ×" and " 2" make " × 2".
        QTest::newRow("quantity as text is shown as sent")
            << "[{'option_name': 'Queso extra', 'quantity': ' 2'}]"
            << QStringList{"Queso extra × 2"};
        // The decimal point stays as sent. A component would show a comma, since its quantity is
        // formatted.
        QTest::newRow("fractional quantity is shown as sent")
            << "[{'option_name': 'Queso extra', 'quantity': 2.5}]"
            << QStringList{"Queso extra ×2.5"};
        // A missing option name becomes empty text, not a dash, so the result begins with the
        // space of the suffix.
        QTest::newRow("no name") << "[{'quantity': 3}]" << QStringList{" ×3"};
        QTest::newRow("no name, once") << "[{}]" << QStringList{""};
        // The text 'A' isn't an object and leaves an empty entry in the middle, which keeps 'C' in
        // third place.
        QTest::newRow("order kept, non-objects read as empty")
            << "[{'option_name': 'B', 'quantity': 2}, 'A', {'option_name': 'C'}]"
            << QStringList{"B ×2", "", "C"};
        QTest::newRow("not a list") << "{'option_name': 'Queso extra'}" << QStringList{};
    }
    void modifierTexts() {
        QFETCH(QString, modifiers);
        QFETCH(QStringList, texts);
        QCOMPARE(SaleItem::fromJson(parse("{'modifiers': " + modifiers + "}")).modifiers(), texts);
    }

    // Component quantities are formatted as numbers: comma for decimals, dot for thousands, at
    // most four decimals and no trailing zeros. '1.500' therefore becomes "1,5", while '1000'
    // becomes "1.000".
    void componentTexts_data() {
        QTest::addColumn<QString>("components");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("whole quantity") << "[{'quantity': 2, 'product_name': 'Papas fritas'}]"
                                        << QStringList{"2 × Papas fritas"};
        QTest::newRow("decimal text")
            << "[{'quantity': '1.500', 'product_name': 'Queso'}]" << QStringList{"1,5 × Queso"};
        QTest::newRow("half") << "[{'quantity': 0.5, 'product_name': 'Queso'}]"
                              << QStringList{"0,5 × Queso"};
        // The fifth decimal of 0.12345 is rounded up into the fourth, giving 0,1235.
        QTest::newRow("rounded to four decimals")
            << "[{'quantity': '0.12345', 'product_name': 'Sal'}]" << QStringList{"0,1235 × Sal"};
        QTest::newRow("thousands")
            << "[{'quantity': '1000', 'product_name': 'Hojas'}]" << QStringList{"1.000 × Hojas"};
        // Unlike a modifier, a component with nothing in it still shows both halves, 0 and a dash.
        QTest::newRow("no quantity, no name") << "[{}]" << QStringList{"0 × —"};
        // The comma is used for output only. As input '1,5' can't be read and gives 0, not 1 and
        // not 1,5.
        QTest::newRow("unreadable quantity")
            << "[{'quantity': '1,5', 'product_name': 'Queso'}]" << QStringList{"0 × Queso"};
        // The null element keeps its place and reads like an empty object.
        QTest::newRow("order kept")
            << "[{'quantity': 1, 'product_name': 'A'}, null, {'quantity': 3, 'product_name': 'B'}]"
            << QStringList{"1 × A", "0 × —", "3 × B"};
    }
    void componentTexts() {
        QFETCH(QString, components);
        QFETCH(QStringList, texts);
        QCOMPARE(SaleItem::fromJson(parse("{'components': " + components + "}")).components(),
                 texts);
    }

    // Hostile answers: deep nesting inside list elements, huge numbers, lists where objects
    // belong. Reading must end and give defaults where nothing is readable.
    void hostileAnswers() {
        // As deep as an answer may nest: answers are read by the bounded parser.
        const int depth = 500;
        // Lists within lists, with nothing in the innermost one. Put in as an option name or a
        // status, it is a value of the wrong kind that is costly for code that recurses.
        const std::string deep = std::string(depth, '[') + std::string(depth, ']');
        // The same depth built from objects: {"a":{"a": ... 1}}, with as many closing braces as
        // opening ones so that the text stays valid JSON.
        const std::string deepObjects = [&] {
            std::string text;
            for (int i = 0; i < depth; ++i)
                text += "{\"a\":";
            text += "1";
            text += std::string(depth, '}');
            return text;
        }();
        // The keys use double quotes because json::parse() gets these texts unchanged. The first
        // answer nests deeply, the second holds extreme numbers, the third has lists where the
        // sale should be. The order matters: the last check reads answers[1], whose id is 2^64 - 1
        // and would be -1 if wrapped into a signed 64-bit value. Likewise 1e19 and
        // -9223372036854775809 lie just outside that range.
        const std::vector<std::string> answers{
            "{\"items\": [{\"modifiers\": [{\"option_name\": " + deep + ", \"quantity\": " + deep +
                "}], \"components\": [{\"quantity\": " + deepObjects + "}]}]," +
                " \"qr_charge\": " + deepObjects + ", \"payment_parts\": [" + deepObjects +
                "], \"cash_session\": {\"status\": " + deep + "}}",
            "{\"id\": 18446744073709551615, \"total\": -1e308, \"items\": [{\"quantity\": 1e308,"
            " \"components\": [{\"quantity\": 1e308}, {\"quantity\": -1e-320}],"
            " \"modifiers\": [{\"quantity\": 1e19}, {\"quantity\": -9223372036854775809}]}]}",
            "[[{\"id\": 1}]]",
        };
        for (const std::string& text : answers) {
            const Value value = json::parse(text);
            // A discarded value would mean that the parser refused the text, and the models would
            // then be tested on nothing.
            QVERIFY(!value.is_discarded());
            const SaleDetail detail = SaleDetail::fromJson(value);
            // In the first answer the status is a nest of lists, and the other two have no
            // session, so none may read as open.
            QVERIFY(!detail.cashSessionOpen());
            // The first two answers give one item each, without a product name or unit. The third
            // gives none, so the loop body is skipped for it.
            for (const SaleItem& item : detail.items()) {
                QCOMPARE(item.productName(), QStringLiteral("—"));
                QVERIFY(!item.unitSymbol());
            }
        }
        // An id beyond 64 bits is unreadable, not wrapped.
        QCOMPARE(SaleDetail::fromJson(Value::parse(answers[1])).sale().id(), 0);
    }
};

// The moc output included below must come after the class, as it defines the meta-object that
// Q_OBJECT declares and that Qt Test uses to find the slots.
TENDAL_TEST_GUILESS_MAIN(TestSalesModels)
#include "tst_sales_models.moc"
