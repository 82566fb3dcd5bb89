/*
 * Checks the QR codes both by reading them back and by measuring their pixels. painted() encodes a
 * text and draws it into a picture at a given screen scale; the tests then pass that picture to a
 * reader or scan it for module size, margins and centring. The last tests cover texts that have no
 * code, and the widget, whose grabbed picture must follow each change of its text.
 */
#include "style/qr_code.h"
#include "support/picture_files.h"
#include "support/test_main.h"
#include "widgets/basics/qr_code_view.h"

#include <QPainter>
#include <QtTest>

#include <optional>

namespace {

// The code painted in a square of `side` logical pixels at the given screen scale.
QImage painted(const QString& text, int side, qreal scale) {
    // The picture is sized in device pixels while the painter works in logical ones: 168 at a
    // scale of 1.5 gives 252 pixels a side.
    QImage picture(qRound(side * scale), qRound(side * scale), QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    // Red belongs to no code, so any pixel that paint() leaves out shows up in the scan; a text
    // without a code leaves the picture wholly red.
    picture.fill(Qt::red);
    const std::optional<qr_code::Matrix> matrix = qr_code::encode(text);
    if (matrix) {
        QPainter painter(&picture);
        qr_code::paint(painter, QRectF(0, 0, side, side), *matrix);
    }
    return picture;
}

bool isDark(const QImage& picture, int x, int y) {
    return qGray(picture.pixel(x, y)) < 128;
}

} // namespace

class TestQrCode : public QObject {
    Q_OBJECT

private slots:
    void aPaintedCodeReadsBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("scale");
        const QString menu = QStringLiteral("https://tendal.bo/m/demo");
        QTest::newRow("menu page") << menu << 220 << 1.0;
        QTest::newRow("store page") << menu << 168 << 1.0;
        QTest::newRow("shared picture") << menu << 1024 << 1.0;
        QTest::newRow("fractional screen scale") << menu << 168 << 1.5;
        QTest::newRow("double screen scale") << menu << 220 << 2.0;
        QTest::newRow("accents and a query")
            << QStringLiteral("https://tendal.bo/tienda/café-ñandú?ref=qr&mesa=12") << 220 << 1.0;
    }
    void aPaintedCodeReadsBack() {
        QFETCH(QString, text);
        QFETCH(int, side);
        QFETCH(qreal, scale);
        QCOMPARE(support::readQrCode(painted(text, side, scale)), std::optional<QString>(text));
    }

    void modulesAreWholePixelsInsideAQuietZone_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("168") << 168 << 1.0;
        QTest::newRow("220") << 220 << 1.0;
        QTest::newRow("1024") << 1024 << 1.0;
        QTest::newRow("168 at 1.5") << 168 << 1.5;
    }
    void modulesAreWholePixelsInsideAQuietZone() {
        QFETCH(int, side);
        QFETCH(qreal, scale);
        const QImage picture = painted(QStringLiteral("https://tendal.bo/m/demo"), side, scale);
        // No grey edges, and the whole square is painted (no red left).
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (pixel != qRgb(0, 0, 0) && pixel != qRgb(255, 255, 255))
                    QFAIL(qPrintable(
                        QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(pixel, 0, 16)));
            }
        // The top-left finder pattern begins with a dark run of seven modules.
        int top = -1, left = -1;
        // The break leaves just the current row; the check on top ends the outer loop.
        for (int y = 0; y < picture.height() && top < 0; ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (isDark(picture, x, y)) {
                    top = y;
                    left = x;
                    break;
                }
        QVERIFY(top >= 0);
        int run = 0;
        // The light ring around the finder pattern ends the run, so it spans exactly seven
        // modules.
        while (left + run < picture.width() && isDark(picture, left + run, top))
            ++run;
        // With whole-pixel modules the run divides by seven: 35 pixels mean modules of 5.
        QCOMPARE(run % 7, 0);
        const int module = run / 7;
        // The top row also crosses the top-right finder pattern, which ends at the code's edge, so
        // the last dark pixel of this row is the right side of the whole code.
        int right = picture.width() - 1;
        while (!isDark(picture, right, top))
            --right;
        // quietZone counts modules, so it is multiplied by the module size to compare it with a
        // margin in pixels.
        QVERIFY(left >= qr_code::quietZone * module);
        QVERIFY(top >= qr_code::quietZone * module);
        QVERIFY(picture.width() - 1 - right >= qr_code::quietZone * module);
        // Centred to the pixel.
        QVERIFY(qAbs(left - (picture.width() - 1 - right)) <= 1);
    }

    void textsWithoutACodeGiveNone_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // The largest QR version holds 2953 bytes, well below these 8000 letters.
        QTest::newRow("too long for any version") << QString(8000, QLatin1Char('a'));
    }
    void textsWithoutACodeGiveNone() {
        QFETCH(QString, text);
        QVERIFY(!qr_code::encode(text));
    }

    void theViewShowsTheCodeOfItsText() {
        QrCodeView view(QStringLiteral("https://tendal.bo/m/demo"), 220);
        QCOMPARE(view.size(), QSize(220, 220));
        QVERIFY(view.hasCode());
        QCOMPARE(support::readQrCode(view.grab().toImage()),
                 std::optional<QString>(QStringLiteral("https://tendal.bo/m/demo")));

        view.setText(QStringLiteral("https://tendal.bo/tienda/demo"));
        QCOMPARE(support::readQrCode(view.grab().toImage()),
                 std::optional<QString>(QStringLiteral("https://tendal.bo/tienda/demo")));

        view.setText(QString());
        QVERIFY(!view.hasCode());
        // A fixed opaque format makes the pixel comparable with qRgb(); (110, 110) is the middle
        // of the view, where a code would have been drawn.
        const QImage blank = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(blank.pixel(110, 110), qRgb(255, 255, 255));
        QVERIFY(!support::readQrCode(blank));
    }
};

TENDAL_TEST_MAIN(TestQrCode)
#include "tst_qr_code.moc"
