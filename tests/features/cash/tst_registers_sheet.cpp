/*
 * Drives the sheet that lists cash registers by branch, against a fake server whose answers are
 * set for each method and path. Most tests call open(), which builds a new world, registers the
 * two list answers, launches the sheet and waits for its groups; the test then adds the answers
 * for the writes it will trigger, clicks real widgets and checks dialogs, toasts and recorded
 * requests. Widgets are found by object name, so the names built from ids are a contract with the
 * sheet. The world member is shared by the helpers and dropped in cleanup(), so pointers taken
 * from it live no longer than one test.
 */
#include "features/cash/registers_sheet.h"

#include "platform/async/detach.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/async_view.h"
#include "widgets/glass/glass_group_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/lists/list_row.h"
#include "widgets/sheets/confirm_dialog.h"

#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace registers_sheet;
using namespace registers_sheet::detail;
using support::Answer;

namespace {

// Centro has two registers, one with a shift running; Sur one, its id as text; a third has
// no branch at all.
json::Value registersJson() {
    // Branch ids come in three shapes: 1, '2' and 1.7. The grouping test expects 1.7 to land in
    // branch 1 under the name register 1 gave it, so 'Otro nombre' must not appear. Register 4
    // ends up in group 0 with the fallback texts "Sucursal" and "Caja". The sessions differ too:
    // an object, null, false and a missing key, of which only the object counts as an open shift.
    return support::parse(
        "[{'id': 1, 'name': 'Caja 1', 'branch': {'id': 1, 'name': 'Centro'}, "
        "'open_session': {'opened_by': 'Pedro Condori'}},"
        " {'id': 2, 'name': 'Barra', 'branch': {'id': '2', 'name': 'Sur'}, 'open_session': null},"
        " {'id': 3, 'name': 'Caja 2', 'branch': {'id': 1.7, 'name': 'Otro nombre'}, "
        "'open_session': false},"
        " {'id': 4}]");
}

// Sur named anew, Norte without registers yet.
json::Value branchesJson() {
    // The order 2, 5, 1 differs on purpose from that of the registers: the groups are expected as
    // 1, 2, 0, 5, so registers set the order and only branches without one are appended from this
    // list.
    return support::parse("[{'id': 2, 'name': 'Sur Mercado'}, {'id': 5, 'name': 'Norte'}, "
                          "{'id': 1, 'name': 'Centro'}]");
}

} // namespace

// Slots ending in _data feed the rows of the slot with the same name; QtTest pairs them by that
// suffix, so both must be renamed together.
class TestRegistersSheet : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::AccountWorld> world;

    // Returns the sheet once it is visible and grouped, or null if no world or sheet came up,
    // which is why callers verify the pointer first. With branchesFail the branch list answers 500
    // while the registers still load.
    RegistersSheet* open(QSize window = {1280, 900}, bool branchesFail = false) {
        world = fixtures::worldOnEmptyPage(window);
        if (!world)
            return nullptr;
        // Both answers are in place before the sheet is launched, so its first reads already find
        // them.
        world->server.on("GET", "/cash-registers", Answer::json(200, registersJson()));
        world->server.on("GET", "/branches/select-data",
                         branchesFail ? Answer::json(500, json::Value::object())
                                      : Answer::json(200, branchesJson()));
        // The task is detached, not awaited, because the test has to go on working while the sheet
        // is on screen.
        async::detach(showRegistersSheet(world->page(), world->container()), "the sheet");
        RegistersSheet* sheet = nullptr;
        (void)QTest::qWaitFor([&] {
            sheet = world->window().findChild<RegistersSheet*>();
            // The group count tells that the data has arrived. Registers alone give groups 1, 2
            // and 0, so 3; the branch list adds Norte, so 4. Changing either fixture means
            // changing these numbers, or open() waits until its timeout.
            return sheet && sheet->isVisible() && sheet->groups().size() == (branchesFail ? 3 : 4);
        });
        return sheet;
    }
    // Id 0 finds the block of the registers without a branch.
    QWidget* branch(RegistersSheet* sheet, int id) {
        return sheet->findChild<QWidget*>(QStringLiteral("branch%1").arg(id));
    }
    ListRow* row(RegistersSheet* sheet, int id) {
        return sheet->findChild<ListRow*>(QStringLiteral("register%1").arg(id));
    }
    // Dialogs appear some time after the click, so this polls until one of type D is visible. A
    // timeout can leave null, hence the QVERIFY after each call.
    template <typename D> D* dialog() {
        D* found = nullptr;
        (void)QTest::qWaitFor([&] {
            found = world->window().findChild<D*>();
            return found && found->isVisible();
        });
        return found;
    }
    // Takes a possibly null widget, so a findChild() result can be passed straight in. QVERIFY
    // leaves the enclosing function with a bare return, which is why this helper and name() return
    // void; the calling test itself goes on.
    void click(QWidget* button) {
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Types a name in the dialog the button opens and saves it.
    void name(QWidget* button, const QString& text) {
        click(button);
        NameDialog* asked = dialog<NameDialog>();
        QVERIFY(asked);
        // Selecting everything first makes the typed text replace a prefilled name instead of
        // extending it.
        asked->field()->selectAll();
        QTest::keyClicks(asked->field(), text);
        click(asked->saveButton());
        // The dialog has to be gone from the window's tree, not merely hidden, before the helper
        // returns.
        QTRY_VERIFY(!world->window().findChild<NameDialog*>());
    }
    // Counts writes only on the paths these tests use: creation, renaming register 2 and removing
    // register 3. A test that renames or removes another register must add its path here, or the
    // total misses it.
    int sent() const {
        return world->server.count("POST", "/cash-registers") +
               world->server.count("PATCH", "/cash-registers/2") +
               world->server.count("DELETE", "/cash-registers/3");
    }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }
    void cleanup() {
        // The world goes first, so its widgets are not restyled by the theme change that follows.
        // The light theme is put back because gallery() may have left the dark one, and the
        // pending events are run before the next test starts.
        world.reset();
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
        QCoreApplication::processEvents();
    }

    void groupsTheRegistersByBranch_data() {
        QTest::addColumn<bool>("branchesFail");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("with the branches")
            << false
            << QStringList{"1 Centro: Caja 1, Caja 2", "2 Sur Mercado: Barra", "0 Sucursal: Caja",
                           "5 Norte: "};
        // A failed branches list falls back to the registers' own branch names.
        QTest::newRow("branches failed")
            << true << QStringList{"1 Centro: Caja 1, Caja 2", "2 Sur: Barra", "0 Sucursal: Caja"};
    }
    void groupsTheRegistersByBranch() {
        QFETCH(bool, branchesFail);
        QFETCH(QStringList, shown);
        RegistersSheet* sheet = open({1280, 900}, branchesFail);
        QVERIFY(sheet);
        QStringList seen;
        // Each group becomes one string, such as "2 Sur Mercado: Barra", so a single comparison
        // covers the order of groups, their ids, their titles and the order of rows. A group
        // without registers ends after the colon and space, as in "5 Norte: ".
        for (const BranchGroup& group : sheet->groups()) {
            QWidget* block = branch(sheet, int(group.branchId));
            QVERIFY(block);
            QStringList names;
            for (ListRow* r : block->findChildren<ListRow*>())
                names << r->titleBlock()->text();
            seen << QStringLiteral("%1 %2: %3")
                        .arg(group.branchId)
                        .arg(block->findChild<TextBlock*>(QStringLiteral("branchName"))->text(),
                             names.join(QStringLiteral(", ")));
            // The add button is expected in empty groups and in group 0 as well.
            QVERIFY(block->findChild<AppButton*>(QStringLiteral("addRegister")));
        }
        QCOMPARE(seen, shown);
        QCOMPARE(row(sheet, 1)->subtitleBlock()->text(),
                 QStringLiteral("Abierta por Pedro Condori"));
        // For a closed register the subtitle block must not exist at all; an empty one would fail
        // here.
        QVERIFY(!row(sheet, 3)->subtitleBlock());
    }

    void aBranchKeepsOneRegisterAndAnOpenShiftStays_data() {
        QTest::addColumn<int>("registers");
        QTest::addColumn<QString>("openSession");
        QTest::addColumn<bool>("removable");
        // A register can go only if its group holds at least two and no shift is open. An open
        // shift is recognised by being an object, even an empty one: "{}" blocks removal with 3
        // registers, while the string 'yes' does not block it with 2.
        QTest::newRow("single") << 1 << "null" << false;
        QTest::newRow("two, closed") << 2 << "null" << true;
        QTest::newRow("two, open") << 2 << "{'opened_by': 'Ana'}" << false;
        QTest::newRow("open without a name") << 3 << "{}" << false;
        QTest::newRow("not an object") << 2 << "'yes'" << true;
    }
    void aBranchKeepsOneRegisterAndAnOpenShiftStays() {
        QFETCH(int, registers);
        QFETCH(QString, openSession);
        QFETCH(bool, removable);
        json::Value cashRegister = support::parse("{'id': 1}");
        cashRegister["open_session"] = support::parse(openSession);
        BranchGroup group;
        // The group is filled with copies of the same register, since only their number matters
        // here.
        group.registers.assign(size_t(registers), cashRegister);
        // The qualifier is needed: QFETCH declared a local bool named removable, which hides the
        // function.
        QCOMPARE(detail::removable(group, cashRegister), removable);
    }

    void onlyTheRemovableRegisterOffersQuitar() {
        RegistersSheet* sheet = open();
        QVERIFY(sheet);
        for (int id : {1, 2, 3, 4}) {
            QVERIFY(row(sheet, id)->findChild<GlassGroupButton*>(QStringLiteral("renameRegister")));
            // Register 1 has a shift running, 2 is alone in Sur and 4 is alone in group 0. Only 3
            // is closed and shares its branch, with register 1, so only its row has the button.
            QCOMPARE(row(sheet, id)->findChild<GlassGroupButton*>(
                         QStringLiteral("removeRegister")) != nullptr,
                     id == 3);
        }
    }

    void createsARegisterWithTheTrimmedName_data() {
        QTest::addColumn<int>("branchId");
        QTest::newRow("a listed branch without registers") << 5;
        QTest::newRow("the registers without a branch") << 0;
    }
    void createsARegisterWithTheTrimmedName() {
        QFETCH(int, branchId);
        RegistersSheet* sheet = open();
        QVERIFY(sheet);
        // Taken after open() has done its reads, so a higher count later can only come from a
        // reload.
        const int reads = world->server.count("GET", "/cash-registers");
        world->server.on("POST", "/cash-registers", Answer::json(201, support::parse("{'id': 9}")));
        click(branch(sheet, branchId)->findChild<AppButton*>(QStringLiteral("addRegister")));
        NameDialog* asked = dialog<NameDialog>();
        QVERIFY(asked);
        QCOMPARE(asked->findChild<TextBlock*>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Nueva caja"));
        QCOMPARE(asked->field()->placeholderText(), QStringLiteral("Caja 2, Barra, Delivery…"));
        // Nothing has clicked the field, so the dialog itself must give it the focus.
        QTRY_VERIFY(asked->field()->hasFocus());
        QTest::keyClicks(asked->field(), QStringLiteral("  Delivery  "));
        click(asked->saveButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("Caja creada"));
        const auto posted = world->server.requestsTo("POST", "/cash-registers");
        QCOMPARE(posted.size(), 1);
        // Comparing the serialised body also pins the types: branch_id goes out as a number, and
        // as 0 for the group without a branch. The typed "  Delivery  " arrives without its outer
        // spaces.
        QCOMPARE(support::dump(posted.first().body),
                 QStringLiteral("{\"branch_id\":%1,\"name\":\"Delivery\"}").arg(branchId));
        // Polled, because the reload may reach the server after the toast is already up.
        QTRY_VERIFY(world->server.count("GET", "/cash-registers") > reads);
    }

    void renamesWithEnter() {
        RegistersSheet* sheet = open();
        QVERIFY(sheet);
        world->server.on("PATCH", "/cash-registers/2", Answer::json(200, json::Value::object()));
        const int reads = world->server.count("GET", "/cash-registers");
        click(row(sheet, 2)->findChild<GlassGroupButton*>(QStringLiteral("renameRegister")));
        NameDialog* asked = dialog<NameDialog>();
        QVERIFY(asked);
        QCOMPARE(asked->findChild<TextBlock*>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Renombrar caja"));
        QCOMPARE(asked->field()->text(), QStringLiteral("Barra"));
        QTRY_VERIFY(asked->field()->hasFocus());
        // Typed without selecting first, so it extends the prefilled text: "Barra" becomes "Barra
        // alta ", and trimming leaves "Barra alta" with the inner space kept.
        QTest::keyClicks(asked->field(), QStringLiteral(" alta "));
        // Return must save just as the button does, so the save button is not clicked in this
        // test.
        QTest::keyClick(asked->field(), Qt::Key_Return);
        QTRY_COMPARE(world->toast(), QStringLiteral("Caja renombrada"));
        const auto patched = world->server.requestsTo("PATCH", "/cash-registers/2");
        QCOMPARE(patched.size(), 1);
        QCOMPARE(support::dump(patched.first().body), QStringLiteral("{\"name\":\"Barra alta\"}"));
        QTRY_VERIFY(world->server.count("GET", "/cash-registers") > reads);
    }

    // Nothing sent and nothing said: a name of spaces, a cancelled dialog, a cancelled removal.
    void givingUpSendsNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("spaces only") << "spaces";
        QTest::newRow("name cancelled") << "cancel";
        QTest::newRow("removal cancelled") << "removal";
    }
    void givingUpSendsNothing() {
        QFETCH(QString, how);
        RegistersSheet* sheet = open();
        QVERIFY(sheet);
        if (how == QLatin1String("removal")) {
            click(row(sheet, 3)->findChild<GlassGroupButton*>(QStringLiteral("removeRegister")));
            ConfirmDialog* confirm = dialog<ConfirmDialog>();
            QVERIFY(confirm);
            click(confirm->cancelButton());
            QTRY_VERIFY(!world->window().findChild<ConfirmDialog*>());
        } else {
            click(row(sheet, 2)->findChild<GlassGroupButton*>(QStringLiteral("renameRegister")));
            NameDialog* asked = dialog<NameDialog>();
            QVERIFY(asked);
            asked->field()->selectAll();
            QTest::keyClicks(asked->field(), QStringLiteral("   "));
            // Both ways out close the dialog: cancelling it, and saving a name that is empty once
            // trimmed.
            click(how == QLatin1String("cancel") ? asked->cancelButton() : asked->saveButton());
            QTRY_VERIFY(!world->window().findChild<NameDialog*>());
        }
        // Absence cannot be polled for, so a request or toast that comes late gets 50 ms to show
        // up before the checks.
        QTest::qWait(50);
        QCOMPARE(sent(), 0);
        QCOMPARE(world->toast(), QString());
        QVERIFY(world->layerOpen()); // the sheet stays
    }

    void removesAfterTheConfirmation() {
        RegistersSheet* sheet = open();
        QVERIFY(sheet);
        world->server.on("DELETE", "/cash-registers/3", Answer::json(204, json::Value()));
        const int reads = world->server.count("GET", "/cash-registers");
        click(row(sheet, 3)->findChild<GlassGroupButton*>(QStringLiteral("removeRegister")));
        ConfirmDialog* confirm = dialog<ConfirmDialog>();
        QVERIFY(confirm);
        QStringList texts;
        // The texts are gathered in a list so that the checks depend on the wording, not on where
        // the dialog places each block.
        for (TextBlock* block : confirm->findChildren<TextBlock*>())
            texts << block->text();
        QVERIFY(texts.contains(QStringLiteral("¿Quitar «Caja 2»?")));
        QVERIFY(texts.contains(QStringLiteral("Sus turnos viejos quedan en el histórico.")));
        QCOMPARE(confirm->confirmButton()->text(), QStringLiteral("Quitar"));
        click(confirm->confirmButton());
        QTRY_COMPARE(world->toast(), QStringLiteral("Caja quitada"));
        QCOMPARE(world->server.count("DELETE", "/cash-registers/3"), 1);
        QTRY_VERIFY(world->server.count("GET", "/cash-registers") > reads);
    }

    void aRefusalIsShownAndTheListStays_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::newRow("create") << "create"
                                << "No se pudo guardar la caja";
        QTest::newRow("rename") << "rename"
                                << "No se pudo guardar la caja";
        QTest::newRow("remove") << "remove"
                                << "No se pudo quitar";
    }
    void aRefusalIsShownAndTheListStays() {
        QFETCH(QString, action);
        QFETCH(QString, title);
        RegistersSheet* sheet = open();
        QVERIFY(sheet);
        // The server's message is expected as the toast's description, while the title depends on
        // the action; create and rename share one title.
        const Answer refused =
            Answer::json(403, {{"message", "Solo un administrador puede cambiar las cajas."}});
        // The three writes are refused in each row, so the rows differ only in which one the user
        // triggers.
        world->server.on("POST", "/cash-registers", refused);
        world->server.on("PATCH", "/cash-registers/2", refused);
        world->server.on("DELETE", "/cash-registers/3", refused);
        const int reads = world->server.count("GET", "/cash-registers");
        if (action == QLatin1String("create")) {
            name(branch(sheet, 1)->findChild<AppButton*>(QStringLiteral("addRegister")),
                 QStringLiteral("Caja 3"));
        } else if (action == QLatin1String("rename")) {
            name(row(sheet, 2)->findChild<GlassGroupButton*>(QStringLiteral("renameRegister")),
                 QStringLiteral("Barra 2"));
        } else {
            click(row(sheet, 3)->findChild<GlassGroupButton*>(QStringLiteral("removeRegister")));
            ConfirmDialog* confirm = dialog<ConfirmDialog>();
            QVERIFY(confirm);
            click(confirm->confirmButton());
        }
        QTRY_COMPARE(world->toast(), title);
        QCOMPARE(world->toastDescription(),
                 QStringLiteral("Solo un administrador puede cambiar las cajas."));
        QCOMPARE(sent(), 1);
        // A refused write must not reload the list: the read count stays where it was and the four
        // groups remain.
        QCOMPARE(world->server.count("GET", "/cash-registers"), reads);
        QCOMPARE(sheet->groups().size(), size_t(4));
    }

    void aFailedListOffersToTryAgain() {
        // Sets up its own world because open() waits for groups, which never come while the
        // register list fails. Unlike a failed branch list, which has a fallback, this failure
        // puts the whole view into its error state.
        world = fixtures::worldOnEmptyPage({1280, 900});
        QVERIFY(world);
        world->server.on("GET", "/cash-registers", Answer::json(500, json::Value::object()));
        world->server.on("GET", "/branches/select-data", Answer::json(200, branchesJson()));
        async::detach(showRegistersSheet(world->page(), world->container()), "the sheet");
        RegistersSheet* sheet = nullptr;
        // The sheet is looked up again on each try, and the && keeps asyncView() from being called
        // before one is found.
        QTRY_VERIFY((sheet = world->window().findChild<RegistersSheet*>()) &&
                    sheet->asyncView()->showing() ==
                        AsyncView<std::vector<json::Value>>::Showing::error);
        // The good answer has to replace the failing one before the click, since the click starts
        // the new read.
        world->server.on("GET", "/cash-registers", Answer::json(200, registersJson()));
        QPushButton* retry = nullptr;
        // The button is picked by its visible text. If none matches, retry stays null and click()
        // reports the failure.
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("Reintentar"))
                retry = button;
        click(retry);
        QTRY_COMPARE(sheet->groups().size(), size_t(4));
    }

    void gallery_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // Two themes by two widths give four shots, such as cash_registers_dark_390.png.
        for (bool dark : {false, true})
            for (int width : {390, 1280})
                QTest::addRow("%s %d", dark ? "dark" : "light", width) << dark << width;
    }
    void gallery() {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Set before open(), so the sheet is built under the theme being shot.
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        QVERIFY(open(QSize(width, 900)));
        QTest::qWait(400);
        QVERIFY(support::saveShot(
            world->window(),
            QStringLiteral("cash_registers_%1_%2.png").arg(dark ? "dark" : "light").arg(width)));
    }
};

// The moc include after this line has to stay: the Q_OBJECT class is declared in a .cpp, so its
// generated code must be compiled in the same unit.
TENDAL_TEST_MAIN(TestRegistersSheet)
#include "tst_registers_sheet.moc"
