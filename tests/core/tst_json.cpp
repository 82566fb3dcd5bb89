/*
 * Pins down how loosely typed JSON becomes values the program can use: texts, whole numbers, maps,
 * lists, flags and pages of rows. Tables hold JSON source as bytes, and the conversion tests read
 * it with the library's own parser, so they do not lean on json::parse, which has tests of its own
 * for nesting depth and repeated keys. A value that cannot be converted gives an empty optional,
 * an empty container or a default, depending on the function. The paginated tests come last and
 * show those rules working together on a whole answer. The slots share no state and can run in any
 * order.
 */
#include "core/json/json.h"
#include "models/paginated.h"
#include "support/test_main.h"

#include <QtTest>

#include <vector>

namespace {

// Value::parse throws on malformed text, so the rows that come through here must be well-formed
// JSON. Malformed texts belong in boundedParse, which calls json::parse instead.
json::Value parse(const QByteArray& text) {
    return json::Value::parse(text.toStdString());
}

// Reads the row's "id" so a test can see which element reached the reader; -1 for none.
qint64 idOf(const json::Value& row) {
    // A row that is not a map, or has no id, makes at give null; asInt then has no value, and
    // value_or supplies the -1.
    return json::asInt(json::at(row, "id")).value_or(-1);
}

} // namespace

class TestJson : public QObject {
    Q_OBJECT

private slots:
    void asString_data() {
        // The column holds JSON source, so a text carries its own quotes: two quote characters are
        // an empty text, while the bare word null is JSON null.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << QByteArray("12") << true << "12";
        QTest::newRow("negative integer") << QByteArray("-12") << true << "-12";
        // This is 2^64 - 1, beyond the signed 64-bit range, so a conversion by way of qint64 would
        // print another number.
        QTest::newRow("largest unsigned")
            << QByteArray("18446744073709551615") << true << "18446744073709551615";
        QTest::newRow("float") << QByteArray("2.5") << true << "2.5";
        // The kind of number stays visible in the text: the float 3.0 does not turn into the
        // integer 3.
        QTest::newRow("whole float keeps a fraction") << QByteArray("3.0") << true << "3.0";
        QTest::newRow("negative float") << QByteArray("-0.25") << true << "-0.25";
        QTest::newRow("float shortest round trip") << QByteArray("0.1") << true << "0.1";
        // Decimal readers downstream do not take exponents.
        QTest::newRow("tiny float in plain digits") << QByteArray("1e-7") << true << "0.0000001";
        QTest::newRow("huge float in plain digits")
            << QByteArray("1e21") << true << "1000000000000000000000.0";
        QTest::newRow("true") << QByteArray("true") << true << "true";
        QTest::newRow("false") << QByteArray("false") << true << "false";
        QTest::newRow("text as it is") << QByteArray(R"(" Café 7 ")") << true << " Café 7 ";
        // An empty text is still a value; among these rows just null counts as absent.
        QTest::newRow("empty text is not absent") << QByteArray(R"("")") << true << "";
        QTest::newRow("null") << QByteArray("null") << false << QString();
    }
    void asString() {
        QFETCH(QByteArray, value);
        QFETCH(bool, present);
        QFETCH(QString, expected);
        const std::optional<QString> text = json::asString(parse(value));
        QCOMPARE(text.has_value(), present);
        // Dereferencing an empty optional is undefined, so the text is compared just for rows that
        // promise one.
        if (present)
            QCOMPARE(*text, expected);
    }

    // This asks for some text without fixing its form, so the spacing of a printed list or map is
    // left open.
    void asStringOfContainersStillGivesText() {
        QVERIFY(json::asString(parse(R"([1,"a"])")).has_value());
        QVERIFY(json::asString(parse(R"({"a":1})")).has_value());
    }

    // Numbers and texts follow different rules. A float is cut toward zero, 7.9 to 7 and -2.9 to
    // -2, while the text "7.9" is refused. A text may have blanks around it and one leading sign,
    // but nothing else besides digits.
    void asInt_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << QByteArray("7") << true << qint64(7);
        QTest::newRow("negative integer") << QByteArray("-7") << true << qint64(-7);
        QTest::newRow("float cut toward zero") << QByteArray("7.9") << true << qint64(7);
        QTest::newRow("negative float cut toward zero") << QByteArray("-2.9") << true << qint64(-2);
        QTest::newRow("text") << QByteArray(R"("7")") << true << qint64(7);
        QTest::newRow("text with blanks") << QByteArray(R"(" 7 ")") << true << qint64(7);
        QTest::newRow("text with plus") << QByteArray(R"("+7")") << true << qint64(7);
        QTest::newRow("text with minus") << QByteArray(R"("-12")") << true << qint64(-12);
        // The smallest qint64 has no positive counterpart, so reading the digits first and
        // negating afterwards would overflow on this row.
        QTest::newRow("text of the smallest integer") << QByteArray(R"("-9223372036854775808")")
                                                      << true << std::numeric_limits<qint64>::min();
        QTest::newRow("text with a fraction") << QByteArray(R"("7.9")") << false << qint64(0);
        QTest::newRow("text with letters") << QByteArray(R"("abc")") << false << qint64(0);
        QTest::newRow("digits then letters") << QByteArray(R"("12abc")") << false << qint64(0);
        QTest::newRow("sign alone") << QByteArray(R"("-")") << false << qint64(0);
        QTest::newRow("blank inside") << QByteArray(R"("1 2")") << false << qint64(0);
        QTest::newRow("empty text") << QByteArray(R"("")") << false << qint64(0);
        // One more than the largest qint64. The answer is no value, neither a wrapped number nor
        // the nearest limit.
        QTest::newRow("text past the largest integer")
            << QByteArray(R"("9223372036854775808")") << false << qint64(0);
        // A plain cast of this unsigned value to qint64 would give -1, which looks like a valid
        // number.
        QTest::newRow("unsigned past the largest integer")
            << QByteArray("18446744073709551615") << false << qint64(0);
        // Converting a float outside the range of the target integer is undefined in C++, so the
        // range has to be tested before the cast.
        QTest::newRow("float past the largest integer")
            << QByteArray("1e300") << false << qint64(0);
        // C++ converts bool to 1 or 0 without complaint, so booleans need to be turned away
        // explicitly.
        QTest::newRow("true") << QByteArray("true") << false << qint64(0);
        QTest::newRow("false") << QByteArray("false") << false << qint64(0);
        QTest::newRow("null") << QByteArray("null") << false << qint64(0);
        QTest::newRow("list") << QByteArray("[7]") << false << qint64(0);
        QTest::newRow("map") << QByteArray(R"({"a":7})") << false << qint64(0);
    }
    void asInt() {
        QFETCH(QByteArray, value);
        QFETCH(bool, present);
        QFETCH(qint64, expected);
        const std::optional<qint64> number = json::asInt(parse(value));
        QCOMPARE(number.has_value(), present);
        if (present)
            QCOMPARE(*number, expected);
    }

    // A value that is not a map becomes an empty map, so a caller can look up keys without testing
    // the kind first. The text row holds the two characters {} inside quotes: it stays a text and
    // is not parsed a second time.
    void asJson_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("expected");
        // The dumped bytes are compared, so order counts: a map that sorted its keys would put a
        // before z and fail here.
        QTest::newRow("map keeps its order")
            << QByteArray(R"({"z":1,"a":{"b":null}})") << QByteArray(R"({"z":1,"a":{"b":null}})");
        QTest::newRow("empty map") << QByteArray("{}") << QByteArray("{}");
        QTest::newRow("list") << QByteArray(R"([{"a":1}])") << QByteArray("{}");
        QTest::newRow("null") << QByteArray("null") << QByteArray("{}");
        QTest::newRow("text") << QByteArray("\"{}\"") << QByteArray("{}");
        QTest::newRow("number") << QByteArray("3") << QByteArray("{}");
    }
    void asJson() {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(json::asJson(parse(value)).dump()), expected);
    }

    void asJsonList_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArrayList>("expected");
        // Length and positions are kept: six elements go in and six maps come out, the four in the
        // middle replaced by empty ones. Dropping them would shift the later rows.
        QTest::newRow("non-maps become empty maps, none dropped")
            << QByteArray(R"([{"id":1},3,null,"x",[1],{"id":2}])")
            << QByteArrayList{R"({"id":1})", "{}", "{}", "{}", "{}", R"({"id":2})"};
        QTest::newRow("empty list") << QByteArray("[]") << QByteArrayList{};
        // A map is not searched for a list inside it; taking data out of an envelope is the work
        // of Paginated.
        QTest::newRow("map") << QByteArray(R"({"data":[]})") << QByteArrayList{};
        QTest::newRow("null") << QByteArray("null") << QByteArrayList{};
        QTest::newRow("text") << QByteArray(R"("[]")") << QByteArrayList{};
    }
    void asJsonList() {
        QFETCH(QByteArray, value);
        QFETCH(QByteArrayList, expected);
        QByteArrayList actual;
        for (const json::Value& element : json::asJsonList(parse(value))) {
            QVERIFY(element.is_object());
            actual.append(QByteArray::fromStdString(element.dump()));
        }
        QCOMPARE(actual, expected);
    }

    void asStringList_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("expected");
        // A null inside a list becomes the text "null", whereas asString gives no value for a null
        // by itself. This keeps the result as long as the input, six texts here.
        QTest::newRow("mixed elements") << QByteArray(R"(["a",1,null,2.5,true,""])")
                                        << QStringList{"a", "1", "null", "2.5", "true", ""};
        QTest::newRow("empty list") << QByteArray("[]") << QStringList{};
        QTest::newRow("text") << QByteArray(R"("a")") << QStringList{};
        QTest::newRow("map") << QByteArray(R"({"a":"b"})") << QStringList{};
        QTest::newRow("null") << QByteArray("null") << QStringList{};
    }
    void asStringList() {
        QFETCH(QByteArray, value);
        QFETCH(QStringList, expected);
        QCOMPARE(json::asStringList(parse(value)), expected);
    }

    // The bound is 512 levels of nesting. The rows at 512 and 513 are both well-formed JSON, so
    // depth alone makes the second one unreadable.
    void boundedParse_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readable");
        QTest::newRow("object") << QByteArray("{\"a\":[1,2]}") << true;
        QTest::newRow("not json") << QByteArray("{\"a\":") << false;
        QTest::newRow("at the bound") << (QByteArray(512, '[') + QByteArray(512, ']')) << true;
        QTest::newRow("past the bound") << (QByteArray(513, '[') + QByteArray(513, ']')) << false;
        // Deep enough to overflow the stack of an unbounded parser.
        QTest::newRow("hostile") << (QByteArray(200000, '[') + QByteArray(200000, ']')) << false;
        // Brackets inside a text are plain characters and add no depth, so 2000 of them pass. The
        // escaped quote after them must not be taken for the end of the text.
        QTest::newRow("brackets inside a text")
            << (QByteArray("[\"") + QByteArray(2000, '[') + QByteArray("\\\"\"]")) << true;
    }
    void boundedParse() {
        QFETCH(QByteArray, text);
        QFETCH(bool, readable);
        // The view points into the bytes of text without copying them, so text has to outlive the
        // call.
        const json::Value value =
            json::parse(std::string_view(text.constData(), size_t(text.size())));
        // A refused text comes back as a discarded value and not as an exception, so a caller has
        // to ask is_discarded before using the result.
        QCOMPARE(!value.is_discarded(), readable);
    }

    // Read as nlohmann's own reader reads them, a repeated key keeping its first place and its
    // last value, however wide the object.
    void readsObjects_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("keys keep their order")
            << QByteArray("{\"b\":1,\"a\":[true,null],\"c\":{}}")
            << QByteArray("{\"b\":1,\"a\":[true,null],\"c\":{}}");
        // Signed, unsigned and floating numbers are stored apart. Passing the large value through
        // a double would lose its last digits.
        QTest::newRow("numbers keep their kind")
            << QByteArray("{\"i\":-1,\"u\":18446744073709551615,\"f\":1.5,\"s\":\"a\\\"b\"}")
            << QByteArray("{\"i\":-1,\"u\":18446744073709551615,\"f\":1.5,\"s\":\"a\\\"b\"}");
        // The second a changes the value to 3, but the key keeps its place ahead of b.
        QTest::newRow("a repeated key")
            << QByteArray("{\"a\":1,\"b\":2,\"a\":3}") << QByteArray("{\"a\":3,\"b\":2}");
        // The later value replaces the earlier one whole: nothing of the object {"x":1} is merged
        // into the list.
        QTest::newRow("a repeated key whose value was an object")
            << QByteArray("{\"a\":{\"x\":1},\"b\":0,\"a\":[2]}")
            << QByteArray("{\"a\":[2],\"b\":0}");
        // A key is repeated just within its own object. The outer and inner a are unrelated, while
        // the first object in the list sets a twice and ends with 4.
        QTest::newRow("the same keys in nested objects")
            << QByteArray("{\"a\":{\"a\":1,\"b\":{\"a\":2}},\"b\":[{\"a\":3,\"a\":4},{\"a\":5}]}")
            << QByteArray("{\"a\":{\"a\":1,\"b\":{\"a\":2}},\"b\":[{\"a\":4},{\"a\":5}]}");
        // Builds k0 to k39 with their own numbers, then appends k5 and k39 a second time. In the
        // expected text the new values sit at the old places: k5 between k4 and k6, and k39 at the
        // end.
        QByteArray wide = "{";
        QByteArray wideRead = "{";
        for (int i = 0; i < 40; ++i) {
            const QByteArray key = "\"k" + QByteArray::number(i) + "\":";
            wide += key + QByteArray::number(i) + ',';
            // Differs from the source at two indexes, 5 and 39. After 39 the comma is left out
            // because the expected object closes there, while the source goes on with the repeated
            // keys.
            wideRead += key +
                        (i == 5    ? QByteArray("{\"k5\":\"x\"}")
                         : i == 39 ? QByteArray("null")
                                   : QByteArray::number(i)) +
                        (i == 39 ? "" : ",");
        }
        wide += "\"k5\":{\"k5\":\"x\"},\"k39\":null}";
        wideRead += "}";
        QTest::newRow("repeated keys in a wide object") << wide << wideRead;
    }
    void readsObjects() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        const json::Value value =
            json::parse(std::string_view(text.constData(), size_t(text.size())));
        // Compared twice: with the text written out in the table, and with what the library's own
        // parser makes of the same bytes.
        QCOMPARE(QByteArray::fromStdString(value.dump()), expected);
        QCOMPARE(QByteArray::fromStdString(value.dump()),
                 QByteArray::fromStdString(parse(text).dump()));
    }

    // A lookup that finds nothing gives JSON null and does not fail, so its result can go straight
    // into the conversions. The list row has the key inside its element, where at does not look.
    void at_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("present key") << QByteArray(R"({"a":1,"name":"x"})") << QByteArray(R"("x")");
        QTest::newRow("missing key") << QByteArray(R"({"a":1})") << QByteArray("null");
        QTest::newRow("not a map") << QByteArray(R"([{"name":"x"}])") << QByteArray("null");
        QTest::newRow("null") << QByteArray("null") << QByteArray("null");
    }
    void at() {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(json::at(parse(value), "name").dump()), expected);
    }

    // An empty `value` stands for a missing key.
    void truthRules_data() {
        // In these rows boolOrFalse and trueOnlyIfTrue agree: JSON true alone turns them on.
        // trueUnlessFalse is the opposite default: JSON false alone turns it off, so a missing
        // key, null, 0 and even the text "false" leave it on.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("boolOrFalse");
        QTest::addColumn<bool>("trueUnlessFalse");
        QTest::addColumn<bool>("trueOnlyIfTrue");
        QTest::newRow("true") << QByteArray("true") << true << true << true;
        QTest::newRow("false") << QByteArray("false") << false << false << false;
        QTest::newRow("missing") << QByteArray() << false << true << false;
        QTest::newRow("null") << QByteArray("null") << false << true << false;
        QTest::newRow("text true") << QByteArray(R"("true")") << false << true << false;
        QTest::newRow("text false") << QByteArray(R"("false")") << false << true << false;
        QTest::newRow("one") << QByteArray("1") << false << true << false;
        QTest::newRow("zero") << QByteArray("0") << false << true << false;
        QTest::newRow("empty map") << QByteArray("{}") << false << true << false;
    }
    void truthRules() {
        QFETCH(QByteArray, value);
        QFETCH(bool, boolOrFalse);
        QFETCH(bool, trueUnlessFalse);
        QFETCH(bool, trueOnlyIfTrue);
        // The value is pasted into an object, so 1 becomes {"flag":1}. The row without a value
        // gets an object with another key, which shows that a true elsewhere is not picked up.
        const json::Value object =
            value.isEmpty() ? parse(R"({"other":true})") : parse(R"({"flag":)" + value + "}");
        // The reference may point into object, so object is a named local that lives until the
        // slot ends.
        const json::Value& flag = json::at(object, "flag");
        QCOMPARE(json::boolOrFalse(flag), boolOrFalse);
        QCOMPARE(json::trueUnlessFalse(flag), trueUnlessFalse);
        QCOMPARE(json::trueOnlyIfTrue(flag), trueOnlyIfTrue);
    }

    void paginated_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("pageCount");
        // The four fields differ from the defaults seen in the next row, which are no rows, total
        // 0, page 1 and pageCount 1, so a field that was not read would show.
        QTest::newRow("full envelope")
            << QByteArray(R"({"data":[{"id":4},{"id":5}],"total":12,"page":2,"pageCount":6})")
            << QList<qint64>{4, 5} << qint64(12) << qint64(2) << qint64(6);
        QTest::newRow("empty map")
            << QByteArray("{}") << QList<qint64>{} << qint64(0) << qint64(1) << qint64(1);
        QTest::newRow("total as text is parsed")
            << QByteArray(R"({"data":[{"id":9}],"total":"3"})") << QList<qint64>{9} << qint64(3)
            << qint64(1) << qint64(1);
        // The numbers come out as asInt would read them: 40.0 gives 40, the text " 2 " gives 2 and
        // 4.7 is cut to 4.
        QTest::newRow("numbers as floats and texts")
            << QByteArray(R"({"data":[],"total":40.0,"page":" 2 ","pageCount":4.7})")
            << QList<qint64>{} << qint64(40) << qint64(2) << qint64(4);
        // A word, a null and a boolean are unreadable as numbers. Each falls back to its own
        // default, and the answer as a whole is still accepted.
        QTest::newRow("unreadable numbers fall back")
            << QByteArray(R"({"total":"many","page":null,"pageCount":true})") << QList<qint64>{}
            << qint64(0) << qint64(1) << qint64(1);
        QTest::newRow("snake case page count is not read")
            << QByteArray(R"({"page_count":5})") << QList<qint64>{} << qint64(0) << qint64(1)
            << qint64(1);
        // Five elements give five rows. The three that are not maps reach the reader as {}, where
        // idOf finds no id and answers -1.
        QTest::newRow("non-map rows reach the reader as empty maps")
            << QByteArray(R"({"data":[{"id":1},7,null,"x",{"id":2}]})")
            << QList<qint64>{1, -1, -1, -1, 2} << qint64(0) << qint64(1) << qint64(1);
        // Fields are read independently: data of the wrong kind gives no rows, yet the total of 1
        // is still taken.
        QTest::newRow("data that is a map")
            << QByteArray(R"({"data":{"id":1},"total":1})") << QList<qint64>{} << qint64(1)
            << qint64(1) << qint64(1);
        QTest::newRow("data that is a text") << QByteArray(R"({"data":"[]"})") << QList<qint64>{}
                                             << qint64(0) << qint64(1) << qint64(1);
        QTest::newRow("answer that is a list") << QByteArray(R"([{"id":1}])") << QList<qint64>{}
                                               << qint64(0) << qint64(1) << qint64(1);
        QTest::newRow("answer that is null")
            << QByteArray("null") << QList<qint64>{} << qint64(0) << qint64(1) << qint64(1);
        // The text contains an envelope written as escaped JSON, but it is not unpacked, so the
        // defaults apply.
        QTest::newRow("answer that is a text")
            << QByteArray("\"{\\\"data\\\":[{\\\"id\\\":1}]}\"") << QList<qint64>{} << qint64(0)
            << qint64(1) << qint64(1);
    }
    void paginated() {
        QFETCH(QByteArray, answer);
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, total);
        QFETCH(qint64, page);
        QFETCH(qint64, pageCount);
        int calls = 0;
        // Counting the calls shows that the reader runs once per element, which the resulting ids
        // alone would not prove.
        const auto reader = [&calls](const json::Value& row) {
            ++calls;
            return idOf(row);
        };
        const Paginated<qint64> result = Paginated<qint64>::fromJson(parse(answer), reader);
        // The rows are copied into a QList so that both sides of the comparison have the same
        // type.
        QCOMPARE(QList<qint64>(result.data.begin(), result.data.end()), ids);
        QCOMPARE(calls, ids.size());
        QCOMPARE(result.total, total);
        QCOMPARE(result.page, page);
        QCOMPARE(result.pageCount, pageCount);
    }

    void paginatedRawRows() {
        const json::Value answer = parse(R"({"data":[{"b":1,"a":[2]},{}],"total":2})");
        // The row type can be json::Value itself. The lambda's deduced return type drops the
        // reference, so it hands back a copy of the row, and key b must still come before a in it.
        const auto raw =
            Paginated<json::Value>::fromJson(answer, [](const json::Value& row) { return row; });
        QCOMPARE(raw.data.size(), std::size_t(2));
        QCOMPARE(raw.data[0].dump(), std::string(R"({"b":1,"a":[2]})"));
        QCOMPARE(raw.data[1].dump(), std::string("{}"));
    }
};

TENDAL_TEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
