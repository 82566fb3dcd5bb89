/*
 * Checks how content and modals adapt to the room they get. A list view keeps its column at 760
 * pixels or less by widening its side padding, and AdaptiveModals derives dialog widths and the
 * look of sheets from a window size. Slots ending in _data supply rows of sizes and expected
 * results to the slot they are named after.
 */
#include "support/test_main.h"
#include "widgets/lists/readable_list_view.h"
#include "widgets/sheets/adaptive_modals.h"

#include <QLabel>
#include <QtTest>

class TestReadableModals : public QObject {
    Q_OBJECT
private slots:
    void readablePadding_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QMarginsF>("base");
        QTest::addColumn<QMargins>("padding");
        // The side padding is the larger of the base and half of what exceeds 760: (1200 - 760) /
        // 2 = 220. Top and bottom keep the base.
        QTest::newRow("1200 wide")
            << 1200 << QMarginsF(16, 12, 16, 32) << QMargins(220, 12, 220, 32);
        QTest::newRow("700 wide") << 700 << QMarginsF(16, 12, 16, 32) << QMargins(16, 12, 16, 32);
        // The limit case: 792 - 2 * 16 is exactly 760, so both ways of getting the padding give
        // 16.
        QTest::newRow("just readable")
            << 792 << QMarginsF(16, 12, 16, 32) << QMargins(16, 12, 16, 32);
        QTest::newRow("other base")
            << 1200 << QMarginsF(16, 8, 16, 24) << QMargins(220, 8, 220, 24);
    }

    void readablePadding() {
        QFETCH(int, width);
        QFETCH(QMarginsF, base);
        QFETCH(QMargins, padding);
        auto* first = new QLabel(QStringLiteral("Ventas"));
        ReadableListView view({first, new QLabel(QStringLiteral("Gastos"))}, base);
        view.resize(width, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.contentPadding(), padding);
        QCOMPARE(first->width(), width - padding.left() - padding.right());
        // mapTo() needs the view to be an ancestor of the label, which was made without a parent.
        QCOMPARE(first->mapTo(&view, QPoint(0, 0)).x(), padding.left());
    }

    void paddingFollowsAResize() {
        ReadableListView view({new QLabel(QStringLiteral("Ventas"))}, QMarginsF(16, 12, 16, 32));
        view.resize(700, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.resize(1200, 400);
        QTRY_COMPARE(view.contentPadding().left(), 220);
    }

    void dialogWidths_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<qreal>("dialog");
        // Up to 432 the dialog is the window less 32, so 300 gives 268; beyond that it stays at
        // 400.
        QTest::newRow("300") << 300 << 268.0;
        QTest::newRow("432") << 432 << 400.0;
        QTest::newRow("1280") << 1280 << 400.0;
    }

    void dialogWidths() {
        QFETCH(int, window);
        QFETCH(qreal, dialog);
        auto* page = new QLabel(QStringLiteral("Página"));
        AdaptiveModals modals(page);
        // The window is not shown, so no resize event arrives and the rules must follow from the
        // size alone.
        modals.resize(window, 700);
        const auto rules = AdaptiveModals::rulesOf(page);
        QVERIFY(rules);
        QCOMPARE(rules->dialogMaxWidth, dialog);
    }

    void sheetsBecomeCardsFrom600() {
        const ModalRules narrow = AdaptiveModals::rulesFor(QSizeF(599, 800));
        QVERIFY(!narrow.sheetsAreCards());
        QVERIFY(!narrow.sheetShadow);

        const ModalRules wide = AdaptiveModals::rulesFor(QSizeF(600, 800));
        QVERIFY(wide.sheetsAreCards());
        QCOMPARE(wide.sheetConstraints->maxWidth, std::optional<qreal>(560));
        // Nine tenths of the height of 800.
        QCOMPARE(wide.sheetConstraints->maxHeight, 720.0);
        QCOMPARE(*wide.sheetCornerRadius, 28.0);
        QCOMPARE(wide.sheetShadow->color, QColor::fromRgba(0x33000000));
        QCOMPARE(wide.sheetShadow->offset, QPointF(0, 16));
        QCOMPARE(wide.sheetShadow->blurRadius, 40.0);
    }

    void noRulesOutsideAnAdaptiveModals() {
        QLabel alone(QStringLiteral("Sola"));
        QVERIFY(!AdaptiveModals::rulesOf(&alone));
    }
};

TENDAL_TEST_MAIN(TestReadableModals)
#include "tst_readable_modals.moc"
