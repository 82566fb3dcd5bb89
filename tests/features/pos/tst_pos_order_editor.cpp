// The counter's order editor: how a move rearranges the products, with and without a category,
// a real long-press drag saved to the server, the states of its buttons, and its pictures.
#include "features/pos/pos_order_editor.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/manual_timers.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/lists/arrangeable_product_grid.h"
#include "widgets/lists/item_view.h"

#include <QtTest>

#include <memory>

using fixtures::AccountWorld;
using support::Answer;

namespace {

// Products 1 to n; the category of each is its letter in `categories` ("AABA"), none past it.
std::vector<Product> products(int count, const QString& categories = QString()) {
    std::vector<Product> made;
    for (int i = 1; i <= count; ++i) {
        json::Value p = json::Value::object();
        p["id"] = i;
        p["name"] = QStringLiteral("Producto %1").arg(i).toStdString();
        p["code"] = QStringLiteral("P-%1").arg(i).toStdString();
        p["price"] = "10.50";
        if (i <= categories.size()) {
            p["category"] = json::Value::object();
            p["category"]["name"] =
                QStringLiteral("Categoría %1").arg(categories[i - 1]).toStdString();
        }
        made.push_back(Product::fromJson(p));
    }
    return made;
}

QList<qint64> idsOf(const std::vector<Product>& list) {
    QList<qint64> ids;
    for (const Product& p : list)
        ids << p.id();
    return ids;
}

QList<qint64> sentIds(const support::FakeServer& server) {
    const QList<support::RecordedRequest> sent = server.requestsTo("PATCH", "/products/pos-order");
    QList<qint64> ids;
    if (sent.isEmpty())
        return {-1};
    for (const json::Value& id : sent.last().body["ids"])
        ids << id.get<qint64>();
    return ids;
}

} // namespace

class TestPosOrderEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    std::shared_ptr<connectivity::ManualSource> network;
    std::unique_ptr<support::ManualTimers> timers;
    QPointer<PosOrderEditor> editor;
    int cancelled = 0;
    int saved = 0;

    PosOrderEditor* open(PosCatalog catalog, QSize window = {390, 844}) {
        timers = std::make_unique<support::ManualTimers>();
        network = std::make_shared<connectivity::ManualSource>();
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.window = window;
        setup.connectivity = network;
        if (!world->start(setup))
            return nullptr;
        editor = new PosOrderEditor(
            std::move(catalog), QStringLiteral("BOB"), [this] { ++cancelled; }, [this] { ++saved; },
            world->container());
        world->setPage(editor);
        return editor;
    }

    QPoint centreOf(int row) const {
        ItemView* view = editor->grid()->view();
        return view->cardRect(view->visualRect(view->model()->index(row, 0))).center();
    }

    QWidget* cards() const { return editor->grid()->view()->viewport(); }

    // A long press that lifts the card.
    void hold(int row) {
        // The layout a new filter or window asked for, before the cards are aimed at.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QTest::mousePress(cards(), Qt::LeftButton, {}, centreOf(row));
        timers->fire(std::chrono::milliseconds(ArrangeableProductGrid::longPressMs));
    }

    void moveTo(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, cards()->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cards(), &move);
    }

    // A long press on one card, a move onto the other, and the release there.
    void drag(int from, int onto) {
        hold(from);
        const QPoint at = centreOf(onto);
        moveTo(at);
        QTest::mouseRelease(cards(), Qt::LeftButton, {}, at);
    }

private slots:
    void cleanup() {
        delete editor;
        QCoreApplication::processEvents();
        world.reset();
        timers.reset();
        cancelled = saved = 0;
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // The dragged product takes the target's place; those between shift by one; a category
    // rearranges only its own products, the others keep their places in the whole list.
    void aMoveRearrangesTheProducts_data() {
        QTest::addColumn<QString>("categories");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<qint64>("dragged");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<QList<qint64>>("order");
        const QList<qint64> same{1, 2, 3, 4, 5, 6};
        QTest::newRow("the fifth onto the second")
            << ""
            << "" << 5LL << 2LL << QList<qint64>{1, 5, 2, 3, 4, 6};
        QTest::newRow("the second onto the fifth")
            << ""
            << "" << 2LL << 5LL << QList<qint64>{1, 3, 4, 5, 2, 6};
        QTest::newRow("a category's third onto its first")
            << "ABABAB"
            << "A" << 5LL << 1LL << QList<qint64>{5, 2, 1, 4, 3, 6};
        QTest::newRow("onto itself") << ""
                                     << "" << 3LL << 3LL << same;
        QTest::newRow("a product outside the category") << "AABBAA"
                                                        << "A" << 3LL << 1LL << same;
    }
    void aMoveRearrangesTheProducts() {
        QFETCH(QString, categories);
        QFETCH(QString, filter);
        QFETCH(qint64, dragged);
        QFETCH(qint64, target);
        QFETCH(QList<qint64>, order);
        std::vector<Product> list = products(6, categories);
        const std::optional<QString> category =
            filter.isEmpty() ? std::nullopt : std::optional(QStringLiteral("Categoría ") + filter);
        const bool moved = pos_order_editor::detail::reorder(list, category, dragged, target);
        QCOMPARE(moved, order != QList<qint64>({1, 2, 3, 4, 5, 6}));
        QCOMPARE(idsOf(list), order);
    }

    // A long press lifts the fifth card, the drop on the second moves it there, and the save
    // sends the whole order, reloads the catalogs, says so and leaves.
    void aDraggedCardIsSavedInItsNewPlace() {
        QVERIFY(open(PosCatalog{products(8), true}));
        world->server.on("PATCH", "/products/pos-order", Answer::json(200, {}));
        world->server.on(
            "GET", "/products",
            Answer::json(200,
                         support::parse("{'data': [], 'total': 0, 'page': 1, 'pageCount': 1}")));
        // A warehouse's catalog somebody watches reloads after the save.
        state::Subscription watching =
            world->container().listen(pos_data::posCatalogProvider(1), [](const auto&) {});
        QTRY_COMPARE(world->server.count("GET", "/products"), 1);
        QVERIFY(!editor->saveButton()->isEnabled());
        drag(4, 1);
        QCOMPARE(idsOf(editor->products()), (QList<qint64>{1, 5, 2, 3, 4, 6, 7, 8}));
        QVERIFY(editor->changed());
        QCOMPARE(editor->grid()->cards()[1].id, 5);
        QVERIFY(editor->saveButton()->isEnabled());
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(saved, 1);
        QCOMPARE(sentIds(world->server), (QList<qint64>{1, 5, 2, 3, 4, 6, 7, 8}));
        QCOMPARE(world->toast(), QStringLiteral("Así queda el mostrador"));
        QCOMPARE(world->toastDescription(), QStringLiteral("El orden también se verá en la web."));
        QTRY_COMPARE(world->server.count("GET", "/products"), 2);
        QCOMPARE(cancelled, 0);
    }

    // While the save runs nothing moves and nothing is pressed twice; a refusal says why and
    // keeps the edited order to save again.
    void aFailedSaveKeepsTheOrder() {
        QVERIFY(open(PosCatalog{products(4, "AABB"), true}));
        Answer slow = Answer::json(422, support::parse("{'message': 'El orden no es válido.'}"));
        slow.delayMs = 200;
        world->server.on("PATCH", "/products/pos-order", slow);
        drag(3, 0);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QVERIFY(editor->saving());
        QCOMPARE(editor->saveButton()->text(), QStringLiteral("Guardando…"));
        QVERIFY(!editor->saveButton()->isEnabled());
        QVERIFY(!editor->cancelButton()->isEnabled());
        QVERIFY(!editor->chips()->isEnabled());
        QVERIFY(!editor->grid()->movesEnabled());
        drag(1, 0);
        QTRY_VERIFY(!editor->saving());
        QCOMPARE(world->toast(), QStringLiteral("No se pudo guardar el orden"));
        QCOMPARE(world->toastDescription(), QStringLiteral("El orden no es válido."));
        QCOMPARE(idsOf(editor->products()), (QList<qint64>{4, 1, 2, 3}));
        QVERIFY(editor->saveButton()->isEnabled());
        QCOMPARE(saved, 0);
        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        QCOMPARE(cancelled, 1);
    }

    // Of a longer catalog only the loaded products are arranged, and it says so.
    void aPartialCatalogSaysWhatIsArranged() {
        QVERIFY(open(PosCatalog{products(100), false}));
        QVERIFY(editor->partialNote());
        QCOMPARE(
            editor->partialNote()->text(),
            QStringLiteral("Se acomodan los primeros 100 productos. Los demás quedan después."));
        world->server.on("PATCH", "/products/pos-order", Answer::json(200, {}));
        editor->grid()->moveBy(0, 1);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(saved, 1);
        QCOMPARE(sentIds(world->server).size(), 100);
        QCOMPARE(sentIds(world->server).mid(0, 3), (QList<qint64>{2, 1, 3}));
    }

    // Offline the order cannot be saved, and the line says why; back online it can.
    void offlineTheSaveWaits() {
        QVERIFY(open(PosCatalog{products(4), true}));
        QVERIFY(!editor->offlineLine()->isVisibleTo(editor));
        editor->grid()->moveBy(2, -1);
        QVERIFY(editor->saveButton()->isEnabled());
        network->push(connectivity::Reachability::Disconnected);
        QTRY_VERIFY(!editor->online());
        QVERIFY(!editor->saveButton()->isEnabled());
        QVERIFY(editor->offlineLine()->isVisibleTo(editor));
        QCOMPARE(editor->offlineLine()->text(),
                 QStringLiteral("Necesitas internet para guardar el orden."));
        network->push(connectivity::Reachability::Online);
        QTRY_VERIFY(editor->saveButton()->isEnabled());
    }

    // Chips only with two categories or more; a chip shows its products and moves among them.
    void theChipsFilterTheGrid() {
        QVERIFY(open(PosCatalog{products(3, "AAA"), true}));
        QVERIFY(!editor->chips());
        cleanup();
        QVERIFY(open(PosCatalog{products(6, "ABABA")}));
        ChoiceChips<QString>* chips = editor->chips();
        QVERIFY(chips);
        QCOMPARE(chips->options().size(), 3);
        QCOMPARE(chips->options()[0].label, QStringLiteral("Todas"));
        QCOMPARE(chips->options()[2].label, QStringLiteral("Categoría B"));
        QTest::mouseClick(chips->segmentButton(2), Qt::LeftButton);
        QCOMPARE(editor->category(), std::optional(QStringLiteral("Categoría B")));
        QCOMPARE(editor->grid()->cards().size(), size_t(2));
        QCOMPARE(editor->grid()->accessibleNameAt(1), QStringLiteral("Producto 4, posición 2"));
        drag(1, 0);
        QCOMPARE(idsOf(editor->products()), (QList<qint64>{1, 4, 3, 2, 5, 6}));
        QTest::mouseClick(chips->segmentButton(0), Qt::LeftButton);
        QCOMPARE(editor->grid()->cards().size(), size_t(6));
    }

    void pictures_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light 390") << false << 390;
        QTest::newRow("dark 390") << true << 390;
        QTest::newRow("light 1280") << false << 1280;
        QTest::newRow("dark 1280") << true << 1280;
    }
    void pictures() {
        QFETCH(bool, dark);
        QFETCH(int, width);
        if (dark)
            theme::applyTheme(theme::appTheme(theme::Brightness::dark));
        QVERIFY(open(PosCatalog{products(14, "AABACCABBAAC"), false}, {width, 844}));
        drag(3, 1);
        // A card held over another, to show the lift and the frame.
        hold(5);
        const QPoint at = centreOf(2) + QPoint(10, 20);
        moveTo(at);
        QVERIFY(editor->grid()->dropTarget());
        QTest::qWait(50);
        QVERIFY(support::saveShot(
            world->window(),
            QStringLiteral("pos-order-editor-%1-%2.png").arg(dark ? "dark" : "light").arg(width)));
        QTest::mouseRelease(cards(), Qt::LeftButton, {}, at);
    }
};

TENDAL_TEST_MAIN(TestPosOrderEditor)
#include "tst_pos_order_editor.moc"
