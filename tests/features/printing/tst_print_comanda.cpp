/*
 * Runs print_comanda::printComanda inside an AccountWorld while the printer driver is a lambda
 * that records what it is given. init installs that lambda before each test and cleanup puts the
 * real driver back, so a test chooses a printer through settings(), calls print() and then reads
 * sent. Raising failures makes the coming sends throw, which is the way to the error toast and its
 * retry button. startWorld has to run first, because print, settings and retryButton all go
 * through world.
 */
#include "features/printing/print_comanda.h"
#include "platform/async/detach.h"
#include "services/printing/comanda.h"
#include "services/printing/printer_settings.h"
#include "services/printing/printers.h"
#include "support/account_world.h"
#include "support/await_task.h"
#include "support/test_main.h"
#include "widgets/layers/layer.h"

#include <QAbstractButton>
#include <QtTest>

using fixtures::AccountWorld;

namespace {

// Gives an equal ticket on each call, so a test can render it again and compare the bytes with
// those the driver received.
Comanda ticket() {
    Comanda comanda;
    comanda.header = QStringLiteral("Comercial Illimani");
    comanda.date = QStringLiteral("31/12/2026 08:15 p. m.");
    comanda.items = {ComandaItem{QStringLiteral("1,5"), QStringLiteral("Café — Grande"), {}}};
    comanda.code = QStringLiteral("V-101");
    return comanda;
}

// One call to the driver. Both parts are held by value, so a printer chosen later does not change
// what an earlier record says.
struct Sent {
    PrinterSettings settings;
    QByteArray bytes;
};

} // namespace

class TestPrintComanda : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;
    // The driver found by init. printers::driver() is assigned through, so a lambda left in place
    // would outlive the test whose members it captures.
    printers::Driver realDriver;
    QList<Sent> sent;
    // Sends that fail from the first on, while above 0.
    int failures = 0;

    bool startWorld() {
        world = std::make_unique<AccountWorld>();
        return world->start({});
    }
    PrinterSettingsController& settings() {
        return world->container().notifier(printer_settings::printerSettingsProvider);
    }
    // Waits for the whole print and gives its result. A wait that ends without a value also reads
    // as false. The context defaults to the world's page; aClosedScreenShowsNoToast passes its own
    // widget to have one it can delete.
    bool print(std::optional<int> copies = std::nullopt, QWidget* context = nullptr) {
        QCoro::Task<bool> printing = print_comanda::printComanda(
            context ? context : world->page(), world->container(), ticket(), copies);
        return support::awaitOrFail(std::move(printing), __FILE__, __LINE__).value_or(false);
    }
    // Null while no such button is visible, so a test can poll it until the toast is up.
    QAbstractButton* retryButton() {
        for (QAbstractButton* button : world->window().findChildren<QAbstractButton*>())
            if (button->text() == u"Reintentar" && button->isVisible())
                return button;
        return nullptr;
    }

private slots:
    void init() {
        realDriver = printers::driver();
        sent.clear();
        failures = 0;
        printers::driver() = [this](PrinterSettings chosen, QByteArray bytes) -> QCoro::Task<void> {
            // Recorded before the throw, so failed attempts count too: with failures at 1 the
            // first send makes sent.size() 1 and throws, and the retry makes it 2.
            sent << Sent{chosen, bytes};
            if (failures > 0) {
                --failures;
                throw PrinterException(QStringLiteral("Se cortó la conexión con la impresora"),
                                       QStringLiteral("Vuelve a intentar."));
            }
            co_return;
        };
    }
    void cleanup() {
        printers::driver() = realDriver;
        world.reset();
        QCoreApplication::processEvents();
    }

    // Without a printer the sheet opens instead, and what is chosen there prints next time.
    void withoutAPrinterTheSheetOpensAndNothingPrints() {
        QVERIFY(startWorld());
        // Starts as true so that the false checked below has to come from the task.
        bool printed = true;
        bool done = false;
        // print() would block here until the sheet closes, and the test has to close it. The
        // coroutine uses this closure and its captured locals, so the test waits for done before
        // it returns.
        auto printing = [&]() -> QCoro::Task<void> {
            QCoro::Task<bool> task =
                print_comanda::printComanda(world->page(), world->container(), ticket());
            printed = co_await std::move(task);
            done = true;
        };
        async::detach(printing(), "printing without a printer");
        QWidget* sheet = nullptr;
        QTRY_VERIFY((sheet = world->window().findChild<QWidget*>("printerSheet")));
        AWAIT_VOID(settings().choose(QStringLiteral("AA:BB"), QStringLiteral("Cocina")));
        // Choosing a printer does not end the call. Closing the sheet does, and the answer is
        // still false although a printer is stored by then.
        QVERIFY(!done);
        layers::Layer::finishFrom(sheet);
        QTRY_VERIFY(done);
        QVERIFY(!printed);
        QVERIFY(sent.isEmpty());
        QVERIFY(print());
        QCOMPARE(sent.size(), qsizetype(1));
    }

    // Paper 80 prints 48 columns, anything else 32; the copies given win over the setting.
    void paperAndCopies_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("setting");
        QTest::addColumn<std::optional<int>>("given");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("copies");
        QTest::newRow("58, the setting's copies") << 58 << 2 << std::optional<int>() << 32 << 2;
        QTest::newRow("80") << 80 << 1 << std::optional<int>() << 48 << 1;
        // 76 lies nearer to 80 than to 58 and still gets 32 columns, so the match is on 80
        // exactly.
        QTest::newRow("76 is narrow") << 76 << 1 << std::optional<int>() << 32 << 1;
        QTest::newRow("one copy asked") << 80 << 2 << std::optional<int>(1) << 48 << 1;
    }
    void paperAndCopies() {
        QFETCH(int, paper);
        QFETCH(int, setting);
        QFETCH(std::optional<int>, given);
        QFETCH(int, columns);
        QFETCH(int, copies);
        QVERIFY(startWorld());
        AWAIT_VOID(settings().setPaper(paper));
        AWAIT_VOID(settings().setCopies(setting));
        AWAIT_VOID(settings().setPlain(true));
        AWAIT_VOID(settings().choose(QStringLiteral("Caja"), QStringLiteral("Caja"),
                                     PrinterConnection::system));
        QVERIFY(print(given));
        QCOMPARE(sent.size(), qsizetype(1));
        // The expected bytes come from the renderer itself, so this checks the columns, copies and
        // plain flag handed to it, not the layout.
        QCOMPARE(sent.first().bytes, comanda::renderComanda(ticket(), columns, copies, true));
        QCOMPARE(sent.first().settings.connection, PrinterConnection(PrinterConnection::system));
        QCOMPARE(sent.first().settings.deviceId, std::optional<QString>("Caja"));
        QCOMPARE(world->toast(), QString());
    }

    // "Reintentar" prints the same ticket on the printer chosen by then.
    void aFailureOffersARetryOnTheCurrentPrinter() {
        QVERIFY(startWorld());
        AWAIT_VOID(settings().choose(QStringLiteral("AA:BB"), QStringLiteral("Cocina")));
        failures = 1;
        QVERIFY(!print(1));
        QCOMPARE(world->toast(), QStringLiteral("No se imprimió la comanda"));
        // The two texts of the exception joined by a full stop and a space.
        QCOMPARE(world->toastDescription(),
                 QStringLiteral("Se cortó la conexión con la impresora. Vuelve a intentar."));
        // Changed between the failure and the click, so a retry that kept the old settings would
        // go to AA:BB and fail below.
        AWAIT_VOID(settings().choose(QStringLiteral("CC:DD"), QStringLiteral("Barra")));
        QAbstractButton* retry = nullptr;
        QTRY_VERIFY((retry = retryButton()));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(sent.size(), qsizetype(2));
        QCOMPARE(sent.last().settings.deviceId, std::optional<QString>("CC:DD"));
        QCOMPARE(sent.last().bytes, sent.first().bytes);
    }

    // A screen gone before the failure arrives hears nothing.
    void aClosedScreenShowsNoToast() {
        QVERIFY(startWorld());
        AWAIT_VOID(settings().choose(QStringLiteral("AA:BB"), QStringLiteral("Cocina")));
        auto* screen = new QWidget(world->page());
        // Replaces the recording driver, so sent stays empty here. It deletes the widget
        // printComanda was given while the print is still running, then fails.
        printers::driver() = [screen](PrinterSettings, QByteArray) -> QCoro::Task<void> {
            delete screen;
            throw PrinterException(QStringLiteral("El Bluetooth está apagado"));
            // Not reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of travelling in the awaited task.
            co_return;
        };
        QVERIFY(!print(std::nullopt, screen));
        QCOMPARE(world->toast(), QString());
    }
};

TENDAL_TEST_MAIN(TestPrintComanda)
#include "tst_print_comanda.moc"
