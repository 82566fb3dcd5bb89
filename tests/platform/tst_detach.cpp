/*
 * Tests what async::detach does with a task nobody awaits: an exception that escapes goes to the
 * installed handler with the task's label, or to the critical log when there is none, and a task
 * that ends well reports nothing. The handler is global to the process, so each test that replaces
 * it puts the former one back. The last test starts this same program again to see that an escape
 * fails a whole run.
 */
#include "platform/async/detach.h"
#include "support/test_main.h"

#include <QCoroTimer>
#include <QProcess>
#include <QtTest>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

// Set for the copy of this suite that lets an exception escape under the start-up's handler.
constexpr char childMark[] = "TENDAL_DETACH_ESCAPE_CHILD";

// The unreachable co_return is what makes this a coroutine. Without it the throw would leave the
// call itself, before detach had a task to watch.
QCoro::Task<void> failAtOnce(QString message) {
    throw std::runtime_error(message.toStdString());
    co_return;
}

QCoro::Task<void> failAfterAWait(QString message) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::runtime_error(message.toStdString());
}

QCoro::Task<int> failWithAValueAfterAWait(QString message) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::runtime_error(message.toStdString());
    co_return 0;
}

// Throws an int, which has no what() to read, so the handler must receive a fixed text instead.
QCoro::Task<void> failWithANumberAfterAWait() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw 42;
}

QCoro::Task<int> answerAfterAWait(std::shared_ptr<bool> done) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    *done = true;
    co_return 7;
}

struct Escape {
    QString what;
    QString message;
};

// Collects what escapes while it lives, in place of the start-up's handler.
struct Capture {
    QList<Escape> escapes;
    // Installing the handler returns the one it replaces, kept here for the destructor. The
    // initializer relies on escapes being declared above it, as the lambda appends there.
    async::EscapeHandler before =
        async::setEscapeHandler([this](const QString& what, const QString& message) {
            escapes.append({what, message});
        });

    Capture() = default;
    // The installed lambda holds this object's address, and a copy would restore the former
    // handler a second time.
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    ~Capture() { async::setEscapeHandler(std::move(before)); }
};

} // namespace

class TestDetach : public QObject {
    Q_OBJECT
private slots:
    void anEscapeReachesTheHandler_data() {
        QTest::addColumn<QString>("how");
        // Tells whether the task is still waiting when detach returns. For "at once" it is false,
        // so the escape must already be in the list by then; for the other rows the list must
        // still be empty.
        QTest::addColumn<bool>("suspends");
        QTest::addColumn<QString>("message");
        QTest::newRow("at once") << "at once" << false << "sin red";
        QTest::newRow("after a wait") << "after a wait" << true << "tiempo agotado";
        QTest::newRow("a task with a value") << "value" << true << "respuesta rota";
        QTest::newRow("not a std::exception")
            << "number" << true << "an exception that is not a std::exception";
    }
    void anEscapeReachesTheHandler() {
        QFETCH(QString, how);
        QFETCH(bool, suspends);
        QFETCH(QString, message);
        Capture capture;
        const QString what = QStringLiteral("loading a page");
        if (how == "at once")
            async::detach(failAtOnce(message), what);
        else if (how == "after a wait")
            async::detach(failAfterAWait(message), what);
        else if (how == "value")
            async::detach(failWithAValueAfterAWait(message), what);
        else
            async::detach(failWithANumberAfterAWait(), what);
        // A task that waits is still running when detach returns; it is kept until it ends.
        QCOMPARE(capture.escapes.isEmpty(), suspends);
        QTRY_COMPARE(capture.escapes.size(), 1);
        QCOMPARE(capture.escapes.first().what, what);
        QCOMPARE(capture.escapes.first().message, message);
    }

    void aTaskThatEndsWellReportsNothing() {
        Capture capture;
        // Shared with the coroutine, so the flag stays valid even if the test returns early while
        // the task is pending.
        auto done = std::make_shared<bool>(false);
        async::detach(answerAfterAWait(done), "answering");
        QVERIFY(!*done);
        QTRY_VERIFY(*done);
        QVERIFY(capture.escapes.isEmpty());
    }

    void withoutAHandlerAnEscapeIsLoggedAsCritical() {
        const async::EscapeHandler before = async::setEscapeHandler({});
        // Must be set before the message is logged; Qt Test also fails the test if the message
        // never comes. The task fails without suspending, so the log is written before the former
        // handler returns.
        QTest::ignoreMessage(QtCriticalMsg,
                             "A detached task (signing out) ended with an exception: sin red");
        async::detach(failAtOnce(QStringLiteral("sin red")), "signing out");
        async::setEscapeHandler(before);
    }

    void anEscapeFailsTheTestRun() {
        // This branch runs only in the child process. The mark also keeps the child from starting
        // a child of its own.
        if (qEnvironmentVariableIsSet(childMark)) {
            async::detach(failAtOnce(QStringLiteral("sin red")), "a test's own task");
            return;
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childMark), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Passing the function's name limits the child to this one test, so its exit code and
        // output speak for the escape alone.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("anEscapeFailsTheTestRun")});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitCode() != 0, qPrintable(output));
        // A nonzero exit code could also come from a crash, so the output must show both a
        // reported failure and the escape's own text.
        QVERIFY2(output.contains(QStringLiteral("FAIL!")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral(
                     "a detached task (a test's own task) let an exception escape: sin red")),
                 qPrintable(output));
    }
};

TENDAL_TEST_GUILESS_MAIN(TestDetach)
#include "tst_detach.moc"
