/*
 * Checks that sales written to the pending-sales file outlast a writer that is killed, shares the
 * file with a second writer, or runs out of disk. A separate writer program adds sales and prints
 * an "added" line with the key of each one; the tests collect those lines, end the writer, and
 * load the same file through a real SalesQueue to look for the keys. The file may hold more sales
 * than were announced, but never fewer.
 */
#include "services/offline/sales_queue.h"
#include "support/test_main.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

constexpr int kills = 100;

// What SalesQueue itself reads back from the file.
std::optional<SalesQueueState> loadQueue(const QString& path) {
    // The locator is replaced before the queue is handed to the container, so it reads the test's
    // file and not its default one.
    state::Container container{
        std::vector<state::Override>{sales_queue::salesQueueProvider.overrideWith([path] {
            auto queue = std::make_unique<SalesQueue>();
            queue->fileLocator = [path] { return path; };
            return queue;
        })}};
    // Loading finishes later, so the wait keeps the event loop running for up to ten seconds. A
    // file that never loads gives no state, which the callers turn into a failure.
    if (!QTest::qWaitFor([&] { return container.read(sales_queue::salesQueueProvider).loaded; },
                         10000))
        return std::nullopt;
    return container.read(sales_queue::salesQueueProvider);
}

} // namespace

class TestQueueCrash : public QObject {
    Q_OBJECT
private slots:
    // Kills the writer at random moments, always on the same file, so each run starts from what
    // the earlier kills left behind. After each kill every key confirmed so far is looked up
    // again, not just those of the latest run.
    void everyAddedSaleSurvivesAKill() {
        // A file the queue cannot read makes it warn; here that is a failure.
        QTest::failOnWarning(QRegularExpression("sales queue"));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("ventas-pendientes.json");
        const quint32 seed = QRandomGenerator::system()->generate();
        QRandomGenerator random(seed);

        QSet<QString> confirmed;   // every key whose "added" line was read
        QSet<QString> unconfirmed; // written before the kill, but never announced
        qsizetype checked = 0;
        for (int run = 0; run < kills; ++run) {
            QProcess writer;
            writer.start(QStringLiteral(QUEUE_WRITER_PATH), {path, QString::number(run)});
            QVERIFY(writer.waitForStarted());
            // Kill it while it writes, not while it is still starting up.
            QVERIFY(QTest::qWaitFor(
                [&] { return writer.canReadLine() || writer.state() == QProcess::NotRunning; },
                10000));
            // The upper bound is excluded, so the kill comes 2 to 49 ms after the first output.
            QTest::qWait(int(random.bounded(2, 50)));
            writer.kill();
            QVERIFY(writer.waitForFinished());
            // A writer that ended by itself was not stopped in mid-work, and its error output then
            // becomes the failure message.
            QVERIFY2(writer.exitStatus() == QProcess::CrashExit, writer.readAllStandardError());

            for (const QByteArray& line : writer.readAllStandardOutput().split('\n')) {
                if (line.startsWith("added "))
                    confirmed.insert(QString::fromUtf8(line.mid(6)));
            }
            const auto queue = loadQueue(path);
            QVERIFY(queue);
            QSet<QString> stored;
            for (const PendingSale& sale : queue->sales)
                stored.insert(sale.key());
            // The set folds equal keys into one, so a sale stored twice leaves it smaller than the
            // queue's count.
            QCOMPARE(stored.size(), queue->count()); // none twice
            for (const QString& key : confirmed)
                QVERIFY2(stored.contains(key), qPrintable(QStringLiteral("lost %1").arg(key)));
            // Confirmed keys count again in each run: 5 after the first run and 8 after the second
            // make 13 checks.
            checked += confirmed.size();
            // This is replaced, not added to: the file keeps growing, so the last run's difference
            // covers the unannounced sales of all runs.
            unconfirmed = stored - confirmed;
        }
        qInfo("seed %u: %d kills, %lld sales added, %lld sale checks, %lld sales written but not "
              "yet announced when killed",
              seed, kills, qsizetype(confirmed.size()), checked, qsizetype(unconfirmed.size()));
    }

    // Two programs adding to one file at once: every sale either of them announced is in it.
    void twoWritersKeepEachOthersSales() {
        QTest::failOnWarning(QRegularExpression("sales queue"));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("ventas-pendientes.json");
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(QUEUE_WRITER_PATH), {path, QStringLiteral("uno")});
        second.start(QStringLiteral(QUEUE_WRITER_PATH), {path, QStringLiteral("dos")});
        QVERIFY(first.waitForStarted());
        QVERIFY(second.waitForStarted());
        QTest::qWait(3000);
        first.kill();
        second.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(second.waitForFinished());
        QVERIFY2(first.exitStatus() == QProcess::CrashExit, first.readAllStandardError());
        QVERIFY2(second.exitStatus() == QProcess::CrashExit, second.readAllStandardError());

        const auto queue = loadQueue(path);
        QVERIFY(queue);
        QSet<QString> stored;
        for (const PendingSale& sale : queue->sales)
            stored.insert(sale.key());
        QCOMPARE(stored.size(), queue->count());
        qsizetype added[2] = {0, 0};
        QProcess* writers[2] = {&first, &second};
        // Each writer's output is counted apart, so that a writer shut out by the other shows up
        // as a low count even when no sale is lost.
        for (int writer = 0; writer < 2; ++writer) {
            for (const QByteArray& line : writers[writer]->readAllStandardOutput().split('\n')) {
                if (!line.startsWith("added "))
                    continue;
                ++added[writer];
                const QString key = QString::fromUtf8(line.mid(6));
                QVERIFY2(stored.contains(key), qPrintable(QStringLiteral("lost %1").arg(key)));
            }
        }
        // Both really wrote meanwhile.
        QVERIFY2(added[0] > 10 && added[1] > 10,
                 qPrintable(QStringLiteral("%1 and %2 adds").arg(added[0]).arg(added[1])));
        qInfo("%lld and %lld adds, %lld sales in the file", added[0], added[1], queue->count());
    }

    // A disk that fills up says so in the add's error, in words the person at the counter reads.
    // The disk is a 64 KiB tmpfs of the writer's own, in a mount namespace of its own.
    void aFullDiskSaysSo() {
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            QSKIP("unshare is missing");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess writer;
        // The word after the script becomes $0, the folder $1 and the writer $2. Through exec the
        // writer takes the shell's place, so the exit code read below is its own.
        writer.start(QStringLiteral("unshare"),
                     {QStringLiteral("--mount"), QStringLiteral("--map-root-user"),
                      QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\" && "
                                     "exec \"$2\" \"$1/ventas-pendientes.json\" lleno"),
                      QStringLiteral("sh"), folder.path(), QStringLiteral(QUEUE_WRITER_PATH)});
        QVERIFY(writer.waitForStarted());
        // Nobody kills this writer: it has to stop by itself once an add fails.
        QVERIFY(writer.waitForFinished(60000));
        const QByteArray errors = writer.readAllStandardError();
        // If the namespace or the mount is refused, && keeps the writer from starting, so its
        // message is absent and the test is skipped.
        if (!errors.contains("add failed"))
            QSKIP(qPrintable("no tmpfs of its own here: " + QString::fromUtf8(errors)));
        QCOMPARE(writer.exitCode(), 1);
        // Several adds must succeed first, which shows that the disk filled up and was not
        // unusable from the start.
        QVERIFY(writer.readAllStandardOutput().count("added ") > 10);
        QVERIFY2(errors.contains(
                     "add failed (disk full): No hay espacio en el disco para guardar la venta "
                     "pendiente.\n"),
                 errors.constData());
    }
};

TENDAL_TEST_GUILESS_MAIN(TestQueueCrash)
#include "tst_queue_crash.moc"
