// The platform's own Bluetooth LE central on a machine that may have no adapter: it must answer
// at once instead of crashing or hanging, and the printer driver must say so.
#include "platform/bluetooth/central.h"
#include "services/printing/ble_printer.h"
#include "services/printing/printer_settings.h"
#include "support/await_task.h"
#include "support/test_main.h"

#include <QtTest>

using namespace std::chrono_literals;

class TestBleCentral : public QObject {
    Q_OBJECT

private slots:
    void withoutAnAdapterBluetoothLeIsUnsupported() {
        AWAIT(state, ble::central()->adapterState());
        if (state != ble::AdapterState::unsupported)
            QSKIP("this machine has a Bluetooth adapter");
        const std::exception_ptr error = support::awaitError(BlePrinter::ensureReady());
        QVERIFY(support::holds<PrinterException>(error));
        try {
            std::rethrow_exception(error);
        } catch (const PrinterException& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Esta computadora no tiene Bluetooth de bajo consumo"));
            QCOMPARE(e.hint(), std::nullopt);
        }
    }

    void thePlatformPauseEnds() { AWAIT_VOID(ble::wait(10ms)); }
};

TENDAL_TEST_GUILESS_MAIN(TestBleCentral)
#include "tst_ble_central.moc"
