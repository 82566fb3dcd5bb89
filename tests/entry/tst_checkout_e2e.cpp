// The real program on a virtual display charging sales, in cash and by bank QR, at the sample
// server's counter while the server misbehaves through its fault switch: a sale is never lost
// and never booked twice. The seller scans, types the cash and presses "Cobrar"; the server's
// own sale count says how many sales it holds; the pending-sales banner uploads what waited,
// also after the program was killed.
#include "core/money.h"
#include "support/await_task.h"
#include "support/desktop_program.h"
#include "support/picture_files.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

using namespace support::desktop;

class TestCheckoutEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QProcess server;
    QString serverUrl;
    QString gallery;
    ServerWatch watch{&server};
    std::unique_ptr<SellerApi> api;
    std::unique_ptr<RunningProgram> running;
    std::unique_ptr<AccessibleTree> tree;
    QList<Scan> scans;
    int nextScan = 0;

    QString window() const { return running->window; }
    // Each user signs in on a data folder of their own.
    QString user = QStringLiteral("vendedor");
    QString data() const { return folder.filePath(QStringLiteral("programa-") + user); }
    // Where the program keeps its offline sales: the documents folder its user-dirs name.
    QString queueFile() const {
        return folder.filePath(QStringLiteral("documentos/ventas-pendientes.json"));
    }

    // What the server holds, as its own list of the seller's company counts it.
    int salesOnServer() {
        const auto reply = api->ask(QStringLiteral("GET"), QStringLiteral("/sales?limit=1"));
        return reply && reply->status == 200 ? int(reply->body.value("total", 0)) : -1;
    }

    bool fault(const char* mode) {
        json::Value body = json::Value::object();
        body["mode"] = mode;
        const auto reply = api->ask(QStringLiteral("POST"), QStringLiteral("/__faults"), body);
        return reply && reply->status == 200;
    }

    AccessibleTree::Node waitFor(const std::function<bool(const QString&)>& named,
                                 int timeoutMs = 15000) {
        AccessibleTree::Node node;
        (void)QTest::qWaitFor([&] { return (node = tree->find(named)).valid(); }, timeoutMs);
        return node;
    }
    AccessibleTree::Node waitForNamed(const QString& name, int timeoutMs = 15000) {
        return waitFor([&](const QString& n) { return n == name; }, timeoutMs);
    }
    static std::function<bool(const QString&)> startingWith(const QString& start) {
        return [start](const QString& n) { return n.startsWith(start); };
    }
    static std::function<bool(const QString&)> containing(const QString& part) {
        return [part](const QString& n) { return n.contains(part); };
    }

    void clickNode(const AccessibleTree::Node& node) {
        click(window(), tree->extentsOf(node).center());
    }

    void save(const QString& name) { QVERIFY(support::desktop::save(window(), gallery, name)); }

    // The program started on the suite's data and signed in as the seller, then on the sale
    // terminal unless `toTerminal` is false.
    void startAndSignIn(bool toTerminal = true) {
        running = std::make_unique<RunningProgram>();
        running->program = QStringLiteral(TENDAL_PATH);
        running->keyringScript = QStringLiteral(WITH_KEYRING_PATH);
        const QStringList before =
            QStringList{QStringLiteral("XDG_CONFIG_HOME=") + folder.filePath("config")} +
            withAccessibility();
        launch(*running, data(), QStringLiteral("light"), serverUrl, before);
        if (QTest::currentTestFailed())
            return;
        tree = std::make_unique<AccessibleTree>();
        QVERIFY2(QTest::qWaitFor([&] { return tree->connect(); }, 10000),
                 "no accessibility bus came up (is at-spi2-core there?)");
        typeAndPress(user, QStringLiteral("Return"));
        typeAndPress(user + QStringLiteral("123"), QStringLiteral("Return"));
        if (!toTerminal)
            return;
        const AccessibleTree::Node menu = waitForNamed(QStringLiteral("Punto de venta"), 20000);
        if (!menu.valid())
            save(QStringLiteral("checkout-no-frame"));
        QVERIFY2(menu.valid(), "the frame did not show its side menu");
        clickNode(menu);
        const AccessibleTree::Node field =
            waitForNamed(QStringLiteral("Buscador del punto de venta"), 20000);
        QVERIFY(field.valid());
        QVERIFY2(QTest::qWaitFor([&] { return tree->focused(field); }, 10000),
                 "the scan field did not take the keyboard");
    }

    // Scans the next code until the ticket holds it; gives its price. Codes past the terminal's
    // first page are looked up on the server, so faults are flipped after this.
    money::Decimal ringUp() {
        if (nextScan >= scans.size())
            QTest::qFail("every in-stock code was scanned already", __FILE__, __LINE__);
        const Scan scan = scans.value(nextScan++);
        xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("3"), scan.code});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        const QString chargeText = QStringLiteral("Cobrar ") + money::formatMoney(scan.price);
        const AccessibleTree::Node button = waitForNamed(chargeText);
        if (!button.valid())
            QTest::qFail(qPrintable("no \"" + chargeText + "\" button"), __FILE__, __LINE__);
        return scan.price;
    }

    // Types the cash, if any, and presses the charge button of the ticket as it stands.
    void charge(const QString& cash) {
        if (!cash.isEmpty()) {
            // The box, not its label of the same name.
            AccessibleTree::Node paid;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    paid = tree->find([](const QString& n) { return n == "Con cuánto paga"; },
                                      [&](const AccessibleTree::Node& node) {
                                          return tree->roleOf(node).contains("text");
                                      });
                    return paid.valid();
                },
                15000));
            clickNode(paid);
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
            typeAndPress(cash, QStringLiteral("Tab"));
        }
        const AccessibleTree::Node button = waitFor(startingWith(QStringLiteral("Cobrar Bs")));
        QVERIFY(button.valid());
        clickNode(button);
    }

    void pressContinue() {
        const AccessibleTree::Node next = waitForNamed(QStringLiteral("Continuar"));
        QVERIFY(next.valid());
        clickNode(next);
        QVERIFY(QTest::qWaitFor(
            [&] { return !tree->findNamed(QStringLiteral("Continuar")).valid(); }, 5000));
    }

    // The banner's upload, at the latest on its 20-second tick.
    void waitForUpload() {
        const AccessibleTree::Node done = waitForNamed(QStringLiteral("1 venta subida"), 40000);
        QVERIFY2(done.valid(), "the waiting sale was not uploaded");
        save(QStringLiteral("checkout-uploaded"));
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY(QTest::qWaitFor(
            [&] { return !tree->find(containing(QStringLiteral("esperando subir"))).valid(); },
            10000));
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(false);
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is missing: scripts/setup installs it");
        QVERIFY(folder.isValid());
        // The program's documents folder, where its offline sales are kept.
        QVERIFY(QDir().mkpath(folder.filePath("config")));
        QVERIFY(QDir().mkpath(folder.filePath("documentos")));
        QFile dirs(folder.filePath("config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + folder.filePath("documentos").toUtf8() + "\"\n");
        dirs.close();
        serverUrl = support::startSampleServer(server, QStringLiteral(SAMPLE_SERVER_PATH),
                                               {QStringLiteral("--port"), QStringLiteral("0"),
                                                QStringLiteral("--log"), QStringLiteral("--state"),
                                                folder.filePath(QStringLiteral("servidor.json"))});
        QVERIFY(!serverUrl.isEmpty());
        gallery = QStringLiteral(GALLERY_DIR);
        QVERIFY(QDir().mkpath(gallery));
        scans = inStockScans(serverUrl, 9);
        QCOMPARE(scans.size(), 9);
        api = std::make_unique<SellerApi>(serverUrl);
        QVERIFY(api->signIn());
        startAndSignIn();
    }

    void cleanupTestCase() {
        fault("none");
        tree.reset();
        running.reset();
        support::stopSampleServer(server);
    }

    void init() {
        QVERIFY(running && !running->window.isEmpty());
        QVERIFY(fault("none"));
    }

    // Cash handed over above the total: the sheet gives the change, the server one sale more.
    void aCashSaleGivesChange() {
        const int before = salesOnServer();
        const money::Decimal price = ringUp();
        charge(QStringLiteral("500"));
        QVERIFY(waitForNamed(QStringLiteral("Venta registrada con éxito")).valid());
        const QString change = money::formatMoney(money::toDecimal("500") - price);
        const bool changed = waitForNamed(change).valid();
        save(QStringLiteral("checkout-cash-sale"));
        QVERIFY2(changed, qPrintable("no change of " + change));
        pressContinue();
        QCOMPARE(salesOnServer(), before + 1);
    }

    // Every connection dropped: the sale is saved on the device and the banner counts it; with
    // the server back it is uploaded once.
    void aSaleWithoutServerWaitsAndGoesUpOnce() {
        const int before = salesOnServer();
        ringUp();
        QVERIFY(fault("drop"));
        charge(QString());
        QVERIFY(waitForNamed(QStringLiteral("Venta guardada sin conexión")).valid());
        save(QStringLiteral("checkout-saved-offline"));
        pressContinue();
        QVERIFY(waitFor(containing(QStringLiteral("1 venta esperando subir"))).valid());
        save(QStringLiteral("checkout-banner-waiting"));
        QVERIFY(fault("none"));
        QCOMPARE(salesOnServer(), before);
        waitForUpload();
        QCOMPARE(salesOnServer(), before + 1);
    }

    // The server books the sale and the answer is lost: the device saves it, and the upload's
    // same key gets the first sale back instead of a second one.
    void aLostAnswerIsNotBookedTwice() {
        const int before = salesOnServer();
        ringUp();
        QVERIFY(fault("commit-then-drop"));
        charge(QString());
        QVERIFY(waitForNamed(QStringLiteral("Venta guardada sin conexión")).valid());
        pressContinue();
        QVERIFY(fault("none"));
        QCOMPARE(salesOnServer(), before + 1);
        waitForUpload();
        QCOMPARE(salesOnServer(), before + 1);
    }

    // The server books the sale and answers 500: the ticket stays; charging again carries the
    // same key and books nothing more.
    void aFailedAnswerKeepsTheTicketForAnotherTry() {
        const int before = salesOnServer();
        ringUp();
        QVERIFY(fault("commit-then-500"));
        charge(QString());
        QVERIFY(waitForNamed(QStringLiteral("No se pudo cobrar")).valid());
        save(QStringLiteral("checkout-failed"));
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY(QTest::qWaitFor(
            [&] { return !tree->findNamed(QStringLiteral("No se pudo cobrar")).valid(); }, 5000));
        QVERIFY(fault("none"));
        charge(QString());
        QVERIFY(waitForNamed(QStringLiteral("Venta registrada con éxito")).valid());
        pressContinue();
        QCOMPARE(salesOnServer(), before + 1);
    }

    // Paid by bank QR: the dialog shows the bank's code, which reads back to the charge's
    // payment text; once the bank says paid, the sale-done sheet follows and the server holds
    // the sale.
    void aBankQrSaleIsPaidByTheBank() {
        const int before = salesOnServer();
        ringUp();
        const AccessibleTree::Node method = waitForNamed(QStringLiteral("QR"));
        QVERIFY(method.valid());
        clickNode(method);
        const AccessibleTree::Node button = waitFor(startingWith(QStringLiteral("Cobrar con QR")));
        QVERIFY2(button.valid(), "the charge button did not offer the bank QR");
        clickNode(button);
        QVERIFY(waitFor(startingWith(QStringLiteral("Esperando el pago"))).valid());
        save(QStringLiteral("checkout-qr-waiting"));
        const std::optional<QString> shown = support::readQrCode(shot(window()).toImage());
        QVERIFY2(shown, "no QR code could be read off the screen");

        json::Value order = json::Value::object();
        order["bank"] = "pay";
        const auto paid = api->ask(QStringLiteral("POST"), QStringLiteral("/__faults"), order);
        QVERIFY(paid && paid->status == 200);
        const json::Value& charge = paid->body["charge"];
        const QString expected =
            QStringLiteral("TENDAL-QR|%1|%2|%3")
                .arg(QString::fromStdString(charge.value("transaction_id", std::string())),
                     QString::fromStdString(charge.value("amount", std::string())),
                     QString::fromStdString(charge.value("currency", std::string())));
        QCOMPARE(*shown, expected);

        QVERIFY(waitForNamed(QStringLiteral("Venta registrada con éxito")).valid());
        save(QStringLiteral("checkout-qr-paid"));
        pressContinue();
        QCOMPARE(salesOnServer(), before + 1);
        // The next ticket starts in cash again.
        const AccessibleTree::Node cash = waitForNamed(QStringLiteral("Efectivo"));
        QVERIFY(cash.valid());
        clickNode(cash);
    }

    // Killed right after a sale was saved offline: started again, the program still holds it
    // and uploads it once.
    void aKilledProgramKeepsItsSale() {
        const int before = salesOnServer();
        ringUp();
        QVERIFY(fault("drop"));
        charge(QString());
        QVERIFY(waitForNamed(QStringLiteral("Venta guardada sin conexión")).valid());
        QVERIFY(QFile::exists(queueFile()));
        const qint64 pid = running->pid();
        QVERIFY(pid > 0);
        QCOMPARE(kill(pid_t(pid), SIGKILL), 0);
        running->window.clear();
        tree.reset();
        running.reset();
        QVERIFY(fault("none"));
        QCOMPARE(salesOnServer(), before);
        // The queue is read as the frame opens, which uploads what it holds.
        startAndSignIn(false);
        if (QTest::currentTestFailed())
            return;
        waitForUpload();
        QCOMPARE(salesOnServer(), before + 1);
    }

    // A supervisor finds the sale just made first in the history, opens it and cancels it
    // with a reason; the sale then reads as cancelled, on screen and on the server.
    void aSaleIsCancelledFromTheHistory() {
        tree.reset();
        running.reset();
        user = QStringLiteral("supervisor");
        startAndSignIn();
        if (QTest::currentTestFailed())
            return;
        SellerApi supervisor(serverUrl);
        QVERIFY(supervisor.signIn(user, user + QStringLiteral("123")));
        ringUp();
        charge(QString());
        QVERIFY(waitForNamed(QStringLiteral("Venta registrada con éxito")).valid());
        pressContinue();
        const auto newest = supervisor.ask(QStringLiteral("GET"), QStringLiteral("/sales?limit=1"));
        QVERIFY(newest && newest->status == 200);
        const json::Value sale = newest->body["data"][0];
        const QString code = QString::fromStdString(sale.value("code", std::string()));
        const qint64 id = sale.value("id", qint64(0));
        QVERIFY(!code.isEmpty());

        const AccessibleTree::Node menu = waitForNamed(QStringLiteral("Ventas"));
        QVERIFY(menu.valid());
        clickNode(menu);
        QVERIFY2(QTest::qWaitFor([&] { return watch.log().contains("GET /sales 200"); }, 20000),
                 watch.log().constData());
        QTest::qWait(400);
        save(QStringLiteral("sales-history-newest"));
        // The newest sale is the first tile under the filters.
        AccessibleTree::Node tile = tree->find(containing(code));
        if (tile.valid())
            clickNode(tile);
        else
            click(window(), QPoint(1280 / 2 + 100, 328));
        const AccessibleTree::Node more = waitForNamed(QStringLiteral("Más opciones"));
        QVERIFY2(more.valid(), "the sale's sheet showed no actions");
        QVERIFY(waitForNamed(code).valid());
        clickNode(more);
        const AccessibleTree::Node cancel = waitForNamed(QStringLiteral("Anular venta"));
        QVERIFY(cancel.valid());
        clickNode(cancel);
        QVERIFY(waitForNamed(QStringLiteral("Anular ") + code).valid());
        // Plain letters: xdotool sometimes drops an accented one it has to map first.
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("3"),
                 QStringLiteral("venta duplicada por error")});
        save(QStringLiteral("sale-cancel-dialog"));
        // The dialog's button, now the only one of that name.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const AccessibleTree::Node submit =
                    tree->find([](const QString& n) { return n == "Anular venta"; },
                               [&](const AccessibleTree::Node& node) {
                                   return tree->roleOf(node).contains("button");
                               });
                if (submit.valid())
                    clickNode(submit);
                return submit.valid();
            },
            10000));
        QVERIFY(waitForNamed(QStringLiteral("Venta ") + code + QStringLiteral(" anulada")).valid());
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY(waitFor(startingWith(QStringLiteral("Anulada el "))).valid());
        save(QStringLiteral("sale-cancelled"));
        const auto stored =
            supervisor.ask(QStringLiteral("GET"), QStringLiteral("/sales/%1").arg(id));
        QVERIFY(stored && stored->status == 200);
        QCOMPARE(QString::fromStdString(stored->body.value("status", std::string())),
                 QStringLiteral("CANCELLED"));
        QCOMPARE(QString::fromStdString(stored->body.value("cancel_reason", std::string())),
                 QStringLiteral("venta duplicada por error"));
    }

    // The seller opens the closed register with a fund, sells in cash at it, takes money out and
    // closes with a count: what the drawer should hold is the fund, the sale and the withdrawal,
    // on screen and on the server.
    void aShiftAddsUpFromOpenToClose() {
        tree.reset();
        running.reset();
        user = QStringLiteral("vendedor");
        startAndSignIn(false);
        if (QTest::currentTestFailed())
            return;
        const AccessibleTree::Node menu = waitForNamed(QStringLiteral("Caja"), 20000);
        QVERIFY2(menu.valid(), "the frame did not show its side menu");
        clickNode(menu);
        // Caja 2 of the shop's branch starts closed.
        const AccessibleTree::Node chip = waitForNamed(QStringLiteral("Caja 2"));
        QVERIFY2(chip.valid(), "the cash page showed no register chips");
        clickNode(chip);
        const AccessibleTree::Node open = waitForNamed(QStringLiteral("Abrir la caja"));
        QVERIFY(open.valid());
        save(QStringLiteral("cash-closed"));
        clickNode(open);
        QVERIFY(waitForNamed(QStringLiteral("Abrir Caja 2")).valid());
        QTest::qWait(300); // the fund box takes the keyboard as the dialog shows
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        typeAndPress(QStringLiteral("100"), QStringLiteral("Return"));
        QVERIFY(waitForNamed(QStringLiteral("Caja abierta")).valid());
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY(waitForNamed(QStringLiteral("Cerrar la caja")).valid());

        // The terminal sells at the register this device opened.
        const AccessibleTree::Node sell = waitForNamed(QStringLiteral("Punto de venta"));
        QVERIFY(sell.valid());
        clickNode(sell);
        const AccessibleTree::Node field =
            waitForNamed(QStringLiteral("Buscador del punto de venta"), 20000);
        if (!field.valid())
            save(QStringLiteral("cash-no-terminal"));
        QVERIFY(field.valid());
        QVERIFY(QTest::qWaitFor([&] { return tree->focused(field); }, 10000));
        const money::Decimal price = ringUp();
        charge(QStringLiteral("500"));
        QVERIFY(waitForNamed(QStringLiteral("Venta registrada con éxito")).valid());
        pressContinue();

        clickNode(waitForNamed(QStringLiteral("Caja")));
        const money::Decimal fund = money::toDecimal("100");
        QVERIFY2(waitForNamed(money::formatMoney(fund + price)).valid(),
                 qPrintable("the drawer does not show " + money::formatMoney(fund + price)));
        const AccessibleTree::Node out = waitForNamed(QStringLiteral("Retiro"));
        QVERIFY(out.valid());
        clickNode(out);
        QVERIFY(waitForNamed(QStringLiteral("Sacar plata del cajón")).valid());
        QTest::qWait(300);
        typeAndPress(QStringLiteral("20"), QStringLiteral("Tab"));
        typeAndPress(QStringLiteral("Pago del flete"), QStringLiteral("Return"));
        QVERIFY(waitForNamed(QStringLiteral("Retiro registrado")).valid());
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        const money::Decimal expected = fund + price - money::toDecimal("20");
        QVERIFY2(waitForNamed(money::formatMoney(expected)).valid(),
                 qPrintable("the drawer does not show " + money::formatMoney(expected)));
        QVERIFY(waitForNamed(QStringLiteral("Pago del flete")).valid());
        save(QStringLiteral("cash-open-after-withdrawal"));
        const auto registers = api->ask(QStringLiteral("GET"), QStringLiteral("/cash/registers"));
        QVERIFY(registers && registers->status == 200);
        qint64 shiftId = 0;
        for (const json::Value& r : registers->body)
            if (r.value("name", std::string()) == "Caja 2" && r["session"].is_object())
                shiftId = r["session"].value("id", qint64(0));
        QVERIFY(shiftId > 0);

        const AccessibleTree::Node close = waitForNamed(QStringLiteral("Cerrar la caja"));
        clickNode(close);
        QVERIFY(waitForNamed(QStringLiteral("Lo que contaste (BOB)")).valid());
        QTest::qWait(300);
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("3"),
                 money::toText(expected - money::toDecimal("5")).replace('.', ',')});
        QVERIFY(waitForNamed(QStringLiteral("Falta")).valid());
        save(QStringLiteral("cash-close-count"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const AccessibleTree::Node submit =
                    tree->find([](const QString& n) { return n == "Cerrar caja"; },
                               [&](const AccessibleTree::Node& node) {
                                   return tree->roleOf(node).contains("button");
                               });
                if (submit.valid())
                    clickNode(submit);
                return submit.valid();
            },
            10000));
        QVERIFY(waitForNamed(QStringLiteral("Caja cerrada")).valid());
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY(waitForNamed(QStringLiteral("«Caja 2» está cerrada")).valid());

        // The server closed it against the same figure.
        const auto closed =
            api->ask(QStringLiteral("GET"), QStringLiteral("/cash/%1").arg(shiftId));
        QVERIFY(closed && closed->status == 200);
        QCOMPARE(QString::fromStdString(closed->body.value("status", std::string())),
                 QStringLiteral("CLOSED"));
        QCOMPARE(money::toDecimal(closed->body["expected_amount"]), expected);
        QCOMPARE(money::toDecimal(closed->body["difference"]), money::toDecimal("-5"));

        // The history lists it short by what was missing, and its report adds up the same.
        const auto report =
            api->ask(QStringLiteral("GET"), QStringLiteral("/cash/%1/report").arg(shiftId));
        QVERIFY(report && report->status == 200);
        const QString receipt =
            QString::fromStdString(report->body["sales"]["list"][0].value("code", std::string()));
        QVERIFY(!receipt.isEmpty());
        clickNode(waitForNamed(QStringLiteral("Histórico")));
        AccessibleTree::Node listed;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         listed = tree->findItem([](const QString& n) {
                             return n.contains(QStringLiteral("Falta Bs 5,00")) &&
                                    n.contains(QStringLiteral("Caja 2"));
                         });
                         return listed.valid();
                     },
                     15000),
                 "the history does not list the shift 5 short");
        save(QStringLiteral("cash-history"));
        clickNode(listed);
        QVERIFY(waitForNamed(QStringLiteral("Faltó")).valid());
        QVERIFY2(waitForNamed(money::formatMoney(expected)).valid(),
                 qPrintable("the report does not show " + money::formatMoney(expected)));
        QVERIFY2(waitFor(startingWith(receipt)).valid(),
                 qPrintable("the report does not list " + receipt));
        save(QStringLiteral("cash-report"));
    }

    // A sale on credit makes the customer a debtor; the debt is collected from the account, once
    // even though the server's first answer to the payment was lost.
    void aCreditSaleIsCollectedOnce() {
        tree.reset();
        running.reset();
        // The seller's device closed its register in the shift test; the supervisor's sells at
        // the open one.
        user = QStringLiteral("supervisor");
        startAndSignIn();
        if (QTest::currentTestFailed())
            return;
        const money::Decimal price = ringUp();
        const auto button = [&](const QString& name) {
            return tree->find([name](const QString& n) { return n == name; },
                              [&](const AccessibleTree::Node& node) {
                                  return tree->roleOf(node).contains("button");
                              });
        };
        AccessibleTree::Node customer;
        if (!QTest::qWaitFor([&] { return (customer = button("Cliente de mostrador")).valid(); },
                             10000))
            save(QStringLiteral("credit-no-customer-button"));
        QVERIFY(customer.valid());
        clickNode(customer);
        QVERIFY(waitForNamed(QStringLiteral("Ningún cliente coincide."), 3000).valid() ||
                waitForNamed(QStringLiteral("Cliente de mostrador")).valid());
        QTest::qWait(300); // the sheet's search takes the keyboard as it opens
        // By her identity card: of the many customers she is the only one it finds.
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("3"),
                 QStringLiteral("4567891")});
        QTest::qWait(1500); // the search waits for the typing to stop, then asks the server
        xdotool({QStringLiteral("key"), QStringLiteral("Down")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY2(QTest::qWaitFor([&] { return button("María Quispe Mamani").valid(); }, 10000),
                 "the ticket is not in María's name");
        const AccessibleTree::Node credit = waitForNamed(QStringLiteral("Crédito"));
        QVERIFY(credit.valid());
        clickNode(credit);
        save(QStringLiteral("credit-sale-ticket"));
        charge(QString());
        QVERIFY(waitForNamed(QStringLiteral("Venta registrada con éxito")).valid());
        pressContinue();

        const auto owed = [&]() -> money::Decimal {
            const auto account =
                api->ask(QStringLiteral("GET"), QStringLiteral("/receivables/customers/2"));
            return account && account->status == 200 ? money::toDecimal(account->body["debt"])
                                                     : money::toDecimal("-1");
        };
        const money::Decimal before = owed();
        QVERIFY(before >= price);

        clickNode(waitForNamed(QStringLiteral("Clientes")));
        const AccessibleTree::Node search =
            waitForNamed(QStringLiteral("Nombre, documento o celular"));
        QVERIFY(search.valid());
        clickNode(search);
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("3"),
                 QStringLiteral("4567891")});
        AccessibleTree::Node row;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return (row = tree->findItem(startingWith(QStringLiteral("María Quispe"))))
                             .valid();
                     },
                     15000),
                 "the customers list did not show María");
        save(QStringLiteral("customers-list"));
        clickNode(row);
        QVERIFY(waitForNamed(QStringLiteral("Debe en total")).valid());
        QVERIFY(waitForNamed(money::formatMoney(before)).valid());
        save(QStringLiteral("customer-account"));
        // The newest credit sale comes first.
        const AccessibleTree::Node collect = waitForNamed(QStringLiteral("Cobrar"));
        QVERIFY(collect.valid());
        clickNode(collect);
        QVERIFY(waitFor(startingWith(QStringLiteral("Cobrar V-"))).valid());

        QVERIFY(fault("commit-then-drop"));
        AccessibleTree::Node submit;
        QVERIFY(
            QTest::qWaitFor([&] { return (submit = button("Registrar cobro")).valid(); }, 10000));
        clickNode(submit);
        QVERIFY(waitForNamed(QStringLiteral("No hay conexión"), 20000).valid());
        save(QStringLiteral("debt-payment-unanswered"));
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY(QTest::qWaitFor(
            [&] { return !tree->findNamed(QStringLiteral("No hay conexión")).valid(); }, 10000));
        QTest::qWait(400); // the notice fades out over the dialog
        QVERIFY(fault("none"));
        QVERIFY(
            QTest::qWaitFor([&] { return (submit = button("Registrar cobro")).valid(); }, 10000));
        clickNode(submit);
        const bool collected = waitForNamed(QStringLiteral("Cobro registrado")).valid();
        if (!collected)
            save(QStringLiteral("debt-payment-retry"));
        QVERIFY(collected);
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});

        // One payment of the sale's balance, though it was sent twice.
        const money::Decimal after = owed();
        QCOMPARE(after, before - price);
        QVERIFY(waitForNamed(money::formatMoney(after)).valid());
        save(QStringLiteral("customer-account-collected"));
    }
};

int main(int argc, char** argv) {
    return runOnDisplay<TestCheckoutEndToEnd>(argc, argv);
}

#include "tst_checkout_e2e.moc"
