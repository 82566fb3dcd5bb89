/*
 * Checks that work handed to async::onWorker runs on another thread while the coroutine waiting
 * for it goes on in the thread it started from. The helper coroutines note where or in what order
 * things happened, and the cases compare the notes. Results, including ones that can only be
 * moved, and exceptions must cross back unchanged.
 */
#include "platform/async/on_worker.h"
#include "support/await_task.h"
#include "support/test_main.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Where the work ran and where its waiter went on.
struct Threads {
    QThread* work = nullptr;
    QThread* resumed = nullptr;
};

// The thread is read twice: inside the work, whose return value carries it back, and after the
// co_await, in the resumed coroutine.
QCoro::Task<Threads> noteThreads() {
    auto where = [] { return QThread::currentThread(); };
    auto running = async::onWorker(std::move(where));
    Threads threads;
    threads.work = co_await std::move(running);
    threads.resumed = QThread::currentThread();
    co_return threads;
}

// Waits for `gate` on the worker, then gives `n`.
QCoro::Task<void> noteEnd(int n, std::shared_ptr<QSemaphore> gate, std::vector<int>* ended) {
    // The work owns its number and a share of the gate, as it runs outside this coroutine's
    // thread. The wait is limited to 10 seconds, so a gate that never opens ends in an exception
    // and not in a blocked worker.
    auto work = [n, gate] {
        if (gate && !gate->tryAcquire(1, 10000))
            throw std::runtime_error("the gate never opened");
        return n;
    };
    auto running = async::onWorker(std::move(work));
    ended->push_back(co_await std::move(running));
}

// A type of its own, so an error passed on as a plain std::runtime_error would not match.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

class TestOnWorker : public QObject {
    Q_OBJECT

private slots:
    void runsOffTheUiThreadAndResumesOnIt() {
        AWAIT(threads, noteThreads());
        QVERIFY(threads.work != nullptr);
        QVERIFY(threads.work != QThread::currentThread());
        QCOMPARE(threads.resumed, QThread::currentThread());
    }

    void waitersResumeInTheOrderTheWorkWasHandedOver() {
        auto gate = std::make_shared<QSemaphore>();
        std::vector<int> ended;
        // The first is held back on the worker while the others queue behind it.
        std::vector<QCoro::Task<void>> running;
        // A QCoro task starts when it is called, so each call hands its work over at once and the
        // loop fixes the order 0 to 5.
        running.push_back(noteEnd(0, gate, &ended));
        for (int n = 1; n < 6; ++n)
            running.push_back(noteEnd(n, nullptr, &ended));
        QVERIFY(ended.empty());
        gate->release();
        // Keeps the event loop turning while it waits; without that the coroutines could not
        // resume in this thread.
        QTRY_COMPARE(ended.size(), std::size_t(6));
        QCOMPARE(ended, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    }

    void whatTheWorkThrowsReachesTheWaiterAsItWas() {
        auto refuse = []() -> int { throw Refused("no"); };
        const std::exception_ptr error = support::awaitError(async::onWorker(std::move(refuse)));
        QVERIFY(support::holds<Refused>(error));
    }

    void aValueThatCannotBeCopiedIsHandedOver() {
        // A unique_ptr cannot be copied, so this compiles only if the result is moved all the way
        // to the waiter.
        auto make = [] { return std::make_unique<int>(42); };
        AWAIT(value, async::onWorker(std::move(make)));
        QVERIFY(value);
        QCOMPARE(*value, 42);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestOnWorker)
#include "tst_on_worker.moc"
