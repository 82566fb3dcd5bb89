#include "style/theme/app_theme.h"
#include "support/test_main.h"
#include "widgets/basics/fading_text.h"

#include <QPainter>
#include <QtTest>

class TestFadingText : public QObject {
    Q_OBJECT

    // The strongest ink in a column of the picture.
    static int inkIn(const QImage& image, int x) {
        int strongest = 0;
        for (int y = 0; y < image.height(); ++y)
            strongest = qMax(strongest, qAlpha(image.pixel(x, y)));
        return strongest;
    }

private slots:
    void theEndFadesOutAndNothingSpillsPastTheArea_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("standard screen") << 1.0;
        QTest::newRow("dense screen") << 2.0;
    }
    void theEndFadesOutAndNothingSpillsPastTheArea() {
        QFETCH(qreal, ratio);
        QImage canvas(QSize(200, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::transparent);
        {
            QPainter painter(&canvas);
            const QString text(QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMM"));
            paintFadingText(painter, QRectF(20, 5, 120, 30), 22, text,
                            theme::uiFont(16, QFont::DemiBold), Qt::black, 18);
        }
        const auto at = [&](qreal x) { return inkIn(canvas, qRound(x * ratio)); };
        QVERIFY(at(30) > 200);     // full ink at the start
        QVERIFY(at(131) < at(30)); // fading towards the end
        QVERIFY(at(139.5) < 40);   // next to nothing at the very end
        QCOMPARE(at(145), 0);      // nothing past the area
        QCOMPARE(at(10), 0);       // nor before it
    }
};

TENDAL_TEST_MAIN(TestFadingText)
#include "tst_fading_text.moc"
