/*
 * Drives the customer picker sheet through its widgets, against a fake server and six options
 * built on the device. Apart from the filter test, a test starts a world, opens the sheet and
 * holds the task it returns, then sends keys and compares the rows in the list model or the option
 * the task yields. What the fake server does with a search decides the rows: its answer is listed
 * when it comes, and the given options, filtered on the device, stand in when it fails. The world
 * has to exist before the sheet is opened, and cleanup destroys it between tests.
 */
#include "features/customers/customer_form.h"
#include "features/pos/customer_picker.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/keyboard.h"
#include "support/shown.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/thin_progress_bar.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/search_field.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/item_view.h"

#include <QDir>
#include <QLineEdit>
#include <QtTest>

using customer_form::detail::CustomerForm;
using customer_picker::detail::CustomerPicker;
using support::Answer;

// Lets an Answer travel inside a QVariant, which the Answer column of the failed search test
// needs. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(support::Answer)

namespace {

// What the sale set-up loaded for the company.
std::vector<CustomerOption> loaded() {
    std::vector<CustomerOption> options;
    // The rows differ in what their hint can hold: two have a CI, two a NIT, one just a phone, and
    // the walk-in none of these. The ids have gaps, so an id is not mistaken for a position: id 2
    // is at index 1, id 11 at index 5.
    for (const char* row :
         {"{'id': 1, 'name': 'Cliente de mostrador', 'is_walk_in': true}",
          "{'id': 2, 'name': 'María Quispe Mamani', 'document_type': 'CI', 'document': '4567891', "
          "'phone': '70123456'}",
          "{'id': 7, 'name': 'ANA LUCÍA GUTIÉRREZ', 'document_type': 'CI', 'document': '3345120'}",
          "{'id': 8, 'name': 'Ferretería El Constructor', 'document_type': 'NIT', "
          "'document': '3284567015', 'phone': '22845566'}",
          "{'id': 9, 'name': 'Juana Flores Vargas', 'phone': '78456123'}",
          "{'id': 11, 'name': 'Hotel Rosario del Lago', 'document_type': 'NIT', "
          "'document': '1020345027'}"})
        options.push_back(CustomerOption::fromJson(support::parse(row)));
    return options;
}

// Keeps the order of the options, so a comparison with the listed rows checks their order as well
// as which names are there.
QStringList namesOf(const std::vector<CustomerOption>& options) {
    QStringList names;
    for (const CustomerOption& option : options)
        names << option.name();
    return names;
}

// Ids start at 101, since the counter is raised before it is used. The loaded options end at 11,
// so a row answered by the server cannot share an id with one of them.
Answer listOf(const QStringList& names) {
    json::Value list = json::Value::array();
    int id = 100;
    for (const QString& name : names)
        list.push_back({{"id", ++id}, {"name", name.toStdString()}});
    return Answer::json(200, list);
}

} // namespace

// The tests share one world and look the sheet up in its window when they need it, instead of
// keeping a pointer that dies when the sheet closes.
class TestCustomerPicker : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::AccountWorld> world;

    // False means there is no world. Callers wrap it in QVERIFY because the helpers below use the
    // world without checking it.
    bool startWorld(QSize size = {390, 844}) {
        world = fixtures::worldOnEmptyPage(size);
        return world != nullptr;
    }
    // Null while no sheet is open. box() and listed() go through it unchecked, so a test verifies
    // picker() before using them.
    CustomerPicker* picker() const { return world->window().findChild<CustomerPicker*>(); }
    QLineEdit* box() const { return picker()->field()->box(); }
    // The names the list shows, in its order.
    QStringList listed() const {
        QStringList names;
        // A hidden list counts as showing nothing, whatever entries its model still holds.
        if (!picker()->list()->isVisible())
            return names;
        for (const ItemModel::Entry& entry :
             static_cast<ItemModel*>(picker()->list()->model())->entries())
            names << entry.look.title;
        return names;
    }
    QCoro::Task<std::optional<CustomerOption>> open() {
        QCoro::Task<std::optional<CustomerOption>> shown =
            customer_picker::pickCustomer(world->page(), loaded());
        (void)QTest::qWaitFor([this] { return picker() && picker()->isVisible(); });
        // The result of the wait is dropped: if the sheet never appears, the caller's
        // QVERIFY(picker()) fails. The task goes back unfinished, and the test can await the
        // choice later or check that it is still pending.
        return shown;
    }
    // Types the text and hands it on at once, as Enter does.
    void enter(const QString& text) {
        // Selecting the old text makes the new one replace it: "mar" after "ma" gives "mar", not
        // "mamar". An empty text has no keys to type, so Backspace deletes the selection instead.
        box()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box(), Qt::Key_Backspace);
        else
            QTest::keyClicks(box(), text);
        QTest::keyClick(box(), Qt::Key_Return);
    }
    // "Nuevo" by the keyboard; the name box of the form it opens, null when none opened.
    QLineEdit* pressNew() {
        // open() may have given up waiting, so a missing sheet becomes a null name box and a plain
        // test failure.
        if (!picker())
            return nullptr;
        picker()->newButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(picker()->newButton(), Qt::Key_Space);
        (void)QTest::qWaitFor([this] {
            auto* form = world->window().findChild<CustomerForm*>();
            return form && form->isVisible();
        });
        // Looked up again because the wait's result is dropped; a form that never came gives null
        // here.
        auto* form = world->window().findChild<CustomerForm*>();
        return form ? form->findChild<QLineEdit*>(QStringLiteral("customerName")) : nullptr;
    }
    int searches() const { return world->server.count("GET", "/customers/select-data"); }

private slots:
    void cleanup() {
        // The world goes first, so the pending tasks of an open sheet can finish while events are
        // processed and do not run into the next test.
        world.reset();
        // A sheet closed with its window ends its awaiting task on the next turn of the loop.
        QCoreApplication::processEvents();
        // The theme belongs to the whole application. Without this, a dark gallery row would
        // colour the tests that follow it.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // The loaded options a failed search falls back on.
    void theLocalFilterKeepsNameOrHint_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // "ana" is the start of "ANA" and the end of "Juana". "Mamani" has "ani" and stays out.
        QTest::newRow("in any case, accents as typed")
            << "ana" << QStringList{"ANA LUCÍA GUTIÉRREZ", "Juana Flores Vargas"};
        // The name has no digits; the match is the start of 70123456, which is part of the hint.
        QTest::newRow("a phone in the hint") << "7012" << QStringList{"María Quispe Mamani"};
        QTest::newRow("the document type")
            << "nit" << QStringList{"Ferretería El Constructor", "Hotel Rosario del Lago"};
        QTest::newRow("nobody") << "zzz" << QStringList{};
    }
    void theLocalFilterKeepsNameOrHint() {
        QFETCH(QString, text);
        // Calls the filter directly, with no window or server, and compares with the names column
        // of the current row.
        QTEST(namesOf(customer_picker::detail::filterOptions(loaded(), text)), "names");
    }

    void theSheetOpensOnTheLoadedOptions() {
        QVERIFY(startWorld());
        auto shown = open();
        QVERIFY(picker());
        QCOMPARE(picker()->findChild<TextBlock*>("sheetTitle")->text(), QStringLiteral("Cliente"));
        QCOMPARE(box()->placeholderText(), QStringLiteral("Nombre, documento o celular"));
        QCOMPARE(picker()->newButton()->text(), QStringLiteral("Nuevo"));
        QCOMPARE(listed(), namesOf(loaded()));
        const auto& rows = static_cast<ItemModel*>(picker()->list()->model())->entries();
        // The walk-in has neither document nor phone, so its second line is this text. The next
        // row shows the usual form: type and number, a dot, then the phone.
        QCOMPARE(rows[0].look.subtitle, QStringLiteral("Cliente de mostrador"));
        QCOMPARE(rows[1].look.subtitle, QStringLiteral("CI 4567891 · 70123456"));
        // For a window 844 high the target is 590.8, so a sheet of 590 or 591 pixels passes.
        QVERIFY(std::abs(picker()->height() - 0.7 * world->window().height()) <= 1);
        // Focus may arrive after the sheet is visible, so it is waited for.
        QTRY_VERIFY(box()->hasFocus());
    }

    // Typing fast: the slow answer to an older text never replaces the newer one.
    void aStaleAnswerIsDropped() {
        QVERIFY(startWorld());
        // The row repeats the text that was asked for, so the list itself tells which request it
        // is showing.
        world->server.on("GET", "/customers/select-data", [](const support::RecordedRequest& r) {
            const QString text = r.query.queryItemValue(QStringLiteral("search"));
            Answer answer = listOf({QStringLiteral("Respuesta a ") + text});
            // Just the first text is slow, so the answers arrive in the opposite order of the
            // requests.
            if (text == u"ma")
                answer.delayMs = 400;
            return answer;
        });
        auto shown = open();
        QVERIFY(picker());
        enter(QStringLiteral("ma"));
        enter(QStringLiteral("mar"));
        QTRY_COMPARE(listed(), QStringList{"Respuesta a mar"});
        // Both texts were really asked for. Had the first request never left, there would be no
        // late answer to drop.
        QTRY_COMPARE(searches(), 2);
        QVERIFY(!picker()->progress()->isVisible());
        // Longer than the 400 ms delay, so a late answer that replaced the rows would show in the
        // next comparison.
        QTest::qWait(600); // the older answer has come and gone
        QCOMPARE(listed(), QStringList{"Respuesta a mar"});
        QCOMPARE(picker()->search().counter(), 2);
    }

    // No server: the loaded options filtered, no notice; clearing restores all without asking.
    void aFailedSearchFiltersTheLoadedOptions_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("no connection") << Answer::dropped();
        QTest::newRow("a server error") << Answer::json(500, support::parse("{'message': 'x'}"));
    }
    void aFailedSearchFiltersTheLoadedOptions() {
        QFETCH(Answer, answer);
        QVERIFY(startWorld());
        world->server.on("GET", "/customers/select-data", answer);
        auto shown = open();
        QVERIFY(picker());
        enter(QStringLiteral("ana"));
        // Ten seconds in place of Qt's default five. The inner parentheses keep the preprocessor
        // from splitting the list at its comma.
        QTRY_COMPARE_WITH_TIMEOUT(
            listed(), (QStringList{"ANA LUCÍA GUTIÉRREZ", "Juana Flores Vargas"}), 10000);
        QVERIFY(!picker()->search().loading());
        QVERIFY(world->toast().isEmpty());
        enter(QStringLiteral("zzz"));
        QTRY_VERIFY_WITH_TIMEOUT(picker()->emptyText()->isVisible(), 10000);
        QCOMPARE(picker()->emptyText()->text(), QStringLiteral("Ningún cliente coincide."));
        // Counted before the text is cleared. The full list is compared at once, with no retry,
        // because it must not depend on an answer; the 50 ms after it give a stray request time to
        // be counted.
        const int asked = searches();
        enter(QString());
        QCOMPARE(listed(), namesOf(loaded()));
        QTest::qWait(50);
        QCOMPARE(searches(), asked);
    }

    // Down from the field to the list, Enter picks; Escape gives none.
    void theKeysPickAndClose() {
        QVERIFY(startWorld({1280, 800}));
        auto picked = open();
        QVERIFY(picker());
        QTRY_VERIFY(box()->hasFocus());
        QTest::keyClick(box(), Qt::Key_Down);
        // The first Down moves the focus to the list, on its first row. The second Down goes to
        // the next row, which is why Enter gives id 2 and not id 1.
        QVERIFY2(picker()->list()->hasFocus(), qPrintable(support::focused()));
        QTest::keyClick(picker()->list(), Qt::Key_Down);
        QTest::keyClick(picker()->list(), Qt::Key_Return);
        const auto chosen = support::awaitOrFail(std::move(picked), __FILE__, __LINE__);
        // Two levels: the outer value says the task ended in time, the inner one holds the option.
        // A sheet left by Escape has the outer and lacks the inner.
        QVERIFY(chosen && *chosen);
        QCOMPARE((*chosen)->id(), 2);

        auto closed = open();
        QVERIFY(picker());
        const QStringList walk = support::describeAll(support::tabWalk());
        QVERIFY2(walk.size() >= 3, qPrintable(walk.join(" | ")));
        // "Nuevo" is the second stop of the walk. The whole walk is printed when the order
        // differs.
        QVERIFY2(walk.indexOf("Nuevo") == 1, qPrintable(walk.join(" | ")));
        QTest::keyClick(box(), Qt::Key_Escape);
        const auto none = support::awaitOrFail(std::move(closed), __FILE__, __LINE__);
        QVERIFY(none && !*none);
    }

    // "Nuevo" opens the form; the saved customer closes the picker as its option.
    void aNewCustomerIsTheChoice() {
        QVERIFY(startWorld());
        // The reply carries a document, a complement and a phone that the test does not type. The
        // hint expected below, "CI 123456-1A · 71112233", can therefore come only from the reply.
        world->server.on("POST", "/customers",
                         Answer::json(201, support::parse("{'id': 12, 'name': 'Rosa Apaza Cruz', "
                                                          "'document_type': 'CI', "
                                                          "'document': '123456', "
                                                          "'complement': '1A', "
                                                          "'phone': '71112233'}")));
        auto picked = open();
        QLineEdit* name = pressNew();
        QVERIFY(name);
        QTest::keyClicks(name, "Rosa Apaza Cruz");
        QTest::keyClick(name, Qt::Key_Return);
        const auto chosen = support::awaitOrFail(std::move(picked), __FILE__, __LINE__);
        QVERIFY(chosen && *chosen);
        QCOMPARE((*chosen)->id(), 12);
        QCOMPARE((*chosen)->name(), QStringLiteral("Rosa Apaza Cruz"));
        QCOMPARE(support::shown((*chosen)->hint()), QStringLiteral("CI 123456-1A · 71112233"));
        QVERIFY(!(*chosen)->isWalkIn());
    }

    // The form closed without saving leaves the picker open.
    void aClosedFormKeepsThePicker() {
        QVERIFY(startWorld());
        auto picked = open();
        QLineEdit* name = pressNew();
        QVERIFY(name);
        QTest::keyClick(name, Qt::Key_Escape);
        QTRY_VERIFY(!world->window().findChild<CustomerForm*>());
        // Gives the picker time to close wrongly along with the form. It has to be visible still,
        // and its task without a result.
        QTest::qWait(50);
        QVERIFY(picker() && picker()->isVisible());
        QVERIFY(!picked.isReady());
    }

    void gallery_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // Four rows, "light-390" to "dark-1280". The picture's name is built from the same two
        // values, so no row overwrites another's.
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
        // The search is left without an answer, so the wide picture catches it while it is still
        // running.
        world->server.on("GET", "/customers/select-data", Answer::hanging());
        auto shown = open();
        QVERIFY(picker());
        // The wide one shows a search on its way, the narrow one the whole list.
        if (width > 600) {
            QTest::keyClicks(box(), "Qui");
            QTest::keyClick(box(), Qt::Key_Return);
        }
        QTest::qWait(350);
        const QString name = QStringLiteral("customer_picker-%1-%2.png")
                                 .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                 .arg(width);
        QVERIFY(support::saveShot(world->window(), name));
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a source file
// and not in a header.
TENDAL_TEST_MAIN(TestCustomerPicker)
#include "tst_customer_picker.moc"
