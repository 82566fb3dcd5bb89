/*
 * Checks that the bundled text and icon fonts load and are the ones Qt really picks, and that the
 * text font's licence is readable from the resources. The fonts are registered once in
 * initTestCase(), since the later tests look them up by family. The cart icon is also painted and
 * its dark pixels counted.
 */
#include "style/fonts.h"
#include "style/icons.h"
#include "support/test_main.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QtTest>

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(fonts::registerAppFonts()); }

    void poppinsLoads() {
        QVERIFY(QFontDatabase::families().contains(fonts::uiFamily));
        QFont font(fonts::uiFamily);
        font.setPixelSize(14);
        // QFontInfo reports the font that was matched, so a silent fallback to another family
        // fails here.
        QCOMPARE(QFontInfo(font).family(), fonts::uiFamily);
        QVERIFY(QFontDatabase::styles(fonts::uiFamily).size() >= 2); // regular and semi-bold
    }

    void iconFontDrawsTheCartGlyph() {
        const QFont font = fonts::iconFont(48);
        QVERIFY(QFontInfo(font).family().compare(fonts::iconFamily, Qt::CaseInsensitive) == 0);
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.supportsCharacter(icons::shoppingCart));

        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(image.rect(), Qt::AlignCenter, fonts::iconText(icons::shoppingCart));
        }
        int dark = 0;
        // Each comparison adds 0 or 1, so dark counts pixels, out of 4096.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        QVERIFY2(dark > 50, "the glyph drew almost nothing");
    }

    void poppinsLicenceTextIsAnAsset() {
        QFile licence(QStringLiteral(":/assets/fonts/OFL-Poppins.txt"));
        QVERIFY(licence.open(QIODevice::ReadOnly));
        QVERIFY(licence.readAll().contains("SIL OPEN FONT LICENSE"));
    }
};

TENDAL_TEST_MAIN(TestFonts)
#include "tst_fonts.moc"
