// The desktop spooler driver against a real print system: a private CUPS daemon of this suite's
// own, with queues that write what they print into files, reached through CUPS_SERVER.
#include "platform/spooler/spooler.h"
#include "services/printing/comanda.h"
#include "services/printing/printer_settings.h"
#include "services/printing/system_printer.h"
#include "support/await_task.h"
#include "support/fake_spooler.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// The sample mixes accented letters, a dash outside Latin-1, a quantity with a decimal comma, an
// item with two extras and one with none, so the byte comparison covers more than plain ASCII
// text.
Comanda ticket() {
    Comanda comanda;
    comanda.header = QStringLiteral("Café Niño");
    comanda.date = QStringLiteral("05/03/2025, 01:30 p. m.");
    comanda.items = {{"2", "Salteña de pollo", {"+ Picante", "+ Sin aceitunas"}},
                     {"1,5", "Api morado — Grande", {}}};
    comanda.code = QStringLiteral("A-17");
    comanda.customer = QStringLiteral("Doña Ñusta");
    comanda.notes = QStringLiteral("Para llevar");
    return comanda;
}

// A queue of the private daemon. A queue without any driver writes nothing to a file: the daemon
// sends a file device only what a filter gives it, so each queue has a description whose one
// filter copies the bytes as they are.
struct Queue {
    // Used as it stands for the section name in printers.conf and as the base name of the PPD and
    // output files, so it must hold no space or slash.
    QString name;
    // Makes start() write the queue's section as DefaultPrinter instead of Printer.
    bool isDefault = false;
};

// The cupsFilter line is the one that matters: it takes raw data at cost 0 and hands it to
// gziptoany. The rest gives the description a complete header and one page size, 226 by 842
// points, about 80 by 297 mm.
const char* const passThrough = "*PPD-Adobe: \"4.3\"\n"
                                "*FormatVersion: \"4.3\"\n"
                                "*FileVersion: \"1.0\"\n"
                                "*LanguageVersion: English\n"
                                "*LanguageEncoding: ISOLatin1\n"
                                "*PCFileName: \"PASSTHRU.PPD\"\n"
                                "*Manufacturer: \"Prueba\"\n"
                                "*Product: \"(Prueba)\"\n"
                                "*ModelName: \"Prueba\"\n"
                                "*ShortNickName: \"Prueba\"\n"
                                "*NickName: \"Prueba\"\n"
                                "*PSVersion: \"(3010.000) 0\"\n"
                                "*LanguageLevel: \"3\"\n"
                                "*ColorDevice: False\n"
                                "*DefaultColorSpace: Gray\n"
                                "*FileSystem: False\n"
                                "*Throughput: \"1\"\n"
                                "*cupsFilter: \"application/vnd.cups-raw 0 gziptoany\"\n"
                                "*OpenUI *PageSize/Page Size: PickOne\n"
                                "*DefaultPageSize: Roll\n"
                                "*PageSize Roll/Roll: \"\"\n"
                                "*CloseUI: *PageSize\n"
                                "*DefaultImageableArea: Roll\n"
                                "*ImageableArea Roll/Roll: \"0 0 226 842\"\n"
                                "*DefaultPaperDimension: Roll\n"
                                "*PaperDimension Roll/Roll: \"226 842\"\n";

// True when the file opened and took every byte. An older file of that name is replaced, and the
// local QFile closes on return, so the daemon finds complete settings.
bool write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// A file that is missing gives the same empty array as an empty one, which lets a test poll an
// output file before the daemon has created it.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything of the daemon lives in one temporary folder: its settings, spool, cache, state,
// logs, its socket and what the queues print. Run as root it hands filters to its unprivileged
// user, so the folder is left open for reading.
class PrivateCups {
public:
    // The body runs before the members are destroyed, so the daemon has ended by the time the
    // folder it writes in is removed.
    ~PrivateCups() { stop(); }

    // With explicit folders findExecutable leaves PATH out, and the sbin folders are often absent
    // from an ordinary user's PATH. An empty result means no daemon, on which initTestCase() skips
    // the suite.
    static QString binary() {
        return QStandardPaths::findExecutable(
            QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"),
                                      QStringLiteral("/usr/local/sbin"), QStringLiteral("/sbin")});
    }

    // An empty text when it answers on its socket, else why not.
    QString start(const QList<Queue>& queues) {
        if (!_folder.isValid())
            return QStringLiteral("no temporary folder");
        // QTemporaryDir creates its folder for the owner alone. These bits make it 0755; the
        // execute bits are what let another user pass through to the files inside.
        QFile::setPermissions(_folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadGroup |
                                                  QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther);
        const QDir dir(_folder.path());
        for (const char* sub : {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "state", "log"})
            dir.mkpath(QString::fromLatin1(sub));

        QByteArray printers;
        for (const Queue& queue : queues) {
            const QByteArray name = queue.name.toUtf8();
            // The same tag opens and closes the section, so Cocina gets a DefaultPrinter pair and
            // Barra a Printer pair.
            const QByteArray tag = queue.isDefault ? "DefaultPrinter" : "Printer";
            // output() is an absolute path, so the URI has three slashes after "file:". Idle and
            // Accepting let the queue take and run a job at once.
            printers += "<" + tag + " " + name + ">\nInfo " + name + "\nDeviceURI file://" +
                        output(queue.name).toUtf8() + "\nState Idle\nAccepting Yes\nShared No\n</" +
                        tag + ">\n";
            // cupsd looks for a queue's PPD in the ppd folder under ServerRoot, by the queue's
            // name; filesConf makes conf that root.
            if (!write(path("conf/ppd/" + queue.name + ".ppd"), passThrough))
                return QStringLiteral("cannot write the queue's description");
        }
        // The one Listen line names a socket file, so no network port is opened. Two settings
        // carry later checks: LogLevel debug puts the filter's arguments in the log, and
        // PreserveJobFiles No removes finished documents, which spooled() relies on. The policy
        // lets the test print without signing in.
        const QByteArray daemonConf = "Listen " + socket().toUtf8() +
                                      "\nLogLevel debug\nBrowsing No\nWebInterface No\n"
                                      "DefaultAuthType None\nPreserveJobFiles No\n"
                                      "<Location />\n  Order allow,deny\n  Allow all\n"
                                      "</Location>\n<Policy default>\n  <Limit All>\n"
                                      "    Order deny,allow\n  </Limit>\n</Policy>\n";
        // Each folder and log is moved under the temporary one, away from those of an installed
        // system. FileDevice Yes is needed because cupsd otherwise refuses queues whose device is
        // a file.
        const QByteArray filesConf =
            "ServerRoot " + path("conf").toUtf8() + "\nRequestRoot " + path("spool").toUtf8() +
            "\nTempDir " + path("spool/tmp").toUtf8() + "\nCacheDir " + path("cache").toUtf8() +
            "\nStateDir " + path("state").toUtf8() + "\nErrorLog " +
            path("log/error_log").toUtf8() + "\nAccessLog " + path("log/access_log").toUtf8() +
            "\nPageLog " + path("log/page_log").toUtf8() + "\nFileDevice Yes\n";
        if (!write(path("conf/cupsd.conf"), daemonConf) ||
            !write(path("conf/cups-files.conf"), filesConf) ||
            !write(path("conf/printers.conf"), printers))
            return QStringLiteral("cannot write the daemon's settings");

        // Errors go to the same channel as normal output, so the readAll() below can report both.
        _daemon.setProcessChannelMode(QProcess::MergedChannels);
        // With -f the daemon stays in the foreground and remains this QProcess's child, so state()
        // and stop() act on the daemon itself.
        _daemon.start(binary(),
                      {QStringLiteral("-f"), QStringLiteral("-c"), path("conf/cupsd.conf"),
                       QStringLiteral("-s"), path("conf/cups-files.conf")});
        if (!_daemon.waitForStarted(10000))
            return QStringLiteral("cupsd did not start: ") + _daemon.errorString();
        const bool answers = QTest::qWaitFor(
            [&] {
                // A daemon that has already exited will not answer, so the wait ends here early;
                // the state is checked again below to tell this from success.
                if (_daemon.state() != QProcess::Running)
                    return true;
                QLocalSocket probe;
                probe.connectToServer(socket());
                return probe.waitForConnected(100);
            },
            20000);
        // The first half catches a daemon that died, where the wait also returned true; the second
        // catches one still running but silent after 20 seconds.
        if (_daemon.state() != QProcess::Running || !answers)
            return QStringLiteral("cupsd did not answer: ") +
                   QString::fromLocal8Bit(_daemon.readAll()) + log();
        return {};
    }

    // Asks the daemon to end, and kills it if it is still there after five seconds. A second call
    // returns at once, so cleanupTestCase() and the destructor can both make it.
    void stop() {
        if (_daemon.state() == QProcess::NotRunning)
            return;
        _daemon.terminate();
        if (!_daemon.waitForFinished(5000)) {
            _daemon.kill();
            _daemon.waitForFinished(5000);
        }
    }

    QString path(const QString& relative) const { return _folder.filePath(relative); }
    QString socket() const { return path(QStringLiteral("cups.sock")); }
    QString output(const QString& queue) const { return path(queue + QStringLiteral(".out")); }
    QString log() const { return QString::fromUtf8(read(path(QStringLiteral("log/error_log")))); }
    // Documents still spooled: the daemon drops a job's document once the job is done.
    QStringList spooled() const {
        // In the CUPS spool, document files begin with d and job control files with c; the control
        // files may stay after a job, so they are left out.
        return QDir(path(QStringLiteral("spool"))).entryList({QStringLiteral("d*")}, QDir::Files);
    }

private:
    // Declared before _daemon and therefore destroyed after it. The short name also helps the
    // socket's path stay within the length Unix allows, about a hundred bytes.
    QTemporaryDir _folder{QDir::tempPath() + QStringLiteral("/cups-XXXXXX")};
    QProcess _daemon;
};

// Turns an awaited error into something comparable: no value when nothing failed, the message of a
// PrinterException, or a fixed text for any other type, so a wrong exception cannot pass as the
// expected one.
std::optional<QString> failureOf(const std::exception_ptr& error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const PrinterException& e) {
        return e.message();
    } catch (...) {
        return QStringLiteral("not a printer failure");
    }
    return std::nullopt;
}

} // namespace

// Runs SystemPrinter against one daemon shared by all the tests. initTestCase() starts it and then
// sets the environment variables through which the CUPS client library finds it; these hold for
// the whole process, so a test that changes them must put them back.
class TestSystemPrinterCups : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateCups> cups;

    // A value that begins with a slash is taken by the client library as the path of a socket, not
    // as a host name.
    void pointAt(const QString& server) { qputenv("CUPS_SERVER", server.toUtf8()); }

private slots:
    void initTestCase() {
        // Skipping here skips every test and leaves cups null, which cleanupTestCase() has to
        // allow for.
        if (PrivateCups::binary().isEmpty())
            QSKIP("cupsd is not installed (Debian's cups package): no print system to print to");
        cups = std::make_unique<PrivateCups>();
        // The default queue comes second, so the listing test can tell default-first order from
        // the order of the settings and from the alphabet.
        const QString failure =
            cups->start({{QStringLiteral("Barra"), false}, {QStringLiteral("Cocina"), true}});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The client library also reads the user's own choices; this user has none but one
        // instance, which is no printer of its own.
        qputenv("HOME", cups->path(QStringLiteral("home")).toUtf8());
        QDir().mkpath(cups->path(QStringLiteral("home/.cups")));
        QVERIFY(write(cups->path(QStringLiteral("home/.cups/lpoptions")),
                      "Dest Cocina/dos copies=2\n"));
        // Either variable would override the daemon's default printer in the client library and
        // change the expected order of the list.
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        pointAt(cups->socket());
        spooler::setBackend(nullptr);
    }

    void cleanupTestCase() {
        if (cups)
            cups->stop();
    }

    void aTicketReachesThePrinterByteForByte() {
        const QByteArray bytes = comanda::renderComanda(ticket(), 48, 2, false);
        AWAIT_VOID(SystemPrinter::send(QStringLiteral("Cocina"), bytes));
        const QString output = cups->output(QStringLiteral("Cocina"));
        // A partly written file compares unequal and the poll goes on. Waiting for the empty spool
        // as well means that the job is done, not just that its bytes have arrived.
        const bool printed = QTest::qWaitFor(
            [&] { return read(output) == bytes && cups->spooled().isEmpty(); }, 30000);
        QVERIFY2(printed, qPrintable(cups->log().right(4000)));
        QCOMPARE(read(output).toHex(' '), bytes.toHex(' '));
        // The output file of the other queue does not exist, so the job went to the named queue
        // and not to both.
        QVERIFY(!QFile::exists(cups->output(QStringLiteral("Barra"))));
        // Both copies travel as one job under the ticket's name.
        const QString log = cups->log();
        QCOMPARE(log.count(QStringLiteral("Queued on \"Cocina\"")), 1);
        // CUPS gives a filter the job number, the user and the title as its first three arguments,
        // so argv[3] is the title.
        QVERIFY(log.contains(QStringLiteral("argv[3]=\"Comanda\"")));
    }

    void printersAreListedDefaultFirst() {
        AWAIT(printers, SystemPrinter::list());
        // The asterisk marks the default. Two names are expected, so the Cocina/dos instance from
        // lpoptions must not show up as a third.
        QCOMPARE(support::markedNames(printers), (QStringList{"Cocina*", "Barra"}));
    }

    void aPrinterNotInstalledIsNotFound() {
        // The hex escape stops at the @, which is no hex digit, so the bytes are ESC, @ and the
        // word.
        QCOMPARE(failureOf(support::awaitError(
                     SystemPrinter::send(QStringLiteral("Caja"), QByteArray("\x1b@hola")))),
                 std::optional<QString>(QStringLiteral("No se encontró la impresora «Caja»")));
    }

    void withoutThePrintSystemNothingIsFound() {
        pointAt(cups->path(QStringLiteral("nadie.sock")));
        // A failed QCOMPARE returns from the function at once; the guard restores the real socket
        // on that path too.
        const auto restore = qScopeGuard([&] { pointAt(cups->socket()); });
        // Cocina exists, yet with no daemon to ask the message is the same as for a queue that is
        // not installed.
        QCOMPARE(failureOf(support::awaitError(
                     SystemPrinter::send(QStringLiteral("Cocina"), QByteArray("\x1b@hola")))),
                 std::optional<QString>(QStringLiteral("No se encontró la impresora «Cocina»")));
        // Listing gives an empty list here, where sending fails.
        AWAIT(printers, SystemPrinter::list());
        QCOMPARE(support::markedNames(printers), QStringList{});
    }
};

TENDAL_TEST_GUILESS_MAIN(TestSystemPrinterCups)
#include "tst_system_printer_cups.moc"
