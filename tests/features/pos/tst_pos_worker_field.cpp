/*
 * Drives the worker picker of a payroll sale against a fake server and checks the option labels,
 * the worker booked in the cart, the over-limit warning and the requests sent. open() builds a
 * world, registers the answer, sets the payroll term and then puts a new field on the cart page.
 * From there the cases act on the shared world and field and read the result back from the cart.
 * The list arrives asynchronously, so a case waits for its entries before choosing one. cleanup()
 * drops the world after each case, so no cart or request count carries over.
 */
#include "features/cash/advance_dialog.h"
#include "features/pos/worker_field.h"
#include "services/api/api_exception.h"
#include "services/pos/cart.h"
#include "services/pos/cart_controller.h"
#include "services/session/organization_controller.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/cart_page.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/keyboard.h"
#include "support/test_main.h"
#include "widgets/basics/focus_order.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/thin_progress_bar.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/select_field.h"
#include "widgets/sheets/select_menu_layer.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

using fixtures::AccountWorld;
using support::Answer;
using worker_field::detail::WorkerField;

namespace {

// The ids run 4, 5, 2, so entry 1 is worker 5 and a list sorted by id would show up as a wrong
// choice. A sale of 100 fits the 484.50 of the first and passes the 60.00 and 0 of the others. The
// last worker has no position, branch or is_me and must still be listed.
const char* const workers =
    "[{'id': 4, 'name': 'Pedro Condori', 'position': 'Vendedor', 'branch_id': 1,"
    "  'available': '484.50', 'is_me': true},"
    " {'id': 5, 'name': 'Rosa Mamani Apaza', 'position': 'Cajera', 'branch_id': 2,"
    "  'available': '60.00', 'is_me': false},"
    " {'id': 2, 'name': 'Jhonny Quispe Mamani', 'available': '0'}]";

WorkerOption option(const QString& json) {
    return WorkerOption::fromJson(support::parse(json));
}

} // namespace

class TestPosWorkerField : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    // A QPointer because the widget can be destroyed while the test still holds it, with its page
    // or by an explicit delete; it then reads as null instead of dangling.
    QPointer<WorkerField> field;

    // A payroll sale of that total with the field on the page; the server answers `answer`.
    bool open(const Answer& answer, const char* total = "100", QSize window = {390, 844}) {
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.window = window;
        if (!world->start(setup))
            return false;
        // The answer is registered before the field exists, so the first request already finds it.
        // The payroll term is also set first, so the field starts on a cart that is already a
        // payroll sale.
        world->server.on("GET", "/workers/select-data", answer);
        world->container().notifier(cart::cartProvider).setPaymentTerm(QStringLiteral("PAYROLL"));
        field = worker_field::makeWorkerField(QStringLiteral("BOB"), world->container());
        return support::openCartPage(*world, total, field);
    }

    CartState cart() { return world->container().read(cart::cartProvider); }

    // The entry is a zero-based position in the server's order, not a worker id.
    void pick(int entry) { support::pickEntry(*world, field->select(), entry); }

    bool saveShot(const QString& name) { return support::saveShot(world->window(), name); }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    // The light theme is put back because gallery() may leave the dark one applied to the whole
    // application.
    void cleanup() {
        world.reset();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // Amounts are shown with two decimals, a comma before them and dots for thousands: '484.5'
    // becomes 484,50 and '1200' becomes 1.200,00. BOB is written as Bs, while USD keeps its code.
    void anOptionSaysWhatIsLeft_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("label");
        QTest::newRow("the user") << "{'id': 4, 'name': 'Pedro Condori', 'available': '484.5',"
                                     " 'is_me': true}"
                                  << "BOB"
                                  << "Pedro Condori (tú) · le quedan Bs 484,50";
        QTest::newRow("someone else, thousands")
            << "{'id': 1, 'name': 'Lucía Flores', 'available': '1200', 'is_me': false}"
            << "BOB"
            << "Lucía Flores · le quedan Bs 1.200,00";
        // Only a JSON boolean marks the user: the string 'true' must not add the "(tú)".
        QTest::newRow("a truthy flag is not the user")
            << "{'id': 2, 'name': 'Rosa', 'available': '0', 'is_me': 'true'}"
            << "USD"
            << "Rosa · le quedan USD 0,00";
        // A worker with nothing but an id still gets a whole label, with a dash for the name and
        // zero for the amount.
        QTest::newRow("nothing readable") << "{'id': 3}"
                                          << "BOB"
                                          << "— · le quedan Bs 0,00";
    }
    void anOptionSaysWhatIsLeft() {
        QFETCH(QString, json);
        QFETCH(QString, currency);
        QTEST(worker_field::detail::optionLabel(option(json), currency), "label");
    }

    // The field lists the server's workers in its order; choosing one books the sale to them,
    // and a sale beyond what they have left is flagged but not stopped.
    void choosingAWorkerWarnsPastTheLimit_data() {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("entry");
        QTest::addColumn<qint64>("worker");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warning"); // empty: none
        // The limit is inclusive. Against the 60.00 left to entry 1, a sale of 60 gives no warning
        // and one of 60.01 does, so a single cent decides.
        QTest::newRow("within the limit") << "100" << 0 << qint64(4) << "Pedro Condori"
                                          << "";
        QTest::newRow("exactly what is left") << "60" << 1 << qint64(5) << "Rosa Mamani Apaza"
                                              << "";
        QTest::newRow("past the limit")
            << "60.01" << 1 << qint64(5) << "Rosa Mamani Apaza"
            << "A Rosa Mamani Apaza le quedan Bs 60,00 de su tope: esta venta lo pasa. Solo el "
               "dueño o el administrador pueden cobrarla así.";
        QTest::newRow("nothing left") << "100" << 2 << qint64(2) << "Jhonny Quispe Mamani"
                                      << "A Jhonny Quispe Mamani le quedan Bs 0,00 de su tope: "
                                         "esta venta lo pasa. Solo el dueño o el administrador "
                                         "pueden cobrarla así.";
    }
    void choosingAWorkerWarnsPastTheLimit() {
        QFETCH(QString, total);
        QFETCH(int, entry);
        QVERIFY(open(Answer::json(200, support::parse(workers)), qPrintable(total)));
        // The list loads after the page is shown; the checks that follow describe the field at
        // rest, with nobody chosen, no progress line and no warning yet.
        QTRY_COMPARE(field->select()->entryLabels().size(), 3);
        QCOMPARE(field->select()->displayText(), QStringLiteral("A quién se le descuenta"));
        QCOMPARE(field->field()->labelText(), QStringLiteral("Trabajador *"));
        QVERIFY(!field->progress()->isVisible());
        QVERIFY(!field->warning()->isVisible());
        pick(entry);
        // An unset worker reads as 0 or an empty name, which no row expects, so a choice that
        // never reached the cart fails here.
        QTEST(cart().workerId().value_or(0), "worker");
        QTEST(cart().workerName().value_or(QString()), "name");
        QFETCH(QString, warning);
        QCOMPARE(field->warning()->isVisible(), !warning.isEmpty());
        if (!warning.isEmpty())
            QCOMPARE(field->warning()->text(), warning);
        QFETCH(QString, name);
        // The trailing space makes sure the whole name is shown: in a label it is followed by "
        // (tú)" or " · le quedan", so a longer name with the same beginning would not match.
        QVERIFY(field->select()->displayText().startsWith(name + u' '));
    }

    // The list is asked of the server each time the field is shown, for the selected company,
    // and again after a company switch.
    void theWorkersComeFromTheServer() {
        QVERIFY(open(Answer::json(200, support::parse(workers))));
        QTRY_COMPARE(field->select()->entryLabels().size(), 3);
        const auto asked = world->server.requestsTo("GET", "/workers/select-data");
        // One request for one showing, with no query: the company travels only in the header.
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().query.isEmpty());
        QCOMPARE(asked.first().header("x-organization-id"), QByteArray("1"));
        QCOMPARE(field->select()->entryLabels().first(),
                 QStringLiteral("Pedro Condori (tú) · le quedan Bs 484,50"));

        // Nothing touches the field here; the switch alone must bring the second request, and its
        // header must already carry the new company.
        AWAIT_VOID(world->container().notifier(session::organizationProvider).switchTo(2));
        QTRY_COMPARE(world->server.count("GET", "/workers/select-data"), 2);
        QCOMPARE(world->server.requestsTo("GET", "/workers/select-data")
                     .last()
                     .header("x-organization-id"),
                 QByteArray("2"));

        // Gone from the screen, the list is let go and asked afresh next time.
        delete field;
        // The event loop gets a turn between the two fields, so that work queued by the deletion
        // runs before the new one asks for the list. Without the release the count would stay at
        // 2.
        QCoreApplication::processEvents();
        auto* again = worker_field::makeWorkerField(QStringLiteral("BOB"), world->container());
        world->setPage(again);
        QTRY_COMPARE(world->server.count("GET", "/workers/select-data"), 3);
    }

    // Offline the list cannot be had: the field offers nobody and says nothing more.
    void offlineTheFieldOffersNobody() {
        QVERIFY(open(Answer::dropped()));
        QTRY_VERIFY(world->container().read(advance_dialog::workerOptionsProvider).hasError());
        // The provider keeps the failure as an exception pointer, so it has to be rethrown to look
        // at its type. An error that is not an ApiException is not caught here and cannot pass for
        // being offline.
        try {
            std::rethrow_exception(
                world->container().read(advance_dialog::workerOptionsProvider).error());
        } catch (const ApiException& error) {
            QVERIFY(error.offline);
        }
        QVERIFY(field->select()->entryLabels().isEmpty());
        QVERIFY(field->select()->showsPlaceholder());
        QVERIFY(!field->warning()->isVisible());
        QVERIFY(world->toast().isEmpty());
        // A worker chosen before shows no bare id, and stays chosen.
        world->container().notifier(cart::cartProvider).setWorker(4, QStringLiteral("Pedro"));
        QCoreApplication::processEvents();
        // The cart holds worker 4, but the empty list has no label for that id, so the placeholder
        // stays while the cart keeps its choice.
        QVERIFY(field->select()->showsPlaceholder());
        QCOMPARE(cart().workerId(), std::optional<qint64>(4));
    }

    // While the list loads a thin line runs above the select; a worker chosen by the keys.
    void theKeysChooseAWorker() {
        QVERIFY(open(Answer::json(200, support::parse(workers))));
        // Checked right after opening, before the event loop has delivered the list; waiting first
        // would miss the loading state.
        QVERIFY(field->progress()->isVisible());
        QTRY_COMPARE(field->select()->entryLabels().size(), 3);
        QVERIFY(!field->progress()->isVisible());
        // Key presses go to the focus widget, which needs an active window.
        world->window().activateWindow();
        QTRY_VERIFY(QApplication::activeWindow());
        const QStringList stops = support::describeAll(support::tabWalk());
        // This check must come before the loop below, which has no other end than reaching the
        // stop named "Trabajador".
        QVERIFY2(stops.contains(QStringLiteral("Trabajador")), qPrintable(stops.join(", ")));
        while (support::focused() != QStringLiteral("Trabajador"))
            support::press(Qt::Key_Tab);
        support::press(Qt::Key_Space);
        QTRY_VERIFY(field->select()->isMenuOpen());
        // The menu takes the focus some time after it opens; keys pressed earlier would go to the
        // select instead.
        QTRY_VERIFY(QApplication::focusWidget() &&
                    field->select()->menu()->isAncestorOf(QApplication::focusWidget()));
        // One step down leads from the first entry to the second, which is worker 5.
        support::press(Qt::Key_Down);
        support::press(Qt::Key_Return);
        QTRY_COMPARE(cart().workerId(), std::optional<qint64>(5));
        QCOMPARE(cart().workerName(), std::optional<QString>(QStringLiteral("Rosa Mamani Apaza")));
    }

    // Each theme and width gives three pictures: closed, with the list open, and with the warning.
    // A sale of 75.50 passes the 60.00 left to entry 1, which is what brings the warning up in the
    // last one.
    void gallery() {
        for (const theme::Brightness brightness :
             {theme::Brightness::light, theme::Brightness::dark}) {
            for (const int width : {390, 1280}) {
                theme::applyTheme(theme::appTheme(brightness));
                QVERIFY(
                    open(Answer::json(200, support::parse(workers)), "75.50", QSize(width, 360)));
                QTRY_COMPARE(field->select()->entryLabels().size(), 3);
                const QString look =
                    brightness == theme::Brightness::light ? QStringLiteral("light") : "dark";
                QVERIFY(
                    saveShot(QStringLiteral("pos_worker_field_%1_%2.png").arg(look).arg(width)));
                QTest::mouseClick(field->select(), Qt::LeftButton);
                // The last entry being visible means the list is filled and laid out, not merely
                // created.
                QTRY_VERIFY(field->select()->menu() &&
                            field->select()->menu()->entry(2)->isVisible());
                QTest::qWait(300); // the list's opening motion
                QVERIFY(saveShot(
                    QStringLiteral("pos_worker_field_list_%1_%2.png").arg(look).arg(width)));
                // The menu is closed without a choice, and its end awaited, because pick() opens
                // it again.
                field->select()->menu()->finish();
                QTRY_VERIFY(!field->select()->isMenuOpen());
                pick(1);
                QVERIFY(saveShot(
                    QStringLiteral("pos_worker_field_over_%1_%2.png").arg(look).arg(width)));
                // The world goes before the next round changes the theme, so no old widget is
                // restyled.
                world.reset();
            }
        }
    }
};

// The test class is declared in this .cpp, so its moc file has to be included here, after the
// class.
TENDAL_TEST_MAIN(TestPosWorkerField)
#include "tst_pos_worker_field.moc"
