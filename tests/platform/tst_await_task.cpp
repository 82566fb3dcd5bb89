/*
 * Tests the helpers that let an ordinary test slot wait for a coroutine and receive its value, its
 * exception or a test failure. The tasks suspend on a timer before they end, so the helpers must
 * really wait.
 */
#include "support/await_task.h"
#include "support/test_main.h"

#include <QCoroTimer>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

namespace {

QCoro::Task<int> answerLater(int value) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(5);
    co_await timer;
    co_return value;
}

QCoro::Task<int> failLater() {
    co_await answerLater(0);
    throw std::runtime_error("boom");
}

} // namespace

class TestAwaitTask : public QObject {
    Q_OBJECT
private slots:
    void yieldsTheValue() {
        AWAIT(value, answerLater(42));
        QCOMPARE(value, 42);
    }

    void handsBackTheException() {
        const auto error = support::awaitError(failLater());
        QVERIFY(error);
        QCOMPARE(support::describeException(error), QStringLiteral("boom"));
    }

    void anExceptionFailsTheTest() {
        // Has to precede the await, because the failure it expects is recorded inside awaitOrFail;
        // Continue lets the slot go on to check the result.
        QEXPECT_FAIL("", "the task throws on purpose", Continue);
        const bool finished = bool(support::awaitOrFail(failLater(), __FILE__, __LINE__));
        QVERIFY(!finished);
    }
};

TENDAL_TEST_MAIN(TestAwaitTask)
#include "tst_await_task.moc"
