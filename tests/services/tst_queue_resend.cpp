#include "services/api/api_client.h"
#include "services/offline/sales_queue.h"
#include "services/session/session_controller.h"
#include "services/session/session_providers.h"
#include "support/await_task.h"
#include "support/bookable_sale.h"
#include "support/sample_world.h"
#include "support/test_main.h"

#include <QFile>
#include <QtTest>

// The queue against the sample server, which keeps the first answer of every idempotency key.
class TestQueueResend : public QObject, public support::SampleWorld {
    Q_OBJECT

    SalesQueue& queue() { return container->notifier(sales_queue::salesQueueProvider); }

    qint64 booked() {
        const auto api = container->read(session::apiClientProvider);
        const auto page =
            support::awaitOrFail(api->get(QStringLiteral("/sales")), __FILE__, __LINE__);
        return page && (*page)["total"].is_number_integer() ? (*page)["total"].get<qint64>() : -1;
    }

private slots:
    void initTestCase() {
        QFile::remove(SalesQueue::defaultFile());
        QVERIFY(startWorld());
        auto& session = container->notifier(session::sessionProvider);
        AWAIT(signedIn, session.login("vendedor", "vendedor123"));
        QVERIFY2(signedIn.ok, qPrintable(signedIn.error));
        QVERIFY(QTest::qWaitFor(
            [&] { return container->read(sales_queue::salesQueueProvider).loaded; }));
    }
    void cleanupTestCase() {
        stopWorld();
        QFile::remove(SalesQueue::defaultFile());
    }

    // The server took a sale, but the program died before the file learnt it: the next pass
    // sends it again with the same key, the server answers as it did the first time and books
    // nothing, and the queue takes that answer as the upload it is.
    void aSaleSentAgainAfterACrashIsBookedOnce() {
        const PendingSale taken = support::bookableSale(QStringLiteral("2024-05-01T10:00:00.000Z"));
        const PendingSale fresh = support::bookableSale(QStringLiteral("2024-05-01T11:00:00.000Z"));
        QVERIFY(support::awaitOrFail(queue().add(taken), __FILE__, __LINE__));
        QVERIFY(support::awaitOrFail(queue().add(fresh), __FILE__, __LINE__));
        const qint64 before = booked();
        QVERIFY(before >= 0);
        const auto api = container->read(session::apiClientProvider);
        const std::optional<json::Value> body = taken.payload();
        AWAIT(first, api->post(QStringLiteral("/sales"), body));

        AWAIT(counts, queue().upload());
        QCOMPARE(counts.uploaded, 2);
        QCOMPARE(counts.rejected, 0);
        QCOMPARE(container->read(sales_queue::salesQueueProvider).count(), 0);
        QCOMPARE(booked(), before + 2);
        // The same answer again: the same sale, not a second one.
        AWAIT(again, api->post(QStringLiteral("/sales"), body));
        QCOMPARE(again["id"], first["id"]);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestQueueResend)
#include "tst_queue_resend.moc"
