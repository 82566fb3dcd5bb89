/*
 * Checks how the staff models are built from JSON: a worker, the worker's detail with entries and
 * settlements, and the short option form. Each test parses JSON text, hands it to a model's
 * fromJson and compares the getters, with optionals turned into text by shown. Tables cover
 * answers of the wrong shape, truth values, and numbers sent as text or out of range. Amounts stay
 * text from end to end, so no digit is lost or added. The last tests tie the entry type codes to
 * their labels and fix the order of that list.
 */
#include "core/labels.h"
#include "models/staff.h"
#include "support/test_main.h"

#include "support/json_text.h"
#include "support/shown.h"

#include <QtTest>

using json::Value;

namespace {

using support::shown;

// What shown gives for an empty optional. looseValues also compares against it to decide which id
// a plain integer field should have.
const QString none = support::absent;

using support::parse;

// Left without its closing brace on purpose: one test adds only "}", while the detail test appends
// more keys before closing. Closing it here would break both. Its values differ from the model
// defaults, for example BIWEEKLY against MONTHLY and enabled false against true.
const char* const fullWorker =
    "{'id': 7, 'name': 'Ana Rojas', 'document': '1234567', 'phone': '70000001',"
    " 'position': 'Cajera', 'branch_id': 2, 'branch': {'id': 2, 'name': 'Centro'},"
    " 'salary': '3500.00', 'pay_frequency': 'BIWEEKLY', 'charge_limit': '800.00',"
    " 'hired_at': '2024-02-01', 'notes': 'Turno tarde', 'enabled': false,"
    " 'deleted_at': '2025-01-10T12:00:00Z', 'balance': '-120.50', 'available': '679.50',"
    " 'last_paid_at': '2025-01-31T18:00:00Z', 'membership_id': 44,"
    " 'user': {'username': 'ana'}";

} // namespace

class TestStaffModels : public QObject {
    Q_OBJECT

private slots:
    void workerReadsEveryField() {
        // The joined QByteArray is a temporary that lives until the end of this statement, so the
        // pointer from constData is valid while parse reads it.
        const auto worker = Worker::fromJson(parse((QByteArray(fullWorker) + "}").constData()));
        QCOMPARE(worker.id(), 7);
        QCOMPARE(worker.name(), QStringLiteral("Ana Rojas"));
        QCOMPARE(shown(worker.document()), QStringLiteral("1234567"));
        QCOMPARE(shown(worker.phone()), QStringLiteral("70000001"));
        QCOMPARE(shown(worker.position()), QStringLiteral("Cajera"));
        QCOMPARE(shown(worker.branchId()), QStringLiteral("2"));
        // The branch name comes from the nested branch object, while the id above has its own key,
        // branch_id. The user name is likewise taken from inside user.
        QCOMPARE(shown(worker.branchName()), QStringLiteral("Centro"));
        QCOMPARE(worker.salary(), QStringLiteral("3500.00"));
        QCOMPARE(worker.payFrequency(), QStringLiteral("BIWEEKLY"));
        QCOMPARE(worker.chargeLimit(), QStringLiteral("800.00"));
        QCOMPARE(shown(worker.hiredAt()), QStringLiteral("2024-02-01"));
        QCOMPARE(shown(worker.notes()), QStringLiteral("Turno tarde"));
        QVERIFY(!worker.enabled());
        // There is no deleted key in the answer: the flag follows from deleted_at having a value.
        QVERIFY(worker.deleted());
        QCOMPARE(worker.balance(), QStringLiteral("-120.50"));
        QCOMPARE(worker.available(), QStringLiteral("679.50"));
        QCOMPARE(shown(worker.lastPaidAt()), QStringLiteral("2025-01-31T18:00:00Z"));
        QCOMPARE(shown(worker.membershipId()), QStringLiteral("44"));
        QCOMPARE(shown(worker.username()), QStringLiteral("ana"));
    }

    void detailReadsEveryField() {
        // The head keys and the detail keys share one flat object, so the detail text simply
        // continues the worker text. Nothing in it is nested under a worker key.
        const QByteArray answer =
            QByteArray(fullWorker) +
            ", 'suggested': {'period': '2025-02', 'deducted': '120.50'},"
            " 'entries': [{'id': 1, 'type': 'CONSUMPTION', 'amount': '45.00',"
            "  'description': 'Almuerzo', 'created': '2025-02-03T13:00:00Z',"
            "  'created_by': 'luis', 'sale': {'id': 900, 'code': 'V-0900'},"
            "  'balance_after': '45.00', 'self_recorded': true},"
            "  {'id': 2, 'type': 'ADVANCE', 'amount': '-25', 'balance_after': '20.00'}],"
            " 'settlements': [{'id': 3, 'period': '2025-01', 'salary': '3500.00',"
            "  'deducted': '200.00', 'paid': '3300.00', 'paid_at': '2025-01-31T18:00:00Z',"
            "  'created_by': 'marta'}],"
            " 'customer_debt': {'count': 2, 'total': '310.00'}}";
        const auto detail = WorkerDetail::fromJson(parse(answer.constData()));
        // The head comes from the same object.
        QCOMPARE(detail.worker().id(), 7);
        QCOMPARE(detail.worker().name(), QStringLiteral("Ana Rojas"));
        QCOMPARE(detail.suggestedPeriod(), QStringLiteral("2025-02"));
        QCOMPARE(detail.suggestedDeduction(), QStringLiteral("120.50"));
        QCOMPARE(detail.customerDebtCount(), 2);
        QCOMPARE(detail.customerDebtTotal(), QStringLiteral("310.00"));

        // The size is unsigned, so the expected count is written as std::size_t to give both sides
        // of QCOMPARE one type.
        QCOMPARE(detail.entries().size(), std::size_t(2));
        // This reference relies on entries() giving access to a list that lives inside detail. If
        // the list were returned by value, the element would be gone after this statement.
        const WorkerEntry& entry = detail.entries()[0];
        QCOMPARE(entry.id(), 1);
        QCOMPARE(entry.type(), QStringLiteral("CONSUMPTION"));
        QCOMPARE(entry.amount(), QStringLiteral("45.00"));
        QCOMPARE(entry.description(), QStringLiteral("Almuerzo"));
        QCOMPARE(shown(entry.created()), QStringLiteral("2025-02-03T13:00:00Z"));
        QCOMPARE(entry.createdBy(), QStringLiteral("luis"));
        // The sale's id and code come from the nested sale object, which is optional: the second
        // entry in the answer has none.
        QCOMPARE(shown(entry.saleId()), QStringLiteral("900"));
        QCOMPARE(shown(entry.saleCode()), QStringLiteral("V-0900"));
        QCOMPARE(entry.balanceAfter(), QStringLiteral("45.00"));
        QVERIFY(entry.selfRecorded());
        // Server order kept.
        QCOMPARE(detail.entries()[1].type(), QStringLiteral("ADVANCE"));
        // The amount stays as sent: "-25" is not padded to "-25.00", and its sign is kept.
        QCOMPARE(detail.entries()[1].amount(), QStringLiteral("-25"));

        QCOMPARE(detail.settlements().size(), std::size_t(1));
        const WorkerSettlement& settlement = detail.settlements()[0];
        QCOMPARE(settlement.id(), 3);
        QCOMPARE(settlement.period(), QStringLiteral("2025-01"));
        QCOMPARE(settlement.salary(), QStringLiteral("3500.00"));
        QCOMPARE(settlement.deducted(), QStringLiteral("200.00"));
        QCOMPARE(settlement.paid(), QStringLiteral("3300.00"));
        QCOMPARE(shown(settlement.paidAt()), QStringLiteral("2025-01-31T18:00:00Z"));
        QCOMPARE(settlement.createdBy(), QStringLiteral("marta"));
    }

    void optionReadsEveryField() {
        // The position is an optional, the available amount is plain text, and is_me must be
        // exactly true to count. The answer also has a branch_id, which is not checked here.
        const auto option = WorkerOption::fromJson(
            parse("{'id': 9, 'name': 'Luis', 'position': 'Mozo', 'available': '150.00',"
                  " 'is_me': true, 'branch_id': 1}"));
        QCOMPARE(option.id(), 9);
        QCOMPARE(option.name(), QStringLiteral("Luis"));
        QCOMPARE(shown(option.position()), QStringLiteral("Mozo"));
        QCOMPARE(option.available(), QStringLiteral("150.00"));
        QVERIFY(option.isMe());
    }

    // Whatever the answer is, every model comes out with its defaults.
    void defaults_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("list") << QByteArray("[{'id': 5, 'name': 'X'}]");
        QTest::newRow("number") << QByteArray("5");
        QTest::newRow("text") << QByteArray("'Ana'");
        // One answer serves five models, so this row gathers the keys of all of them: entries is
        // for the detail, self_recorded for an entry, paid for a settlement and is_me for an
        // option.
        QTest::newRow("every key null")
            << QByteArray("{'id': null, 'name': null, 'document': null, 'phone': null,"
                          " 'position': null, 'branch_id': null, 'branch': null, 'salary': null,"
                          " 'pay_frequency': null, 'charge_limit': null, 'hired_at': null,"
                          " 'notes': null, 'enabled': null, 'deleted_at': null, 'balance': null,"
                          " 'available': null, 'last_paid_at': null, 'membership_id': null,"
                          " 'user': null, 'suggested': null, 'entries': null,"
                          " 'settlements': null, 'customer_debt': null, 'type': null,"
                          " 'amount': null, 'description': null, 'created': null,"
                          " 'created_by': null, 'sale': null, 'balance_after': null,"
                          " 'self_recorded': null, 'period': null, 'deducted': null,"
                          " 'paid': null, 'paid_at': null, 'is_me': null}");
        // Here the keys exist but hold the wrong kind of value. The number 900 under sale must not
        // be taken as the sale's id, and an object under entries must give an empty list rather
        // than one entry.
        QTest::newRow("nested objects mistyped")
            << QByteArray("{'branch': ['Centro'], 'user': 'ana', 'suggested': [1, 2],"
                          " 'customer_debt': 'x', 'sale': 900, 'entries': {'id': 1},"
                          " 'settlements': 'none'}");
    }
    // The same value goes through all five fromJson functions, so a row passes only if none of
    // them throws and each falls back field by field.
    void defaults() {
        QFETCH(QByteArray, answer);
        const Value value = parse(answer.constData());

        const auto worker = Worker::fromJson(value);
        QCOMPARE(worker.id(), 0);
        QCOMPARE(worker.name(), QStringLiteral("—"));
        QVERIFY(!worker.document() && !worker.phone() && !worker.position());
        QVERIFY(!worker.branchId() && !worker.branchName());
        // Amounts default to the text "0", not to an empty text, so they still read as a number.
        QCOMPARE(worker.salary(), QStringLiteral("0"));
        QCOMPARE(worker.payFrequency(), QStringLiteral("MONTHLY"));
        QCOMPARE(worker.chargeLimit(), QStringLiteral("0"));
        QVERIFY(!worker.hiredAt() && !worker.notes() && !worker.lastPaidAt());
        QVERIFY(worker.enabled());
        QVERIFY(!worker.deleted());
        QCOMPARE(worker.balance(), QStringLiteral("0"));
        QCOMPARE(worker.available(), QStringLiteral("0"));
        QVERIFY(!worker.membershipId() && !worker.username());

        // The embedded worker must fall back as a standalone one does, and the two lists must be
        // empty rather than hold a default element.
        const auto detail = WorkerDetail::fromJson(value);
        QCOMPARE(detail.worker().name(), QStringLiteral("—"));
        QCOMPARE(detail.suggestedPeriod(), QString());
        QCOMPARE(detail.suggestedDeduction(), QStringLiteral("0"));
        QVERIFY(detail.entries().empty());
        QVERIFY(detail.settlements().empty());
        QCOMPARE(detail.customerDebtCount(), 0);
        QCOMPARE(detail.customerDebtTotal(), QStringLiteral("0"));

        const auto entry = WorkerEntry::fromJson(value);
        QCOMPARE(entry.id(), 0);
        // A missing type becomes ADJUSTMENT, one of the known codes, so an entry without a type
        // still has a label.
        QCOMPARE(entry.type(), QStringLiteral("ADJUSTMENT"));
        QCOMPARE(entry.amount(), QStringLiteral("0"));
        QCOMPARE(entry.description(), QString());
        QVERIFY(!entry.created());
        // The author is plain text with a dash as fallback, whereas the creation time just above
        // is an optional and stays empty.
        QCOMPARE(entry.createdBy(), QStringLiteral("—"));
        QVERIFY(!entry.saleId() && !entry.saleCode());
        QCOMPARE(entry.balanceAfter(), QStringLiteral("0"));
        QVERIFY(!entry.selfRecorded());

        const auto settlement = WorkerSettlement::fromJson(value);
        QCOMPARE(settlement.id(), 0);
        QCOMPARE(settlement.period(), QString());
        QCOMPARE(settlement.salary(), QStringLiteral("0"));
        QCOMPARE(settlement.deducted(), QStringLiteral("0"));
        QCOMPARE(settlement.paid(), QStringLiteral("0"));
        QVERIFY(!settlement.paidAt());
        QCOMPARE(settlement.createdBy(), QStringLiteral("—"));

        const auto option = WorkerOption::fromJson(value);
        QCOMPARE(option.id(), 0);
        QCOMPARE(option.name(), QStringLiteral("—"));
        QVERIFY(!option.position());
        QCOMPARE(option.available(), QStringLiteral("0"));
        QVERIFY(!option.isMe());
    }

    // The three truth-value rules, one field of each.
    void truthValues_data() {
        // The columns follow separate rules, so one value can give different answers: the text
        // 'true' leaves enabled on and counts as deleted, yet does not set the two flags that need
        // a real true.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("enabled");      // true-unless-false
        QTest::addColumn<bool>("selfRecorded"); // true-only-if-true
        QTest::addColumn<bool>("isMe");         // true-only-if-true
        QTest::addColumn<bool>("deleted");      // present and not null
        // A null QByteArray means that the key is left out altogether. It differs from the "null"
        // row, where the key is present, and from the empty text row, whose value is two quote
        // characters.
        QTest::newRow("missing") << QByteArray() << true << false << false << false;
        QTest::newRow("null") << QByteArray("null") << true << false << false << false;
        QTest::newRow("true") << QByteArray("true") << true << true << true << true;
        // Only presence counts for deletion, so even false under deleted_at marks the worker as
        // deleted.
        QTest::newRow("false") << QByteArray("false") << false << false << false << true;
        QTest::newRow("text true") << QByteArray("'true'") << true << false << false << true;
        QTest::newRow("text false") << QByteArray("'false'") << true << false << false << true;
        QTest::newRow("one") << QByteArray("1") << true << false << false << true;
        QTest::newRow("zero") << QByteArray("0") << true << false << false << true;
        QTest::newRow("empty text") << QByteArray("''") << true << false << false << true;
        QTest::newRow("date text")
            << QByteArray("'2025-01-10T12:00:00Z'") << true << false << false << true;
    }
    void truthValues() {
        QFETCH(QByteArray, value);
        QFETCH(bool, enabled);
        QFETCH(bool, selfRecorded);
        QFETCH(bool, isMe);
        QFETCH(bool, deleted);
        // Builds an object with a single key around the row's value: "enabled" with 'true' gives
        // {'enabled': 'true'}. For a null QByteArray it gives an empty object, because pasting
        // nothing after the colon would not be valid JSON.
        const auto object = [&value](const char* key) {
            if (value.isNull())
                return Value::object();
            return parse(("{'" + QByteArray(key) + "': " + value + "}").constData());
        };
        QCOMPARE(Worker::fromJson(object("enabled")).enabled(), enabled);
        QCOMPARE(WorkerEntry::fromJson(object("self_recorded")).selfRecorded(), selfRecorded);
        QCOMPARE(WorkerOption::fromJson(object("is_me")).isMe(), isMe);
        QCOMPARE(Worker::fromJson(object("deleted_at")).deleted(), deleted);
    }

    // Integers and amounts as the server may send them.
    void looseValues_data() {
        // Each value is read both as an integer and as an amount. The id column is text so that it
        // can also say that no integer came out.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("amount");
        QTest::newRow("integer") << QByteArray("12") << "12"
                                 << "12";
        // The integer reader ignores the spaces, while the amount keeps them, since amounts are
        // copied and not interpreted.
        QTest::newRow("text integer") << QByteArray("' 12 '") << "12"
                                      << " 12 ";
        // As an id, the fraction is cut and 1500 remains. As an amount, the number is written out
        // in full.
        QTest::newRow("float") << QByteArray("1500.5") << "1500"
                               << "1500.5";
        // The amount keeps its ".0", so a float is not turned into an integer on the way to text.
        QTest::newRow("whole float") << QByteArray("3.0") << "3"
                                     << "3.0";
        // A fraction is cut only from a JSON number. The text '12.50' is not an integer and gives
        // no id at all, not 12.
        QTest::newRow("decimal text") << QByteArray("'12.50'") << none << "12.50";
        QTest::newRow("huge integer text") << QByteArray("'123456789012345678901234567890'") << none
                                           << "123456789012345678901234567890";
        // This is 2^64 - 1, above the signed 64-bit limit of 9223372036854775807. The id must be
        // absent rather than wrap round to -1, while the amount keeps all 20 digits.
        QTest::newRow("beyond 64 bits")
            << QByteArray("18446744073709551615") << none << "18446744073709551615";
        QTest::newRow("word") << QByteArray("'abc'") << none << "abc";
        // A truth value is not read as the number 1, so there is no id, but as an amount it still
        // becomes text.
        QTest::newRow("truth value") << QByteArray("true") << none << "true";
    }
    void looseValues() {
        QFETCH(QByteArray, value);
        QFETCH(QString, id);
        QFETCH(QString, amount);
        // The value is placed in an optional id and an amount here, then in a plain id and a
        // nested optional id below, so the integer rule is checked at each of these places.
        const auto worker = Worker::fromJson(
            parse(("{'branch_id': " + value + ", 'balance': " + value + "}").constData()));
        QCOMPARE(shown(worker.branchId()), id);
        QCOMPARE(worker.balance(), amount);
        const auto entry = WorkerEntry::fromJson(
            parse(("{'id': " + value + ", 'sale': {'id': " + value + "}}").constData()));
        // The entry's own id is a plain integer, so where an optional would be empty it is 0. For
        // '12.50' this expects 0, while the sale id from the same value is absent.
        QCOMPARE(entry.id(), id == none ? 0 : id.toLongLong());
        QCOMPARE(shown(entry.saleId()), id);
    }

    // Elements that are not objects still give an entry each, in order.
    void detailListElements() {
        // Skipping odd elements would shift the ones after them: REVERSAL has to stay at index 2,
        // behind the defaults made from 3 and null.
        const auto detail =
            WorkerDetail::fromJson(parse("{'entries': [3, null, {'type': 'REVERSAL'}, 'x'],"
                                         " 'settlements': [[], {'period': '2025-03'}]}"));
        QCOMPARE(detail.entries().size(), std::size_t(4));
        QCOMPARE(detail.entries()[0].type(), QStringLiteral("ADJUSTMENT"));
        QCOMPARE(detail.entries()[1].type(), QStringLiteral("ADJUSTMENT"));
        QCOMPARE(detail.entries()[2].type(), QStringLiteral("REVERSAL"));
        // The text 'x' also becomes an entry made wholly of defaults, seen here by the dash as its
        // author.
        QCOMPARE(detail.entries()[3].createdBy(), QStringLiteral("—"));
        QCOMPARE(detail.settlements().size(), std::size_t(2));
        // An empty list in place of a settlement gives a default one with an empty period, and the
        // real one keeps its place after it.
        QCOMPARE(detail.settlements()[0].period(), QString());
        QCOMPARE(detail.settlements()[1].period(), QStringLiteral("2025-03"));
    }

    // Half-filled nested objects keep the other half's defaults.
    void detailPartialObjects() {
        // Each nested object is given with one of its two keys. Defaults are applied per key, so a
        // missing deducted or count must not discard the period or total beside it.
        const auto detail = WorkerDetail::fromJson(
            parse("{'suggested': {'period': '2025-04'}, 'customer_debt': {'total': '90'},"
                  " 'sale': {'code': 'V-1'}}"));
        QCOMPARE(detail.suggestedPeriod(), QStringLiteral("2025-04"));
        QCOMPARE(detail.suggestedDeduction(), QStringLiteral("0"));
        QCOMPARE(detail.customerDebtCount(), 0);
        QCOMPARE(detail.customerDebtTotal(), QStringLiteral("90"));

        // The sale's id and code are independent: a code without an id is still shown.
        const auto entry = WorkerEntry::fromJson(parse("{'sale': {'code': 'V-1'}}"));
        QVERIFY(!entry.saleId());
        QCOMPARE(shown(entry.saleCode()), QStringLiteral("V-1"));
    }

    void entryTypeLabels_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("consumption") << "CONSUMPTION"
                                     << "Consumo";
        QTest::newRow("advance") << "ADVANCE"
                                 << "Adelanto";
        QTest::newRow("salary deduction") << "SALARY_DEDUCTION"
                                          << "Descuento del sueldo";
        QTest::newRow("reversal") << "REVERSAL"
                                  << "Consumo anulado";
        QTest::newRow("adjustment") << "ADJUSTMENT"
                                    << "Ajuste";
        // A code without a label is its own label, so a type added by the server remains visible
        // instead of turning blank.
        QTest::newRow("unknown code shown as it came") << "BONUS"
                                                       << "BONUS";
        // The lookup compares codes exactly, so "advance" does not find the label of ADVANCE and
        // comes back as it is.
        QTest::newRow("codes are case-sensitive") << "advance"
                                                  << "advance";
    }
    void entryTypeLabels() {
        QFETCH(QString, code);
        QFETCH(QString, label);
        // The code is looked up directly first, then again after a trip through an entry. The
        // second check shows that fromJson passes an unknown type such as BONUS on unchanged and
        // uses ADJUSTMENT only when no type is given.
        QCOMPARE(labels::labelOf(staff::workerEntryTypeLabels(), code), label);
        const auto entry = WorkerEntry::fromJson(Value{{"type", code.toStdString()}});
        QCOMPARE(labels::labelOf(staff::workerEntryTypeLabels(), entry.type()), label);
    }

    // Comparing the whole list fixes both its order and its content, so adding, removing or moving
    // a code requires a change here too.
    void entryTypeLabelsInOrder() {
        QStringList codes;
        for (const labels::CodeLabel& entry : staff::workerEntryTypeLabels())
            codes << entry.code;
        QCOMPARE(codes, (QStringList{"CONSUMPTION", "ADVANCE", "SALARY_DEDUCTION", "REVERSAL",
                                     "ADJUSTMENT"}));
    }
};

TENDAL_TEST_GUILESS_MAIN(TestStaffModels)
#include "tst_staff_models.moc"
