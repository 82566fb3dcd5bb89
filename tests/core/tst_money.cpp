/*
 * Checks reading, exact arithmetic, rounding, formatting and JSON writing of decimal amounts
 * against fixed expected texts. Slots ending in _data fill a table, and the slot of the same name
 * without that ending compares one row at a time; the slots without a table hold plain
 * comparisons. Input goes mainly through toDecimal, which answers unreadable input with zero
 * instead of an error, and results are often compared through toText, so a change in either of
 * these two can fail rows in several tables at once. The tables also keep apart three ways of
 * shortening a number: halves away from zero for display, a cut toward zero for margins, and
 * fifteen significant digits for long expansions.
 */
#include "core/money.h"
#include "support/test_main.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

using money::Decimal;

// addColumn<Decimal> and QFETCH pass values through Qt's meta-type system, which has to know the
// type. The macro specialises a Qt template, so it must stay at global scope and come before the
// first column of this type.
Q_DECLARE_METATYPE(money::Decimal)

namespace money {
// Lets QCOMPARE print the values it compared.
char* toString(const Decimal& value) {
    // QCOMPARE finds this overload through the namespace of its argument, so it has to stay in
    // money. Qt Test releases the result with delete[], which matches qstrdup; the buffer behind
    // qPrintable is gone at the end of the statement, hence the copy.
    return qstrdup(qPrintable(toText(value)));
}
} // namespace money

namespace {

// A mistyped literal does not stop the test here: it reads as zero, and the comparison is then
// made with zero.
Decimal dec(const char* text) {
    return money::toDecimal(text);
}

// Gives values that no decimal text can express, such as 1/3. Both operands become Decimal before
// the division, so no integer division drops the remainder.
Decimal ratio(qint64 a, qint64 b) {
    return Decimal::fromInt(a) / Decimal::fromInt(b);
}

// Spells out long expected numbers by count, so that digits('0', 3) stands for 000 and nobody has
// to count zeros in a literal.
QString digits(char digit, int count) {
    return QString(count, QLatin1Char(digit));
}

constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in order of declaration,
// calling a test slot once for each row of its table. QFETCH looks a column up by the variable's
// name and checks its type, so renaming or retyping one side alone breaks the test when it runs,
// not when it compiles.
class TestMoney : public QObject {
    Q_OBJECT

private slots:
    // The formatters are called here, while the table is being built, and the rows carry finished
    // text. That lets one table cover double, integer, text, optional, JSON and Decimal arguments,
    // but a crash in a formatter shows up in this slot, before any row is compared.
    void formatters_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");

        QTest::newRow("amount groups thousands") << money::formatAmount(1234.5) << "1.234,50";
        QTest::newRow("amount text half up") << money::formatAmount("2.345") << "2,35";
        // 2.345 has no exact binary form. The tie exists because a double is read through its
        // shortest decimal text, giving exactly 2.345, which then rounds away from zero to 2,35
        // just as the text in the row above does.
        QTest::newRow("amount double half up") << money::formatAmount(2.345) << "2,35";
        QTest::newRow("amount negative half away") << money::formatAmount(-2.345) << "-2,35";
        // The sign is judged after rounding: -0.004 becomes zero and must not print as -0,00,
        // while -0.005 is a tie, moves away from zero and keeps its minus.
        QTest::newRow("amount negative to zero") << money::formatAmount(-0.004) << "0,00";
        QTest::newRow("amount negative half") << money::formatAmount(-0.005) << "-0,01";
        QTest::newRow("amount millions") << money::formatAmount(1234567.891) << "1.234.567,89";
        QTest::newRow("amount zero") << money::formatAmount(0) << "0,00";
        // No value, absent text, unreadable text, infinity and NaN all print as a zero amount, so
        // a caller cannot tell from the text whether the amount was really zero.
        QTest::newRow("amount nothing") << money::formatAmount(std::nullopt) << "0,00";
        QTest::newRow("amount absent text")
            << money::formatAmount(std::optional<QString>()) << "0,00";
        QTest::newRow("amount unreadable") << money::formatAmount("abc") << "0,00";
        QTest::newRow("amount infinite") << money::formatAmount(infinity) << "0,00";
        QTest::newRow("amount nan") << money::formatAmount(std::nan("")) << "0,00";
        QTest::newRow("amount float sum") << money::formatAmount(0.1 + 0.2) << "0,30";
        // Rounding has to come before grouping: 999999.995 turns into 1000000.00, which has one
        // more digit and needs a second separator.
        QTest::newRow("amount carry into a group")
            << money::formatAmount("999999.995") << "1.000.000,00";
        QTest::newRow("amount three digits") << money::formatAmount(100) << "100,00";
        QTest::newRow("amount negative grouped")
            << money::formatAmount(-1234567) << "-1.234.567,00";
        // The nearest double to this integer ends in 808, so the expected 807 shows that integers
        // do not pass through floating point on their way to the text.
        QTest::newRow("amount largest int64")
            << money::formatAmount(std::numeric_limits<qint64>::max())
            << "9.223.372.036.854.775.807,00";
        QTest::newRow("amount past one word")
            << money::formatAmount(qint64(1'000'000'000'000'000'000))
            << "1.000.000.000.000.000.000,00";
        // Thirty integer digits fit neither a 64-bit integer nor the precision of a double, yet
        // the tie in the third decimal must still be seen and rounded up to ,01.
        QTest::newRow("amount beyond 64 bits")
            << money::formatAmount("123456789012345678901234567890.005")
            << "123.456.789.012.345.678.901.234.567.890,01";
        QTest::newRow("amount of a quotient") << money::formatAmount(ratio(2, 3)) << "0,67";
        QTest::newRow("amount json text") << money::formatAmount(json::Value(" 7.5 ")) << "7,50";

        QTest::newRow("quantity half") << money::formatQuantity(2.5) << "2,5";
        QTest::newRow("quantity whole") << money::formatQuantity(3) << "3";
        QTest::newRow("quantity trailing zeros") << money::formatQuantity("1.50000") << "1,5";
        // Quantities keep at most four decimals and drop trailing zeros. 0.12345 is a tie at the
        // fourth decimal and gives 0,1235, whereas 1.50000 shrinks to 1,5 and 3 shows no comma at
        // all.
        QTest::newRow("quantity four decimals") << money::formatQuantity("0.12345") << "0,1235";
        QTest::newRow("quantity thousand") << money::formatQuantity(1000) << "1.000";
        QTest::newRow("quantity negative to zero") << money::formatQuantity(-0.00001) << "0";
        QTest::newRow("quantity negative half") << money::formatQuantity("-0.00005") << "-0,0001";

        QTest::newRow("percent down") << money::formatPercent(12.345) << "12,3 %";
        // Percentages always carry one decimal, so 12.35 is a tie and goes up to 12,4 while 12.345
        // lies below the tie and gives 12,3.
        QTest::newRow("percent half up") << money::formatPercent(12.35) << "12,4 %";
        QTest::newRow("percent zero") << money::formatPercent(0) << "0,0 %";
        QTest::newRow("percent negative") << money::formatPercent(-7) << "-7,0 %";
        QTest::newRow("percent negative to zero") << money::formatPercent("-0.04") << "0,0 %";
        // The margin arrives as 33.3333, already cut to four decimals, and is rounded a second
        // time here for display.
        QTest::newRow("percent of a margin")
            << money::formatPercent(money::marginPercent(1, 3)) << "33,3 %";

        QTest::newRow("money default currency") << money::formatMoney(1500) << "Bs 1.500,00";
        QTest::newRow("money other currency") << money::formatMoney(1500, "USD") << "USD 1.500,00";
        QTest::newRow("money negative") << money::formatMoney(-5) << "Bs -5,00";
        QTest::newRow("money unreadable") << money::formatMoney("abc") << "Bs 0,00";
        // The code BOB is shown as Bs, the same prefix as when no currency is given; USD is
        // printed as it stands.
        QTest::newRow("money decimal in bob")
            << money::formatMoney(dec("0.5"), QStringLiteral("BOB")) << "Bs 0,50";

        // The second argument of _format is the largest number of decimals and the third the
        // smallest. With 3 and 3, 1.2 is padded to 1,200; with 3 and 1 the zeros beyond the first
        // decimal go, leaving 1,2; with 0 and 0 the comma disappears too.
        QTest::newRow("format no fraction")
            << money::_format(dec("1234567.4"), 0, 0) << "1.234.567";
        QTest::newRow("format half to one") << money::_format(dec("0.5"), 0, 0) << "1";
        QTest::newRow("format negative half") << money::_format(dec("-0.5"), 0, 0) << "-1";
        QTest::newRow("format keeps minimum") << money::_format(dec("1.2"), 3, 3) << "1,200";
        QTest::newRow("format drops to minimum") << money::_format(dec("1.2"), 3, 1) << "1,2";
    }
    void formatters() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // An expected 0 mostly means that the input was refused, since toDecimal has no other way to
    // report it. The refused texts therefore contain nonzero digits where possible, so that a
    // partial reading such as 12 from 12abc would be noticed.
    void readings_data() {
        QTest::addColumn<Decimal>("read");
        QTest::addColumn<QString>("expected");

        // Display text cannot be read back: the comma that formatAmount writes is refused here,
        // and 1,5 becomes neither 1.5 nor 15.
        QTest::newRow("comma is no point") << dec("1,5") << "0";
        QTest::newRow("blanks trimmed") << dec(" 2.5 ") << "2.5";
        QTest::newRow("tabs and newlines trimmed") << dec("\t-3.75\n") << "-3.75";
        QTest::newRow("no-break spaces trimmed")
            << money::toDecimal(QStringLiteral("\u00a012\u00a0")) << "12";
        // The literal is split because a hexadecimal escape takes in every hex digit that follows:
        // written in one piece, \xa012 would be a single escape instead of a no-break space and
        // the number 12.
        QTest::newRow("no-break spaces in utf-8") << dec("\xc2\xa0"
                                                         "12\xc2\xa0")
                                                  << "12";
        QTest::newRow("exponent") << dec("1e3") << "1000";
        QTest::newRow("negative exponent") << dec("1.5E-2") << "0.015";
        QTest::newRow("plus sign") << dec("+4") << "4";
        // Digits on one side of the point are enough, but a point, a sign or an exponent with no
        // digits of its own makes the whole text unreadable; 1e+ is not read as 1.
        QTest::newRow("no integer digits") << dec(".5") << "0.5";
        QTest::newRow("no fraction digits") << dec("5.") << "5";
        QTest::newRow("leading zeros") << dec("007.50") << "7.5";
        QTest::newRow("negative zero") << dec("-0.00") << "0";
        QTest::newRow("empty") << dec("") << "0";
        QTest::newRow("only a point") << dec(".") << "0";
        QTest::newRow("only a sign") << dec("-") << "0";
        QTest::newRow("exponent without mantissa") << dec("e5") << "0";
        QTest::newRow("exponent without digits") << dec("1e+") << "0";
        QTest::newRow("two points") << dec("1.2.3") << "0";
        QTest::newRow("trailing letters") << dec("12abc") << "0";
        QTest::newRow("hexadecimal") << dec("0x10") << "0";
        QTest::newRow("inner blank") << dec("1 000") << "0";
        // These are the Arabic-Indic digits one and two. Unicode classes them as decimal digits,
        // so a check with QChar::isDigit would let them in; the reader must accept ASCII digits
        // alone.
        QTest::newRow("other scripts' digits")
            << money::toDecimal(QStringLiteral("\u0661\u0662")) << "0";

        // The bound of 1000 is inclusive in this row and one more gives zero. Since values are
        // exact, a large exponent would otherwise have to be written out as that many digits in
        // memory.
        QTest::newRow("exponent at the bound") << dec("1e1000") << "1" + digits('0', 1000);
        QTest::newRow("exponent beyond the bound") << dec("1e1001") << "0";
        QTest::newRow("negative exponent beyond") << dec("1e-1001") << "0";
        QTest::newRow("huge exponent") << dec("1e999999999") << "0";
        // This exponent does not fit a 64-bit integer, so it has to be refused without wrapping
        // round into a small number that looks acceptable.
        QTest::newRow("exponent past 64 bits") << dec("-1e-99999999999999999999999") << "0";
        // The named array keeps the bytes alive while dec reads them through constData.
        const QByteArray longest = digits('9', 400).toLatin1();
        QTest::newRow("400 characters") << dec(longest.constData()) << digits('9', 400);
        // The limit of 400 characters applies after trimming: this text has 404 with its blanks
        // and is still read, while 401 digits are refused.
        QTest::newRow("400 characters and blanks")
            << money::toDecimal("  " + digits('9', 400) + "  ") << digits('9', 400);
        QTest::newRow("401 characters") << money::toDecimal(digits('9', 401)) << "0";

        QTest::newRow("double tenth") << money::toDecimal(0.1) << "0.1";
        QTest::newRow("double shortest text") << money::toDecimal(2.345) << "2.345";
        // Nothing is tidied up on reading: the binary sum differs from 0.3, so its shortest text
        // has seventeen significant digits and all of them are kept. Hiding the difference is left
        // to the rounding in the formatters.
        QTest::newRow("double float sum") << money::toDecimal(0.1 + 0.2) << "0.30000000000000004";
        QTest::newRow("double large") << money::toDecimal(1e21) << "1000000000000000000000";
        QTest::newRow("double small") << money::toDecimal(1e-7) << "0.0000001";
        QTest::newRow("double negative zero") << money::toDecimal(-0.0) << "0";
        QTest::newRow("double infinite") << money::toDecimal(-infinity) << "0";
        QTest::newRow("double nan") << money::toDecimal(std::nan("")) << "0";

        QTest::newRow("int") << money::toDecimal(42) << "42";
        // The smallest qint64 has no positive counterpart, so code that negates first and adds the
        // sign later would overflow on exactly this value.
        QTest::newRow("smallest int64")
            << money::toDecimal(std::numeric_limits<qint64>::min()) << "-9223372036854775808";
        QTest::newRow("largest uint64")
            << money::toDecimal(std::numeric_limits<quint64>::max()) << "18446744073709551615";
        QTest::newRow("nothing") << money::toDecimal(std::nullopt) << "0";
        QTest::newRow("absent text") << money::toDecimal(std::optional<QString>()) << "0";
        QTest::newRow("optional text")
            << money::toDecimal(std::optional<QString>(" 12.5 ")) << "12.5";
        // The cast selects the const char* form of the argument; a bare nullptr has a type of its
        // own. A null pointer counts as zero and must not be read.
        QTest::newRow("null pointer") << money::toDecimal(static_cast<const char*>(nullptr)) << "0";
        QTest::newRow("std string") << money::toDecimal(std::string("3.5")) << "3.5";
        // The view covers three characters of a longer literal. Reading on to the terminating null
        // would take in the x and turn the result into 0.
        QTest::newRow("string view") << money::toDecimal(std::string_view("3.5x", 3)) << "3.5";

        QTest::newRow("json null") << money::toDecimal(json::Value()) << "0";
        QTest::newRow("json integer") << money::toDecimal(json::Value(-12)) << "-12";
        QTest::newRow("json unsigned")
            << money::toDecimal(json::Value(std::numeric_limits<quint64>::max()))
            << "18446744073709551615";
        QTest::newRow("json float") << money::toDecimal(json::Value(0.1)) << "0.1";
        QTest::newRow("json text") << money::toDecimal(json::Value("3.25")) << "3.25";
        // A JSON true must not slip through as the integer 1, and the next rows show that objects
        // and lists are not searched for a number inside them.
        QTest::newRow("json truth value") << money::toDecimal(json::Value(true)) << "0";
        QTest::newRow("json object")
            << money::toDecimal(json::Value::parse(R"({"amount":"5"})")) << "0";
        QTest::newRow("json list") << money::toDecimal(json::Value::parse("[5]")) << "0";
    }
    void readings() {
        QFETCH(Decimal, read);
        QFETCH(QString, expected);
        QCOMPARE(money::toText(read), expected);
    }

    // The result is part / base * 100. A percentage with a finite expansion is kept whole, as
    // 1/128 gives 0.78125 with five decimals, while an endless one is cut after four: 2/3 gives
    // 66.6666, not 66.6667. A base of zero, including an unreadable one, yields 0.
    void marginPercent_data() {
        QTest::addColumn<Decimal>("margin");
        QTest::addColumn<QString>("expected");

        QTest::newRow("finite quotient") << money::marginPercent(25, 200) << "12.5";
        QTest::newRow("long finite quotient kept") << money::marginPercent(1, 128) << "0.78125";
        QTest::newRow("third cut") << money::marginPercent(1, 3) << "33.3333";
        QTest::newRow("cut, not rounded") << money::marginPercent(2, 3) << "66.6666";
        // Cutting drops digits on both sides of zero; a floor at the fourth decimal would give
        // -33.3334 here.
        QTest::newRow("negative cut toward zero") << money::marginPercent(-1, 3) << "-33.3333";
        QTest::newRow("zero base") << money::marginPercent(5, 0) << "0";
        QTest::newRow("unreadable part") << money::marginPercent("abc", 10) << "0";
        QTest::newRow("unreadable base") << money::marginPercent("1", "abc") << "0";
        QTest::newRow("texts") << money::marginPercent("10.5", "3.5") << "300";
        QTest::newRow("decimals") << money::marginPercent(ratio(1, 3), Decimal::fromInt(1))
                                  << "33.3333";
    }
    void marginPercent() {
        QFETCH(Decimal, margin);
        QFETCH(QString, expected);
        QCOMPARE(money::toText(margin), expected);
    }

    // One value is rounded in two ways: _roundHalfAwayFromZero returns a number, whose text has no
    // padding, and toFixed returns text with exactly the requested decimals. For 120.5 at scale 2
    // that means 120.5 against 120.50. Neither puts in group separators.
    void rounding_data() {
        QTest::addColumn<Decimal>("value");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("rounded");
        QTest::addColumn<QString>("fixed");

        QTest::newRow("half up") << dec("2.345") << 2 << "2.35"
                                 << "2.35";
        QTest::newRow("negative half away") << dec("-2.345") << 2 << "-2.35"
                                            << "-2.35";
        QTest::newRow("negative to zero") << dec("-0.004") << 2 << "0"
                                          << "0.00";
        QTest::newRow("whole half") << dec("2.5") << 0 << "3"
                                    << "3";
        // The case that tells the rounding rules apart: adding a half and taking the floor would
        // give -2, and so would rounding to even.
        QTest::newRow("negative whole half") << dec("-2.5") << 0 << "-3"
                                             << "-3";
        QTest::newRow("padded") << dec("120.5") << 2 << "120.5"
                                << "120.50";
        QTest::newRow("no grouping") << dec("1234567.5") << 0 << "1234568"
                                     << "1234568";
        QTest::newRow("third") << ratio(1, 3) << 4 << "0.3333"
                               << "0.3333";
        QTest::newRow("two thirds") << ratio(2, 3) << 0 << "1"
                                    << "1";
        QTest::newRow("below half") << dec("0.49999") << 0 << "0"
                                    << "0";
        // A negative scale does not round to tens, which would make 10 out of 5.4; it counts as
        // scale 0.
        QTest::newRow("negative scale as zero") << dec("5.4") << -1 << "5"
                                                << "5";
    }
    void rounding() {
        QFETCH(Decimal, value);
        QFETCH(int, scale);
        QFETCH(QString, rounded);
        QFETCH(QString, fixed);
        QCOMPARE(money::toText(money::_roundHalfAwayFromZero(value, scale)), rounded);
        QCOMPARE(value.toFixed(scale), fixed);
    }

    void arithmeticIsExact() {
        QCOMPARE(dec("0.1") + dec("0.2"), dec("0.3"));
        // Holds only if the third is stored as a fraction. Any decimal cut of 1/3, times three,
        // stays short of 1.
        QCOMPARE(ratio(1, 3) * Decimal::fromInt(3), Decimal::fromInt(1));
        QCOMPARE(dec("7.5") - dec("10"), dec("-2.5"));
        QCOMPARE(dec("1.5") * dec("-2"), dec("-3"));
        QCOMPARE(-dec("1.5"), dec("-1.5"));
        QCOMPARE(dec("-1.5").abs(), dec("1.5"));
        QCOMPARE(dec("2.5").floor(), dec("2"));
        QCOMPARE(dec("-2.5").floor(), dec("-3"));
        QCOMPARE(dec("-3").floor(), dec("-3"));

        // A default Decimal starts at zero and can be added to directly. Ten additions of 0.1
        // reach exactly 1 here, while the same loop with doubles ends just below it.
        Decimal sum;
        for (int i = 0; i < 10; ++i)
            sum += dec("0.1");
        QCOMPARE(sum, Decimal::fromInt(1));
        sum -= dec("0.25");
        QCOMPARE(sum, dec("0.75"));
    }

    // Dividing by zero is a defined result in this type, even for 0 / 0. GMP's own rational
    // division traps on a zero divisor, so the check has to happen before GMP is called.
    void divisionByZeroGivesZero() {
        QCOMPARE(dec("5") / Decimal::zero(), Decimal::zero());
        QCOMPARE(dec("5") / dec("0.00"), Decimal::zero());
        QCOMPARE(Decimal::zero() / Decimal::zero(), Decimal::zero());
    }

    void equalValuesCompareEqual() {
        QCOMPARE(dec("2.50"), dec("2.5"));
        // mpq_class(2, 4) is not reduced by its constructor, and GMP's equality expects lowest
        // terms, so the fraction must be reduced to 1/2 on its way into Decimal.
        QCOMPARE(Decimal(mpq_class(2, 4)), dec("0.5"));
        QVERIFY(dec("0.1") < dec("0.10001"));
        QVERIFY(dec("-1") < Decimal::zero());
        QVERIFY(dec("-0.000").isZero());
        QVERIFY(!dec("0.0001").isZero());
        QCOMPARE(Decimal(), Decimal::zero());
    }

    // Guards value semantics: += on a copy must not reach the original through shared storage.
    void copiesAreIndependent() {
        const Decimal original = dec("1.5");
        Decimal copy = original;
        copy += Decimal::fromInt(1);
        QCOMPARE(original, dec("1.5"));
        QCOMPARE(copy, dec("2.5"));
    }

    // A finite expansion is written in full, however long, like the thirty decimals of 1e-30. An
    // endless one is rounded to fifteen significant digits, counted from the first nonzero digit:
    // 100/3 has two before the point and thirteen after.
    void text_data() {
        QTest::addColumn<Decimal>("value");
        QTest::addColumn<QString>("expected");

        QTest::newRow("zero") << Decimal::zero() << "0";
        QTest::newRow("whole") << dec("50.00") << "50";
        QTest::newRow("negative fraction") << dec("-0.25") << "-0.25";
        QTest::newRow("eighth") << ratio(1, 8) << "0.125";
        QTest::newRow("long finite expansion") << dec("1e-30") << "0." + digits('0', 29) + "1";
        QTest::newRow("third rounded") << ratio(1, 3) << "0.333333333333333";
        QTest::newRow("two thirds rounded") << ratio(2, 3) << "0.666666666666667";
        QTest::newRow("negative third") << ratio(-1, 3) << "-0.333333333333333";
        QTest::newRow("hundred thirds") << ratio(100, 3) << "33.3333333333333";
        // The quotient is 1428571428571428.57..., with sixteen digits before the point. Rounding
        // to fifteen significant digits reaches into the integer part, and a zero fills the last
        // place.
        QTest::newRow("large seventh") << ratio(10'000'000'000'000'000, 7) << "1428571428571430";
    }
    void text() {
        QFETCH(Decimal, value);
        QFETCH(QString, expected);
        QCOMPARE(money::toText(value), expected);
    }

    // Unlike toText, the JSON form limits finite fractions to fifteen significant digits as well:
    // 1234567890123.4567 becomes 1234567890123.46. Whole numbers are exempt, as the nineteen
    // digits of the largest qint64 show, but a fraction can round to a whole: 12345678901234567.8
    // ends as 12345678901234600.
    void jsonWriter_data() {
        QTest::addColumn<Decimal>("value");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("half") << dec("12.5") << QByteArray("12.5");
        QTest::newRow("tenth") << dec("0.1") << QByteArray("0.1");
        QTest::newRow("quarter") << dec("0.25") << QByteArray("0.25");
        QTest::newRow("cents") << dec("1234.56") << QByteArray("1234.56");
        QTest::newRow("negative") << dec("-3.5") << QByteArray("-3.5");
        QTest::newRow("whole") << dec("50") << QByteArray("50");
        QTest::newRow("whole with zeros") << dec("50.00") << QByteArray("50");
        QTest::newRow("negative zero") << dec("-0.0") << QByteArray("0");
        QTest::newRow("exact sum") << dec("0.1") + dec("0.2") << QByteArray("0.3");
        QTest::newRow("three decimals") << dec("999999999.995") << QByteArray("999999999.995");
        QTest::newRow("four decimals") << dec("1.0001") << QByteArray("1.0001");
        QTest::newRow("fifteen digits")
            << dec("123456789012.345") << QByteArray("123456789012.345");
        QTest::newRow("largest int64")
            << dec("9223372036854775807") << QByteArray("9223372036854775807");
        QTest::newRow("third") << ratio(1, 3) << QByteArray("0.333333333333333");
        QTest::newRow("more than fifteen digits")
            << dec("1234567890123.4567") << QByteArray("1234567890123.46");
        QTest::newRow("rounds to whole")
            << dec("12345678901234567.8") << QByteArray("12345678901234600");
    }
    void jsonWriter() {
        QFETCH(Decimal, value);
        QFETCH(QByteArray, written);

        // The dumped text is compared byte for byte, so 50 must not come out as 50.0 nor a large
        // number in exponent form.
        json::Value object = json::Value::object();
        object["a"] = money::toJson(value);
        QCOMPARE(QByteArray::fromStdString(object.dump()), "{\"a\":" + written + "}");
        // What the server reads back is the written decimal, not a binary neighbour of it.
        QCOMPARE(money::toText(money::toDecimal(object["a"])), QString::fromLatin1(written));
    }
};

// The moc file included after this has to stay in this source and below the class, because a class
// with Q_OBJECT declared in a .cpp file is visible nowhere else.
TENDAL_TEST_MAIN(TestMoney)
#include "tst_money.moc"
