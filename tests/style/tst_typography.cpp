/*
 * Compares the named text styles with fonts built directly from a size and a weight. The data
 * function lists one style per row with its expected numbers; the test function builds the
 * expected font through theme::uiFont and compares the two. Line height is checked as a plain
 * number on the style, because a QFont does not carry one.
 */
#include "style/theme/app_theme.h"
#include "style/typography.h"
#include "support/test_main.h"

#include <QtTest>

using typography::TextStyle;

Q_DECLARE_METATYPE(TextStyle)

// Each role gives exactly the font and line height the screens used before as raw numbers,
// and sets nothing more on the font that a widget's font would then stop inheriting.
class TestTypography : public QObject {
    Q_OBJECT
private slots:
    void rolesGiveTheFontsOfTheRawSizes_data() {
        QTest::addColumn<TextStyle>("style");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("lineHeight");
        QTest::addColumn<qreal>("letterSpacing");
        // Gives every value the exact type of its column, which QtTest requires: the literal 40
        // becomes a qreal and the weight an int. A line height or spacing left at 0 means the
        // style must set none.
        const auto row = [](const char* name, TextStyle style, qreal size, QFont::Weight weight,
                            qreal lineHeight = 0, qreal spacing = 0) {
            QTest::newRow(name) << style << size << int(weight) << lineHeight << spacing;
        };
        row("display large", typography::displayLarge, 40, QFont::DemiBold);
        row("headline", typography::headline, 26, QFont::DemiBold);
        row("title", typography::title, 22, QFont::DemiBold);
        row("heading", typography::heading, 18, QFont::DemiBold, 1.3);
        row("lead", typography::lead, 18, QFont::Normal);
        row("card title", typography::cardTitle, 17, QFont::DemiBold);
        row("body", typography::body, 15, QFont::Normal);
        // weighted must change the weight alone: the size 15 and the line height 1.3 are still
        // expected.
        row("strong row", typography::rowTitle.weighted(QFont::Medium), 15, QFont::Medium, 1.3);
        row("paragraph", typography::paragraph, 15, QFont::Normal, 1.4);
        row("message", typography::message, 15, QFont::Normal, 1.5);
        row("button", typography::button, 15, QFont::DemiBold, 1.2);
        row("option", typography::optionLabel, 14, QFont::Normal, 1.2);
        row("label", typography::label, 14, QFont::DemiBold);
        row("unchosen segment", typography::label.weighted(QFont::Medium), 14, QFont::Medium);
        // scaled acts on the size: 14 * 0.9 = 12.6, with weight and line height as in the "label"
        // row.
        row("segment at 90 %", typography::label.scaled(0.9), 14 * 0.9, QFont::DemiBold);
        row("tall option", typography::optionLabelTall, 12, QFont::Medium, 1.2);
        row("section header", typography::sectionHeader, 13, QFont::Medium);
        row("half pixel rounds up", typography::footnote, 12.5, QFont::Normal);
        row("section footer", typography::sectionFooter, 12.5, QFont::Normal, 1.4);
        row("note", typography::note, 12, QFont::Normal);
        // The 0 is the line height, passed only to reach the spacing of 1.2.
        row("eyebrow", typography::eyebrow, 11, QFont::DemiBold, 0, 1.2);
        row("screen heading", typography::screenHeading, 24, QFont::Bold);
        row("brand word", typography::brandWord, 64, QFont::DemiBold);
    }
    void rolesGiveTheFontsOfTheRawSizes() {
        QFETCH(TextStyle, style);
        QFETCH(qreal, size);
        QFETCH(int, weight);
        QFETCH(qreal, lineHeight);
        QFETCH(qreal, letterSpacing);
        // QCOMPARE on qreal allows a tiny relative difference, but against 0 only an exact 0
        // passes.
        QCOMPARE(style.lineHeight, lineHeight);
        // The size is handed over unrounded, 12.5 or 12.6 included, so any rounding in the
        // expected font is uiFont's own.
        QFont expected = theme::uiFont(size, QFont::Weight(weight));
        // Setting a spacing, even 0, marks it as set in the resolve mask, and the mask comparison
        // would then fail for styles that leave it alone.
        if (letterSpacing != 0)
            expected.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
        const QFont font = style.font();
        QCOMPARE(font, expected);
        // QFont's == ignores the resolve mask, so the set of explicitly chosen properties needs a
        // check of its own.
        QCOMPARE(font.resolveMask(), expected.resolveMask());
        QCOMPARE(font.letterSpacing(), expected.letterSpacing());
    }
};

TENDAL_TEST_MAIN(TestTypography)
#include "tst_typography.moc"
