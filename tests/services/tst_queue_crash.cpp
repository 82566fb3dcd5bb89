#include "services/offline/sales_queue.h"
#include "support/test_main.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

constexpr int kills = 100;

// What SalesQueue itself reads back from the file.
std::optional<SalesQueueState> loadQueue(const QString& path) {
    state::Container container{
        std::vector<state::Override>{sales_queue::salesQueueProvider.overrideWith([path] {
            auto queue = std::make_unique<SalesQueue>();
            queue->fileLocator = [path] { return path; };
            return queue;
        })}};
    if (!QTest::qWaitFor([&] { return container.read(sales_queue::salesQueueProvider).loaded; },
                         10000))
        return std::nullopt;
    return container.read(sales_queue::salesQueueProvider);
}

} // namespace

class TestQueueCrash : public QObject {
    Q_OBJECT
private slots:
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
            QTest::qWait(int(random.bounded(2, 50)));
            writer.kill();
            QVERIFY(writer.waitForFinished());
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
            QCOMPARE(stored.size(), queue->count()); // none twice
            for (const QString& key : confirmed)
                QVERIFY2(stored.contains(key), qPrintable(QStringLiteral("lost %1").arg(key)));
            checked += confirmed.size();
            unconfirmed = stored - confirmed;
        }
        qInfo("seed %u: %d kills, %lld sales added, %lld sale checks, %lld sales written but not "
              "yet announced when killed",
              seed, kills, qsizetype(confirmed.size()), checked, qsizetype(unconfirmed.size()));
    }
};

TENDAL_TEST_GUILESS_MAIN(TestQueueCrash)
#include "tst_queue_crash.moc"
