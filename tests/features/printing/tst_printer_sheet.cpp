/*
 * Works the printer sheet as a user would: clicks go to its rows and controls, and the outcome is
 * read from row titles, the stored settings or the toast. FakeSpooler supplies the installed
 * printers and FakeBleCentral the Bluetooth devices, so a test decides what is found, what fails
 * and when scan time passes. The usual order is fakes first, then startWorld, choosePrinter if one
 * should be set, and openSheet; the helpers go through world and need it started. Rows are looked
 * up by object name on each use, which lets the QTRY macros poll for ones that appear later.
 */
#include "features/printing/printer_sheet.h"
#include "platform/async/detach.h"
#include "services/printing/comanda.h"
#include "services/printing/printer_settings.h"
#include "services/printing/printers.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/fake_ble_central.h"
#include "support/fake_spooler.h"
#include "support/gallery.h"
#include "support/keyboard.h"
#include "support/test_main.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/segmented.h"
#include "widgets/inputs/toggle_switch.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/sheet_layer.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"

#include <QApplication>
#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QtTest>

using fixtures::AccountWorld;
using fixtures::companyOf;

namespace {

QString textOf(const TextBlock* block) {
    return block ? block->text() : QStringLiteral("<none>");
}

// The id doubles as the name, because the ordering test compares ids alone.
FoundPrinter heard(const QString& id, std::optional<int> rssi, bool likely) {
    return FoundPrinter{id, id, rssi, likely};
}

QStringList idsOf(const QList<FoundPrinter>& found) {
    QStringList ids;
    for (const FoundPrinter& printer : found)
        ids << printer.deviceId;
    return ids;
}

} // namespace

class TestPrinterSheet : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    // Made before the world and released after it, so the sheet never outlives the spooler it
    // lists from.
    std::unique_ptr<support::FakeSpooler> spooler;
    printers::Driver realDriver;

    // Sets up one company, with id 1, owned by the user. Passing no company keeps it in the list
    // but selects none, which the "no company" case of theTestPage needs.
    bool startWorld(std::optional<qint64> company = 1, QSize window = {390, 844}) {
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.companies = {companyOf(1, "Comercial Illimani", "OWNER")};
        setup.company = company;
        setup.window = window;
        return world->start(std::move(setup));
    }
    // Stores a printer through the settings controller, without touching the sheet. Called while
    // the sheet is open, it also shows that the sheet follows a change made elsewhere.
    bool choosePrinter(const QString& id = QStringLiteral("AA:BB"),
                       const QString& name = QStringLiteral("Cocina 58"),
                       PrinterConnection connection = PrinterConnection::bluetooth) {
        auto& settings = world->container().notifier(printer_settings::printerSettingsProvider);
        return support::awaitOrFail(settings.choose(id, name, connection), __FILE__, __LINE__);
    }
    // The task is detached so that the test can go on while the sheet is open. If the wait runs
    // out, the result is what the last look found: null, or a sheet not yet visible.
    QWidget* openSheet() {
        async::detach(printer_sheet::showPrinterSheet(world->page(), world->container()),
                      "the printer sheet");
        QWidget* sheet = nullptr;
        QTest::qWaitFor([&] {
            sheet = world->window().findChild<QWidget*>(QStringLiteral("printerSheet"));
            return sheet && sheet->isVisible();
        });
        return sheet;
    }
    // A hidden row counts as missing, so !row(...) holds both for a row that does not exist and
    // for one the sheet has hidden. Visibility is asked relative to the sheet, not to the screen.
    ListRow* row(const QString& name) const {
        auto* sheet = world->window().findChild<QWidget*>(QStringLiteral("printerSheet"));
        if (!sheet)
            return nullptr;
        for (ListRow* found : sheet->findChildren<ListRow*>(name))
            if (found->isVisibleTo(sheet))
                return found;
        return nullptr;
    }
    QString titleOf(const QString& name) const {
        return textOf(row(name) ? row(name)->titleBlock() : nullptr);
    }
    // Existing is not enough: the options stay in the sheet, hidden, while no printer is chosen.
    bool optionsShown() const {
        auto* options = world->window().findChild<QWidget*>(QStringLiteral("printerOptions"));
        return options && options->isVisible();
    }
    // Reads the provider afresh on each call, so the QTRY macros see a change as soon as it lands.
    PrinterSettings settings() const {
        return world->container().read(printer_settings::printerSettingsProvider);
    }

private slots:
    void init() {
        realDriver = printers::driver();
        spooler = std::make_unique<support::FakeSpooler>();
    }
    void cleanup() {
        // The driver goes back first, because the lambda of theTestPage refers to locals that are
        // gone by now. The world follows, and then the spooler it used.
        printers::driver() = realDriver;
        world.reset();
        spooler.reset();
        QCoreApplication::processEvents();
    }

    // Each state of the sheet in both themes, narrow and wide, to be looked at.
    void gallery_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // Two themes, two widths and four states make 16 rows, named like "scanning_dark_390".
        for (bool dark : {false, true})
            for (int width : {390, 1280})
                for (const char* state : {"none", "chosen", "scanning", "failed"})
                    QTest::addRow("%s_%s_%d", state, dark ? "dark" : "light", width)
                        << state << dark << width;
    }
    void gallery() {
        QFETCH(QString, state);
        QFETCH(bool, dark);
        QFETCH(int, width);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        // Nothing here calls advance, so the scan is not brought to its end before the picture is
        // taken.
        support::FakeBleCentral ble(support::FakeBleCentral::Pauses::held);
        if (state == "failed")
            ble.setAdapterStates({ble::AdapterState::unsupported});
        // The star marks the default printer and is not part of its name. The "none" state skips
        // this and keeps the empty spooler from init.
        if (state != "none")
            spooler->setPrinters(support::printersMarked({"Barra", "Cocina USB*"}));
        // Tall enough to show every section at once.
        QVERIFY(startWorld(1, QSize(width, 1700)));
        if (state == "chosen")
            QVERIFY(choosePrinter(QStringLiteral("Cocina USB"), QStringLiteral("Cocina USB"),
                                  PrinterConnection::system));
        // The same id is advertised below, so the picture has a chosen printer among the devices
        // heard.
        if (state == "scanning")
            QVERIFY(choosePrinter(QStringLiteral("22:22"), QStringLiteral("KP-58 BT")));
        QVERIFY(openSheet());
        // Polled, because the installed printers may still be on their way when the sheet becomes
        // visible.
        QTRY_COMPARE(titleOf("refreshInstalledRow"), QStringLiteral("Actualizar la lista"));
        if (state == "scanning" || state == "failed")
            QTest::mouseClick(row("scanRow"), Qt::LeftButton);
        if (state == "scanning") {
            QTRY_VERIFY(ble.scanning());
            ble.advertise({"11:11", "Parlante JBL", -45, {}});
            ble.advertise({"22:22", "KP-58 BT", -58, {}});
            ble.advertise({"44:44", "MTP-II", -81, {}});
            // Has no strength and is advertised last, so waiting for its row gives the three
            // before it time to arrive.
            ble.advertise({"55:55", "Mi TV", std::nullopt, {}});
            QTRY_VERIFY(row("bluetoothRow:55:55"));
        }
        if (state == "failed")
            QTRY_VERIFY(row("scanErrorRow"));
        QTest::qWait(50);
        // The sheet grew with what arrived after it opened.
        auto* sheet = world->window().findChild<QWidget*>(QStringLiteral("printerSheet"));
        // Waits until the sheet has the height its content asks for at this width; a picture taken
        // earlier could show it half grown.
        QTRY_COMPARE(sheet->height(), sheet->heightForWidth(sheet->width()));
        QVERIFY(support::saveShot(world->window(), QStringLiteral("printer_sheet_%1_%2_%3.png")
                                                       .arg(state, dark ? "dark" : "light")
                                                       .arg(width)));
        // The theme is not part of the world, so cleanup does not reset it and the next test would
        // start in the dark one.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }

    // Each limit is tried on both sides: -59 is still "Muy cerca" and -60 is "Cerca", -77 is still
    // "Cerca" and -78 is "Lejos". Without a strength the word is empty.
    void signalWords_data() {
        QTest::addColumn<std::optional<int>>("rssi");
        QTest::addColumn<QString>("word");
        QTest::newRow("-40") << std::optional(-40) << "Muy cerca";
        QTest::newRow("-59") << std::optional(-59) << "Muy cerca";
        QTest::newRow("-60") << std::optional(-60) << "Cerca";
        QTest::newRow("-77") << std::optional(-77) << "Cerca";
        QTest::newRow("-78") << std::optional(-78) << "Lejos";
        QTest::newRow("none") << std::optional<int>() << "";
    }
    void signalWords() {
        QFETCH(std::optional<int>, rssi);
        QFETCH(QString, word);
        QCOMPARE(printer_sheet::signalWord(rssi), word);
    }

    // Printers before other devices, each group by strength, a missing strength last.
    void nearbyDevicesAreOrdered() {
        // The printers come out as -55, -70, -80 and then the one without a strength. "tv" has the
        // strongest signal, -40, and still follows the silent printer, because the kind is
        // compared before the strength.
        const QList<FoundPrinter> found{
            heard("tv", -40, false),  heard("far", -80, true), heard("silent", std::nullopt, true),
            heard("near", -55, true), heard("mid", -70, true), heard("radio", std::nullopt, false)};
        QCOMPARE(idsOf(printer_sheet::ordered(found)),
                 QStringList({"near", "mid", "far", "silent", "tv", "radio"}));
    }

    // The sheet with nothing chosen: the first row says so and points to the lists, while the test
    // page and the options are hidden because they need a printer.
    void withoutAPrinterItOffersTheLists() {
        QVERIFY(startWorld());
        QVERIFY(openSheet());
        QCOMPARE(titleOf("chosenPrinterRow"), QStringLiteral("Ninguna elegida"));
        QCOMPARE(textOf(row("chosenPrinterRow")->subtitleBlock()),
                 QStringLiteral("Elígela de la lista de abajo"));
        QVERIFY(!row("testPrintRow"));
        QVERIFY(!optionsShown());
        QCOMPARE(titleOf("scanRow"), QStringLiteral("Buscar impresoras Bluetooth"));
        QTRY_COMPARE(titleOf("refreshInstalledRow"), QStringLiteral("Actualizar la lista"));
    }

    // The options follow the stored values and every change is written at once; forgetting
    // keeps them for the next printer.
    void theOptionsAreStoredAtOnceAndOutliveForgetting() {
        QVERIFY(startWorld());
        auto prefs = world->prefs;
        // Written straight to storage before this test asks for the controller, so the 2 shown by
        // the sheet has to come from the stored value.
        AWAIT_VOID(prefs->setInt(PrinterSettingsController::copiesKey, 2));
        QVERIFY(choosePrinter());
        QVERIFY(openSheet());
        QCOMPARE(titleOf("chosenPrinterRow"), QStringLiteral("Cocina 58"));
        QCOMPARE(textOf(row("chosenPrinterRow")->subtitleBlock()),
                 QStringLiteral("Las comandas salen por esta"));
        QCOMPARE(titleOf("testPrintRow"), QStringLiteral("Imprimir prueba"));
        QVERIFY(optionsShown());
        auto* sheet = world->window().findChild<QWidget*>(QStringLiteral("printerSheet"));
        auto* copies = sheet->findChild<Segmented<int>*>(QStringLiteral("copiesSegmented"));
        auto* paper = sheet->findChild<Segmented<int>*>(QStringLiteral("paperSegmented"));
        auto* autoPrint = sheet->findChild<ToggleSwitch*>(QStringLiteral("autoPrintSwitch"));
        auto* plain = sheet->findChild<ToggleSwitch*>(QStringLiteral("plainSwitch"));
        QCOMPARE(copies->value(), std::optional(2));
        // This test has not written paper, automatic printing or plain letters, so these three
        // checks pin the defaults: 58, on and off.
        QCOMPARE(paper->value(), std::optional(58));
        QVERIFY(autoPrint->value());
        QVERIFY(!plain->value());

        // Segments count from zero: the second paper segment is 80 and the first copies segment is
        // 1. All four controls are moved away from their present value, so each check below needs
        // a real change.
        QTest::mouseClick(paper->segmentButton(1), Qt::LeftButton);
        QTest::mouseClick(copies->segmentButton(0), Qt::LeftButton);
        QTest::mouseClick(autoPrint, Qt::LeftButton);
        QTest::mouseClick(plain, Qt::LeftButton);
        // A click returns before its write is finished, so the settings are polled.
        QTRY_COMPARE(settings().paper, 80);
        QTRY_COMPARE(settings().copies, 1);
        QTRY_VERIFY(!settings().autoPrint);
        QTRY_VERIFY(settings().plain);
        // Read from storage itself, to tell a stored value from one held in memory.
        QCOMPARE(prefs->getInt(PrinterSettingsController::paperKey), std::optional<qint64>(80));
        QCOMPARE(paper->value(), std::optional(80));
        QVERIFY(plain->value());

        QTest::mouseClick(row("forgetRow"), Qt::LeftButton);
        QTRY_COMPARE(titleOf("chosenPrinterRow"), QStringLiteral("Ninguna elegida"));
        QVERIFY(!optionsShown());
        QVERIFY(!row("testPrintRow"));
        QVERIFY(choosePrinter(QStringLiteral("CC:DD"), QStringLiteral("Barra")));
        // The control pointers taken before forgetting are used again from here on, so the sheet
        // has to hide the options when the printer goes and not destroy them.
        QTRY_VERIFY(optionsShown());
        QCOMPARE(paper->value(), std::optional(80));
        QCOMPARE(copies->value(), std::optional(1));
        QVERIFY(!autoPrint->value());
        QVERIFY(plain->value());
    }

    // The installed printers come default first; a tap chooses one by its name, and only a
    // printer of the same transport is marked.
    void installedPrintersAreListedAndChosen() {
        // "Cocina" carries the star, so it moves ahead of "Barra" and "caja", which keep their
        // order.
        spooler->setPrinters(support::printersMarked({"Barra", "caja", "Cocina*"}));
        QVERIFY(startWorld());
        // A Bluetooth printer whose id equals the name of an installed one. Comparing ids alone
        // would put the check mark on the wrong row.
        QVERIFY(choosePrinter(QStringLiteral("Barra"), QStringLiteral("Parlante Barra")));
        QWidget* sheet = openSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(row("installedRow:Cocina"));
        QStringList order;
        // The prefix "installedRow:" is 13 characters long, so mid(13) leaves the printer's name.
        for (ListRow* listed : sheet->findChildren<ListRow*>())
            if (listed->objectName().startsWith("installedRow:") && listed->isVisibleTo(sheet))
                order << listed->objectName().mid(13);
        QCOMPARE(order, QStringList({"Cocina", "Barra", "caja"}));
        QCOMPARE(textOf(row("installedRow:Cocina")->valueBlock()),
                 QStringLiteral("Predeterminada"));
        // The id matches, but the stored connection is Bluetooth and this row is an installed
        // printer, so it stays unmarked.
        QVERIFY(!row("installedRow:Barra")->findChild<IconGlyph*>("checkMark"));

        QTest::mouseClick(row("installedRow:caja"), Qt::LeftButton);
        // An installed printer is stored with its name both as id and as name; the connection
        // tells it apart from a Bluetooth device.
        QTRY_COMPARE(settings().deviceId, std::optional<QString>("caja"));
        QCOMPARE(settings().name, std::optional<QString>("caja"));
        QCOMPARE(settings().connection, PrinterConnection(PrinterConnection::system));
        QTRY_COMPARE(titleOf("chosenPrinterRow"), QStringLiteral("caja"));
        QVERIFY(row("installedRow:caja")->findChild<IconGlyph*>("checkMark"));
        QVERIFY(!row("installedRow:Cocina")->findChild<IconGlyph*>("checkMark"));
    }

    // A spooler that cannot list reads as one with no printers; listing again asks afresh.
    void aFailedListingLooksEmpty() {
        spooler->setThrows(true);
        QVERIFY(startWorld());
        QVERIFY(openSheet());
        QTRY_VERIFY(row("noInstalledRow"));
        // The failure is lifted and a printer added before the click, so the new row can come only
        // from a second listing.
        spooler->setThrows(false);
        spooler->setPrinters(support::printersMarked({"Cocina"}));
        QTest::mouseClick(row("refreshInstalledRow"), Qt::LeftButton);
        QTRY_VERIFY(row("installedRow:Cocina"));
        QVERIFY(!row("noInstalledRow"));
    }

    // One row per device with its latest strength, printers first; the scan ends by itself
    // after 8 seconds and can be started again.
    void aScanListsTheDevicesHeard() {
        support::FakeBleCentral ble(support::FakeBleCentral::Pauses::held);
        QVERIFY(startWorld());
        QVERIFY(openSheet());
        QTest::mouseClick(row("scanRow"), Qt::LeftButton);
        QTRY_COMPARE(titleOf("scanRow"), QStringLiteral("Buscando…"));
        QTRY_VERIFY(ble.scanning());
        // The strongest of the named devices, yet its row must come after "KP-58 BT", because
        // printers go first.
        ble.advertise({"11:11", "Parlante", -40, {}});
        ble.advertise({"22:22", "KP-58 BT", -85, {}});
        // Has no name, so it gets no row, although it is the strongest of all at -30 and
        // advertises a service.
        ble.advertise({"33:33", "", -30, {"000018f0-0000-1000-8000-00805f9b34fb"}});
        // The second report of 22:22 replaces the first: -50 reads "Muy cerca", while the earlier
        // -85 would read "Lejos".
        ble.advertise({"22:22", "KP-58 BT", -50, {}});
        QTRY_VERIFY(row("bluetoothRow:22:22"));
        QCOMPARE(textOf(row("bluetoothRow:22:22")->valueBlock()), QStringLiteral("Muy cerca"));
        QVERIFY(row("bluetoothRow:11:11"));
        QVERIFY(!row("bluetoothRow:33:33"));
        auto* sheet = world->window().findChild<QWidget*>(QStringLiteral("printerSheet"));
        // The order among the sheet's children is taken as the order of the rows, so comparing two
        // positions tells which stands first.
        const QList<ListRow*> rows = sheet->findChildren<ListRow*>();
        QVERIFY(rows.indexOf(row("bluetoothRow:22:22")) < rows.indexOf(row("bluetoothRow:11:11")));
        // A tap on the busy row starts nothing more.
        QTest::mouseClick(row("scanRow"), Qt::LeftButton);
        // Moves the fake's time on, so the test does not really wait the 8 seconds.
        ble.advance(std::chrono::seconds(8));
        QTRY_COMPARE(titleOf("scanRow"), QStringLiteral("Buscar de nuevo"));
        QVERIFY(!ble.scanning());
        // The tap on the busy row would have added a second start to the timeline.
        QCOMPARE(ble.timeline().count(QStringLiteral("scan start")), 1);
        // The footer belongs to the section, two parents above the row. If that nesting changes,
        // the cast gives null and the next check fails.
        auto* section = qobject_cast<ListSection*>(row("scanRow")->parentWidget()->parentWidget());
        QVERIFY(section);
        QVERIFY(textOf(section->footerBlock()).startsWith("Prende la impresora y tenla cerca."));
        // What was heard stays listed after the scan ends, so a printer can still be chosen.
        QVERIFY(row("bluetoothRow:22:22"));
    }

    // A scan that hears nothing says what to try; one that fails says why, until the next.
    void aScanThatFindsNothingOrFails_data() {
        // 0 lets the scan run and hear nothing, 1 turns the adapter off and 2 makes the start of
        // the scan fail. The empty title and hint of the first row are not compared.
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hint");
        QTest::newRow("nothing heard") << 0 << ""
                                       << "";
        QTest::newRow("Bluetooth off") << 1 << "El Bluetooth está apagado"
                                       << "Préndelo y vuelve a intentar.";
        QTest::newRow("the scan cannot start") << 2 << "No se pudo buscar"
                                               << "Revisa que el Bluetooth esté prendido.";
    }
    void aScanThatFindsNothingOrFails() {
        QFETCH(int, failure);
        QFETCH(QString, title);
        QFETCH(QString, hint);
        support::FakeBleCentral ble(support::FakeBleCentral::Pauses::held);
        if (failure == 1)
            ble.setAdapterStates({ble::AdapterState::poweredOff});
        if (failure == 2)
            ble.setStartScanFailure(support::FakeBleCentral::Failure::atOnce);
        QVERIFY(startWorld());
        QVERIFY(openSheet());
        QTest::mouseClick(row("scanRow"), Qt::LeftButton);
        // Only a scan that really starts has to be run out; the two failures end it without any
        // time passing.
        if (!failure) {
            QTRY_VERIFY(ble.scanning());
            ble.advance(std::chrono::seconds(8));
        }
        QTRY_COMPARE(titleOf("scanRow"), QStringLiteral("Buscar de nuevo"));
        auto* section = qobject_cast<ListSection*>(row("scanRow")->parentWidget()->parentWidget());
        QVERIFY(section);
        if (!failure) {
            // Hearing nothing is not an error: it has no row of its own and changes the footer
            // instead.
            QVERIFY(!row("scanErrorRow"));
            QVERIFY(textOf(section->footerBlock())
                        .startsWith("No apareció ninguna. Prende la impresora, tenla cerca y "
                                    "vuelve a buscar."));
            return;
        }
        QCOMPARE(titleOf("scanErrorRow"), title);
        QCOMPARE(textOf(row("scanErrorRow")->subtitleBlock()), hint);
        // After a failure the footer keeps its usual text, since the reason already has its own
        // row.
        QVERIFY(textOf(section->footerBlock()).startsWith("Prende la impresora y tenla cerca."));
        // The next scan starts clean.
        ble.setAdapterStates({ble::AdapterState::poweredOn});
        // Both causes are lifted whichever one was set, so the second scan can start in either
        // case.
        ble.setStartScanFailure(support::FakeBleCentral::Failure::none);
        QTest::mouseClick(row("scanRow"), Qt::LeftButton);
        QTRY_VERIFY(ble.scanning());
        QVERIFY(!row("scanErrorRow"));
    }

    // Choosing a Bluetooth printer frees the adapter at once; an installed one lets the scan
    // run on; closing the sheet ends it.
    void choosingAndClosingEndTheScan() {
        support::FakeBleCentral ble(support::FakeBleCentral::Pauses::held);
        // One installed printer and one Bluetooth device are needed, because choosing the first
        // must leave the scan running and choosing the second must stop it.
        spooler->setPrinters(support::printersMarked({"Cocina*"}));
        QVERIFY(startWorld());
        QWidget* sheet = openSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(row("installedRow:Cocina"));
        QTest::mouseClick(row("scanRow"), Qt::LeftButton);
        QTRY_VERIFY(ble.scanning());
        ble.advertise({"22:22", "KP-58 BT", -60, {}});
        QTRY_VERIFY(row("bluetoothRow:22:22"));

        QTest::mouseClick(row("installedRow:Cocina"), Qt::LeftButton);
        QTRY_COMPARE(settings().deviceId, std::optional<QString>("Cocina"));
        // An installed printer does not need the Bluetooth adapter, so the search for others may
        // go on.
        QVERIFY(ble.scanning());
        QVERIFY(!row("bluetoothRow:22:22")->findChild<IconGlyph*>("checkMark"));

        QTest::mouseClick(row("bluetoothRow:22:22"), Qt::LeftButton);
        QTRY_COMPARE(settings().deviceId, std::optional<QString>("22:22"));
        QCOMPARE(settings().name, std::optional<QString>("KP-58 BT"));
        QCOMPARE(settings().connection, PrinterConnection(PrinterConnection::bluetooth));
        // Checked without polling: by the time the new printer shows in the settings the scan must
        // already be over, which leaves the adapter free for printing.
        QVERIFY(!ble.scanning());
        QTRY_COMPARE(titleOf("scanRow"), QStringLiteral("Buscar de nuevo"));
        QTRY_VERIFY(row("bluetoothRow:22:22")->findChild<IconGlyph*>("checkMark"));
        // The mark has moved: with the Bluetooth printer chosen, the installed row from before
        // loses it.
        QVERIFY(!row("installedRow:Cocina")->findChild<IconGlyph*>("checkMark"));

        // The earlier scan has ended, so a new one is started for the closing sheet to stop.
        QTest::mouseClick(row("scanRow"), Qt::LeftButton);
        QTRY_VERIFY(ble.scanning());
        layers::Layer::finishFrom(sheet);
        QTRY_VERIFY(!ble.scanning());
    }

    // Every row and control of the sheet is reached by Tab, and Space works the switch.
    void theKeysReachEveryControl() {
        QVERIFY(startWorld(1, QSize(1280, 800)));
        // A printer is chosen first because testPrintRow and the option switches are hidden
        // without one.
        QVERIFY(choosePrinter());
        QWidget* sheet = openSheet();
        QVERIFY(sheet);
        QTRY_COMPARE(titleOf("refreshInstalledRow"), QStringLiteral("Actualizar la lista"));
        // Focus reaches the sheet some time after it opens. The walk waits for that, so it does
        // not begin on the page behind.
        QTRY_VERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
        QStringList names;
        for (QWidget* stop : support::tabWalk())
            names << stop->objectName();
        // The walk may hold other stops as well; these names only have to be among them. QVERIFY2
        // prints the one that is missing.
        for (const char* name : {"testPrintRow", "refreshInstalledRow", "scanRow",
                                 "autoPrintSwitch", "plainSwitch", "forgetRow"})
            QVERIFY2(names.contains(QString::fromLatin1(name)), name);
        auto* autoPrint = sheet->findChild<ToggleSwitch*>(QStringLiteral("autoPrintSwitch"));
        autoPrint->setFocus(Qt::TabFocusReason);
        support::press(Qt::Key_Space);
        // Automatic printing is on by default, so one press of Space has to turn it off.
        QTRY_VERIFY(!settings().autoPrint);
    }

    // The test page goes to the chosen printer in its paper and letters; the row waits for it
    // and the outcome is told.
    void theTestPage_data() {
        // 0 lets the print succeed, 1 throws a PrinterException, whose own two texts are told, and
        // 2 throws another kind of exception, which gets a general text.
        QTest::addColumn<std::optional<qint64>>("company");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("description");
        QTest::newRow("sent") << std::optional<qint64>(1) << 0 << "Se mandó la prueba"
                              << "Si en vez de las tildes salen símbolos raros, prende «Imprimir "
                                 "sin tildes».";
        QTest::newRow("no company") << std::optional<qint64>() << 0 << "Se mandó la prueba"
                                    << "Si en vez de las tildes salen símbolos raros, prende "
                                       "«Imprimir sin tildes».";
        QTest::newRow("printer fails")
            << std::optional<qint64>(1) << 1 << "No se imprimió la prueba"
            << "No se pudo conectar con la impresora. ¿Está prendida y cerca? Si otro aparato "
               "está conectado a ella, desconéctalo.";
        QTest::newRow("something else fails")
            << std::optional<qint64>(1) << 2 << "No se imprimió la prueba"
            << "Algo falló al imprimir. Vuelve a intentar.";
    }
    void theTestPage() {
        QFETCH(std::optional<qint64>, company);
        QFETCH(int, failure);
        QFETCH(QString, toast);
        QFETCH(QString, description);
        QVERIFY(startWorld(company));
        QVERIFY(choosePrinter());
        AWAIT_VOID(world->prefs->setInt(PrinterSettingsController::paperKey, 80));
        AWAIT_VOID(world->prefs->setInt(PrinterSettingsController::plainKey, 1));
        QList<QByteArray> sent;
        // Holds the print open: the driver waits on this promise, so the test can see the busy
        // title and tap again before it lets the print end.
        QPromise<void> release;
        release.start();
        QFuture<void> released = release.future();
        // Captures locals by reference, so they have to live until the print is over. The bytes
        // are kept before the wait, which means a second send would be counted even while the
        // first is held.
        printers::driver() = [&](PrinterSettings, QByteArray bytes) -> QCoro::Task<void> {
            sent << bytes;
            co_await released;
            if (failure == 1)
                throw PrinterException(
                    QStringLiteral("No se pudo conectar con la impresora"),
                    QStringLiteral("¿Está prendida y cerca? Si otro aparato está conectado a "
                                   "ella, desconéctalo."));
            if (failure == 2)
                throw std::logic_error("unexpected");
        };
        QVERIFY(openSheet());
        // The stored paper and letters were written behind the provider's back.
        auto& controller = world->container().notifier(printer_settings::printerSettingsProvider);
        AWAIT_VOID(controller.setPaper(80));
        QTest::mouseClick(row("testPrintRow"), Qt::LeftButton);
        QTRY_COMPARE(titleOf("testPrintRow"), QStringLiteral("Imprimiendo la prueba…"));
        // A second tap while it prints sends nothing more.
        QTest::mouseClick(row("testPrintRow"), Qt::LeftButton);
        // Released only after both taps; earlier, the second tap might find the row idle and
        // rightly print again.
        release.finish();
        QTRY_COMPARE(world->toast(), toast);
        QCOMPARE(world->toastDescription(), description);
        // Two taps, one send.
        QCOMPARE(sent.size(), 1);
        // Without a company the page carries a fixed name instead.
        const QString name =
            company ? QStringLiteral("Comercial Illimani") : QStringLiteral("Tendal");
        // Paper 80 gives 48 columns, and the stored plain setting of 1 gives true.
        QCOMPARE(sent.first(), comanda::renderTestPage(name, 48, true));
        // The row becomes usable again after a failure as well as after a success.
        QTRY_COMPARE(titleOf("testPrintRow"), QStringLiteral("Imprimir prueba"));
        // A failed test does not forget the printer.
        QCOMPARE(settings().deviceId, std::optional<QString>("AA:BB"));
    }
};

TENDAL_TEST_MAIN(TestPrinterSheet)
#include "tst_printer_sheet.moc"
