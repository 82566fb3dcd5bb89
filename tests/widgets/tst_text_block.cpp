/*
 * Checks how TextBlock breaks, cuts and sizes text, mainly through the lines that linesFor returns
 * for a given width. Each test function reads its rows from the _data function of the same name.
 * The wrapping and eliding checks compare measured widths instead of fixed line breaks, so they
 * are not tied to one font. That works only while measure gets the same font and figure style as
 * the block under test. Half a pixel of slack on either side absorbs rounding.
 */
#include "style/theme/tabular_figures.h"
#include "style/typography.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"

#include <QFontMetricsF>
#include <QtTest>

#include <cmath>

namespace {

// One UTF-16 unit long, so the eliding test can take it off again with chopped(1).
const QString ellipsis = QStringLiteral("…");

// Steps through the pool by 7, which shares no factor with its 12 words, so all twelve appear
// before one repeats: indexes 0, 7, 2, 9, 4 and so on. A pool size divisible by 7 would leave
// words out. Words are joined by single blanks, which the eliding test counts on.
QString sentence(int words) {
    static const QStringList pool = {
        QStringLiteral("venta"),       QStringLiteral("registrada"), QStringLiteral("en"),
        QStringLiteral("caja"),        QStringLiteral("con"),        QStringLiteral("pago"),
        QStringLiteral("electrónico"), QStringLiteral("del"),        QStringLiteral("cliente"),
        QStringLiteral("Ñusta"),       QStringLiteral("almacén"),    QStringLiteral("principal")};
    QStringList out;
    for (int i = 0; i < words; ++i)
        out << pool[(i * 7) % pool.size()];
    return out.join(QLatin1Char(' '));
}

// Plain font metrics would misjudge a tabular block, whose figures share one width, so that case
// goes through tabularAdvance.
qreal measure(const QFont& font, const QString& text, bool tabular = false) {
    return tabular ? theme::tabularAdvance(font, text)
                   : QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

class TestTextBlock : public QObject {
    Q_OBJECT

private slots:
    // Lines are filled greedily with whole words, each fits, and together they hold every word.
    void wrapsWholeWordsGreedily_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tabular");
        QTest::addColumn<qreal>("letterSpacing");
        QTest::newRow("a sentence") << sentence(40) << 200 << false << 0.0;
        QTest::newRow("narrow") << sentence(40) << 90 << false << 0.0;
        QTest::newRow("letter spacing") << sentence(40) << 200 << false << 1.2;
        // In a font with a narrow 1, plain metrics and equal-width figures can break these amounts
        // at different places.
        QTest::newRow("figures of equal width")
            << QStringLiteral("Bs 1.111,11 Bs 2.000,50 Bs 10,00 Bs 111.111,11 Bs 7,77 Bs 0,10")
            << 90 << true << 0.0;
        QTest::newRow("blanks collapse")
            << QStringLiteral("  venta   registrada  en    caja  ") << 400 << false << 0.0;
    }
    void wrapsWholeWordsGreedily() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, tabular);
        QFETCH(qreal, letterSpacing);
        TextBlock block(text);
        QFont font = typography::body.font();
        // The spacing is part of the font, so measure sees it too; 0.0 adds none.
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
        block.setFont(font);
        block.setTabular(tabular);

        const QStringList lines = block.linesFor(width);
        // Skipping empty parts gives the words without leading, trailing or doubled blanks, which
        // is the form the lines must have.
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A lost, repeated or reordered word shows up here, and so does a split one, since the
        // join would put a blank inside it.
        QCOMPARE(lines.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(measure(font, lines[i], tabular) <= width + 0.5, qPrintable(lines[i]));
            // Greedy filling means the first word of the next line could not have been pulled up.
            // The last line has no successor, so only its fit is checked.
            if (i + 1 < lines.size()) {
                const QString nextWord = lines[i + 1].section(QLatin1Char(' '), 0, 0);
                const QString longer = lines[i] + QLatin1Char(' ') + nextWord;
                QVERIFY2(measure(font, longer, tabular) > width - 0.5, qPrintable(lines[i]));
            }
        }
        // The total is rounded up once, not per line: three lines of 17.4 need 53 pixels, while
        // rounding each first would give 54.
        QCOMPARE(block.heightForWidth(width),
                 int(std::ceil(lines.size() * QFontMetricsF(font).lineSpacing())));
    }

    void breaksLinesAndWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // empty: only check the pieces
        QTest::newRow("paragraphs")
            << QStringLiteral("Total\nBs 10,00") << QStringList{"Total", "Bs 10,00"};
        QTest::newRow("empty paragraph")
            << QStringLiteral("Uno\n\nDos") << QStringList{"Uno", "", "Dos"};
        QTest::newRow("a word wider than the line")
            << (QStringLiteral("ab ") + QString(300, QLatin1Char('x')) + QStringLiteral(" cd"))
            << QStringList();
    }
    void breaksLinesAndWords() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TextBlock block(text);
        block.setFont(typography::body.font());
        const int width = 120;
        const QStringList lines = block.linesFor(width);
        // How many x fit on a line depends on the font, so the long word has no fixed list to
        // compare with and is checked by its properties below.
        if (!expected.isEmpty()) {
            QCOMPARE(lines, expected);
            return;
        }
        QVERIFY(lines.size() > 2);
        // The long word must begin on a new line, not fill up the one that holds "ab".
        QCOMPARE(lines.first(), QStringLiteral("ab"));
        // Pieces of a broken word are joined with nothing between them, so a dropped character or
        // an added hyphen would show. Blanks are removed on both sides because those at line
        // breaks are gone from the lines.
        QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(u' '));
        for (const QString& line : lines)
            QVERIFY2(measure(block.font(), line) <= width + 0.5, qPrintable(line));
    }

    // The last line allowed holds what follows it, cut with an ellipsis so that it fits.
    void elidesPastItsLastLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("maxLines");
        QTest::newRow("two lines of many") << sentence(60) << true << 2;
        QTest::newRow("one line of many") << sentence(60) << true << 1;
        QTest::newRow("one long line") << sentence(60) << false << 0;
        QTest::newRow("a long message") << sentence(300) << true << 3;
        QTest::newRow("one long word") << QString(2000, QLatin1Char('x')) << false << 0;
    }
    void elidesPastItsLastLine() {
        QFETCH(QString, text);
        QFETCH(bool, wrap);
        QFETCH(int, maxLines);
        TextBlock block(text);
        block.setFont(typography::body.font());
        block.setWrap(wrap);
        block.setMaxLines(maxLines);
        const int width = 150;

        const QStringList lines = block.linesFor(width);
        // The rows with wrapping off pass 0 lines and must still yield one, hence the lower bound
        // of 1.
        QCOMPARE(lines.size(), qMax(1, maxLines));
        TextBlock unlimited(text);
        unlimited.setFont(block.font());
        const QStringList whole = unlimited.linesFor(width);
        // Limiting the lines must not move the breaks before the last one. Without this guard a
        // maxLines of 0 would call mid(0, -1), which returns the whole list; with 1, both sides
        // are empty.
        if (wrap)
            QCOMPARE(lines.mid(0, maxLines - 1), whole.mid(0, maxLines - 1));
        const QString last = lines.last();
        QVERIFY(last.endsWith(ellipsis));
        QVERIFY(measure(block.font(), last) <= width + 0.5);
        const QString kept = last.chopped(1);
        // The cut must not leave a blank hanging before the ellipsis.
        QVERIFY(!kept.endsWith(u' '));
        // As much as fits: the next character, past a blank, would not.
        QStringList shown = lines;
        shown.last() = kept;
        // Index in the text of the first character not shown. It holds because the text has single
        // blanks, so the shown lines joined by blanks are a prefix of it, as the next check
        // confirms.
        const qsizetype end = shown.join(QLatin1Char(' ')).size();
        QVERIFY(text.startsWith(shown.join(QLatin1Char(' '))));
        const qsizetype next = text[end] == u' ' ? end + 1 : end;
        // Rebuilds the last line with one more visible character. If it kept "en caja" and the
        // text goes on with " con", next skips the blank and the result is "en caja c": 7 kept
        // characters, the blank and one more.
        const QString longer = text.mid(end - kept.size(), next - end + kept.size() + 1);
        QVERIFY(measure(block.font(), longer + ellipsis) > width - 0.5);
    }

    // A text laid out at the width it asks for stays on one line: a title beside a value
    // gets no more than that.
    void fitsOnOneLineAtItsOwnWidth_data() {
        QTest::addColumn<QString>("text");
        for (const char* text : {"Parlante JBL", "KP-58 BT", "Cocina USB", "MTP-II Impresora",
                                 "Impresora de comandas", "Salteñería El Prado"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void fitsOnOneLineAtItsOwnWidth() {
        QFETCH(QString, text);
        for (const typography::TextStyle& style :
             {typography::rowTitle, typography::body, typography::caption}) {
            TextBlock block(text);
            block.setTextStyle(style);
            // The hint must not fall short of the real text width, or the last word would drop to
            // a second line.
            QCOMPARE(block.linesFor(block.sizeHint().width()), QStringList{text});
        }
    }

    void aLineThatFitsIsNotElided_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("short") << QStringLiteral("Caja") << 1 << QStringList{"Caja"};
        // When paragraphs have to share the last allowed line, the line break between them becomes
        // a blank. With two lines allowed, as in the next row, each keeps its own.
        QTest::newRow("paragraphs that fit on the one line")
            << QStringLiteral("Caja\nuno") << 1 << QStringList{"Caja uno"};
        QTest::newRow("exactly the lines allowed")
            << QStringLiteral("Caja\nuno") << 2 << QStringList{"Caja", "uno"};
    }
    void aLineThatFitsIsNotElided() {
        QFETCH(QString, text);
        QFETCH(int, maxLines);
        QFETCH(QStringList, expected);
        TextBlock block(text);
        block.setFont(typography::body.font());
        block.setMaxLines(maxLines);
        QCOMPARE(block.linesFor(300), expected);
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
TENDAL_TEST_MAIN(TestTextBlock)
#include "tst_text_block.moc"
