#include "style/fonts.h"
#include "style/icons.h"
#include "support/test_main.h"

#include <QFontMetrics>
#include <QRawFont>
#include <QtTest>

// The generated names must point at glyphs the bundled icon font really draws.
class TestIcons : public QObject {
    Q_OBJECT
private slots:
    void namedIconsAreInTheFont_data() {
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<bool>("inFont");
        QTest::newRow("calendar") << uint(icons::calendar) << true;
        QTest::newRow("shopping cart") << uint(icons::shoppingCart) << true;
        QTest::newRow("chevron right") << uint(icons::chevronRight) << true;
        QTest::newRow("wifi off") << uint(icons::wifiOff) << true;
        QTest::newRow("an alias names the same glyph") << uint(icons::alertCircle) << true;
        QTest::newRow("two numbers kept apart") << uint(icons::arrowDown0_1) << true;
        QTest::newRow("a keyword renamed") << uint(icons::delete_) << true;
        // Listed in the package's other table (codepoints.json) though the font dropped it:
        // the check below can tell a missing glyph.
        QTest::newRow("a dropped brand icon") << 0xE0E6u << false;
    }
    void namedIconsAreInTheFont() {
        QFETCH(uint, codePoint);
        QFETCH(bool, inFont);
        const QFont font = fonts::iconFont(24);
        QCOMPARE(QRawFont::fromFont(font).supportsCharacter(char32_t(codePoint)), inFont);
        QCOMPARE(QFontMetrics(font).inFontUcs4(codePoint), inFont);
    }

    void aliasesShareACodePoint() {
        QCOMPARE(icons::alertCircle, icons::circleAlert);
        QVERIFY(icons::arrowDown0_1 != icons::arrowDown10);
    }
};

TENDAL_TEST_MAIN(TestIcons)
#include "tst_icons.moc"
