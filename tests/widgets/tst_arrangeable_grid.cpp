// The arrangeable grid: a long press lifts a card, a drop on another card asks for that move,
// the edge scroller follows the pointer, and the keys and accessibility tools move a card by one.
#include "support/manual_timers.h"
#include "support/test_main.h"
#include "widgets/lists/arrangeable_product_grid.h"
#include "widgets/lists/item_view.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Move = std::pair<qint64, qint64>;

std::vector<ArrangeableProductGrid::Card> cards(int count) {
    std::vector<ArrangeableProductGrid::Card> made;
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("Producto %1").arg(i);
        made.push_back({i * 10, name, ItemLook{.title = name, .value = QStringLiteral("Bs 5,00")}});
    }
    return made;
}

} // namespace

class TestArrangeableGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    std::unique_ptr<support::ManualTimers> timers;
    ArrangeableProductGrid* grid = nullptr;
    std::vector<Move> moves;

    bool open(int count, QSize size = {390, 700}) {
        timers = std::make_unique<support::ManualTimers>();
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        grid = new ArrangeableProductGrid(
            [this](qint64 dragged, qint64 target) { moves.emplace_back(dragged, target); });
        grid->setCards(cards(count));
        column->addWidget(grid);
        window->resize(size);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    QWidget* cardsViewport() const { return grid->view()->viewport(); }

    QPoint centreOf(int row) const {
        ItemView* view = grid->view();
        return view->cardRect(view->visualRect(view->model()->index(row, 0))).center();
    }

    void moveTo(QPoint at) {
        QWidget* target = cardsViewport();
        QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    }

    void lift(int row) {
        QTest::mousePress(cardsViewport(), Qt::LeftButton, {}, centreOf(row));
        timers->fire(std::chrono::milliseconds(ArrangeableProductGrid::longPressMs));
    }

    QAccessibleInterface* cell(int row) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid->view());
        return list ? list->child(row) : nullptr;
    }

private slots:
    void cleanup() {
        moves.clear();
        window.reset();
        timers.reset();
    }

    // The drop names the card lifted and the card under the pointer; its own place is refused.
    void aDropAsksForTheMove_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("onto");
        QTest::addColumn<bool>("asked");
        QTest::newRow("the fifth onto the second") << 4 << 1 << true;
        QTest::newRow("the second onto the fifth") << 1 << 4 << true;
        QTest::newRow("onto its own place") << 2 << 2 << false;
    }
    void aDropAsksForTheMove() {
        QFETCH(int, from);
        QFETCH(int, onto);
        QFETCH(bool, asked);
        QVERIFY(open(8));
        lift(from);
        QCOMPARE(grid->dragged(), std::optional<qint64>((from + 1) * 10));
        moveTo(centreOf(onto));
        QCOMPARE(grid->dropTarget().has_value(), asked);
        QTest::mouseRelease(cardsViewport(), Qt::LeftButton, {}, centreOf(onto));
        QVERIFY(!grid->dragged());
        QVERIFY(!grid->dropTarget());
        QVERIFY(!grid->view()->pressedIndex().isValid());
        const std::vector<Move> expected =
            asked ? std::vector<Move>{{(from + 1) * 10, (onto + 1) * 10}} : std::vector<Move>{};
        QCOMPARE(moves, expected);
    }

    // A press that moves off before the long press is over, or a press while moves are off,
    // lifts nothing.
    void onlyALongStillPressLifts_data() {
        QTest::addColumn<bool>("slips");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("a slip") << true << true;
        QTest::newRow("while saving") << false << false;
    }
    void onlyALongStillPressLifts() {
        QFETCH(bool, slips);
        QFETCH(bool, enabled);
        QVERIFY(open(6));
        grid->setMovesEnabled(enabled);
        QTest::mousePress(cardsViewport(), Qt::LeftButton, {}, centreOf(0));
        if (slips)
            moveTo(centreOf(0) + QPoint(0, 40));
        timers->fire(std::chrono::milliseconds(ArrangeableProductGrid::longPressMs));
        QVERIFY(!grid->dragged());
        moveTo(centreOf(3));
        QTest::mouseRelease(cardsViewport(), Qt::LeftButton, {}, centreOf(3));
        QVERIFY(moves.empty());
    }

    // Escape puts a lifted card back: the release then asks for nothing.
    void escapePutsTheCardBack() {
        QVERIFY(open(6));
        lift(0);
        moveTo(centreOf(2));
        QVERIFY(grid->dropTarget());
        QTest::keyClick(grid->view(), Qt::Key_Escape);
        QVERIFY(!grid->dragged());
        QVERIFY(!grid->dropTarget());
        QTest::mouseRelease(cardsViewport(), Qt::LeftButton, {}, centreOf(2));
        QVERIFY(moves.empty());
    }

    // A card held past the shown bottom scrolls the grid down until the end or the release.
    void aCardNearTheBottomScrollsTheGrid() {
        QVERIFY(open(40, {390, 500}));
        QScrollBar* bar = grid->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        lift(0);
        const QPoint bottom =
            cardsViewport()->mapFrom(grid->viewport(), QPoint(60, grid->viewport()->height() - 10));
        moveTo(bottom);
        QVERIFY(grid->autoScrolling());
        const std::chrono::milliseconds tick(ArrangeableProductGrid::autoScrollMs);
        timers->fire(tick);
        const int once = bar->value();
        QVERIFY(once > 0);
        timers->fire(tick);
        QVERIFY(bar->value() > once);
        for (int i = 0; i < 200 && grid->autoScrolling(); ++i)
            timers->fire(tick);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(!grid->autoScrolling());

        // Back up, then let go: the scrolling stops with the drag.
        moveTo(cardsViewport()->mapFrom(grid->viewport(), QPoint(60, 5)));
        QVERIFY(grid->autoScrolling());
        QTest::mouseRelease(cardsViewport(), Qt::LeftButton, {},
                            cardsViewport()->mapFrom(grid->viewport(), QPoint(60, 5)));
        QVERIFY(!grid->autoScrolling());
    }

    // Each card reads its name and place; it moves one place earlier or later where there is
    // one, and not at all while moves are off.
    void accessibilityMovesACardByOne() {
        QVERIFY(open(3));
        QCOMPARE(cell(0)->text(QAccessible::Name), QStringLiteral("Producto 1, posición 1"));
        QCOMPARE(cell(2)->text(QAccessible::Name), QStringLiteral("Producto 3, posición 3"));
        const QString later = QAccessibleActionInterface::increaseAction();
        const QString earlier = QAccessibleActionInterface::decreaseAction();
        QCOMPARE(cell(0)->actionInterface()->actionNames(), QStringList{later});
        QCOMPARE(cell(1)->actionInterface()->actionNames(), (QStringList{later, earlier}));
        QCOMPARE(cell(2)->actionInterface()->actionNames(), QStringList{earlier});
        cell(1)->actionInterface()->doAction(later);
        cell(1)->actionInterface()->doAction(earlier);
        QCOMPARE(moves, (std::vector<Move>{{20, 30}, {20, 10}}));
        grid->setMovesEnabled(false);
        QVERIFY(cell(1)->actionInterface()->actionNames().isEmpty());
        cell(1)->actionInterface()->doAction(later);
        QCOMPARE(moves.size(), size_t(2));
    }

    // Ctrl with an arrow moves the current card; the card keeps the keyboard at its new place.
    void theKeysMoveTheCurrentCard() {
        QVERIFY(open(8, {390, 700}));
        // The caller answers each move with the new order, as the editor does.
        std::vector<ArrangeableProductGrid::Card> order = cards(8);
        moves.clear();
        ItemView* view = grid->view();
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(view->model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(moves, (std::vector<Move>{{20, 30}}));
        std::swap(order[1], order[2]);
        grid->setCards(order);
        QCOMPARE(view->currentIndex().row(), 2);
        QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(moves.back(), Move(20, order[size_t(2 + view->columnCount())].id));
        QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(moves.back(), Move(20, order[1].id));
        // Plain arrows still walk the cards.
        const size_t before = moves.size();
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->currentIndex().row(), 3);
        QCOMPARE(moves.size(), before);
    }
};

TENDAL_TEST_MAIN(TestArrangeableGrid)
#include "tst_arrangeable_grid.moc"
