// The Bluetooth LE ticket printer over a scripted central: what a send writes and when, which
// characteristic it writes to, the order of sends, readiness, and scans.
#include "platform/async/detach.h"
#include "services/printing/ble_printer.h"
#include "services/printing/printer_settings.h"
#include "support/await_task.h"
#include "support/fake_ble_central.h"
#include "support/test_main.h"

#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using State = ble::AdapterState;
using Failure = support::FakeBleCentral::Failure;
using Pauses = support::FakeBleCentral::Pauses;
using Target = std::optional<ble_printer::detail::WriteTarget>;

// Qt Test keeps table values in QVariant, so the non-Qt types used as columns below are declared
// to the meta-type system here. A new column type needs the same.
Q_DECLARE_METATYPE(std::vector<ble::Service>)
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(std::vector<State>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<FoundPrinter>)
Q_DECLARE_METATYPE(Failure)

namespace {

// The default device of opening() and advertisement(). The expected FoundPrinter rows rely on it
// too, so the address they compare comes from here.
const QString printer = QStringLiteral("AA:BB:CC:DD:EE:01");
const QString otherPrinter = QStringLiteral("AA:BB:CC:DD:EE:02");
const QString firstPrinterService = QStringLiteral("000018f0-0000-1000-8000-00805f9b34fb");
const QString customService = QStringLiteral("6e400001-b5a3-f393-e0a9-e50e24dcca9e");
const QString batteryService = QStringLiteral("0000180f-0000-1000-8000-00805f9b34fb");
// Written in upper case, unlike the battery service, so the row that passes over standard services
// holds only if UUIDs are compared without regard to case.
const QString deviceInformation = QStringLiteral("0000180A-0000-1000-8000-00805F9B34FB");

// The two flags are, in order, write with response and write without response. A target built on
// this characteristic therefore ends in false, and its writes are followed by pauses.
ble::Characteristic unanswered(QString uuid) {
    return {std::move(uuid), false, true};
}

ble::Characteristic answered(QString uuid) {
    return {std::move(uuid), true, false};
}

const std::vector<ble::Service> onePrinter{
    {firstPrinterService, {unanswered(QStringLiteral("00002af1-0000-1000-8000-00805f9b34fb"))}}};

// The pattern repeats every 251 bytes, which no chunk size here divides, so chunks swapped, lost
// or sent twice change the joined bytes. In ticket(1000), for example, the chunk at offset 180
// starts with 180 and the one at 360 with 109. The result depends on size alone, so a test can
// call it again for the expected bytes.
QByteArray ticket(int size) {
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char(i % 251));
    return bytes;
}

// What a send does before its first write, and after its last.
QStringList opening(const QString& device = printer) {
    // Tests cut this list by position: the first three entries end at the connect, the first four
    // at the service lookup. Adding or moving an entry means revisiting those mid() calls. The
    // single "state" assumes an adapter that is on at the first reading.
    return {QStringLiteral("permissions"), QStringLiteral("state"),
            QStringLiteral("connect %1 12000").arg(device), QStringLiteral("services"),
            QStringLiteral("mtu 247")};
}

// Only a send that wrote its whole ticket waits the 700 ms. The failure tests expect a bare
// "disconnect" or none.
const QStringList closing{QStringLiteral("pause 700"), QStringLiteral("disconnect")};

// The outcome of a task left running while the test steps the clock.
struct Outcome {
    // Set on success and failure alike, so done by itself doesn't mean the task worked. A null
    // error does.
    bool done = false;
    std::exception_ptr error;
};

// Both parameters are taken by value so that the coroutine frame owns them. References would
// dangle once start() returns while the task is still suspended.
QCoro::Task<void> track(QCoro::Task<void> task, std::shared_ptr<Outcome> outcome) {
    try {
        co_await std::move(task);
    } catch (...) {
        // Kept for the test to examine, so a failure the test expects doesn't travel on into
        // async::detach.
        outcome->error = std::current_exception();
    }
    // Comes last, so whoever sees done can read error as final.
    outcome->done = true;
}

// QCoro tasks run eagerly: by the time this returns, the task has gone as far as its first real
// suspension, and may already have finished. The outcome is shared between the test and the
// coroutine, so it lives as long as either needs it.
std::shared_ptr<Outcome> start(QCoro::Task<void> task) {
    auto outcome = std::make_shared<Outcome>();
    async::detach(track(std::move(task), outcome), QStringLiteral("a task the test steps"));
    return outcome;
}

// "message|hint" of a PrinterException, or what else was thrown.
QString describe(const std::exception_ptr& error) {
    // Must come before the rethrow, because std::rethrow_exception with a null pointer is
    // undefined behaviour.
    if (!error)
        return QStringLiteral("no failure");
    try {
        std::rethrow_exception(error);
    } catch (const PrinterException& e) {
        // The placeholder keeps a missing hint apart from an empty one, which would leave nothing
        // after the bar.
        return e.message() + u'|' + e.hint().value_or(QStringLiteral("(no hint)"));
    } catch (const std::exception& e) {
        // The prefix makes an untranslated exception visible in a comparison: it can't be mistaken
        // for a message meant for the user.
        return QStringLiteral("not a printer failure: ") + QString::fromUtf8(e.what());
    }
}

// The two ways the platform's scan calls fail, as a table.
void platformFailures() {
    // Each test's _data slot calls this, and the column name must match the QFETCH(Failure,
    // failure) in the test. The rows differ in where the exception appears: before there is a task
    // to await, or when the task is awaited. Handling placed around the await alone would miss the
    // first.
    QTest::addColumn<Failure>("failure");
    QTest::newRow("thrown by the call") << Failure::atOnce;
    QTest::newRow("thrown by its task") << Failure::later;
}

// The name has no default because it decides whether a scan reports the device at all. Passing
// std::nullopt as the strength stands for an advertisement without one.
ble::Advertisement advertisement(std::optional<QString> name, std::optional<int> rssi = -60,
                                 QStringList services = {}) {
    return {printer, std::move(name), rssi, std::move(services)};
}

} // namespace

// Each slot builds its own fake central, scripts it, calls BlePrinter and compares the recorded
// timeline, a list of text entries in call order. The fake isn't passed to BlePrinter, so it has
// to exist before the call. With Pauses::held a wait ends only when the test calls advance();
// otherwise the pauses are recorded and the task runs through them. Qt Test pairs a slot with its
// table by name, X with X_data. User messages are compared word for word, so rewording one means
// changing it here too.
class TestBlePrinter : public QObject {
    Q_OBJECT

private slots:
    // The rows fit a chunk of the MTU less 3 bytes, kept between 20 and 180: 247 gives 244, cut to
    // 180, and 100 gives 97. With no MTU the chunk is 20.
    void aTicketGoesOutInChunksTheMtuAllows_data() {
        QTest::addColumn<std::optional<int>>("mtu");
        QTest::addColumn<int>("size");
        QTest::addColumn<std::vector<int>>("chunks");
        QTest::newRow("mtu 247") << std::optional<int>(247) << 1000
                                 << std::vector<int>{180, 180, 180, 180, 180, 100};
        QTest::newRow("mtu refused") << std::optional<int>() << 45 << std::vector<int>{20, 20, 5};
        QTest::newRow("mtu 100") << std::optional<int>(100) << 200 << std::vector<int>{97, 97, 6};
        // 10 less 3 would be 7, so this row pins the lower bound: 30 bytes go out as 20 and 10.
        QTest::newRow("mtu below 23") << std::optional<int>(10) << 30 << std::vector<int>{20, 10};
        // A ticket that fills its last chunk exactly must not be followed by an empty write.
        QTest::newRow("one exact chunk") << std::optional<int>(23) << 20 << std::vector<int>{20};
    }
    void aTicketGoesOutInChunksTheMtuAllows() {
        QFETCH(std::optional<int>, mtu);
        QFETCH(int, size);
        QFETCH(std::vector<int>, chunks);
        support::FakeBleCentral ble;
        ble.setServices(onePrinter);
        ble.setMtu(mtu);
        AWAIT_VOID(BlePrinter::send(printer, ticket(size)));
        // The "mtu 247" entry is what the send asks for, so it stays the same in each row.
        // setMtu() scripts the answer.
        QStringList expected = opening();
        for (const int chunk : chunks)
            expected << QStringLiteral("write %1 without response").arg(chunk)
                     << QStringLiteral("pause 25");
        // The last chunk gets its 25 ms pause as well, and the 700 ms pause comes on top of it.
        expected << closing;
        QCOMPARE(ble.timeline(), expected);
        // The timeline holds only sizes, so the content and order of the bytes need this separate
        // check.
        QCOMPARE(ble.written(), ticket(size));
    }

    // Here the printer's answer paces the writes, so no "pause 25" may appear between them. MTU 23
    // leaves 20 bytes a chunk, which splits 30 into 20 and 10. The closing pause stays.
    void writesWithResponseAreAwaitedWithoutPauses() {
        support::FakeBleCentral ble;
        ble.setServices({{firstPrinterService, {answered(QStringLiteral("2af1"))}}});
        ble.setMtu(23);
        AWAIT_VOID(BlePrinter::send(printer, ticket(30)));
        const QStringList writes{QStringLiteral("write 20 with response"),
                                 QStringLiteral("write 10 with response")};
        QCOMPARE(ble.timeline(), opening() + writes + closing);
    }

    void theTargetIsTheFirstWritableCharacteristicOfThePreferredServices_data() {
        using Write = ble_printer::detail::WriteTarget;
        QTest::addColumn<std::vector<ble::Service>>("services");
        QTest::addColumn<Target>("target");
        // The last field of the expected WriteTarget tells whether to write with response. A
        // characteristic offering both ways must yield false.
        const ble::Characteristic both{QStringLiteral("c-both"), true, true};
        const ble::Characteristic readOnly{QStringLiteral("c-read"), false, false};
        QTest::newRow("both properties: without response")
            << std::vector<ble::Service>{{firstPrinterService, {both}}}
            << std::optional(Write{firstPrinterService, QStringLiteral("c-both"), false});
        // The unwritable characteristic comes first, so taking the service's first entry without
        // looking at its flags would fail here.
        QTest::newRow("with response only")
            << std::vector<ble::Service>{{firstPrinterService, {readOnly, answered("c-w")}}}
            << std::optional(Write{firstPrinterService, QStringLiteral("c-w"), true});
        // The listed service is second and writes only with response, yet it wins: the kind of
        // service outranks position and write mode. Its UUID comes back in the upper case the
        // device used, though matching ignores case.
        QTest::newRow("a listed printer service beats an earlier custom one")
            << std::vector<ble::Service>{{customService, {unanswered("c-custom")}},
                                         {QStringLiteral("0000FF00-0000-1000-8000-00805F9B34FB"),
                                          {answered("c-listed")}}}
            << std::optional(Write{QStringLiteral("0000FF00-0000-1000-8000-00805F9B34FB"),
                                   QStringLiteral("c-listed"), true});
        // Both standard services are writable and come earlier, so a plain search for the first
        // writable characteristic would pick "c-info".
        QTest::newRow("standard services are passed over for a custom one")
            << std::vector<ble::Service>{{deviceInformation, {unanswered("c-info")}},
                                         {batteryService, {unanswered("c-battery")}},
                                         {customService, {readOnly, unanswered("c-custom")}}}
            << std::optional(Write{customService, QStringLiteral("c-custom"), false});
        // Standard services aren't a last resort either: with nothing else to write to, the target
        // is empty.
        QTest::newRow("only the battery service writes")
            << std::vector<ble::Service>{{batteryService, {unanswered("c-battery")}},
                                         {QStringLiteral("00001800-0000-1000-8000-00805f9b34fb"),
                                          {answered("c-name")}}}
            << Target();
        QTest::newRow("nothing writable")
            << std::vector<ble::Service>{{firstPrinterService, {readOnly}}} << Target();
    }
    void theTargetIsTheFirstWritableCharacteristicOfThePreferredServices() {
        QFETCH(std::vector<ble::Service>, services);
        QFETCH(Target, target);
        // Calls the choice directly, without a fake, since it depends on the service list alone.
        QCOMPARE(ble_printer::detail::writable(services), target);
    }

    void aDeviceWithNothingToWriteToIsRefusedAndLetGo() {
        support::FakeBleCentral ble;
        ble.setServices({{batteryService, {unanswered(QStringLiteral("2a19"))}}});
        const std::exception_ptr error = support::awaitError(BlePrinter::send(printer, ticket(10)));
        QCOMPARE(describe(error),
                 QStringLiteral("Ese aparato no recibe impresiones|Elige tu impresora de nuevo en "
                                "«Impresora de comandas»."));
        // The first four opening entries end at the service lookup, so no MTU is requested. The
        // link was already up and must be released, but nothing was printed, so there is no 700 ms
        // pause.
        QCOMPARE(ble.timeline(), opening().mid(0, 4) << QStringLiteral("disconnect"));
    }

    void aPrinterThatCannotBeReachedIsNotDisconnected() {
        support::FakeBleCentral ble;
        ble.setServices(onePrinter);
        ble.setConnectFailures(1);
        const std::exception_ptr error = support::awaitError(BlePrinter::send(printer, ticket(10)));
        QCOMPARE(describe(error),
                 QStringLiteral("No se pudo conectar con la impresora|¿Está prendida y cerca? Si "
                                "otro aparato está conectado a ella, desconéctalo."));
        // The timeline ends at its one connect entry: the send neither retries nor disconnects a
        // link it never had.
        QCOMPARE(ble.timeline(), opening().mid(0, 3));
    }

    void aLinkLostMidTicketDisconnectsFirst_data() {
        QTest::addColumn<bool>("disconnectFails");
        QTest::newRow("disconnect answers") << false;
        // The cleanup's own failure must not replace the error from the write, so both rows expect
        // the same message.
        QTest::newRow("disconnect fails too") << true;
    }
    void aLinkLostMidTicketDisconnectsFirst() {
        QFETCH(bool, disconnectFails);
        support::FakeBleCentral ble;
        ble.setServices(onePrinter);
        // ticket(400) would be 180, 180 and 40. The second write is recorded and then fails, so it
        // gets no pause, the 40 bytes are never tried, and the disconnect follows at once.
        ble.setFailingWrite(2);
        ble.setDisconnectFails(disconnectFails);
        const std::exception_ptr error =
            support::awaitError(BlePrinter::send(printer, ticket(400)));
        QCOMPARE(describe(error),
                 QStringLiteral("Se cortó la conexión con la impresora|Vuelve a intentar."));
        const QStringList rest{
            QStringLiteral("write 180 without response"), QStringLiteral("pause 25"),
            QStringLiteral("write 180 without response"), QStringLiteral("disconnect")};
        QCOMPARE(ble.timeline(), opening() + rest);
    }

    void aSecondSendConnectsOnlyAfterTheFirstDisconnects() {
        // Held pauses keep the first send suspended while the second is started. Otherwise the
        // first would be over before the second began.
        support::FakeBleCentral ble(Pauses::held);
        ble.setServices(onePrinter);
        const auto first = start(BlePrinter::send(printer, ticket(200)));
        const auto second = start(BlePrinter::send(otherPrinter, ticket(10)));
        const QStringList firstSend =
            opening() +
            QStringList{QStringLiteral("write 180 without response"), QStringLiteral("pause 25"),
                        QStringLiteral("write 20 without response"), QStringLiteral("pause 25")} +
            closing;
        // Five opening entries, the first write and its pause. Nothing of the second send shows,
        // not even its permission request, so the whole send waits its turn and not just its
        // connect.
        QCOMPARE(ble.timeline(), firstSend.mid(0, 7));
        // Two chunk pauses and all but 1 ms of the closing 700. The ten entries expected next end
        // at "pause 700", with no disconnect yet.
        ble.advance(25ms + 25ms + 699ms);
        QCOMPARE(ble.timeline(), firstSend.mid(0, 10));
        QVERIFY(!first->done);
        // This last millisecond lets the first send disconnect, and the second runs on within the
        // same call until its own chunk pause.
        ble.advance(1ms);
        QVERIFY(first->done);
        const QStringList secondWrite{QStringLiteral("write 10 without response"),
                                      QStringLiteral("pause 25")};
        QCOMPARE(ble.timeline(), firstSend + opening(otherPrinter) + secondWrite);
        QVERIFY(!second->done);
        // The 25 ms after the second send's only chunk plus its closing 700.
        ble.advance(725ms);
        QVERIFY(second->done);
        QCOMPARE(describe(first->error), QStringLiteral("no failure"));
        QCOMPARE(describe(second->error), QStringLiteral("no failure"));
    }

    void aFailedSendDoesNotHoldUpTheNext() {
        support::FakeBleCentral ble;
        ble.setServices(onePrinter);
        // Fails the first write overall, which belongs to the first send. The second send's write
        // is the next one and goes through.
        ble.setFailingWrite(1);
        const auto first = start(BlePrinter::send(printer, ticket(10)));
        const auto second = start(BlePrinter::send(otherPrinter, ticket(10)));
        QVERIFY(first->done);
        QVERIFY(second->done);
        QCOMPARE(describe(first->error),
                 QStringLiteral("Se cortó la conexión con la impresora|Vuelve a intentar."));
        QCOMPARE(describe(second->error), QStringLiteral("no failure"));
        QCOMPARE(ble.timeline().count(QStringLiteral("disconnect")), 2);
        // Both tickets have the same bytes, so the length matters: a failed write that counted as
        // written would give 20 bytes instead of 10.
        QCOMPARE(ble.written(), ticket(10));
    }

    void readiness_data() {
        QTest::addColumn<bool>("permissionFails");
        QTest::addColumn<std::vector<State>>("states");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("readings");
        // 15 states 200 ms apart cover 3 s, more than the wait allows: it gives up after 11
        // readings, that is 10 pauses or 2 s, before this script runs out.
        const std::vector<State> resettingFor3s(15, State::resetting);
        std::vector<State> resettingThenOn(3, State::resetting);
        resettingThenOn.push_back(State::poweredOn);
        QTest::newRow("powered on")
            << false << std::vector{State::poweredOn} << QStringLiteral("no failure") << 1;
        QTest::newRow("powered off")
            << false << std::vector{State::poweredOff}
            << QStringLiteral("El Bluetooth está apagado|Préndelo y vuelve a intentar.") << 1;
        QTest::newRow("unsupported")
            << false << std::vector{State::unsupported}
            << QStringLiteral("Esta computadora no tiene Bluetooth de bajo consumo|(no hint)") << 1;
        // The adapter itself reports the missing permission here, after one reading. In the last
        // row the permission request fails first, which gives another hint and no reading at all.
        QTest::newRow("unauthorized") << false << std::vector{State::unauthorized}
                                      << QStringLiteral("La app no tiene permiso de Bluetooth|Dale "
                                                        "permiso en los ajustes de la computadora.")
                                      << 1;
        // One scripted state serves 11 readings, since the fake goes on answering with its last
        // state.
        QTest::newRow("unknown throughout")
            << false << std::vector{State::unknown}
            << QStringLiteral("El Bluetooth no responde|Apágalo y préndelo, y vuelve a intentar.")
            << 11;
        QTest::newRow("resetting for 3 s")
            << false << resettingFor3s
            << QStringLiteral("El Bluetooth no responde|Apágalo y préndelo, y vuelve a intentar.")
            << 11;
        QTest::newRow("resetting, then on")
            << false << resettingThenOn << QStringLiteral("no failure") << 4;
        // Only the unsettled states are waited out. Off is a final answer, so the second reading
        // ends the wait.
        QTest::newRow("unknown, then off")
            << false << std::vector{State::unknown, State::poweredOff}
            << QStringLiteral("El Bluetooth está apagado|Préndelo y vuelve a intentar.") << 2;
        QTest::newRow("no permission")
            << true << std::vector{State::poweredOn}
            << QStringLiteral("La app no tiene permiso de Bluetooth|Dale permiso en los ajustes de "
                              "la computadora («Dispositivos cercanos» en Android).")
            << 0;
    }
    void readiness() {
        QFETCH(bool, permissionFails);
        QFETCH(std::vector<State>, states);
        QFETCH(QString, outcome);
        QFETCH(int, readings);
        support::FakeBleCentral ble;
        ble.setPermissionFails(permissionFails);
        ble.setAdapterStates(states);
        // awaitError hands back a null pointer on success, which describe() turns into "no
        // failure", so good and bad rows share one comparison.
        QCOMPARE(describe(support::awaitError(BlePrinter::ensureReady())), outcome);
        QStringList expected{QStringLiteral("permissions")};
        // The pause goes between readings, never before the first or after the last: 4 readings
        // give "state" and then three pairs of "pause 200" and "state".
        for (int reading = 0; reading < readings; ++reading)
            expected << (reading ? QStringList{QStringLiteral("pause 200"), QStringLiteral("state")}
                                 : QStringList{QStringLiteral("state")});
        QCOMPARE(ble.timeline(), expected);
    }

    // The readiness table shows the length of the pause as recorded. This checks that the task
    // really waits for it, by stopping 1 ms short.
    void anAdapterStartingUpIsReadAgainAfter200ms() {
        support::FakeBleCentral ble(Pauses::held);
        ble.setAdapterStates({State::resetting, State::poweredOn});
        const auto ready = start(BlePrinter::ensureReady());
        ble.advance(199ms);
        QVERIFY(!ready->done);
        ble.advance(1ms);
        QVERIFY(ready->done);
        QCOMPARE(describe(ready->error), QStringLiteral("no failure"));
    }

    // A hint is a guess from the name alone. The two false rows are names that the scan table uses
    // again, where a hint has to come from somewhere else.
    void nameHint_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hint");
        QTest::newRow("KP-58 BT") << "KP-58 BT" << true;
        QTest::newRow("upper case") << "THERMAL PRINTER" << true;
        QTest::newRow("Spanish") << "Mi Impresora" << true;
        QTest::newRow("model inside a name") << "Cocina XP-365B" << true;
        QTest::newRow("width alone") << "MTP80" << true;
        QTest::newRow("speaker") << "Parlante" << false;
        QTest::newRow("television") << "Mi TV" << false;
    }
    void nameHint() {
        QFETCH(QString, name);
        QFETCH(bool, hint);
        QCOMPARE(BlePrinter::nameHint(name), hint);
    }

    void aScanReportsNamedAdvertisements_data() {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<int>>("rssi");
        QTest::addColumn<QStringList>("services");
        QTest::addColumn<std::optional<FoundPrinter>>("found");
        QTest::newRow("printer name, no services")
            << std::optional<QString>("KP-58 BT") << std::optional(-60) << QStringList()
            << std::optional(FoundPrinter{printer, "KP-58 BT", -60, true});
        // "Mi TV" gives no hint by name, so the true here can come only from the second service,
        // matched despite its upper case.
        QTest::newRow("printer service in upper case")
            << std::optional<QString>("Mi TV") << std::optional(-70)
            << QStringList{customService, "0000FF00-0000-1000-8000-00805F9B34FB"}
            << std::optional(FoundPrinter{printer, "Mi TV", -70, true});
        // A device that doesn't look like a printer is still reported, just without the hint.
        QTest::newRow("neither") << std::optional<QString>("Parlante") << std::optional(-50)
                                 << QStringList{batteryService}
                                 << std::optional(FoundPrinter{printer, "Parlante", -50, false});
        QTest::newRow("no strength")
            << std::optional<QString>("Parlante") << std::optional<int>() << QStringList()
            << std::optional(FoundPrinter{printer, "Parlante", {}, false});
        // Even a printer service doesn't get a nameless device reported. An empty name counts as
        // no name.
        QTest::newRow("empty name")
            << std::optional<QString>("") << std::optional(-60) << QStringList{firstPrinterService}
            << std::optional<FoundPrinter>();
        QTest::newRow("no name") << std::optional<QString>() << std::optional(-60)
                                 << QStringList{firstPrinterService}
                                 << std::optional<FoundPrinter>();
    }
    void aScanReportsNamedAdvertisements() {
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<int>, rssi);
        QFETCH(QStringList, services);
        QFETCH(std::optional<FoundPrinter>, found);
        // Without held pauses the scan's 8 seconds would pass inside start(), and the scan would
        // be over before the first advertisement.
        support::FakeBleCentral ble(Pauses::held);
        std::vector<FoundPrinter> heard;
        const auto scan =
            start(BlePrinter::scan([&](const FoundPrinter& p) { heard.push_back(p); }));
        QVERIFY(ble.scanning());
        ble.advertise(advertisement(name, rssi, services));
        // The same advertisement again: the scan passes on each one it hears, so leaving out
        // repeats is up to the caller.
        ble.advertise(advertisement(name, rssi, services));
        std::vector<FoundPrinter> expected;
        if (found)
            expected = {*found, *found};
        QCOMPARE(heard, expected);
        // Ends the scan while its 8 second pause is still pending, without the clock moving. It
        // also comes before heard, which the callback holds by reference, goes out of scope.
        AWAIT_VOID(BlePrinter::stopScan());
        QVERIFY(scan->done);
    }

    void aScanEndsAfter8Seconds() {
        support::FakeBleCentral ble(Pauses::held);
        int heard = 0;
        const auto scan = start(BlePrinter::scan([&](const FoundPrinter&) { ++heard; }));
        // A scan begins with a stop, so the platform isn't asked to start while an earlier scan is
        // running.
        QCOMPARE(ble.timeline(),
                 (QStringList{"permissions", "state", "scan stop", "scan start", "pause 8000"}));
        ble.advance(7999ms);
        QVERIFY(!scan->done);
        QVERIFY(ble.scanning());
        ble.advance(1ms);
        QVERIFY(scan->done);
        QCOMPARE(describe(scan->error), QStringLiteral("no failure"));
        QVERIFY(!ble.scanning());
        // The handler has to go along with the scan, otherwise the late advertisement below would
        // still reach the callback.
        QVERIFY(!ble.hasScanHandler());
        ble.advertise(advertisement(QStringLiteral("KP-58")));
        QCOMPARE(heard, 0);
    }

    void aSecondScanEndsTheFirstAndKeepsThePlatformScanning() {
        support::FakeBleCentral ble(Pauses::held);
        QStringList heardBy;
        const auto first =
            start(BlePrinter::scan([&](const FoundPrinter&) { heardBy << "first"; }));
        ble.advance(1s);
        // Drops the first scan's entries, so the later checks see only what happens from the
        // second scan on.
        ble.clearTimeline();
        const auto second =
            start(BlePrinter::scan([&](const FoundPrinter&) { heardBy << "second"; }));
        // Starting the second scan is enough to finish the first, without an error, although 7 of
        // its 8 seconds were left.
        QVERIFY(first->done);
        QCOMPARE(describe(first->error), QStringLiteral("no failure"));
        QCOMPARE(ble.timeline(),
                 (QStringList{"permissions", "state", "scan stop", "scan start", "pause 8000"}));
        QVERIFY(ble.scanning());
        ble.advertise(advertisement(QStringLiteral("KP-58")));
        QCOMPARE(heardBy, QStringList{"second"});
        // The first scan's 8 seconds run out here.
        ble.advance(7s);
        // The first scan's end must not stop the platform, which now serves the second. The second
        // is only 7 seconds in.
        QVERIFY(ble.scanning());
        QVERIFY(!second->done);
        ble.advance(1s);
        QVERIFY(second->done);
        QVERIFY(!ble.scanning());
        // One stop before the second scan's start and one at its end. A third would mean the first
        // scan had also stopped the platform on its way out.
        QCOMPARE(ble.timeline().count(QStringLiteral("scan stop")), 2);
    }

    void stoppingAScanNeverFails_data() { platformFailures(); }
    void stoppingAScanNeverFails() {
        QFETCH(Failure, failure);
        support::FakeBleCentral ble(Pauses::held);
        // This also hits the stop that comes before the scan's start. The scan has to get past it,
        // which the handler check after start() shows.
        ble.setStopScanFailure(failure);
        const auto scan = start(BlePrinter::scan([](const FoundPrinter&) {}));
        QVERIFY(ble.hasScanHandler());
        AWAIT_VOID(BlePrinter::stopScan());
        QVERIFY(scan->done);
        QCOMPARE(describe(scan->error), QStringLiteral("no failure"));
        // The handler is removed even though the platform's stop failed, so nothing more is
        // delivered to the callback.
        QVERIFY(!ble.hasScanHandler());
    }

    void aScanThatCannotStartStopsAndPassesTheFailureOn_data() { platformFailures(); }
    void aScanThatCannotStartStopsAndPassesTheFailureOn() {
        QFETCH(Failure, failure);
        support::FakeBleCentral ble;
        ble.setStartScanFailure(failure);
        const std::exception_ptr error =
            support::awaitError(BlePrinter::scan([](const FoundPrinter&) {}));
        // The platform's exception arrives as it was thrown, not turned into a PrinterException,
        // hence the prefix from describe().
        QCOMPARE(describe(error),
                 QStringLiteral("not a printer failure: scripted failure: scan start"));
        // The failed start is followed by a stop and no 8 second pause.
        QCOMPARE(ble.timeline(),
                 (QStringList{"permissions", "state", "scan stop", "scan start", "scan stop"}));
        QVERIFY(!ble.hasScanHandler());
    }

    void aScanWithBluetoothOffStartsNothing() {
        support::FakeBleCentral ble;
        ble.setAdapterStates({State::poweredOff});
        const std::exception_ptr error =
            support::awaitError(BlePrinter::scan([](const FoundPrinter&) {}));
        QCOMPARE(describe(error),
                 QStringLiteral("El Bluetooth está apagado|Préndelo y vuelve a intentar."));
        // The readiness check comes before the scan touches the platform, so even the initial
        // "scan stop" is absent.
        QCOMPARE(ble.timeline(), (QStringList{"permissions", "state"}));
        QVERIFY(!ble.hasScanHandler());
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below. Qt Test finds
// the slots through that meta-object.
TENDAL_TEST_GUILESS_MAIN(TestBlePrinter)
#include "tst_ble_printer.moc"
