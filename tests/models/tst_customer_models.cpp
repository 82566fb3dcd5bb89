/*
 * Checks how Customer, Debtors and CustomerAccount come out of parsed JSON, from complete answers
 * to empty, null, mistyped or wrongly shaped ones. A case writes its answer as text, parses it
 * with support::parse, hands the value to a fromJson and compares the accessors with the expected
 * values. Fields that may be missing go through support::shown first, so that a missing one
 * compares as the text "<absent>" and can stand in a table beside real values. A slot ending in
 * _data fills the rows for the slot of the same name, which Qt Test then runs once per row. The
 * cases share no state and may run in any order.
 */
#include "core/labels.h"
#include "models/customers.h"
#include "support/test_main.h"

#include "support/json_text.h"
#include "support/shown.h"

#include <QtTest>

using json::Value;

namespace {

using support::shown;

using support::parse;

} // namespace

// Qt Test finds the cases through the meta-object, so a new one has only to be declared as a
// private slot; a slot ending in _data is taken as a table and not run as a case.
class TestCustomerModels : public QObject {
    Q_OBJECT

private slots:
    // The values all differ from one another, so two fields read from each other's keys would make
    // a comparison fail.
    void customerReadsEveryField() {
        const auto customer = Customer::fromJson(
            parse("{'id': 4, 'name': 'Ana Pérez', 'document_type': 'CI', 'document': '123',"
                  " 'complement': '1B', 'email': 'ana@example.com', 'phone': '777',"
                  " 'address': 'Calle 1', 'city': 'La Paz', 'notes': 'Paga los viernes',"
                  " 'is_walk_in': true}"));
        QCOMPARE(customer.id(), 4);
        QCOMPARE(customer.name(), QStringLiteral("Ana Pérez"));
        QCOMPARE(shown(customer.documentType()), QStringLiteral("CI"));
        QCOMPARE(shown(customer.document()), QStringLiteral("123"));
        QCOMPARE(shown(customer.complement()), QStringLiteral("1B"));
        QCOMPARE(shown(customer.email()), QStringLiteral("ana@example.com"));
        QCOMPARE(shown(customer.phone()), QStringLiteral("777"));
        QCOMPARE(shown(customer.address()), QStringLiteral("Calle 1"));
        QCOMPARE(shown(customer.city()), QStringLiteral("La Paz"));
        QCOMPARE(shown(customer.notes()), QStringLiteral("Paga los viernes"));
        QVERIFY(customer.isWalkIn());
    }

    // Every row must end in the same default customer, so the table holds only answers and
    // customerDefaults() holds the expected values.
    void customerDefaults_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty object") << "{}";
        QTest::newRow("every key null")
            << "{'id': null, 'name': null, 'document_type': null, 'document': null,"
               " 'complement': null, 'email': null, 'phone': null, 'address': null,"
               " 'city': null, 'notes': null, 'is_walk_in': null}";
        // A list is not unwrapped: the id 4 and the name inside it must not reach the customer.
        QTest::newRow("not an object") << "[{'id': 4, 'name': 'Ana'}]";
        QTest::newRow("text") << "'Ana'";
        // An id that is not a number falls back to 0, and the text 'true' does not count as the
        // boolean true.
        QTest::newRow("unreadable id, walk-in as text") << "{'id': 'x', 'is_walk_in': 'true'}";
        // The flag takes no number either, unlike the text fields, which do accept numbers.
        QTest::newRow("walk-in as number") << "{'is_walk_in': 1}";
    }
    void customerDefaults() {
        QFETCH(QString, answer);
        const auto customer = Customer::fromJson(parse(answer));
        QCOMPARE(customer.id(), 0);
        QCOMPARE(customer.name(), QStringLiteral("—"));
        // These eight must be absent and not merely empty. A failed comparison leaves the slot at
        // once, so the first wrong field hides those after it, and the message does not name the
        // field.
        for (const auto& text :
             {customer.documentType(), customer.document(), customer.complement(), customer.email(),
              customer.phone(), customer.address(), customer.city(), customer.notes()})
            QCOMPARE(shown(text), QStringLiteral("<absent>"));
        QVERIFY(!customer.isWalkIn());
        // With neither a document nor a phone there is nothing to build a hint from, so it is
        // absent as well.
        QCOMPARE(shown(customer.hint()), QStringLiteral("<absent>"));
    }

    // Numbers and text stand in for each other: the text '12' becomes the id 12, while the numbers
    // 15, 4567 and 7.5 become text with no added decimals and no lost fraction.
    void customerScalarsReadLoosely() {
        const auto customer =
            Customer::fromJson(parse("{'id': '12', 'name': 15, 'document': 4567, 'phone': 7.5}"));
        QCOMPARE(customer.id(), 12);
        QCOMPARE(customer.name(), QStringLiteral("15"));
        QCOMPARE(shown(customer.document()), QStringLiteral("4567"));
        QCOMPARE(shown(customer.phone()), QStringLiteral("7.5"));
    }

    // The full form is type, space, document, hyphen, complement, then a middle dot and the phone.
    // The rows drop one part after another to check that its separator goes with it.
    void hint_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("hint");
        QTest::newRow("everything")
            << "{'document_type': 'CI', 'document': '123', 'complement': '1B', 'phone': '777'}"
            << "CI 123-1B · 777";
        QTest::newRow("no document type")
            << "{'document': '123', 'complement': '1B', 'phone': '777'}"
            << "123-1B · 777";
        // An empty complement counts as a missing one; otherwise the hint would read "CI 123- ·
        // 777".
        QTest::newRow("empty complement")
            << "{'document_type': 'CI', 'document': '123', 'complement': '', 'phone': '777'}"
            << "CI 123 · 777";
        QTest::newRow("document alone") << "{'document_type': 'NIT', 'document': '1020'}"
                                        << "NIT 1020";
        QTest::newRow("phone alone") << "{'phone': '777'}"
                                     << "777";
        // Type and complement only qualify a document, so without one both are left out and the
        // phone stands alone.
        QTest::newRow("complement without document")
            << "{'document_type': 'CI', 'complement': '1B', 'phone': '777'}"
            << "777";
        // Empty text in both parts gives an absent hint, not an empty one.
        QTest::newRow("empty document and phone")
            << "{'document_type': 'CI', 'document': '', 'phone': ''}"
            << "<absent>";
        QTest::newRow("blanks around the document are trimmed")
            << "{'document': ' 123 ', 'phone': '777'}"
            << "123 · 777";
        // Trimming comes before the check for emptiness: two blanks shrink to nothing, and the
        // document counts as missing.
        QTest::newRow("document of blanks") << "{'document': '  ', 'phone': '777'}"
                                            << "777";
        QTest::newRow("neither") << "{'name': 'Ana', 'document_type': 'CI'}"
                                 << "<absent>";
    }
    void hint() {
        QFETCH(QString, answer);
        QFETCH(QString, hint);
        QCOMPARE(shown(Customer::fromJson(parse(answer)).hint()), hint);
    }

    // The total is sent under two spellings with different values, and totalDebt must win with
    // 170.50 over the 1 of total_debt. The second row sends just an id and a numeric debt, to show
    // that the fallbacks apply row by row.
    void debtorsReadEveryField() {
        const auto debtors = Debtors::fromJson(
            parse("{'data': [{'customer': {'id': 4, 'name': 'Ana', 'document': '123',"
                  " 'phone': '777'}, 'debt': '150.50'}, {'customer': {'id': 9}, 'debt': 20}],"
                  " 'totalDebt': '170.50', 'total_debt': '1'}"));
        QCOMPARE(debtors.totalDebt(), QStringLiteral("170.50"));
        QCOMPARE(debtors.data().size(), size_t(2));
        const Debtor& ana = debtors.data()[0];
        QCOMPARE(ana.id(), 4);
        QCOMPARE(ana.name(), QStringLiteral("Ana"));
        QCOMPARE(shown(ana.document()), QStringLiteral("123"));
        QCOMPARE(shown(ana.phone()), QStringLiteral("777"));
        QCOMPARE(ana.debt(), QStringLiteral("150.50"));
        const Debtor& other = debtors.data()[1];
        QCOMPARE(other.id(), 9);
        QCOMPARE(other.name(), QStringLiteral("—"));
        QCOMPARE(shown(other.document()), QStringLiteral("<absent>"));
        QCOMPARE(other.debt(), QStringLiteral("20"));
    }

    // The rows column is the number of debtors expected. The grand total must be "0" in every row,
    // so it has no column.
    void debtorsOfAnyAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty object") << "{}" << 0;
        // The totalDebt of 5 lies inside a list element, not at the top level, so it is ignored.
        QTest::newRow("list") << "[{'totalDebt': '5'}]" << 0;
        QTest::newRow("null") << "null" << 0;
        // A single object under data is not taken as a list of one.
        QTest::newRow("data not a list") << "{'data': {'customer': {'id': 4}}}" << 0;
        // Elements of the wrong type are kept as default debtors rather than skipped, so four
        // elements give four rows.
        QTest::newRow("non-object rows") << "{'data': [null, 3, 'x', []]}" << 4;
        QTest::newRow("row without customer") << "{'data': [{'debt': null}]}" << 1;
    }
    void debtorsOfAnyAnswer() {
        QFETCH(QString, answer);
        QFETCH(int, rows);
        const auto debtors = Debtors::fromJson(parse(answer));
        QCOMPARE(debtors.totalDebt(), QStringLiteral("0"));
        QCOMPARE(int(debtors.data().size()), rows);
        for (const Debtor& debtor : debtors.data()) {
            QCOMPARE(debtor.id(), 0);
            QCOMPARE(debtor.name(), QStringLiteral("—"));
            QCOMPARE(debtor.debt(), QStringLiteral("0"));
        }
    }

    // Customer 4 is listed twice, with 10 and then 15. The map keeps the later debt, 15, and does
    // not add them up to 25, so three rows leave two entries.
    void debtByCustomer() {
        const auto debtors = Debtors::fromJson(
            parse("{'data': [{'customer': {'id': 4}, 'debt': '10'}, {'customer': {'id': 7},"
                  " 'debt': '3'}, {'customer': {'id': 4}, 'debt': '15'}]}"));
        const QMap<qint64, QString> debts = debtors.debtByCustomer();
        QCOMPARE(debts.size(), 2);
        QCOMPARE(debts.value(4), QStringLiteral("15"));
        QCOMPARE(debts.value(7), QStringLiteral("3"));
        QVERIFY(Debtors::fromJson(Value::object()).debtByCustomer().isEmpty());
    }

    // Follows one answer down through customer, sale and payment. Amounts stay text with their
    // trailing zeros, and times stay exactly as sent, with no change of time zone.
    void accountReadsEveryField() {
        const auto account = CustomerAccount::fromJson(parse(
            "{'customer': {'id': 4, 'name': 'Ana'}, 'debt': '80.00', 'sales': [{'id': 31,"
            " 'code': 'V-0031', 'issued_at': '2025-01-15T18:05:00Z', 'due_date': '2025-02-15',"
            " 'total': '100.00', 'paid': '20.00', 'balance': '80.00', 'branch': {'name':"
            " 'Centro'}, 'payments': [{'id': 5, 'amount': '20.00', 'method': 'QR', 'paid_at':"
            " '2025-01-20T14:00:00Z', 'notes': 'Adelanto', 'created_by': 'luis'}]}]}"));
        QCOMPARE(account.name(), QStringLiteral("Ana"));
        QCOMPARE(account.debt(), QStringLiteral("80.00"));
        QCOMPARE(account.sales().size(), size_t(1));
        const DebtSale& sale = account.sales()[0];
        QCOMPARE(sale.id(), 31);
        QCOMPARE(sale.code(), QStringLiteral("V-0031"));
        QCOMPARE(shown(sale.issuedAt()), QStringLiteral("2025-01-15T18:05:00Z"));
        QCOMPARE(shown(sale.dueDate()), QStringLiteral("2025-02-15"));
        QCOMPARE(sale.total(), QStringLiteral("100.00"));
        QCOMPARE(sale.paid(), QStringLiteral("20.00"));
        QCOMPARE(sale.balance(), QStringLiteral("80.00"));
        QCOMPARE(sale.branchName(), QStringLiteral("Centro"));
        QCOMPARE(sale.payments().size(), size_t(1));
        const DebtPayment& payment = sale.payments()[0];
        QCOMPARE(payment.id(), 5);
        QCOMPARE(payment.amount(), QStringLiteral("20.00"));
        QCOMPARE(payment.method(), QStringLiteral("QR"));
        QCOMPARE(shown(payment.paidAt()), QStringLiteral("2025-01-20T14:00:00Z"));
        QCOMPARE(shown(payment.notes()), QStringLiteral("Adelanto"));
        QCOMPARE(payment.createdBy(), QStringLiteral("luis"));
    }

    void accountDefaults_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty object") << "{}";
        QTest::newRow("list") << "[]";
        QTest::newRow("number") << "3";
        // A plain text under customer is not taken as its name, and a text under sales gives an
        // empty list, not one sale.
        QTest::newRow("customer not an object")
            << "{'customer': 'Ana', 'debt': null, 'sales': 'V-1'}";
    }
    void accountDefaults() {
        QFETCH(QString, answer);
        const auto account = CustomerAccount::fromJson(parse(answer));
        QCOMPARE(account.name(), QStringLiteral("—"));
        QCOMPARE(account.debt(), QStringLiteral("0"));
        QVERIFY(account.sales().empty());
    }

    // Fallbacks must hold at each level of nesting: the branch is a text instead of an object, the
    // payments are an empty object and a null, and the second sale is the number 7.
    void debtSaleAndPaymentDefaults() {
        const auto account = CustomerAccount::fromJson(
            parse("{'sales': [{'branch': 'Centro', 'payments': [{}, null]}, 7]}"));
        QCOMPARE(account.sales().size(), size_t(2));
        const DebtSale& sale = account.sales()[0];
        QCOMPARE(sale.id(), 0);
        QCOMPARE(sale.code(), QStringLiteral("—"));
        QCOMPARE(shown(sale.issuedAt()), QStringLiteral("<absent>"));
        QCOMPARE(shown(sale.dueDate()), QStringLiteral("<absent>"));
        QCOMPARE(sale.total(), QStringLiteral("0"));
        QCOMPARE(sale.paid(), QStringLiteral("0"));
        QCOMPARE(sale.balance(), QStringLiteral("0"));
        QCOMPARE(sale.branchName(), QStringLiteral("—"));
        QCOMPARE(sale.payments().size(), size_t(2));
        // The number 7 still counts as a sale, just one with no payments.
        QVERIFY(account.sales()[1].payments().empty());
        for (const DebtPayment& payment : sale.payments()) {
            QCOMPARE(payment.id(), 0);
            QCOMPARE(payment.amount(), QStringLiteral("0"));
            // A payment that names no method was taken in cash.
            QCOMPARE(payment.method(), QStringLiteral("CASH"));
            // The fallback has to be a code that the label table knows, because the label is
            // looked up from it.
            QCOMPARE(labels::labelOf(labels::paymentMethodLabels(), payment.method()),
                     QStringLiteral("Efectivo"));
            QCOMPARE(shown(payment.paidAt()), QStringLiteral("<absent>"));
            QCOMPARE(shown(payment.notes()), QStringLiteral("<absent>"));
            QCOMPARE(payment.createdBy(), QStringLiteral("—"));
        }
    }
};

TENDAL_TEST_GUILESS_MAIN(TestCustomerModels)
#include "tst_customer_models.moc"
