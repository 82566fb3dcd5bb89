/*
 * Drives the editor of a mixed payment on a cart page and checks that its rows, balance line and
 * cash field agree with the cart. open() builds a fresh world, places the editor and starts the
 * payment, so it comes first in a test. run() then turns short text steps into clicks and keys,
 * while shownMethods() and shownAmounts() flatten the rows into lists that a table can spell out.
 * cart() reads the state behind the widgets, and cleanup() drops the world after each test.
 */
#include "features/pos/mixed_parts.h"
#include "services/pos/cart.h"
#include "services/pos/cart_controller.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/cart_page.h"
#include "support/gallery.h"
#include "support/keyboard.h"
#include "support/test_main.h"
#include "widgets/basics/focus_order.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_icon_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/select_field.h"
#include "widgets/sheets/select_menu_layer.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

using fixtures::AccountWorld;
using mixed_parts::detail::MixedParts;

namespace {

// The order counts: the first two are the parts a payment starts with, and the third is what "Otra
// forma" adds. With all three in use nothing is left to add.
const QStringList offered{QStringLiteral("CASH"), QStringLiteral("QR"), QStringLiteral("CARD")};

// Turns a color into the name of the role it equals, so a table row can say "warning" and a failed
// comparison prints a word.
QString toneOf(const theme::ThemeColor& color) {
    for (const auto& [role, name] : {std::pair{theme::ColorRole::success, "success"},
                                     std::pair{theme::ColorRole::warning, "warning"},
                                     std::pair{theme::ColorRole::destructive, "destructive"}})
        if (color == theme::ThemeColor(role))
            return QString::fromLatin1(name);
    // No table row expects this word, so a color outside the three roles fails the comparison.
    return QStringLiteral("other");
}

} // namespace

class TestPosMixedParts : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    // Does not own the widget: a QPointer turns null when its object is destroyed.
    QPointer<MixedParts> editor;

    // A cart of that total paid mixed over `methods`, with the editor on the page.
    bool open(const QStringList& methods = offered, const char* total = "100",
              QSize window = {390, 844}) {
        // The assignment constructs the new world before it destroys the one held until now.
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.window = window;
        if (!world->start(setup))
            return false;
        // The editor needs the container of a started world, so it is made after start(), and from
        // the same methods that startMixed() gets below.
        editor = mixed_parts::makeMixedParts(methods, QStringLiteral("BOB"), nullptr,
                                             world->container());
        if (!support::openCartPage(*world, total, editor))
            return false;
        // Starting the payment with the editor already on the page makes the editor follow a
        // change of the cart. The events processed next let it show the two parts before a test
        // reads them.
        world->container().notifier(cart::cartProvider).startMixed(methods);
        QCoreApplication::processEvents();
        return true;
    }

    // Returned by value, so the result is a snapshot: call it again after a step.
    CartState cart() { return world->container().read(cart::cartProvider); }

    // The raw text of the boxes tells the parts apart: a typed amount stays as typed ("30"), a
    // calculated one has two decimals ("70,00").
    QStringList shownAmounts() const {
        QStringList shown;
        for (const MixedParts::Row& row : editor->rows())
            shown << row.amount->text();
        return shown;
    }
    // These are the labels on screen ("Efectivo"), not the codes the cart keeps ("CASH").
    QStringList shownMethods() const {
        QStringList shown;
        for (const MixedParts::Row& row : editor->rows())
            shown << row.method->displayText();
        return shown;
    }
    // A row may have no button at all or a hidden one, and both count as none.
    int removeButtons() const {
        int count = 0;
        for (const MixedParts::Row& row : editor->rows())
            count += row.remove && row.remove->isVisible() ? 1 : 0;
        return count;
    }

    // "1=30": types 30 over what part 1 holds; "1=": empties it; "+": "Otra forma";
    // "-1": removes part 1; "1>CARD": gives part 1 that method.
    void run(const QString& step) {
        // The first matching form wins, and part numbers start at 0. A failed check in here
        // returns from run() alone, so a caller with more steps has to ask whether the test
        // already failed.
        if (step == QStringLiteral("+")) {
            QVERIFY(editor->addButton()->isVisible());
            QTest::mouseClick(editor->addButton(), Qt::LeftButton);
        } else if (step.startsWith(u'-')) {
            // toUInt() gives 0 for text that is not a number, so a mistyped step would aim at the
            // first part.
            const size_t index = step.mid(1).toUInt();
            QVERIFY(editor->rows().at(index).remove);
            QTest::mouseClick(editor->rows().at(index).remove, Qt::LeftButton);
        } else if (step.contains(u'>')) {
            const size_t index = step.section(u'>', 0, 0).toUInt();
            const QString method = step.section(u'>', 1);
            SelectField<QString>* select = editor->rows().at(index).method;
            // The position has to be looked up by code, because a part's list leaves out the
            // methods other parts use and so its entries shift. -1 means the method is not on
            // offer.
            int entry = -1;
            for (int i = 0; i < select->options().size(); ++i)
                if (select->options()[i].first == method)
                    entry = i;
            QVERIFY2(entry >= 0, qPrintable(step));
            support::pickEntry(*world, select, entry);
        } else {
            const size_t index = step.section(u'=', 0, 0).toUInt();
            const QString text = step.section(u'=', 1);
            QLineEdit* box = editor->rows().at(index).amount;
            // The box may already hold a calculated amount such as "100,00". Selecting it all
            // makes the first key replace it; otherwise the digits would be added to it.
            box->setFocus();
            box->selectAll();
            // Typing an empty text would send no key and leave the old amount, so emptying is a
            // Backspace on the selection.
            if (text.isEmpty())
                QTest::keyClick(box, Qt::Key_Backspace);
            else
                QTest::keyClicks(box, text);
        }
        QCoreApplication::processEvents();
    }

    // Presses Tab until the control has the focus; false when a round of stops passes without.
    static bool tabTo(const QWidget* control) {
        // The focus is compared before each press, so a control that already has it needs no Tab.
        // The limit of 30 ends the loop when the control cannot be reached.
        for (int i = 0; i < 30 && QApplication::focusWidget() != control; ++i)
            support::press(Qt::Key_Tab);
        return QApplication::focusWidget() == control;
    }

    bool saveShot(const QString& name) { return support::saveShot(world->window(), name); }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    void cleanup() {
        // The theme outlives a test, and gallery() ends in the dark one, so the light one is put
        // back here.
        world.reset();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    void theSumsLine_data() {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("steps");
        // This column and the next join one entry per row with "|", and nothing between two bars
        // is an empty box: "30||70,00" is three parts with the middle one blank.
        QTest::addColumn<QString>("methods");
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<int>("removable");
        QTest::addColumn<bool>("canAdd");
        QTest::addColumn<QString>("cashHint"); // empty: no cash field

        // The cash part is still empty here, so there is no cash due and no cash field, although
        // the first method is cash.
        QTest::newRow("just started: the second part holds the total")
            << "100" << QStringList{} << "Efectivo|QR"
            << "|100,00"
            << "Cuadra"
            << "success" << 0 << true << "";
        QTest::newRow("a typed part leaves the rest to the other")
            << "100" << QStringList{"0=30"} << "Efectivo|QR"
            << "30|70,00"
            << "Cuadra"
            << "success" << 0 << true << "Ej: 30";
        // The second part held the calculated 100,00. Once 30 is typed there, the first part
        // becomes the calculated one with 100 - 30 = 70,00, and as it is cash the hint asks for
        // 70.
        QTest::newRow("typing in the balancing part hands the balance back")
            << "100" << QStringList{"1=30"} << "Efectivo|QR"
            << "70,00|30"
            << "Cuadra"
            << "success" << 0 << true << "Ej: 70";
        // With both parts typed none is left to take the difference: 40 + 50 = 90, so 10 is
        // missing.
        QTest::newRow("all typed, short") << "100" << QStringList{"0=40", "1=50"} << "Efectivo|QR"
                                          << "40|50"
                                          << "Suman Bs 90,00: faltan Bs 10,00"
                                          << "warning" << 0 << true << "Ej: 40";
        // 60,50 + 50 = 110,50 is 10,50 too much. The hint rounds the cash part of 60,50 up to 61.
        QTest::newRow("all typed, over") << "100" << QStringList{"0=60,5", "1=50"} << "Efectivo|QR"
                                         << "60,5|50"
                                         << "Suman Bs 110,50: sobran Bs 10,50"
                                         << "destructive" << 0 << true << "Ej: 61";
        QTest::newRow("a cash part with cents rounds the hint up")
            << "100" << QStringList{"0=45,50"} << "Efectivo|QR"
            << "45,50|54,50"
            << "Cuadra"
            << "success" << 0 << true << "Ej: 46";
        // The added card takes the 70,00 over, and the QR box that showed it goes blank. Three
        // parts each get a remove button, and with all methods in use the add button goes.
        QTest::newRow("another way takes over the balance")
            << "100" << QStringList{"0=30", "+"} << "Efectivo|QR|Tarjeta"
            << "30||70,00"
            << "Cuadra"
            << "success" << 3 << false << "Ej: 30";
        // The rest would be 100 - 120 = -20. A negative amount is not written in the box; the
        // balance line reports it as 20,00 too much.
        QTest::newRow("a balance beyond the typed parts shows nothing")
            << "100" << QStringList{"0=120"} << "Efectivo|QR"
            << "120|"
            << "Suman Bs 120,00: sobran Bs 20,00"
            << "destructive" << 0 << true << "Ej: 120";
        QTest::newRow("removing the third leaves two, without remove buttons")
            << "100" << QStringList{"0=30", "+", "-1"} << "Efectivo|Tarjeta"
            << "30|70,00"
            << "Cuadra"
            << "success" << 0 << true << "Ej: 30";
        // Rows are kept by position: the second row's box now shows the card's amount.
        QTest::newRow("removing the first moves the others up")
            << "100" << QStringList{"1=20", "+", "-0"} << "QR|Tarjeta"
            << "20|80,00"
            << "Cuadra"
            << "success" << 0 << true << "";
        // The 30 belongs to the row and not to the method, so it survives the change. No part is
        // cash any more, and the cash field goes.
        QTest::newRow("a part renamed keeps its place and amount")
            << "100" << QStringList{"0=30", "0>CARD"} << "Tarjeta|QR"
            << "30|70,00"
            << "Cuadra"
            << "success" << 0 << true << "";
        QTest::newRow("without a cash part there is no cash field")
            << "100" << QStringList{"0>CARD", "0=10"} << "Tarjeta|QR"
            << "10|90,00"
            << "Cuadra"
            << "success" << 0 << true << "";
    }
    void theSumsLine() {
        QFETCH(QString, total);
        QFETCH(QStringList, steps);
        // The buffer of qPrintable() lives until the end of this expression, which covers the
        // whole call of open().
        QVERIFY(open(offered, qPrintable(total)));
        for (const QString& step : steps) {
            run(step);
            // Without this the remaining steps would run on an editor that is not in the expected
            // state, and add misleading failures.
            if (QTest::currentTestFailed())
                return;
        }
        // QTEST compares with the column of that name in the current row.
        QTEST(shownMethods().join(u'|'), "methods");
        QTEST(shownAmounts().join(u'|'), "amounts");
        QTEST(editor->balance()->text(), "balance");
        QTEST(toneOf(editor->balance()->color()), "tone");
        QTEST(removeButtons(), "removable");
        QTEST(editor->addButton()->isVisible(), "canAdd");
        QFETCH(QString, cashHint);
        QCOMPARE(editor->cashField()->isVisible(), !cashHint.isEmpty());
        if (!cashHint.isEmpty())
            QCOMPARE(editor->paidInput()->placeholderText(), cashHint);
        // What the panel's charge button goes by.
        QCOMPARE(cart().partsSum() == cart().total(),
                 editor->balance()->text() == QStringLiteral("Cuadra"));
    }

    // What the seller hands over is the cart's paid text, and it is asked only for the cash due.
    void theCashFieldWritesThePaidAmount() {
        QVERIFY(open());
        run(QStringLiteral("0=45,50"));
        QLineEdit* paid = editor->paidInput();
        paid->setFocus();
        QTest::keyClicks(paid, QStringLiteral("50"));
        QCOMPARE(cart().paid(), QStringLiteral("50"));
        // The change is what was handed over less the cash part, not less the total: 50 - 45,50 =
        // 4,50.
        QCOMPARE(cart().change(), std::optional(money::toDecimal("4.50")));
        // A new mixed payment empties it.
        world->container().notifier(cart::cartProvider).startMixed(offered);
        QCoreApplication::processEvents();
        // Gives the new payment a cash part of 10, so the text is read while cash is due again.
        run(QStringLiteral("0=10"));
        QCOMPARE(paid->text(), QString());
    }

    // A seller without a mouse: Tab reaches every control in the order they stand, a method is
    // chosen from the list by arrows and Enter, and "Otra forma" answers Space.
    void theKeysDriveTheEditor() {
        QVERIFY(open());
        // Qt has a focus widget only while one of its windows is active, and the checks below read
        // it.
        world->window().activateWindow();
        editor->rows().at(0).method->setFocus(Qt::TabFocusReason);
        // The walk goes on past the editor, so just the first five stops are compared. It ends
        // where it began, which the next check confirms and the following Tab relies on.
        QCOMPARE(support::describeAll(support::tabWalk()).mid(0, 5),
                 (QStringList{"Efectivo", "Monto en Efectivo", "QR", "Monto en QR", "Otra forma"}));
        QCOMPARE(support::focused(), QStringLiteral("Efectivo"));

        support::press(Qt::Key_Tab);
        QCOMPARE(support::focused(), QStringLiteral("Monto en Efectivo"));
        for (const char* key : {"2", "5"})
            QTest::keyClick(QApplication::focusWidget(), key[0]);
        QCOMPARE(shownAmounts(), (QStringList{"25", "75,00"}));

        // Space on "Otra forma" adds the card, which takes the balance.
        QVERIFY(tabTo(editor->addButton()));
        support::press(Qt::Key_Space);
        QTRY_COMPARE(shownAmounts(), (QStringList{"25", "", "75,00"}));

        // The first part's method, by the keys: the list offers its own and the free ones.
        QVERIFY(tabTo(editor->rows().at(1).method));
        support::press(Qt::Key_Space);
        QTRY_VERIFY(editor->rows().at(1).method->isMenuOpen());
        // All three methods are in use now, so this list holds nothing but the part's own.
        QCOMPARE(editor->rows().at(1).method->options().size(), 1);
        support::press(Qt::Key_Escape);
        QVERIFY(!editor->rows().at(1).method->isMenuOpen());

        // The remove button of the third part answers Space too.
        QVERIFY(tabTo(editor->rows().at(2).remove));
        QCOMPARE(support::focused(), QStringLiteral("Quitar este pago"));
        support::press(Qt::Key_Space);
        QTRY_COMPARE(editor->rows().size(), size_t(2));
        QCOMPARE(cart().parts().methods(), (QStringList{"CASH", "QR"}));
        QCOMPARE(shownAmounts(), (QStringList{"25", "75,00"}));

        // A method picked by the keys: the part keeps its amount, the keys stay on its select.
        QVERIFY(tabTo(editor->rows().at(0).method));
        support::press(Qt::Key_Space);
        // The arrows must reach the list and not the closed select, so this waits until the focus
        // is inside the menu.
        QTRY_VERIFY(QApplication::focusWidget() && editor->rows().at(0).method->menu() &&
                    editor->rows().at(0).method->menu()->isAncestorOf(QApplication::focusWidget()));
        // QR belongs to the other part and is not offered, so one step down from CASH lands on
        // CARD.
        support::press(Qt::Key_Down);
        support::press(Qt::Key_Return);
        QTRY_COMPARE(cart().parts().methods(), (QStringList{"CARD", "QR"}));
        QCOMPARE(shownAmounts(), (QStringList{"25", "75,00"}));
        QTRY_COMPARE(support::focused(), QStringLiteral("Tarjeta"));
    }

    void gallery() {
        for (const theme::Brightness brightness :
             {theme::Brightness::light, theme::Brightness::dark}) {
            for (const int width : {390, 1280}) {
                theme::applyTheme(theme::appTheme(brightness));
                // A fourth method keeps "Otra forma" in sight.
                QVERIFY(open(offered + QStringList{QStringLiteral("BANK_TRANSFER")}, "100",
                             QSize(width, 520)));
                // These steps leave 45,50 and 20 typed, and the second part with the remaining
                // 34,50.
                run(QStringLiteral("0=45,50"));
                run(QStringLiteral("+"));
                run(QStringLiteral("2=20"));
                const QString look =
                    brightness == theme::Brightness::light ? QStringLiteral("light") : "dark";
                QVERIFY(saveShot(QStringLiteral("pos_mixed_parts_%1_%2.png").arg(look).arg(width)));
                // Now all parts are typed: 45,50 + 20 + 20 = 85,50, so the second picture shows
                // 14,50 missing.
                run(QStringLiteral("1=20"));
                QVERIFY(saveShot(
                    QStringLiteral("pos_mixed_parts_short_%1_%2.png").arg(look).arg(width)));
                // Drops this world before the next open(), which would otherwise construct its own
                // while this one still lives.
                world.reset();
            }
        }
    }
};

// The class is declared in a .cpp with Q_OBJECT, so its moc output has to be included after it.
TENDAL_TEST_MAIN(TestPosMixedParts)
#include "tst_pos_mixed_parts.moc"
