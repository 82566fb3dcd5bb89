// The desktop spooler driver over fakes: what each failure tells the person at the counter, how
// the printers are listed, that the UI thread never waits on the spooler, and the Windows
// spooler's calls over a fake table of its functions.
#include "platform/spooler/win32_spooler.h"
#include "services/printing/comanda.h"
#include "services/printing/printer_settings.h"
#include "services/printing/system_printer.h"
#include "support/await_task.h"
#include "support/fake_spooler.h"
#include "support/test_main.h"

#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

// Lets QtTest carry the outcome as a table column. The macro has to stand at global scope, before
// the first addColumn that uses the type.
Q_DECLARE_METATYPE(spooler::Outcome)

namespace {

using spooler::Outcome;
using spooler::Win32Api;

// In the tables below, "Name*" is the default printer.

Comanda ticket() {
    // The rendered ticket is only compared with what reaches the spooler, so no expected value
    // depends on these texts.
    Comanda comanda;
    comanda.header = QStringLiteral("Café Niño");
    comanda.date = QStringLiteral("05/03/2025, 01:30 p. m.");
    comanda.items = {{"2", "Salteña", {"+ Picante"}}, {"1", "Api morado", {}}};
    comanda.code = QStringLiteral("A-17");
    return comanda;
}

// winspool as Windows behaves: EnumPrintersW answers the count only from the call that fills
// the buffer, and a buffer too small fails with ERROR_INSUFFICIENT_BUFFER.
struct FakeWinspool {
    // Holds the opening, document, page, write and closing calls in order. Listing calls are not
    // logged here; enumCalls counts the EnumPrintersW ones.
    QStringList calls;
    bool opens = true;
    // Zero lets the document start; any other value makes the start fail with that error.
    std::uint32_t startDocError = 0;
    bool writeSucceeds = true;
    // Taken off the reported byte count only, so a write can succeed and still claim to be short.
    std::uint32_t writtenShortBy = 0;
    // Applies only to a call whose buffer is big enough, so the sizing call before it still works.
    std::uint32_t enumFillError = 0;
    std::optional<QString> defaultPrinter;
    QStringList printers;
    // Runs after every EnumPrintersW, as a printer being installed meanwhile.
    std::function<void(FakeWinspool&)> afterEnum;

    std::uint32_t lastError = 0;
    int enumCalls = 0;
    std::uint32_t docLevel = 0;
    QString docName;
    QString dataType;
    bool outputFileGiven = false;
    QByteArray written;
    // Only compared, never dereferenced, so it need not point at anything.
    Win32Api::Handle handle = reinterpret_cast<Win32Api::Handle>(0x51);

    // Room for one record per printer plus each name with its terminator. "Cocina" and "Barra" add
    // 7 * 2 + 6 * 2 = 26 bytes to two records; no printers gives 0.
    std::uint32_t neededBytes() const {
        std::uint32_t bytes = printers.size() * sizeof(spooler::Win32PrinterInfo4);
        for (const QString& name : printers)
            bytes += (name.size() + 1) * sizeof(char16_t);
        return bytes;
    }

    // Puts the records at the front of the buffer and packs the names behind them. The records
    // point into that same buffer, so the names live only as long as it does. The caller must have
    // checked that it holds neededBytes().
    bool fill(std::byte* buffer, std::uint32_t* returned) const {
        auto* infos = reinterpret_cast<spooler::Win32PrinterInfo4*>(buffer);
        auto* text = reinterpret_cast<char16_t*>(buffer + printers.size() *
                                                              sizeof(spooler::Win32PrinterInfo4));
        for (int i = 0; i < printers.size(); ++i) {
            // The extra unit copies the terminator, which utf16() guarantees.
            std::memcpy(text, printers[i].utf16(), (printers[i].size() + 1) * sizeof(char16_t));
            infos[i] = {text, nullptr, 0};
            // Steps over the name and its terminator: 7 units after "Cocina".
            text += printers[i].size() + 1;
        }
        *returned = printers.size();
        return true;
    }

    // The functions capture this fake by pointer, so it must outlive the returned table and stay
    // where it is.
    Win32Api api() {
        Win32Api api;
        api.openPrinter = [this](const char16_t*, Win32Api::Handle* out) {
            calls << "open";
            // On failure the handle is left unset, so a caller has nothing to close.
            if (opens)
                *out = handle;
            return opens;
        };
        api.startDocPrinter = [this](Win32Api::Handle h, std::uint32_t level,
                                     const spooler::Win32DocInfo1& info) -> std::uint32_t {
            // A wrong handle is logged under another text, which makes the comparison of the call
            // list fail without a check of its own.
            calls << (h == handle ? "startDoc" : "startDoc on another handle");
            docLevel = level;
            docName = QString::fromUtf16(info.docName);
            dataType = QString::fromUtf16(info.dataType);
            outputFileGiven = info.outputFile != nullptr;
            // Set before returning, because the caller asks for the last error to tell a refused
            // data type from other failures.
            lastError = startDocError;
            // StartDocPrinter answers a job number, and 0 means failure; any non-zero number would
            // do here.
            return startDocError == 0 ? 7 : 0;
        };
        api.startPagePrinter = [this](Win32Api::Handle) {
            calls << "startPage";
            return true;
        };
        api.writePrinter = [this](Win32Api::Handle, const void* data, std::uint32_t size,
                                  std::uint32_t* done) {
            calls << "write";
            // All the bytes are recorded even when the script reports a failed or short write.
            // Appending also means that a job split over several writes would still be seen whole.
            written += QByteArray(static_cast<const char*>(data), size);
            *done = size - writtenShortBy;
            return writeSucceeds;
        };
        api.endPagePrinter = [this](Win32Api::Handle) {
            calls << "endPage";
            return true;
        };
        api.endDocPrinter = [this](Win32Api::Handle) {
            calls << "endDoc";
            return true;
        };
        api.closePrinter = [this](Win32Api::Handle h) {
            calls << (h == handle ? "close" : "close of another handle");
            return true;
        };
        api.getLastError = [this] { return lastError; };
        api.getDefaultPrinter = [this](char16_t* buffer, std::uint32_t* size) {
            // Counted in characters with the terminator, so "Barra" needs 6. Without a default
            // printer it is 0.
            const auto needed = defaultPrinter ? std::uint32_t(defaultPrinter->size() + 1) : 0;
            // Covers the sizing call, a buffer too small and no default at all. Each returns false
            // with the size needed, and a size of 0 tells the caller there is no default.
            if (needed == 0 || buffer == nullptr || *size < needed) {
                *size = needed;
                return false;
            }
            std::memcpy(buffer, defaultPrinter->utf16(), needed * sizeof(char16_t));
            return true;
        };
        api.enumPrinters = [this](std::uint32_t flags, const char16_t* server, std::uint32_t level,
                                  std::byte* buffer, std::uint32_t bufferBytes,
                                  std::uint32_t* needed, std::uint32_t* returned) {
            // Counts failed and sizing calls as well, so the tests can pin the number of attempts.
            ++enumCalls;
            bool ok = false;
            *returned = 0;
            *needed = neededBytes();
            // Other flags, a server name or another level get an error and no printers, so the
            // listing tests also fix the arguments.
            if (flags != spooler::win32EnumLocalAndConnections || server != nullptr || level != 4) {
                lastError = 87;
            } else if (*needed == 0) {
                // With nothing installed even a null buffer succeeds, so a caller needs no second
                // call.
                ok = true;
            } else if (buffer == nullptr || bufferBytes < *needed) {
                // Reached by the sizing call, and again when a printer was added after it. The
                // returned count stays 0 in both cases.
                lastError = spooler::win32ErrorInsufficientBuffer;
            } else if (enumFillError != 0) {
                lastError = enumFillError;
            } else {
                ok = fill(buffer, returned);
            }
            // Runs once the answer is settled, so a printer added here makes the size just
            // reported too small for the next call.
            if (afterEnum)
                afterEnum(*this);
            return ok;
        };
        return api;
    }
};

// The switches a row can change. The defaults describe a send that works, so a row names only what
// goes wrong.
struct SendScript {
    bool opens = true;
    std::uint32_t startDocError = 0;
    bool writeSucceeds = true;
    std::uint32_t writtenShortBy = 0;
};

} // namespace

Q_DECLARE_METATYPE(SendScript)

class TestSystemPrinter : public QObject {
    Q_OBJECT

private slots:
    void aFailedSendSaysWhatToDo_data() {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("hint");
        QTest::newRow("not found")
            << Outcome::notFound << false << "No se encontró la impresora «Cocina 2»"
            << "Revisa que esté prendida y conectada, o elígela de nuevo en «Impresora de "
               "comandas».";
        QTest::newRow("raw refused")
            << Outcome::rawRefused << false << "Esa impresora no deja imprimir comandas"
            << "Instálala con el controlador de su fábrica o como «Genérica / Solo texto».";
        QTest::newRow("refused") << Outcome::refused << false << "Windows no aceptó la impresión"
                                 << "Revisa que la impresora esté prendida y conectada.";
        QTest::newRow("short write")
            << Outcome::shortWrite << false << "No se pudo mandar la comanda a la impresora"
            << "Revisa que esté prendida y conectada.";
        // The outcome alone would be a success, so the error can only come from the exception. The
        // person sees the same text as for a refused job.
        QTest::newRow("the spooler throws")
            << Outcome::sent << true << "Windows no aceptó la impresión"
            << "Revisa que la impresora esté prendida y conectada.";
    }
    void aFailedSendSaysWhatToDo() {
        QFETCH(Outcome, outcome);
        QFETCH(bool, throws);
        QFETCH(QString, message);
        QFETCH(QString, hint);
        // It is not passed to the static calls below, so it has to be in place before them and
        // stay until they finish.
        support::FakeSpooler spooler;
        spooler.setOutcome(outcome);
        spooler.setThrows(throws);

        const std::exception_ptr error =
            support::awaitError(SystemPrinter::send(QStringLiteral("Cocina 2"), "\x1b@x"));
        // The type is checked before the rethrow: the catch below takes only PrinterException, and
        // anything else would escape the test.
        QVERIFY(support::holds<PrinterException>(error));
        try {
            std::rethrow_exception(error);
        } catch (const PrinterException& e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.hint(), std::optional<QString>(hint));
        }
    }

    void aSentTicketIsOneJobOfItsBytes() {
        support::FakeSpooler spooler;
        const QByteArray bytes = comanda::renderComanda(ticket(), 48, 2, false);
        AWAIT_VOID(SystemPrinter::send(QStringLiteral("Cocina"), bytes));
        // The whole list is compared, so a second job would fail the test. The title "Comanda" is
        // not an argument of the call; send supplies it.
        const QList<support::FakeSpooler::Job> expected{
            {QStringLiteral("Cocina"), QStringLiteral("Comanda"), bytes, Outcome::sent}};
        QCOMPARE(spooler.jobs(), expected);
    }

    void printersAreListedDefaultFirst_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<QStringList>("listed");
        // After the default, names compare by code unit: "B" (0x42) comes before "c" (0x63), so
        // capitals go ahead of small letters.
        QTest::newRow("default first, then code-unit order")
            << QStringList{"Barra", "Cocina*", "caja"} << false
            << QStringList{"Cocina*", "Barra", "caja"};
        // "Ñ" is U+00D1, above every unaccented letter, so it goes last and not after "N".
        QTest::newRow("no default") << QStringList{"caja", "Barra", "Ñandú", "Andén"} << false
                                    << QStringList{"Andén", "Barra", "caja", "Ñandú"};
        // "*" is a default printer without a name. It is dropped as well, and the remaining list
        // has no default.
        QTest::newRow("empty names dropped")
            << QStringList{"", "Barra", "*", "Cocina"} << false << QStringList{"Barra", "Cocina"};
        QTest::newRow("none") << QStringList{} << false << QStringList{};
        // Unlike a send, a listing that fails gives an empty list and no error, even with a
        // printer installed.
        QTest::newRow("the spooler throws") << QStringList{"Barra"} << true << QStringList{};
    }
    void printersAreListedDefaultFirst() {
        QFETCH(QStringList, installed);
        QFETCH(bool, throws);
        QFETCH(QStringList, listed);
        support::FakeSpooler spooler;
        spooler.setPrinters(support::printersMarked(installed));
        spooler.setThrows(throws);
        AWAIT(printers, SystemPrinter::list());
        QCOMPARE(support::markedNames(printers), listed);
    }

    // Holds two sends inside the fake spooler and checks that this thread's event loop keeps
    // turning meanwhile. Only then are the sends released and awaited.
    void theUiThreadRunsWhileTheSpoolerIsBusy() {
        support::FakeSpooler spooler;
        spooler.holdSends();
        // Lets a send that wrongly blocked this thread go, so the suite fails instead of hanging.
        std::atomic<bool> rescued = false;
        std::atomic<bool> done = false;
        std::thread watchdog([&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // Looks at the flag every 10 ms, so a passing test does not wait out the ten seconds.
            while (!done && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!done) {
                // Set before the release, so a thread woken by it already sees that the watchdog
                // had to step in.
                rescued = true;
                spooler.releaseSends();
            }
        });
        // A failed QVERIFY returns from the middle of the test, so the join is tied to the scope.
        // Destroying a thread that was never joined would end the whole program. Being declared
        // last, the guard runs before the flags and the spooler are destroyed.
        const auto stop = qScopeGuard([&] {
            done = true;
            watchdog.join();
        });

        // The work begins on the call; the tasks are kept so they can be awaited after the
        // release.
        QCoro::Task<void> first = SystemPrinter::send(QStringLiteral("Cocina"), "uno");
        QCoro::Task<void> second = SystemPrinter::send(QStringLiteral("Barra"), "dos");
        // Had a send blocked this thread, the calls above would have come back only through the
        // watchdog's release.
        QVERIFY(!rescued);
        // Both wait inside the spooler at once: each send is a job on a thread of its own.
        QVERIFY(QTest::qWaitFor([&] { return spooler.heldSends() == 2; }, 5000));
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start(1);
        // The timer can fire only while this thread processes events, so five ticks show that it
        // is free.
        QVERIFY(QTest::qWaitFor([&] { return ticks >= 5; }, 5000));
        // Both are still held after the ticks, so the event loop ran during the sends and not
        // after them.
        QCOMPARE(spooler.heldSends(), 2);
        QVERIFY(spooler.jobs().isEmpty());

        spooler.releaseSends();
        AWAIT_VOID(std::move(first));
        AWAIT_VOID(std::move(second));
        // Shows that the release above let the sends go, not the watchdog.
        QVERIFY(!rescued);
        QCOMPARE(spooler.jobs().size(), 2);
    }

    void theWindowsSpoolerIsCalledInOrder_data() {
        QTest::addColumn<SendScript>("script");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("calls");
        // The calls shared by every row that gets as far as writing.
        const QStringList started{"open", "startDoc", "startPage", "write"};
        QTest::newRow("sent") << SendScript{} << Outcome::sent
                              << started + QStringList{"endPage", "endDoc", "close"};
        // No handle was obtained, so there is none to close.
        QTest::newRow("open fails, nothing else is called")
            << SendScript{.opens = false} << Outcome::notFound << QStringList{"open"};
        // Once the printer is open it is closed again, even though no document was started.
        QTest::newRow("the driver refuses raw data")
            << SendScript{.startDocError = spooler::win32ErrorInvalidDatatype}
            << Outcome::rawRefused << QStringList{"open", "startDoc", "close"};
        // Stands for any error other than the invalid data type, which has an outcome of its own.
        QTest::newRow("any other start failure")
            << SendScript{.startDocError = 5} << Outcome::refused
            << QStringList{"open", "startDoc", "close"};
        QTest::newRow("write fails: no page end, the document still ends")
            << SendScript{.writeSucceeds = false} << Outcome::shortWrite
            << started + QStringList{"endDoc", "close"};
        // A successful return is not enough: of the 6 bytes sent here, 5 are reported written, and
        // that counts as a short write.
        QTest::newRow("fewer bytes written, though the call succeeded")
            << SendScript{.writtenShortBy = 1} << Outcome::shortWrite
            << started + QStringList{"endDoc", "close"};
    }
    void theWindowsSpoolerIsCalledInOrder() {
        QFETCH(SendScript, script);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, calls);
        FakeWinspool winspool;
        winspool.opens = script.opens;
        winspool.startDocError = script.startDocError;
        winspool.writeSucceeds = script.writeSucceeds;
        winspool.writtenShortBy = script.writtenShortBy;
        QCOMPARE(spooler::win32Send(winspool.api(), u"Cocina", "\x1b@hola", u"Comanda"), outcome);
        QCOMPARE(winspool.calls, calls);
    }

    // Goes through the backend object instead of calling win32Send directly, and looks at what the
    // spooler was given: one document, one page and one write holding exactly the rendered bytes.
    void theWindowsJobIsOneRawDocumentOfAllCopies() {
        FakeWinspool winspool;
        const QByteArray bytes = comanda::renderComanda(ticket(), 32, 2, false);
        const std::shared_ptr<spooler::Backend> backend = spooler::makeWin32Backend(winspool.api());
        QCOMPARE(backend->send(QStringLiteral("Cocina"), bytes, QStringLiteral("Comanda")),
                 Outcome::sent);
        QCOMPARE(winspool.calls.count("startDoc"), 1);
        QCOMPARE(winspool.calls.count("startPage"), 1);
        QCOMPARE(winspool.calls.count("write"), 1);
        QCOMPARE(winspool.written, bytes);
        QCOMPARE(winspool.docLevel, 1u);
        QCOMPARE(winspool.docName, QStringLiteral("Comanda"));
        QCOMPARE(winspool.dataType, QStringLiteral("RAW"));
        // An output file would send the job to disk instead of the printer.
        QVERIFY(!winspool.outputFileGiven);
    }

    void theWindowsPrintersAreEnumerated_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("defaultPrinter");
        // How many printers turn up during the listing, at most one after each EnumPrintersW call.
        QTest::addColumn<int>("appearing");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("enumCalls");
        // One call asks for the size and one fills the buffer. The spooler's order is kept here,
        // with the default marked but not moved to the front.
        QTest::newRow("the count comes from the filling call")
            << QStringList{"Cocina", "Barra", "caja"} << "Barra" << 0
            << QStringList{"Cocina", "Barra*", "caja"} << 2;
        QTest::newRow("none installed: one call") << QStringList{} << "" << 0 << QStringList{} << 1;
        QTest::newRow("no default")
            << QStringList{"Cocina"} << "" << 0 << QStringList{"Cocina"} << 2;
        // "cocina" differs only in case and "Cocina 2" only begins with the name; neither may be
        // marked.
        QTest::newRow("the default matches exactly")
            << QStringList{"cocina", "Cocina", "Cocina 2"} << "Cocina" << 0
            << QStringList{"cocina", "Cocina*", "Cocina 2"} << 2;
        QTest::newRow("an empty name is skipped")
            << QStringList{"", "Barra"} << "Barra" << 0 << QStringList{"Barra*"} << 2;
        // The first call sizes the buffer for "Cocina", then "Nueva 1" appears and the second call
        // finds it too small. Calls three and four size and fill for both printers.
        QTest::newRow("a printer appears between the calls: asked again once")
            << QStringList{"Cocina"} << "Cocina" << 1 << QStringList{"Cocina*", "Nueva 1"} << 4;
        // Each call adds a printer, so both fills come up short. After the second round the answer
        // is an empty list, not a partial one.
        QTest::newRow("printers keep appearing: given up")
            << QStringList{"Cocina"} << "Cocina" << 100 << QStringList{} << 4;
    }
    void theWindowsPrintersAreEnumerated() {
        QFETCH(QStringList, installed);
        QFETCH(QString, defaultPrinter);
        QFETCH(int, appearing);
        QFETCH(QStringList, listed);
        QFETCH(int, enumCalls);
        FakeWinspool winspool;
        winspool.printers = installed;
        // An empty text in the table means no default printer, so the optional stays unset.
        if (!defaultPrinter.isEmpty())
            winspool.defaultPrinter = defaultPrinter;
        // Incremented before the name is built, so the first new printer is "Nueva 1".
        int appeared = 0;
        winspool.afterEnum = [&](FakeWinspool& fake) {
            if (appeared < appearing)
                fake.printers << QStringLiteral("Nueva %1").arg(++appeared);
        };
        QCOMPARE(support::markedNames(spooler::win32List(winspool.api())), listed);
        QCOMPARE(winspool.enumCalls, enumCalls);
    }

    void aFailedWindowsListingIsEmpty() {
        FakeWinspool winspool;
        winspool.printers = {QStringLiteral("Cocina")};
        // The sizing call works and the filling call fails for a reason other than the buffer
        // size. That is not tried again, hence two calls and not four.
        winspool.enumFillError = 5;
        QCOMPARE(support::markedNames(spooler::win32List(winspool.api())), QStringList{});
        QCOMPARE(winspool.enumCalls, 2);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestSystemPrinter)
#include "tst_system_printer.moc"
