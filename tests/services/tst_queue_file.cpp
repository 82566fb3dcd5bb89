/*
 * Holds the queue file's reader and writer to the behaviour of the general JSON tree. For reading,
 * a table of texts goes through both the tree and queue_file::read, which must accept and refuse
 * the same ones and give equal fields. For writing, queue_file::text must match the tree's compact
 * dump byte for byte and read back as equal sales. The last test checks that queue_file::holds
 * recognises only the exact text of a given list.
 */
#include "core/json/json.h"
#include "services/offline/queue_file.h"
#include "support/test_main.h"

#include <QtTest>

#include <string>
#include <string_view>

namespace {

// The view copies nothing, so the byte array has to outlive it. A temporary passed inside a call
// lives until that whole expression ends. The size is passed along, so null bytes inside the text
// stay part of it.
std::string_view view(const QByteArray& text) {
    return std::string_view(text.constData(), size_t(text.size()));
}

// Whether the JSON tree and the entries' own reader, as the queue read its file before it had a
// scanner, take the text: the scanner must agree on every input.
bool treeReads(const QByteArray& text) {
    // Malformed text comes back as a discarded value, while an entry with missing or mistyped
    // fields makes fromJson throw. Both count as unreadable here.
    const json::Value list = json::parse(view(text));
    if (list.is_discarded() || !list.is_array())
        return false;
    try {
        for (const json::Value& entry : list)
            PendingSale::fromJson(entry);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// An entry whose payload is `payload`.
QByteArray withPayload(const QByteArray& payload) {
    // The payload is pasted in as raw text, not built as JSON, so that rows can pass broken syntax
    // and invalid bytes.
    return "[{\"key\":\"k\",\"payload\":" + payload + "}]";
}

// An entry with one more member.
QByteArray withMember(const QByteArray& member) {
    // The member comes after a valid key and payload, so it alone decides whether the entry can be
    // read.
    return "[{\"key\":\"k\",\"payload\":{}," + member + "}]";
}

// Objects nested inside one another, `levels` of them.
QByteArray nested(int levels) {
    // The innermost "{}" is a level too, hence levels - 1 wrappers: nested(1) is "{}" and
    // nested(3) is {"x":{"x":{}}}.
    return QByteArray("{\"x\":").repeated(levels - 1) + "{}" + QByteArray("}").repeated(levels - 1);
}

// A sale with values that are easy to get wrong in writing: a negative company, and a payload with
// quotes, a backslash, a line break and letters outside ASCII.
PendingSale odd(const QString& key, const QString& error) {
    json::Value payload = json::Value::object();
    payload["idempotency_key"] = key.toStdString();
    payload["notes"] = "Mesa \"3\" \\ ñandú\n";
    return PendingSale(key, -7, payload, QStringLiteral("12.50"), QStringLiteral("2024-05-01"), 3,
                       error);
}

} // namespace

class TestQueueFile : public QObject {
    Q_OBJECT
private slots:
    // Each row is a text and whether it can be read. Most rows differ from a valid list in one
    // detail, so a failing row points to the rule that broke.
    void readsAsStrictlyAsTheJsonTree_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readable");
        const QByteArray entry = "{\"key\":\"k\",\"payload\":{}}";
        // The list itself.
        QTest::newRow("empty list") << QByteArray("[]") << true;
        QTest::newRow("blanks everywhere")
            << QByteArray(" \n\t[ {\r\n\"key\" : \"k\" ,\t\"payload\" : { } } ]\n") << true;
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF[" + entry + "]" << true;
        // Two of the mark's three bytes are not a mark, and they cannot start a JSON value either.
        QTest::newRow("half a byte-order mark") << QByteArray("\xEF\xBB[]") << false;
        QTest::newRow("empty text") << QByteArray("") << false;
        QTest::newRow("blanks only") << QByteArray(" \n") << false;
        QTest::newRow("text after the list") << QByteArray("[] x") << false;
        QTest::newRow("two lists") << QByteArray("[][]") << false;
        // The JSON parser takes a null byte for the end of the text.
        QTest::newRow("a null byte, then more") << QByteArray("[]\0 x", 4) << true;
        // The explicit length of 3 takes in the bracket, the null byte and the closing bracket.
        // Without it the byte array would end at the null byte.
        QTest::newRow("a null byte inside the list") << QByteArray("[\0]", 3) << false;
        QTest::newRow("torn") << "[" + entry << false;
        QTest::newRow("trailing comma") << "[" + entry + ",]" << false;
        QTest::newRow("no comma") << "[" + entry + entry + "]" << false;
        QTest::newRow("an object") << entry << false;
        QTest::newRow("a number") << QByteArray("3") << false;
        QTest::newRow("an element a number") << QByteArray("[3]") << false;
        QTest::newRow("an element null") << QByteArray("[null]") << false;
        QTest::newRow("an element a list") << QByteArray("[[]]") << false;
        // Texts.
        QTest::newRow("escaped key name")
            << QByteArray("[{\"k\\u0065y\":\"k\",\"payload\":{}}]") << true;
        QTest::newRow("every escape")
            << withMember("\"lastError\":\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u00e9 \\u0000\"")
            << true;
        // The two escapes are halves of one character: 0x10000 + (0x3D << 10) + 0x200 is U+1F600.
        // In the next rows one half stands alone, which names no character.
        QTest::newRow("escaped pair") << withMember("\"lastError\":\"\\ud83d\\ude00\"") << true;
        QTest::newRow("lone high surrogate") << withMember("\"lastError\":\"\\ud83d\"") << false;
        QTest::newRow("high surrogate, then a letter")
            << withMember("\"lastError\":\"\\ud83dx\"") << false;
        QTest::newRow("lone low surrogate") << withMember("\"lastError\":\"\\ude00\"") << false;
        QTest::newRow("short escape") << withMember("\"lastError\":\"\\u12\"") << false;
        QTest::newRow("unknown escape") << withMember("\"lastError\":\"\\x\"") << false;
        // JSON wants characters below 0x20 escaped inside texts. The letter z also ends the C++
        // hex escape, as it is no hex digit.
        QTest::newRow("raw control character") << withMember("\"lastError\":\"a\x01z\"") << false;
        QTest::newRow("raw tab") << withMember("\"lastError\":\"a\tz\"") << false;
        // 0x7F lies above the range that must be escaped, so it may stand as it is.
        QTest::newRow("raw delete") << withMember("\"lastError\":\"a\x7Fz\"") << true;
        QTest::newRow("text never closed") << QByteArray("[{\"key\":\"k") << false;
        // UTF-8, inside a payload.
        QTest::newRow("two-byte letter") << withPayload("{\"n\":\"\xC3\xB1\"}") << true;
        QTest::newRow("four-byte emoji") << withPayload("{\"n\":\"\xF0\x9F\x98\x80\"}") << true;
        // These two bytes would decode to U+0000, which fits in one byte; UTF-8 allows only the
        // shortest form.
        QTest::newRow("overlong") << withPayload("{\"n\":\"\xC0\x80\"}") << false;
        QTest::newRow("overlong three bytes") << withPayload("{\"n\":\"\xE0\x80\x80\"}") << false;
        // The bytes decode to U+D800, a surrogate, which UTF-8 may not encode.
        QTest::newRow("encoded surrogate") << withPayload("{\"n\":\"\xED\xA0\x80\"}") << false;
        // This would be U+110000, one past the last code point.
        QTest::newRow("past U+10FFFF") << withPayload("{\"n\":\"\xF4\x90\x80\x80\"}") << false;
        // E2 announces two more bytes, but after 82 comes the closing quote.
        QTest::newRow("cut sequence") << withPayload("{\"n\":\"\xE2\x82\"}") << false;
        QTest::newRow("lone continuation") << withPayload("{\"n\":\"\x80\"}") << false;
        QTest::newRow("byte FF") << withPayload("{\"n\":\"\xFF\"}") << false;
        QTest::newRow("invalid byte in a key name") << withPayload("{\"\xFF\":1}") << false;
        // Numbers, inside a payload.
        QTest::newRow("numbers") << withPayload(
                                        "{\"a\":[0,-0,12.50,-3.25e2,1E+2,1e-2,0e999,1.5e308]}")
                                 << true;
        // The largest double is about 1.8e308, so this value would become infinite and is refused.
        QTest::newRow("past the largest double") << withPayload("{\"a\":1e309}") << false;
        QTest::newRow("far past it, negative") << withPayload("{\"a\":-1e999}") << false;
        // A value too small for a double ends up as zero, which is still finite, so underflow is
        // no error.
        QTest::newRow("below the smallest double") << withPayload("{\"a\":1e-999}") << true;
        // The exponent alone cannot decide: 0.0001e310 is 1e306 and fits, while 0.0001e400 in the
        // next row is 1e396 and does not.
        QTest::newRow("small fraction, large exponent")
            << withPayload("{\"a\":0.0001e310}") << true;
        QTest::newRow("small fraction, larger exponent")
            << withPayload("{\"a\":0.0001e400}") << false;
        QTest::newRow("300 digits") << withPayload("{\"a\":1" + QByteArray(299, '0') + "}") << true;
        QTest::newRow("400 digits")
            << withPayload("{\"a\":1" + QByteArray(399, '0') + "}") << false;
        // The digits alone stand for 1e399, past the range, but e-200 brings the value back to
        // 1e199. A scanner must weigh digits and exponent together.
        QTest::newRow("400 digits, then a small exponent")
            << withPayload("{\"a\":1" + QByteArray(399, '0') + "e-200}") << true;
        QTest::newRow("leading zero") << withPayload("{\"a\":01}") << false;
        QTest::newRow("point without digits") << withPayload("{\"a\":1.}") << false;
        QTest::newRow("no integer part") << withPayload("{\"a\":.5}") << false;
        QTest::newRow("plus sign") << withPayload("{\"a\":+1}") << false;
        QTest::newRow("minus only") << withPayload("{\"a\":-}") << false;
        QTest::newRow("empty exponent") << withPayload("{\"a\":1e}") << false;
        // Words.
        QTest::newRow("words") << withPayload("{\"a\":[true,false,null]}") << true;
        QTest::newRow("cut word") << withPayload("{\"a\":tru}") << false;
        QTest::newRow("capital word") << withPayload("{\"a\":True}") << false;
        QTest::newRow("word with more") << withPayload("{\"a\":nulls}") << false;
        QTest::newRow("object key a number") << withPayload("{1:2}") << false;
        QTest::newRow("missing colon") << withPayload("{\"a\" 2}") << false;
        QTest::newRow("wrong closing bracket") << withPayload("{\"a\":[1}}") << false;
        // The entries' own fields.
        QTest::newRow("every field")
            << QByteArray("[{\"key\":\"k\",\"organizationId\":7,\"payload\":{\"a\":1},\"total\":"
                          "\"1.00\",\"chargedAt\":\"t\",\"attempts\":2,\"lastError\":\"x\"}]")
            << true;
        // The key and the payload are required; withMember shows that an entry with just those two
        // can be read.
        QTest::newRow("empty entry") << QByteArray("[{}]") << false;
        QTest::newRow("key null") << QByteArray("[{\"key\":null,\"payload\":{}}]") << false;
        QTest::newRow("payload null") << QByteArray("[{\"key\":\"k\",\"payload\":null}]") << false;
        QTest::newRow("payload a text") << withPayload("\"{}\"") << false;
        QTest::newRow("payload a list") << withPayload("[]") << false;
        QTest::newRow("company the largest")
            << withMember("\"organizationId\":9223372036854775807") << true;
        QTest::newRow("company the smallest")
            << withMember("\"organizationId\":-9223372036854775808") << true;
        // This is 2^64 - 1, still an integer when taken as unsigned. One more, in the next row,
        // fits no 64-bit integer and is refused, as is one below the smallest signed value.
        QTest::newRow("company past qint64")
            << withMember("\"organizationId\":18446744073709551615") << true;
        QTest::newRow("company past quint64")
            << withMember("\"organizationId\":18446744073709551616") << false;
        QTest::newRow("company below qint64")
            << withMember("\"organizationId\":-9223372036854775809") << false;
        // The value is whole, but a point or an exponent makes it a floating-point number in JSON,
        // and the field takes integers only.
        QTest::newRow("company with a fraction") << withMember("\"organizationId\":7.0") << false;
        QTest::newRow("company with an exponent") << withMember("\"organizationId\":7e0") << false;
        QTest::newRow("company a text") << withMember("\"organizationId\":\"7\"") << false;
        QTest::newRow("attempts negative") << withMember("\"attempts\":-1") << true;
        QTest::newRow("attempts a flag") << withMember("\"attempts\":true") << false;
        QTest::newRow("total a number") << withMember("\"total\":10") << false;
        QTest::newRow("error an object") << withMember("\"lastError\":{}") << false;
        QTest::newRow("unknown members")
            << withMember("\"\":1,\"extra\":[1,{\"a\":[]}],\"más\":null") << true;
        // A repeated key takes its last value.
        QTest::newRow("key first a number, then a text")
            << QByteArray("[{\"key\":5,\"key\":\"k\",\"payload\":{}}]") << true;
        // Types are judged on the value that wins, so a good first key does not rescue a bad last
        // one.
        QTest::newRow("key first a text, then a number")
            << QByteArray("[{\"key\":\"k\",\"key\":5,\"payload\":{}}]") << false;
        QTest::newRow("key first a text, then null")
            << QByteArray("[{\"key\":\"k\",\"key\":null,\"payload\":{}}]") << false;
        QTest::newRow("payload first a list, then an object")
            << QByteArray("[{\"key\":\"k\",\"payload\":[],\"payload\":{}}]") << true;
        // The text would be refused as a company, but the null after it replaces it and stands for
        // no company.
        QTest::newRow("company first a text, then null")
            << withMember("\"organizationId\":\"7\",\"organizationId\":null") << true;
        // Depth: the list, the entry, then the payload's own levels.
        QTest::newRow("512 levels") << withPayload(nested(510)) << true;
        // The list and the entry take two levels, so a payload of 510 reaches the limit of 512 and
        // one of 511 passes it.
        QTest::newRow("513 levels") << withPayload(nested(511)) << false;
        // Members the queue ignores count towards the depth as well, so skipping a value may not
        // skip this check.
        QTest::newRow("513 levels in an unknown member")
            << withMember("\"extra\":" + nested(511)) << false;
        // The brackets balance, so only the depth makes this text unreadable. The reader has to
        // refuse it without exhausting the stack on the way.
        QTest::newRow("100,000 levels of lists")
            << withPayload("{\"x\":" + QByteArray("[").repeated(100000) +
                           QByteArray("]").repeated(100000) + "}")
            << false;
    }
    void readsAsStrictlyAsTheJsonTree() {
        QFETCH(QByteArray, text);
        QFETCH(bool, readable);
        // The tree is compared with the table first: a wrong expectation in a row fails here and
        // is not blamed on the scanner.
        QCOMPARE(treeReads(text), readable);
        const queue_file::Read read = queue_file::read(view(text));
        QCOMPARE(read.sales.has_value(), readable);
        // A result carries either sales or an error message, never both and never neither.
        QCOMPARE(read.error.isEmpty(), readable);
    }

    // The fields come out as the tree reader gives them, and the payload as the file has it.
    void readsTheFieldsOfEachEntry() {
        // The first entry has its members in an unusual order, with an unknown one among them. The
        // second has null for two fields and leaves others out, so defaults are compared too.
        const QByteArray text =
            "[{\"attempts\":2,\"payload\":{ \"b\" : [1, 2],\n\"a\":\"\\u00f1\"},\"key\":\"k1\","
            "\"organizationId\":7,\"lastError\":\"Sin \\\"stock\\\"\",\"total\":\"1.50\","
            "\"chargedAt\":\"2024-05-01T10:00:00Z\",\"extra\":1},"
            "{\"key\":\"k\\u00e9\",\"payload\":{},\"organizationId\":null,\"total\":null}]";
        const queue_file::Read read = queue_file::read(view(text));
        QVERIFY2(read.sales, qPrintable(read.error));
        const json::Value tree = json::parse(view(text));
        QCOMPARE(read.sales->size(), 2);
        for (int i = 0; i < 2; ++i) {
            const PendingSale& sale = read.sales->at(i);
            const PendingSale expected = PendingSale::fromJson(tree[size_t(i)]);
            QCOMPARE(sale.key(), expected.key());
            QCOMPARE(sale.organizationId(), expected.organizationId());
            QCOMPARE(sale.payload(), expected.payload());
            QCOMPARE(sale.total(), expected.total());
            QCOMPARE(sale.chargedAt(), expected.chargedAt());
            QCOMPARE(sale.attempts(), expected.attempts());
            QCOMPARE(sale.lastError(), expected.lastError());
        }
        const PendingSale& first = read.sales->first();
        QCOMPARE(first.lastError(), std::optional<QString>(QStringLiteral("Sin \"stock\"")));
        // The payload's text keeps the blanks, the line break and the escape of the file, although
        // payload() gives the parsed value.
        QCOMPARE(first.payloadText(), std::string_view("{ \"b\" : [1, 2],\n\"a\":\"\\u00f1\"}"));
        QCOMPARE(first.payload(), tree[0]["payload"]);
        QCOMPARE(read.sales->at(1).key(), QStringLiteral("ké"));
        // A null total is read as the text "0", not as an empty one.
        QCOMPARE(read.sales->at(1).total(), QStringLiteral("0"));
    }

    // What the queue writes is the tree writer's own compact form, and reads back the same.
    void writesWhatTheTreeWriterWrote_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("error");
        QTest::newRow("plain") << "a1"
                               << "Sin stock";
        QTest::newRow("quotes and backslashes") << "a\"b\\c"
                                                << "\"x\" \\ y";
        QTest::newRow("control characters")
            << QString("a\nb\tc") << QString("\b\f\r") + QChar(1) + QChar(0x1f);
        QTest::newRow("letters and an emoji") << "ñandú" << QStringLiteral("\U0001F600 listo");
        // A QString carries its own length, so the null character is content: it has to be written
        // as an escape and must not cut the key short.
        QTest::newRow("a null character") << QString("a") + QChar(0) + "b" << QString();
    }
    void writesWhatTheTreeWriterWrote() {
        QFETCH(QString, key);
        QFETCH(QString, error);
        // The second sale has no company and no error, and its charge date is empty, so the
        // written form of absent values is compared as well.
        const QList<PendingSale> sales{
            odd(key, error),
            PendingSale(key + "2", std::nullopt, json::Value::object(), "0", "", 0, std::nullopt)};
        const QByteArray text = queue_file::text(sales);
        json::Value tree = json::Value::array();
        for (const PendingSale& sale : sales)
            tree.push_back(sale.toJson());
        // Equal bytes are asked for, not just equal JSON, so the order of members, the escapes and
        // the lack of blanks all count.
        QCOMPARE(text, QByteArray::fromStdString(tree.dump()));
        const queue_file::Read read = queue_file::read(view(text));
        QVERIFY2(read.sales, qPrintable(read.error));
        QCOMPARE(*read.sales, sales);
    }

    // A lone surrogate has no UTF-8 form: it is written as U+FFFD, and the file stays readable.
    void aLoneSurrogateBecomesAReplacementCharacter() {
        // 0xD83D is the first half of a pair, and the letter after it cannot be the second half.
        const QString broken = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b");
        const QList<PendingSale> sales{odd(broken, broken)};
        const queue_file::Read read = queue_file::read(view(queue_file::text(sales)));
        QVERIFY2(read.sales, qPrintable(read.error));
        const QString replaced = QStringLiteral("a\uFFFDb");
        QCOMPARE(read.sales->first().key(), replaced);
        QCOMPARE(read.sales->first().lastError(), std::optional<QString>(replaced));
    }

    void holdsOnlyItsOwnText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("held");
        // The list must equal the one in the test below, because the rows are texts made from this
        // one and are compared with that one.
        const QList<PendingSale> sales{odd("a", "x"), odd("b", QString())};
        const QByteArray text = queue_file::text(sales);
        QByteArray changed = text;
        // Whatever the middle byte is, it ends up different: a '1' becomes '2' and anything else
        // becomes '1'. The length stays the same, so a comparison of sizes would not notice.
        changed[text.size() / 2] = changed[text.size() / 2] == '1' ? '2' : '1';
        QTest::newRow("its text") << text << true;
        QTest::newRow("one byte changed") << changed << false;
        QTest::newRow("a blank more") << text + " " << false;
        QTest::newRow("the last byte gone") << text.chopped(1) << false;
        // Both orders give texts of the same length with the same entries, so only their order
        // tells them apart.
        QTest::newRow("the entries swapped")
            << queue_file::text({sales.at(1), sales.at(0)}) << false;
        QTest::newRow("one entry less") << queue_file::text({sales.at(0)}) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void holdsOnlyItsOwnText() {
        QFETCH(QByteArray, text);
        QFETCH(bool, held);
        const QList<PendingSale> sales{odd("a", "x"), odd("b", QString())};
        QCOMPARE(queue_file::holds(view(text), sales), held);
        QVERIFY(queue_file::holds("[]", {}));
        // The blank leaves the meaning as it was, but the text differs from the one the queue
        // writes, and holds goes by the text.
        QVERIFY(!queue_file::holds("[ ]", {}));
    }
};

TENDAL_TEST_GUILESS_MAIN(TestQueueFile)
#include "tst_queue_file.moc"
