/*
 * Drives the product sheet as a user would, by keyboard in a real window, against a server whose
 * answers are scripted per test. A test starts a world, sets the answers, and calls open(), which
 * returns the task that will carry the pick; the helpers then look up the sheet in the window and
 * read what it shows. The answers have to be set before open(), because the sheet searches as soon
 * as it opens. Delayed, failing and hanging answers bring out the states between two searches.
 */
#include "features/catalog/product_picker.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/keyboard.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/thin_progress_bar.h"
#include "widgets/inputs/search_field.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/item_view.h"

#include <QLineEdit>
#include <QtTest>

using product_picker::detail::ProductPicker;
using support::Answer;

Q_DECLARE_METATYPE(support::Answer)

namespace {

// Builds products whose ids start at 101. Braced lists are evaluated left to right, so the code
// sees the id already raised: the first name gets 101 and "C-101".
Answer listOf(const QStringList& names, int delayMs = 0) {
    json::Value list = json::Value::array();
    int id = 100;
    for (const QString& name : names)
        list.push_back({{"id", ++id},
                        {"name", name.toStdString()},
                        {"code", "C-" + std::to_string(id)},
                        {"unit", {{"symbol", "u"}, {"allows_decimals", false}}}});
    Answer answer = Answer::json(200, list);
    answer.delayMs = delayMs;
    return answer;
}

} // namespace

class TestProductPicker : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::AccountWorld> world;

    // Returns a bool because QVERIFY only leaves the function it stands in; the check has to be
    // made in the test itself.
    bool startWorld(QSize size = {390, 844}) {
        world = fixtures::worldOnEmptyPage(size);
        return world != nullptr;
    }
    // Searched anew on each call, so no pointer outlives a closed sheet. It is null when no sheet
    // is there, and the helpers below that go through it need an open one.
    ProductPicker* picker() const { return world->window().findChild<ProductPicker*>(); }
    QLineEdit* box() const { return picker()->field()->box(); }
    QStringList listed() const {
        QStringList names;
        // Rows in a hidden list count as not shown, so an empty result stands for what the user
        // sees. It does not prove the model is empty.
        if (!picker()->list()->isVisible())
            return names;
        for (const ItemModel::Entry& entry :
             static_cast<ItemModel*>(picker()->list()->model())->entries())
            names << entry.look.title;
        return names;
    }
    // Hands the task back unfinished, as it ends only when the sheet closes. The result of the
    // wait is dropped: a sheet that never appears shows in the caller's checks.
    QCoro::Task<std::optional<ProductOption>> open(bool onlyTracked = false) {
        QCoro::Task<std::optional<ProductOption>> shown =
            product_picker::pickProduct(world->page(), onlyTracked);
        (void)QTest::qWaitFor([this] { return picker() && picker()->isVisible(); });
        return shown;
    }
    // Selecting first makes the new text replace the old. Return is meant to give one search per
    // call, not one per letter, and the counts in the tests depend on it.
    void enter(const QString& text) {
        box()->selectAll();
        QTest::keyClicks(box(), text);
        QTest::keyClick(box(), Qt::Key_Return);
    }
    QList<support::RecordedRequest> searches() const {
        return world->server.requestsTo("GET", "/products/select-data");
    }

private slots:
    void cleanup() {
        world.reset();
        // A sheet closed with its window ends its awaiting task on the next turn of the loop.
        QCoreApplication::processEvents();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // It opens on the server's first products, asking with no text, the field left unfocused.
    void theSheetOpensOnTheFirstProducts_data() {
        QTest::addColumn<bool>("onlyTracked");
        QTest::newRow("all") << false;
        QTest::newRow("only tracked") << true;
    }
    void theSheetOpensOnTheFirstProducts() {
        QFETCH(bool, onlyTracked);
        QVERIFY(startWorld());
        world->server.on("GET", "/products/select-data",
                         listOf({"Café en grano Caranavi 500 g", "Azúcar blanca"}));
        auto shown = open(onlyTracked);
        QVERIFY(picker());
        QCOMPARE(picker()->findChild<TextBlock*>("sheetTitle")->text(), QStringLiteral("Producto"));
        QCOMPARE(box()->placeholderText(), QStringLiteral("Nombre, código o código de barras"));
        QTRY_COMPARE(listed(), (QStringList{"Café en grano Caranavi 500 g", "Azúcar blanca"}));
        QVERIFY2(!box()->hasFocus(), qPrintable(support::focused()));
        // The key goes to whichever widget has the focus, and one Tab must reach the search box.
        // So the sheet holds the focus without the box taking it on opening.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(box()->hasFocus(), qPrintable(support::focused()));
        // The sheet takes 70% of the window's height: 0.7 * 844 is 590.8, and the pixel of
        // tolerance accepts rounding either way.
        QVERIFY(std::abs(picker()->height() - 0.7 * world->window().height()) <= 1);
        enter(QStringLiteral("  azu "));
        QTRY_COMPARE(searches().size(), 2);
        const QString flag = onlyTracked ? "true" : "false";
        // Without text the parameter is left out altogether, not sent empty. The second search
        // shows the typed text trimmed, with the same flag as the first.
        QVERIFY(!searches()[0].query.hasQueryItem("search"));
        QCOMPARE(searches()[0].query.queryItemValue("only_tracked"), flag);
        QCOMPARE(searches()[1].query.queryItemValue("search"), QStringLiteral("azu"));
        QCOMPARE(searches()[1].query.queryItemValue("only_tracked"), flag);
    }

    // Typing on: the answer to the older text never replaces the newer one, whichever comes first.
    void aStaleAnswerIsDropped_data() {
        QTest::addColumn<int>("olderDelay");
        QTest::addColumn<int>("newerDelay");
        QTest::newRow("the older comes last") << 400 << 0;
        QTest::newRow("the older comes first") << 0 << 300;
    }
    void aStaleAnswerIsDropped() {
        QFETCH(int, olderDelay);
        QFETCH(int, newerDelay);
        QVERIFY(startWorld());
        // The delays are captured by value because the server keeps this handler after the
        // function returns, until cleanup() drops the world. The opening search has no text, gets
        // no delay and yields "Respuesta a ".
        world->server.on("GET", "/products/select-data", [=](const support::RecordedRequest& r) {
            const QString text = r.query.queryItemValue(QStringLiteral("search"));
            return listOf({QStringLiteral("Respuesta a ") + text}, text == u"ca"    ? olderDelay
                                                                   : text == u"caf" ? newerDelay
                                                                                    : 0);
        });
        auto shown = open();
        QTRY_COMPARE(listed(), QStringList{"Respuesta a "});
        enter(QStringLiteral("ca"));
        enter(QStringLiteral("caf"));
        QTRY_COMPARE(listed(), QStringList{"Respuesta a caf"});
        QVERIFY(!picker()->progress()->isVisible());
        // Longer than the 400 ms of the slowest older answer, so a late replacement would have
        // happened by now.
        QTest::qWait(500); // the older answer has come and gone
        QCOMPARE(listed(), QStringList{"Respuesta a caf"});
        // One search for the opening and one for each of the two texts.
        QCOMPARE(picker()->search().counter(), 3);
    }

    // While a search runs the last list stays under the bar; the empty text waits for its end.
    void aSearchKeepsTheListUntilItsAnswer() {
        QVERIFY(startWorld());
        world->server.once("GET", "/products/select-data", listOf({"Azúcar blanca"}));
        // One-time answers are used up in order: the first serves the opening, this one the typed
        // search. Its 400 ms leave room to check the state in between.
        world->server.once("GET", "/products/select-data", listOf({}, 400));
        auto shown = open();
        QTRY_COMPARE(listed(), QStringList{"Azúcar blanca"});
        enter(QStringLiteral("zzz"));
        // Checked without waiting: the bar has to be there as soon as Return is pressed.
        QVERIFY(picker()->progress()->isVisible());
        QCOMPARE(listed(), QStringList{"Azúcar blanca"});
        QVERIFY(!picker()->emptyText()->isVisible());
        QTRY_VERIFY(picker()->emptyText()->isVisible());
        QCOMPARE(picker()->emptyText()->text(), QStringLiteral("Ningún producto coincide."));
        QVERIFY(!picker()->progress()->isVisible());
        QCOMPARE(listed(), QStringList{});
    }

    // A failed search empties the list without a notice; typing again retries.
    void aFailedSearchShowsNothing_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("no connection") << Answer::dropped();
        QTest::newRow("a server error") << Answer::json(500, support::parse("{'message': 'x'}"));
        // Valid JSON with status 200, but an object where a list is expected; it must end like the
        // other failures.
        QTest::newRow("not a list") << Answer::json(200, support::parse("{'data': []}"));
    }
    void aFailedSearchShowsNothing() {
        QFETCH(Answer, answer);
        QVERIFY(startWorld());
        world->server.once("GET", "/products/select-data", listOf({"Azúcar blanca"}));
        // Takes over once the single good answer above is spent, so the sheet opens with a product
        // that the failure then has to clear.
        world->server.on("GET", "/products/select-data", answer);
        auto shown = open();
        QTRY_COMPARE(listed(), QStringList{"Azúcar blanca"});
        enter(QStringLiteral("azu"));
        // Given more than the default wait, as a failure may take longer to surface than an
        // answer.
        QTRY_VERIFY_WITH_TIMEOUT(picker()->emptyText()->isVisible(), 10000);
        QCOMPARE(listed(), QStringList{});
        QVERIFY(world->toast().isEmpty());
    }

    // Rows: the name over the code; a missing code leaves the line empty, a missing name "—".
    void theRowsAndThePick() {
        QVERIFY(startWorld({1280, 800}));
        world->server.on(
            "GET", "/products/select-data",
            Answer::json(200, support::parse("[{'id': 4, 'name': 'Envío a domicilio'},"
                                             " {'id': 5, 'code': 'SIN-NOMBRE'},"
                                             " {'id': 6, 'name': 'Quinua real 1 kg', 'code': "
                                             "'QUI-1K', 'unit': {'symbol': 'kg', "
                                             "'allows_decimals': true}}]")));
        auto picked = open(true);
        QTRY_COMPARE(listed().size(), 3);
        const auto& rows = static_cast<ItemModel*>(picker()->list()->model())->entries();
        QCOMPARE(rows[0].look.subtitle, QString());
        QCOMPARE(rows[1].look.title, QStringLiteral("—"));
        QCOMPARE(rows[1].look.subtitle, QStringLiteral("SIN-NOMBRE"));
        box()->setFocus(Qt::TabFocusReason);
        // The first Down leaves the box for the first row, and the two that follow reach the
        // third, the product with id 6.
        QTest::keyClick(box(), Qt::Key_Down);
        QVERIFY2(picker()->list()->hasFocus(), qPrintable(support::focused()));
        QTest::keyClick(picker()->list(), Qt::Key_Down);
        QTest::keyClick(picker()->list(), Qt::Key_Down);
        QTest::keyClick(picker()->list(), Qt::Key_Return);
        // The task is moved in because it has a single owner. The outer optional tells whether it
        // finished, the inner one whether a product was chosen.
        const auto chosen = support::awaitOrFail(std::move(picked), __FILE__, __LINE__);
        QVERIFY(chosen && *chosen);
        QCOMPARE((*chosen)->id(), 6);
        QCOMPARE((*chosen)->unitSymbol(), std::optional<QString>("kg"));
        QVERIFY((*chosen)->allowsDecimals());

        // The server's answer is still set, so a second sheet can open in the same world. Escape
        // must end its task with no product, not leave it waiting.
        auto closed = open();
        QVERIFY(picker());
        QTest::keyClick(picker(), Qt::Key_Escape);
        const auto none = support::awaitOrFail(std::move(closed), __FILE__, __LINE__);
        QVERIFY(none && !*none);
    }

    void gallery_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const bool dark : {false, true})
            for (const int width : {390, 1280})
                QTest::addRow("%s-%d", dark ? "dark" : "light", width) << dark << width;
    }
    void gallery() {
        QFETCH(bool, dark);
        QFETCH(int, width);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        QVERIFY(startWorld({width, width < 600 ? 844 : 800}));
        world->server.once(
            "GET", "/products/select-data",
            listOf({"Aceite de girasol 900 ml", "Arroz grano de oro 1 kg", "Azúcar blanca",
                    "Café en grano Caranavi 500 g", "Chocolate amargo 100 g",
                    "Fideo tallarín 400 g", "Galletas de maní 200 g", "Leche entera 1 L"}));
        // Only the opening gets the eight products; any later search stays without an answer,
        // which holds the progress bar in place for the wide shot.
        world->server.on("GET", "/products/select-data", Answer::hanging());
        auto shown = open();
        QTRY_COMPARE(listed().size(), 8);
        // The wide one shows a search on its way over the last list.
        if (width > 600)
            enter(QStringLiteral("Caf"));
        // Gives the sheet time to settle and paint before the shot is taken.
        QTest::qWait(350);
        const QString name = QStringLiteral("product_picker-%1-%2.png")
                                 .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                 .arg(width);
        QVERIFY(support::saveShot(world->window(), name));
    }
};

TENDAL_TEST_MAIN(TestProductPicker)
#include "tst_product_picker.moc"
