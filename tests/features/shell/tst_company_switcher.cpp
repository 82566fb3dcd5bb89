/*
 * Drives the company switcher through a fresh account world per test, with real clicks and key
 * presses, and compares what the user sees with what the session holds. startWith() has to come
 * first, because the helpers reach the window, the container and the store through the shared
 * world. From there a test opens the company sheet by pointer or by keys, picks or leaves a row,
 * and looks at the toast, the selected company and the stored entry. Results that arrive through
 * the event loop are awaited with the QTRY macros, and the plain comparisons after them rely on
 * that wait.
 */
#include "features/shell/account/company_switcher.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "support/account_world.h"
#include "support/keyboard.h"
#include "support/test_main.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/sheet_layer.h"
#include "widgets/lists/list_row.h"
#include "widgets/sheets/confirm_dialog.h"

#include <QApplication>
#include <QtTest>

using fixtures::AccountWorld;
using fixtures::companyOf;

namespace {

QString textOf(const QWidget* parent, const char* name) {
    const auto* block = parent ? parent->findChild<TextBlock*>(name) : nullptr;
    return block ? block->text() : QStringLiteral("<none>");
}

// Collects the texts of nested blocks too, hidden ones included. Unlike textOf(), it needs a
// non-null parent.
QStringList textsOf(const QWidget* parent) {
    QStringList texts;
    for (const TextBlock* block : parent->findChildren<TextBlock*>())
        texts << block->text();
    return texts;
}

// isVisibleTo() asks whether the widget would show if the parent did, so the answer doesn't depend
// on the window being on screen. A widget that doesn't exist counts as not shown.
bool shown(const QWidget* parent, const char* name) {
    const auto* widget = parent->findChild<QWidget*>(name);
    return widget && widget->isVisibleTo(parent);
}

// The order matters: tests take the first n with mid(0, n), and the sheet's rows are compared in
// this same sequence. Ids 1 and 2 are used as literals throughout the tests.
const QList<CompanySummary> twoCompanies{companyOf(1, "Comercial Illimani", "OWNER"),
                                         companyOf(2, "Salteñería El Prado", "SELLER")};

} // namespace

// The world belongs to the running test. Switchers, sheets and rows are held as raw pointers into
// it, so none of them may be kept from one test or data row to the next.
class TestCompanySwitcher : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;

    // Replaces any earlier world, and returns null when the new one doesn't start, which callers
    // check before going on. The tenant context is read only after a successful start, since the
    // switcher is built from its value.
    CompanySwitcher* startWith(AccountWorld::Setup setup) {
        world = std::make_unique<AccountWorld>();
        if (!world->start(std::move(setup)))
            return nullptr;
        auto* switcher =
            new CompanySwitcher(world->container().read(session::tenantContextProvider).value());
        world->setPage(switcher);
        return switcher;
    }
    AccountWorld::Setup owner() {
        AccountWorld::Setup setup;
        setup.companies = twoCompanies;
        return setup;
    }
    // Opens the sheet from the switcher, as a tap does.
    layers::SheetLayer* openSheet(CompanySwitcher* switcher) {
        QTest::mouseClick(switcher, Qt::LeftButton);
        auto* sheet = world->window().findChild<layers::SheetLayer*>();
        // Finding a sheet object isn't enough, as one may exist while no layer is open. Both must
        // hold, otherwise the caller gets null.
        return sheet && world->layerOpen() ? sheet : nullptr;
    }
    // Finds the row by its companyId property rather than by position or title. A row without the
    // property would read as 0, which matches neither company; with no match the result is null.
    ListRow* rowOf(layers::SheetLayer* sheet, qint64 id) {
        for (ListRow* row : sheet->findChildren<ListRow*>("companyRow"))
            if (row->property("companyId").toLongLong() == id)
                return row;
        return nullptr;
    }
    // Reads the provider afresh on each call, so it can be polled while a switch is under way. An
    // empty optional means that no company is selected.
    std::optional<qint64> selected() {
        return world->container().read(session::organizationProvider);
    }
    // Opens the sheet from the switcher with the keys: the focus on it, then Enter.
    layers::SheetLayer* openSheetByKeys(CompanySwitcher* switcher) {
        // Focus and key presses depend on an active window, so the helper gives up here if the
        // window doesn't become active in time.
        if (!QTest::qWaitForWindowActive(&world->window()))
            return nullptr;
        switcher->setFocus(Qt::TabFocusReason);
        support::press(Qt::Key_Return);
        auto* sheet = world->window().findChild<layers::SheetLayer*>();
        // The focus may reach the sheet a little after it opens. Waiting for it here lets callers
        // send their next key straight to a row; with no focus widget at all the condition is
        // simply false and the wait goes on.
        if (!sheet || !world->layerOpen() ||
            !QTest::qWaitFor([sheet] { return sheet->isAncestorOf(QApplication::focusWidget()); }))
            return nullptr;
        return sheet;
    }

private slots:
    // Qt Test runs this after each test function and after each data row, failed ones included, so
    // no state leaks into the next.
    void cleanup() { world.reset(); }

    void theSwitcherRow_data() {
        QTest::addColumn<int>("companies");
        QTest::addColumn<QString>("platformRoles");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("canSwitch");
        QTest::addColumn<bool>("badge");
        // Without a list the world names the company by its id.
        QTest::addColumn<QString>("name");
        QTest::addRow("one company") << 1 << "" << false << false << false << "Comercial Illimani";
        QTest::addRow("none listed") << 0 << "" << false << false << false << "Empresa 1";
        QTest::addRow("two companies") << 2 << "" << false << true << false << "Comercial Illimani";
        // The two paused rows differ in their result: with the SUPPORT role the badge shows,
        // without a platform role it doesn't, although the company is paused in both.
        QTest::addRow("staff on a paused company")
            << 2 << "SUPPORT" << true << true << true << "Comercial Illimani";
        QTest::addRow("owner of a paused company")
            << 1 << "" << true << false << false << "Comercial Illimani";
    }
    void theSwitcherRow() {
        QFETCH(int, companies);
        QFETCH(QString, platformRoles);
        QFETCH(bool, paused);
        QFETCH(bool, canSwitch);
        QFETCH(bool, badge);
        QFETCH(QString, name);
        AccountWorld::Setup setup;
        // mid(0, 0) gives an empty list, the "none listed" case; mid(0, 1) leaves just Comercial
        // Illimani.
        setup.companies = twoCompanies.mid(0, companies);
        setup.tenant.platformRoles = platformRoles;
        setup.tenant.paused = paused;
        auto* switcher = startWith(setup);
        QVERIFY(switcher);
        QTRY_COMPARE(textOf(switcher, "companyName"), name);
        QCOMPARE(switcher->canSwitch(), canSwitch);
        QCOMPARE(switcher->isInteractive(), canSwitch);
        QCOMPARE(shown(switcher, "companyChevron"), canSwitch);
        QCOMPARE(shown(switcher, "pausedBadge"), badge);
        // The click is sent even when switching isn't possible: with one company or none listed it
        // must open no layer.
        QTest::mouseClick(switcher, Qt::LeftButton);
        QCOMPARE(world->layerOpen(), canSwitch);
    }

    void theCompanySheet() {
        auto* switcher = startWith(owner());
        QVERIFY(switcher);
        auto* sheet = openSheet(switcher);
        QVERIFY(sheet);
        QCOMPARE(textOf(sheet, "sheetTitle"), QStringLiteral("Cambiar de empresa"));
        QCOMPARE(textOf(sheet, "sheetDescription"),
                 QStringLiteral("Todo lo que veas y registres será de la empresa que elijas."));
        const QList<ListRow*> rows = sheet->findChildren<ListRow*>("companyRow");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]->titleBlock()->text(), QStringLiteral("Comercial Illimani"));
        QCOMPARE(rows[1]->titleBlock()->text(), QStringLiteral("Salteñería El Prado"));
        // Takes the second text block of the row, so it depends on the title being the first and
        // on a subtitle being there.
        const auto subtitle = [](ListRow* row) {
            return row->findChildren<TextBlock*>()[1]->text();
        };
        QCOMPARE(subtitle(rows[0]), QStringLiteral("Propietario"));
        QCOMPARE(subtitle(rows[1]), QStringLiteral("Vendedor"));
        // Looks at all icons of the row, so the position of the mark doesn't matter; a row without
        // icons counts as unchecked.
        const auto checked = [](ListRow* row) {
            for (const IconGlyph* glyph : row->findChildren<IconGlyph*>())
                if (glyph->glyph() == 0xE06C)
                    return true;
            return false;
        };
        QVERIFY(checked(rows[0]));
        QVERIFY(!checked(rows[1]));
        QVERIFY(!rows[0]->hasChevron() && !rows[1]->hasChevron());
    }

    void aLongListStaysWithinTheWindow() {
        AccountWorld::Setup setup = owner();
        // Adds ids 3 to 29, which makes 29 companies with the two from owner().
        for (int id = 3; id < 30; ++id)
            setup.companies << companyOf(id, QStringLiteral("Sucursal %1").arg(id));
        auto* switcher = startWith(setup);
        QVERIFY(switcher);
        auto* sheet = openSheet(switcher);
        QVERIFY(sheet);
        // A sheet not yet laid out has height 0 and would pass the limit below without proving
        // anything.
        QTRY_VERIFY(sheet->content()->height() > 0);
        // The limit is cut to a whole number: a window 844 high gives 717.4, so the content may be
        // at most 717.
        QVERIFY(sheet->content()->height() <= int(0.85 * world->window().height()));
    }

    void tappingTheCurrentCompanyOnlyCloses() {
        auto* switcher = startWith(owner());
        QVERIFY(switcher);
        auto* sheet = openSheet(switcher);
        QVERIFY(sheet);
        // Starting the world may already have built company state, so the count is taken just
        // before the click and compared as a difference.
        const int companies = world->companyBuilds;
        QTest::mouseClick(rowOf(sheet, 1), Qt::LeftButton);
        QTRY_VERIFY(!world->layerOpen());
        // Lets already queued events run before the checks that nothing happened. The selection
        // would read 1 even if the same company were chosen again, which is why the build count
        // and the store's log are compared too.
        QTest::qWait(0);
        QCOMPARE(world->toast(), QString());
        QCOMPARE(selected(), std::optional<qint64>(1));
        QCOMPARE(world->companyBuilds, companies);
        QVERIFY(world->store->log.isEmpty());
    }

    void switchingSelectsTheCompanyAndSaysSo() {
        auto* switcher = startWith(owner());
        QVERIFY(switcher);
        auto* sheet = openSheet(switcher);
        QVERIFY(sheet);
        const int companies = world->companyBuilds;
        QTest::mouseClick(rowOf(sheet, 2), Qt::LeftButton);
        QTRY_COMPARE(world->toast(), QStringLiteral("Ahora estás en Salteñería El Prado"));
        // The toast can appear while the sheet is still on its way out, so closing is accepted as
        // well as hidden.
        QVERIFY(!sheet->isVisible() || sheet->isClosing());
        QCOMPARE(selected(), std::optional<qint64>(2));
        QCOMPARE(world->store->entries.value(SessionHolder::companyIdKey), QStringLiteral("2"));
        QTRY_COMPARE(switcher->companyName(), QStringLiteral("Salteñería El Prado"));
        // Exactly one more build: a missing rebuild and a double one would both fail.
        QCOMPARE(world->companyBuilds, companies + 1);
    }

    // The new company's context cannot load: no success is claimed, and going back restores
    // the stored selection exactly as it was, none included.
    void aCompanyThatCannotLoadOffersGoingBack_data() {
        QTest::addColumn<std::optional<qint64>>("before");
        QTest::addColumn<QString>("backTo");
        QTest::addColumn<QString>("backToast");
        QTest::newRow("a stored company")
            << std::optional<qint64>(1) << QStringLiteral("Puedes volver a Comercial Illimani y")
            << QStringLiteral("Volviste a Comercial Illimani");
        QTest::newRow("none stored")
            << std::optional<qint64>() << QStringLiteral("Puedes volver a la empresa anterior y")
            << QStringLiteral("Volviste a la empresa anterior");
    }
    void aCompanyThatCannotLoadOffersGoingBack() {
        QFETCH(std::optional<qint64>, before);
        QFETCH(QString, backTo);
        QFETCH(QString, backToast);
        AccountWorld::Setup setup = owner();
        setup.company = before;
        // Only company 2 fails to load; company 1 stays reachable, so going back can succeed.
        setup.unreachable = {2};
        auto* switcher = startWith(setup);
        QVERIFY(switcher);
        auto* sheet = openSheet(switcher);
        QVERIFY(sheet);
        QTest::mouseClick(rowOf(sheet, 2), Qt::LeftButton);
        ConfirmDialog* dialog = nullptr;
        // The assignment sits inside the polled condition, so dialog is set by the attempt that
        // finds it. The extra parentheses mark it as intended.
        QTRY_VERIFY((dialog = world->window().findChild<ConfirmDialog*>()));
        QVERIFY(world->toast().isEmpty());
        // The selection has already moved to company 2 while the dialog is open. "Volver"
        // therefore has to undo a switch, not merely cancel one.
        QCOMPARE(selected(), std::optional<qint64>(2));
        QVERIFY(textsOf(dialog).contains(QStringLiteral("No se pudo abrir Salteñería El Prado")));
        QVERIFY(
            textsOf(dialog).join(' ').contains(QStringLiteral("No hay conexión con el servidor.")));
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Volver"));
        QVERIFY(textsOf(dialog).join(' ').contains(backTo));

        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(world->toast(), backToast);
        QCOMPARE(selected(), before);
        QCOMPARE(world->holder->organizationId(), before);
        // With before at 1 the key must exist; with nothing stored before, it must be gone again
        // rather than left with an empty value.
        QCOMPARE(world->store->entries.contains(SessionHolder::companyIdKey), bool(before));
        // Restoring the id isn't enough: the context must have loaded again, and a value that
        // still carries an error fails.
        const auto context = world->container().read(session::tenantContextProvider);
        QVERIFY(context.hasValue() && !context.hasError());
    }

    void stayingOnACompanyThatCannotLoadKeepsIt() {
        AccountWorld::Setup setup = owner();
        setup.unreachable = {2};
        auto* switcher = startWith(setup);
        QVERIFY(switcher);
        QTest::mouseClick(rowOf(openSheet(switcher), 2), Qt::LeftButton);
        ConfirmDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = world->window().findChild<ConfirmDialog*>()));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!world->layerOpen());
        // The absence of a toast can't be polled for, so a fixed 50 ms gives a late one time to
        // appear before the check.
        QTest::qWait(50);
        QVERIFY(world->toast().isEmpty());
        QCOMPARE(selected(), std::optional<qint64>(2));
        QCOMPARE(world->store->entries.value(SessionHolder::companyIdKey), QStringLiteral("2"));
    }

    // The keys move between the companies and round the sheet, never out of it: Up and Down
    // from row to row, stopping at the ends; Tab and Shift+Tab on to the close button and round.
    void theKeysWalkTheSheet_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focused");
        const int down = Qt::Key_Down, up = Qt::Key_Up, tab = Qt::Key_Tab;
        const int back = Qt::Key_Backtab;
        QTest::addRow("opened: the first company") << QList<int>{} << "Comercial Illimani";
        QTest::addRow("Down") << QList<int>{down} << "Salteñería El Prado";
        QTest::addRow("Down stops at the last") << QList<int>{down, down} << "Salteñería El Prado";
        QTest::addRow("Up stops at the first") << QList<int>{up} << "Comercial Illimani";
        QTest::addRow("Down, then Up") << QList<int>{down, up} << "Comercial Illimani";
        QTest::addRow("Tab") << QList<int>{tab} << "Salteñería El Prado";
        QTest::addRow("Tab past the rows: the close button") << QList<int>{tab, tab} << "Cerrar";
        // Two rows and the close button make a round of three stops: the focus goes from the first
        // company to the second, then to "Cerrar", and the third Tab is back at the first.
        QTest::addRow("Tab round") << QList<int>{tab, tab, tab} << "Comercial Illimani";
        QTest::addRow("Shift+Tab round to the close button") << QList<int>{back} << "Cerrar";
    }
    void theKeysWalkTheSheet() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, focused);
        auto* switcher = startWith(owner());
        QVERIFY(switcher);
        auto* sheet = openSheetByKeys(switcher);
        QVERIFY(sheet);
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the modifier is sent
        // along for that key.
        for (int key : keys)
            support::press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(support::focused(), focused);
        QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(support::showsRing(QApplication::focusWidget()));
        // Moving the focus must not choose anything, so company 1 stays selected whichever row the
        // keys ended on.
        QCOMPARE(selected(), std::optional<qint64>(1));
    }

    // Space, Return and the keypad's Enter choose the focused company, as a tap does.
    void theKeysChooseTheFocusedCompany_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::addRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // Qt has separate codes for the two keys: Key_Return is the main one, Key_Enter the
        // keypad's, which comes with KeypadModifier.
        QTest::addRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void theKeysChooseTheFocusedCompany() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto* switcher = startWith(owner());
        QVERIFY(switcher);
        auto* sheet = openSheetByKeys(switcher);
        QVERIFY(sheet);
        support::press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), rowOf(sheet, 2));
        support::press(key, Qt::KeyboardModifiers(modifiers));
        // Checked without waiting, so the key press itself must start the closing; the selection
        // may follow later and is polled.
        QVERIFY(sheet->isClosing());
        QTRY_COMPARE(selected(), std::optional<qint64>(2));
    }

    // Escape closes the sheet without a choice and gives the focus back to the switcher.
    void escapeClosesTheSheetAndTheSwitcherHasTheFocusAgain() {
        auto* switcher = startWith(owner());
        QVERIFY(switcher);
        auto* sheet = openSheetByKeys(switcher);
        QVERIFY(sheet);
        // Moves the focus to company 2 first. Otherwise an Escape that wrongly chose the focused
        // row would go unnoticed, because company 1 is selected anyway.
        support::press(Qt::Key_Down);
        support::press(Qt::Key_Escape);
        QTRY_VERIFY(!world->layerOpen());
        QTRY_COMPARE(QApplication::focusWidget(), switcher);
        QCOMPARE(selected(), std::optional<qint64>(1));
    }

    // Without a second company the switcher is only a line of text: Tab passes it by.
    void aSwitcherWithOneCompanyTakesNoFocus() {
        AccountWorld::Setup setup;
        setup.companies = twoCompanies.mid(0, 1);
        auto* switcher = startWith(setup);
        QVERIFY(switcher);
        // Waits for the name, so that the focus policy is read from a switcher that has its
        // company and not from one still loading.
        QTRY_COMPARE(textOf(switcher, "companyName"), QStringLiteral("Comercial Illimani"));
        QCOMPARE(switcher->focusPolicy(), Qt::NoFocus);
    }

    void aSwitchThatCannotBeStoredKeepsTheCompany() {
        auto* switcher = startWith(owner());
        QVERIFY(switcher);
        auto* sheet = openSheet(switcher);
        QVERIFY(sheet);
        const int companies = world->companyBuilds;
        // Set only now, so that the world starts with a working store and the switch is what meets
        // the failure.
        world->store->failWrites = true;
        QTest::mouseClick(rowOf(sheet, 2), Qt::LeftButton);
        QTRY_COMPARE(world->toast(),
                     QStringLiteral("No se pudo cambiar de empresa. Intenta de nuevo."));
        QCOMPARE(selected(), std::optional<qint64>(1));
        // The provider, the holder and the name on screen must all still agree on company 1, and
        // the unchanged build count shows that company 2 was not built in between.
        QCOMPARE(world->holder->organizationId(), std::optional<qint64>(1));
        QCOMPARE(world->companyBuilds, companies);
        QCOMPARE(switcher->companyName(), QStringLiteral("Comercial Illimani"));
    }
};

// The .moc include below has to stay after the class: a Q_OBJECT class defined in a .cpp file gets
// its meta-object code through it.
TENDAL_TEST_MAIN(TestCompanySwitcher)
#include "tst_company_switcher.moc"
