/*
 * Checks the exact bytes the ESC/POS code produces for text, line wrapping and printer commands.
 * The table-driven tests call encode and wrap on their own, so a wrong character and a wrong line
 * break show up separately. The remaining tests chain calls on an EscPos and compare everything
 * collected in bytes(). A builder holds the init bytes from the moment it is made, so each of
 * those expectations begins with init. Byte strings are compared as spaced hex, which keeps a
 * failure readable.
 */
#include "services/printing/escpos.h"
#include "support/test_main.h"

#include <QtTest>

namespace {

// fromHex skips whatever is not a hex digit, so the blanks in the literals only group bytes. A
// mistyped letter is skipped in the same silent way and shifts the digits after it.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Code units as given, so control characters and lone surrogates can be written out.
QString units(std::initializer_list<char16_t> list) {
    // The length comes from the list and not from a terminator, so a 0x00 in the middle stays part
    // of the text. The cast relies on QChar being one 16-bit unit; QString copies the units, so
    // the list may end with the call.
    return QString(reinterpret_cast<const QChar*>(std::data(list)), qsizetype(list.size()));
}

// What a new builder holds before its first call. ESC @, the standard reset, comes first so that
// it cannot undo the settings sent after it.
const char* const init = "1b40 1c2e 1b7402";

} // namespace

class TestEscPos : public QObject {
    Q_OBJECT

private slots:
    void encode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("printable ASCII unchanged")
            << " !AZaz09~?" << false << hex("2021415a617a30397e3f");
        // One byte for each letter, á to a0 and ñ to a4. UTF-8 would send two for each.
        QTest::newRow("lower-case letters, code page 850")
            << "áéíóúüñ" << false << hex("a0 82 a1 a2 a3 81 a4");
        QTest::newRow("capital letters, code page 850")
            << "ÁÉÍÓÚÜÑ" << false << hex("b5 90 d6 e0 e9 9a a5");
        // With the code page none of the signs is lost: nine characters give nine bytes.
        QTest::newRow("signs, code page 850")
            << "¿¡«»ºª°×·" << false << hex("a8 ad ae af a7 a6 f8 9e fa");
        // Plain mode keeps the base letter and loses the accent, so ñ gives the same 6e as n.
        QTest::newRow("lower-case letters, plain")
            << "áéíóúüñ" << true << hex("61 65 69 6f 75 75 6e");
        QTest::newRow("capital letters, plain") << "ÁÉÍÓÚÜÑ" << true << hex("41 45 49 4f 55 55 4e");
        // ¿ and ¡ are dropped.
        QTest::newRow("signs, plain") << "¿¡«»ºª°×·" << true << hex("22 22 6f 61 6f 78 2d");
        // The ellipsis is the one sign here that grows: seven characters become nine bytes.
        // Lengths counted before encoding can therefore differ from what is printed.
        QTest::newRow("typographic signs outside the code page")
            << "\u201C\u201D\u2018\u2019\u2014\u2013\u2026" << false
            << hex("22 22 27 27 2d 2d 2e2e2e");
        QTest::newRow("typographic signs, plain") << "\u201C\u201D\u2018\u2019\u2014\u2013\u2026"
                                                  << true << hex("22 22 27 27 2d 2d 2e2e2e");
        QTest::newRow("em dash and a character in neither table")
            << "Niño — 1½" << false << hex("4e 69 a4 6f 20 2d 20 31 3f");
        QTest::newRow("em dash and a character in neither table, plain")
            << "Niño — 1½" << true << hex("4e 69 6e 6f 20 2d 20 31 3f");
        // A typed question mark and the fallback share the byte 3f, but ¿ keeps its own, a8.
        QTest::newRow("question marks") << "¿Sí?" << false << hex("a8 53 a1 3f");
        QTest::newRow("question marks, plain") << "¿Sí?" << true << hex("53 69 3f");
        // A full code page would print these; the ticket prints only the letters it knows.
        QTest::newRow("code page letters the ticket does not use")
            << "çÇ€" << false << hex("3f3f3f");
        // The emoji is two UTF-16 units but must give a single 3f, in step with wrap, which counts
        // it as one column.
        QTest::newRow("code point above U+FFFF") << "a😀b" << false << hex("61 3f 62");
        // Half a pair also gives one 3f, and the b after it must not be swallowed as the missing
        // half.
        QTest::newRow("lone surrogate") << units({u'a', 0xD800, u'b'}) << false << hex("61 3f 62");

        // Sent raw, ESC p would be a command to the printer. Only the control characters are
        // replaced; the letters p and B are ordinary text and stay.
        QTest::newRow("ESC p NUL of a typed name")
            << units({u'A', 0x1B, u'p', 0x00, u'B'}) << false << hex("41 3f 70 3f 42");
        // Plain mode replaces control characters too, not just accents.
        QTest::newRow("GS V and FS .")
            << units({0x1D, u'V', 0x1C, u'.'}) << true << hex("3f 56 3f 2e");
        QTest::newRow("tab becomes a blank")
            << units({u'a', u'\t', u'b'}) << false << hex("61 20 62");
        // A carriage return is a line end's first half, never a sign to print.
        QTest::newRow("line breaks and DEL")
            << units({u'\r', u'\n', 0x7F}) << false << hex("3f 3f");
        // Passed on as single bytes, these two would print as letters of code page 850.
        QTest::newRow("C1 control") << units({0x85, 0x9B}) << false << hex("3f 3f");
    }
    // encode does not break lines: a newline that reaches it comes out as 3f, so text has to be
    // split before it is encoded.
    void encode() {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QFETCH(QByteArray, expected);
        QCOMPARE(escpos::encode(text, plain).toHex(' '), expected.toHex(' '));
    }

    void wrap_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("indent");
        QTest::addColumn<QStringList>("expected");

        // 40 characters: "de" ends exactly at column 32, so it stays on the first line.
        QTest::newRow("customer line breaks after the last whole word")
            << "Cliente: Ana Lucía Rojas Vaca de la Cruz" << 32 << 2
            << QStringList{"Cliente: Ana Lucía Rojas Vaca de", "  la Cruz"};
        // With "Vacas" the line up to "de" would need 33 columns, so "de" moves down.
        QTest::newRow("one character too many moves the word")
            << "Cliente: Ana Lucía Rojas Vacas de la Cruz" << 32 << 2
            << QStringList{"Cliente: Ana Lucía Rojas Vacas", "  de la Cruz"};
        QTest::newRow("a line that fits stays whole")
            << "Cliente: Ana Lucía Rojas Vaca de la Cruz" << 48 << 2
            << QStringList{"Cliente: Ana Lucía Rojas Vaca de la Cruz"};
        // Later pieces lose the indent from their room: 70 is 32, then 28 (32 - 4), then 10.
        QTest::newRow("word longer than a line is cut hard")
            << QString(70, u'x') << 32 << 4
            << QStringList{QString(32, u'x'), "    " + QString(28, u'x'),
                           "    " + QString(10, u'x')};
        // 88 is 32 + 28 + 28, so the last piece ends exactly at the edge and must not leave an
        // empty line behind it.
        QTest::newRow("word cut into pieces that fill their lines")
            << QString(88, u'x') << 32 << 4
            << QStringList{QString(32, u'x'), "    " + QString(28, u'x'),
                           "    " + QString(28, u'x')};
        // The long word starts on a line of its own and does not fill up the rest after "ab". With
        // 14 columns beside the indent, 40 is cut into 14, 14 and 12.
        QTest::newRow("long word after a short one")
            << "ab " + QString(40, u'y') << 16 << 2
            << QStringList{"ab", "  " + QString(14, u'y'), "  " + QString(14, u'y'),
                           "  " + QString(12, u'y')};
        // Up to "queso" the line takes 30 columns, its four leading blanks included. " ×2" would
        // make it 33.
        QTest::newRow("leading blanks stay on the first line only")
            << "    + Sin cebolla, Extra queso ×2" << 32 << 6
            << QStringList{"    + Sin cebolla, Extra queso", "      ×2"};
        // The indent belongs to each line after the first of the whole text, not of each
        // paragraph.
        QTest::newRow("later paragraph starts with the indent")
            << "Primera línea\nSegunda" << 32 << 3 << QStringList{"Primera línea", "   Segunda"};
        // The empty line carries no indent, so no trailing blanks are printed.
        QTest::newRow("empty paragraph gives an empty line")
            << "a\n\nb" << 32 << 2 << QStringList{"a", "", "  b"};
        QTest::newRow("runs of blanks collapse") << "a   b  c " << 32 << 0 << QStringList{"a b c"};
        // Half of 10 is 5, so the indent of 8 is cut to 5. With 8, only two columns would be left
        // for words.
        QTest::newRow("indent never exceeds half a line")
            << "aaaa bbbb cccc" << 10 << 8 << QStringList{"aaaa bbbb", "     cccc"};
        QTest::newRow("empty text") << "" << 32 << 2 << QStringList{""};
        // Without a usable width the text comes back as it is: blanks are not collapsed and the
        // newline stays inside the one entry.
        QTest::newRow("width below 1 keeps the text")
            << "a  b\nc" << 0 << 2 << QStringList{"a  b\nc"};
        QTest::newRow("a code point above U+FFFF is one column")
            << "😀😀😀" << 2 << 0 << QStringList{"😀😀", "😀"};
    }
    void wrap() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, indent);
        QFETCH(QStringList, expected);
        QCOMPARE(escpos::wrap(text, width, indent), expected);
    }

    // Follows scale() as well as the bytes. It is the width factor alone: 2 after size(true,
    // false), back to 1 when only the height is doubled, and 1 again after size() without
    // arguments.
    void operationBytes() {
        EscPos out(32, false);
        QCOMPARE(out.bytes().toHex(' '), hex(init).toHex(' '));
        QCOMPARE(out.scale(), 1);
        out.center().left().bold(true).bold(false).size(true, false);
        QCOMPARE(out.scale(), 2);
        out.size(false, true);
        QCOMPARE(out.scale(), 1);
        out.size(true, true).size().feed().cut();
        QCOMPARE(out.scale(), 1);
        // In the 1d21 commands the upper digit of the last byte doubles the width and the lower
        // one the height: 10, 01, 11, then 00 for size(). feed() without an argument sends 04.
        const QByteArray expected = hex(init) + hex("1b6101 1b6100 1b4501 1b4500"
                                                    "1d2110 1d2101 1d2111 1d2100"
                                                    "1b6404 1d564200");
        QCOMPARE(out.bytes().toHex(' '), expected.toHex(' '));
    }

    // Double width halves the columns; double height alone keeps them.
    void sizeSetsTheColumns_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QByteArray>("wide");
        QTest::addColumn<QByteArray>("normal");
        // Double width leaves 16 columns. "Hamburguesa doble" needs 17, so "doble" moves down. At
        // 32 columns the 27 characters fit on one line.
        QTest::newRow("58 mm")
            << 32
            << hex("1d2111"
                   "2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 0a"
                   "48616d6275726775 657361 0a"          // Hamburguesa
                   "646f626c6520636f 6e20717565736f 0a") // doble con queso
            << hex("1d2101"
                   "2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 0a"
                   "48616d6275726775 65736120646f626c 6520636f6e207175 65736f 0a");
        // Double width leaves 24 columns: "Hamburguesa doble con" takes 21, and "queso" would make
        // it 27.
        QTest::newRow("80 mm")
            << 48
            << hex("1d2111"
                   "2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 0a"
                   "48616d6275726775 65736120646f626c 6520636f6e 0a" // Hamburguesa doble con
                   "717565736f 0a")                                  // queso
            << hex("1d2101"
                   "2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d"
                   "2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 0a"
                   "48616d6275726775 65736120646f626c 6520636f6e207175 65736f 0a");
    }
    void sizeSetsTheColumns() {
        QFETCH(int, columns);
        QFETCH(QByteArray, wide);
        QFETCH(QByteArray, normal);
        const QString text = QStringLiteral("Hamburguesa doble con queso");
        EscPos wideOut(columns, false);
        // size() has to come before rule() and text(), since both take their columns from the size
        // in force when they are called.
        wideOut.size(true, true).rule().text(text);
        QCOMPARE(wideOut.bytes().toHex(' '), (hex(init) + wide).toHex(' '));
        EscPos tallOut(columns, false);
        tallOut.size(false, true).rule().text(text);
        QCOMPARE(tallOut.bytes().toHex(' '), (hex(init) + normal).toHex(' '));
    }

    // A note typed on another system ends its lines in CR LF: the ticket breaks the lines and
    // prints no sign before each break.
    void windowsLineEndsPrintClean() {
        // A CR alone is dropped without breaking the line, so "cocido\rListo" prints as
        // "cocidoListo". Only the LF gives a 0a.
        EscPos out(32, true);
        out.text(QStringLiteral("Sin cebolla\r\nBien cocido\rListo"));
        QCOMPARE(
            out.bytes().toHex(' '),
            (hex(init) + hex("53696e20636562 6f6c6c61 0a 4269656e20636f6369646f 4c6973746f 0a"))
                .toHex(' '));
    }

    // Text goes through the encoder; the builder's own commands are never rewritten.
    void textIsEncodedCommandsAreNot() {
        // The same values appear on both sides here: the typed ESC and NUL turn into 3f, while the
        // ESC of bold() and the closing 00 of cut() go out untouched.
        EscPos out(32, true);
        out.bold(true).text(units({u'Ñ', 0x1B, u'p', 0x00, u'\t', u'x'})).cut();
        QCOMPARE(out.bytes().toHex(' '),
                 (hex(init) + hex("1b4501 4e 3f 70 3f 20 78 0a 1d564200")).toHex(' '));
    }
};

TENDAL_TEST_GUILESS_MAIN(TestEscPos)
#include "tst_escpos.moc"
