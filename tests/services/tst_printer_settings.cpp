// This device's printer choice over a real preference file: what each stored value reads as,
// and what choosing, forgetting and each option write and publish.
#include "platform/prefs_store.h"
#include "services/printing/printer_settings.h"
#include "support/await_task.h"
#include "support/test_main.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Store = std::function<QCoro::Task<void>(PreferencesStore&)>;

// Stands for a store nobody has written to. The co_return makes this a coroutine, so it returns a
// finished task like the lambdas in the other rows.
QCoro::Task<void> nothing(PreferencesStore&) {
    co_return;
}

} // namespace

// Lets a test table carry a Store in a column, which goes through Qt's meta types. It has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Store)

class TestPrinterSettings : public QObject {
    Q_OBJECT
    QTemporaryDir folder;
    // Declared before the container and after the folder: members are destroyed in reverse order,
    // so the container goes first, then this share of the store, and the folder with the files
    // last.
    std::shared_ptr<PreferencesStore> prefs;
    std::unique_ptr<state::Container> container;
    // Numbers the files p1.sqlite, p2.sqlite and so on. All rows share one folder, so a repeated
    // name would bring back the values of an earlier row.
    int opened = 0;

    // Starts over with an empty preference file and a new container on it. False when the store
    // could not be opened, in which case prefs and container stay null and must not be used.
    bool open() {
        // The container goes first because it was given a share of the old store.
        container.reset();
        prefs.reset();
        auto store = support::awaitOrFail(
            PreferencesStore::open(folder.filePath(QStringLiteral("p%1.sqlite").arg(++opened))),
            __FILE__, __LINE__);
        if (!store)
            return false;
        prefs = *store;
        // The override hands the providers this very store, so a test can write through prefs and
        // read through the container.
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            preferences::preferencesProvider.overrideWithValue(prefs)});
        return true;
    }
    PrinterSettings settings() {
        return container->read(printer_settings::printerSettingsProvider);
    }
    // Goes through the container on each call, so it must not be kept across open(), which
    // replaces the container.
    PrinterSettingsController& controller() {
        return container->notifier(printer_settings::printerSettingsProvider);
    }

private slots:
    void whatIsStoredReadsAs_data() {
        QTest::addColumn<Store>("stored");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("autoPrint");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("connection");
        QTest::newRow("fresh") << Store(nothing) << 58 << 1 << true << false << "ble";
        // The two switches are stored as the integers 0 and 1, and each is set against its default
        // here.
        QTest::newRow("wide paper, two copies, options")
            << Store([](PreferencesStore& p) -> QCoro::Task<void> {
                   co_await p.setInt(PrinterSettingsController::paperKey, 80);
                   co_await p.setInt(PrinterSettingsController::copiesKey, 2);
                   co_await p.setInt(PrinterSettingsController::autoPrintKey, 0);
                   co_await p.setInt(PrinterSettingsController::plainKey, 1);
                   co_await p.setString(PrinterSettingsController::connectionKey, "windows");
               })
            << 80 << 2 << false << true << "windows";
        // Any paper is used as stored; copies are held to one or two.
        QTest::newRow("odd paper, no copies")
            << Store([](PreferencesStore& p) -> QCoro::Task<void> {
                   co_await p.setInt(PrinterSettingsController::paperKey, 110);
                   co_await p.setInt(PrinterSettingsController::copiesKey, 0);
               })
            << 110 << 1 << true << false << "ble";
        // 7 copies are held to 2. "Windows" with a capital is not the known code "windows", so the
        // transport falls back to "ble".
        QTest::newRow("too many copies, unknown transport")
            << Store([](PreferencesStore& p) -> QCoro::Task<void> {
                   co_await p.setInt(PrinterSettingsController::copiesKey, 7);
                   co_await p.setString(PrinterSettingsController::connectionKey, "Windows");
               })
            << 58 << 2 << true << false << "ble";
    }
    void whatIsStoredReadsAs() {
        QFETCH(Store, stored);
        QFETCH(int, paper);
        QFETCH(int, copies);
        QFETCH(bool, autoPrint);
        QFETCH(bool, plain);
        QFETCH(QString, connection);
        QVERIFY(open());
        // Writes straight to the store, past the controller. The provider is first read on the
        // next line, so its state is built from what was stored.
        QVERIFY(support::awaitOrFail(stored(*prefs), __FILE__, __LINE__));
        const PrinterSettings read = settings();
        // No row stores a device, so even the one with a stored transport must not count as a
        // chosen printer.
        QVERIFY(!read.isChosen());
        QCOMPARE(read.paper, paper);
        QCOMPARE(read.copies, copies);
        QCOMPARE(read.autoPrint, autoPrint);
        QCOMPARE(read.plain, plain);
        QCOMPARE(read.connection.code(), connection);
    }

    // Choosing and forgetting touch the printer only; each operation is one change to watchers,
    // and what they see is what a fresh read gives.
    void theChoiceAndTheOptionsLiveApart() {
        QVERIFY(open());
        int changes = 0;
        const state::Subscription watching = container->listen(
            printer_settings::printerSettingsProvider, [&](const PrinterSettings&) { ++changes; });
        // Taken after listen(), so a call made on subscribing would not be counted as a change.
        const int before = changes;
        QVERIFY(support::awaitOrFail(controller().setPaper(80), __FILE__, __LINE__));
        QVERIFY(support::awaitOrFail(controller().setCopies(5), __FILE__, __LINE__));
        QVERIFY(support::awaitOrFail(controller().setAutoPrint(false), __FILE__, __LINE__));
        QVERIFY(support::awaitOrFail(controller().setPlain(true), __FILE__, __LINE__));
        // Sets the id, the name and the transport in one call, which watchers must see as one
        // change and not three.
        QVERIFY(
            support::awaitOrFail(controller().choose("Cocina", "Cocina", PrinterConnection::system),
                                 __FILE__, __LINE__));
        // Five calls, five changes.
        QCOMPARE(changes, before + 5);
        PrinterSettings now = settings();
        QCOMPARE(now.deviceId, std::optional<QString>("Cocina"));
        QCOMPARE(now.connection, PrinterConnection(PrinterConnection::system));
        QCOMPARE(now.paper, 80);
        QCOMPARE(now.copies, 2);
        // The 5 is stored as given; the limit of two is applied to the settings that are read, not
        // to the file.
        QCOMPARE(prefs->getInt(PrinterSettingsController::copiesKey), std::optional<qint64>(5));
        QVERIFY(!now.autoPrint);
        QVERIFY(now.plain);

        // Clears the printer and puts the transport back to bluetooth. Paper, copies and plain
        // must come through unchanged.
        QVERIFY(support::awaitOrFail(controller().forget(), __FILE__, __LINE__));
        QCOMPARE(changes, before + 6);
        now = settings();
        QVERIFY(!now.isChosen());
        QCOMPARE(now.name, std::nullopt);
        QCOMPARE(now.connection, PrinterConnection(PrinterConnection::bluetooth));
        QCOMPARE(now.paper, 80);
        QCOMPARE(now.copies, 2);
        QVERIFY(now.plain);
        // A fresh read of the same file agrees.
        auto again = std::make_unique<state::Container>(std::vector<state::Override>{
            preferences::preferencesProvider.overrideWithValue(prefs)});
        // The second container shares the store but none of the first one's state, so it builds
        // its settings from the stored values. Equality means that nothing published was missing
        // from the store.
        QCOMPARE(again->read(printer_settings::printerSettingsProvider), now);
    }

    // The text uses the name of the transport, not the stored code: "windows" reads as system, and
    // no stored value as bluetooth.
    void theTransportAndTheFailureReadAsText() {
        QCOMPARE(PrinterConnection::parse(std::nullopt).toString(),
                 QStringLiteral("PrinterConnection.bluetooth"));
        QCOMPARE(PrinterConnection::parse(QStringLiteral("windows")).toString(),
                 QStringLiteral("PrinterConnection.system"));
        // Without a hint the message stands as it is, with no full stop added.
        const PrinterException bare(QStringLiteral("La impresora no respondió"));
        QCOMPARE(bare.toString(), QStringLiteral("La impresora no respondió"));
        // With a hint, a full stop and a blank join the two parts, so the message itself is passed
        // without a final stop.
        const PrinterException hinted(QStringLiteral("No hay impresora elegida"),
                                      QStringLiteral("Elígela en «Impresora de comandas»."));
        QCOMPARE(hinted.toString(),
                 QStringLiteral("No hay impresora elegida. Elígela en «Impresora de comandas»."));
        // what() gives UTF-8 bytes, which have to be decoded as such for the accents and « » to
        // match.
        QCOMPARE(QString::fromUtf8(hinted.what()), hinted.toString());
    }
};

TENDAL_TEST_GUILESS_MAIN(TestPrinterSettings)
#include "tst_printer_settings.moc"
