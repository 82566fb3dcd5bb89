#include "features/cash/advance_dialog.h"
#include "services/session/session_controller.h"
#include "support/await_task.h"
#include "support/sample_world.h"
#include "support/test_main.h"

#include <QtTest>

// The workers of the demo shop as the pickers of a payroll sale read them from the sample server.
class TestSampleWorkers : public QObject, public support::SampleWorld {
    Q_OBJECT

    QStringList shown() {
        QStringList lines;
        // Held while asked: the list is let go when nobody watches it.
        const state::Subscription held = container->listen(
            advance_dialog::workerOptionsProvider,
            std::function<void(const state::AsyncValue<QList<WorkerOption>>&)>([](const auto&) {}));
        auto settled = container->settled(advance_dialog::workerOptionsProvider);
        const auto options = support::awaitOrFail(std::move(settled), __FILE__, __LINE__);
        for (const WorkerOption& option : options.value_or(QList<WorkerOption>{}))
            lines << QStringLiteral("%1 %2 %3%4")
                         .arg(option.id())
                         .arg(option.name(), option.available(),
                              option.isMe() ? QStringLiteral(" me") : QString());
        return lines;
    }

private slots:
    void init() { QVERIFY(startWorld()); }
    void cleanup() { stopWorld(); }

    // Active workers by name with what is left of each limit; the seller is one of them.
    void theSellerFindsThemselves() {
        AWAIT(signedIn,
              container->notifier(session::sessionProvider).login("vendedor", "vendedor123"));
        QVERIFY2(signedIn.ok, qPrintable(signedIn.error));
        QCOMPARE(shown(), (QStringList{"2 Jhonny Quispe Mamani 0.00", "1 Lucía Flores 1200.00",
                                       "3 Marcelo Choque 315.00", "4 Pedro Condori 484.50 me",
                                       "5 Rosa Mamani Apaza 60.00"}));
    }
};

TENDAL_TEST_MAIN(TestSampleWorkers)
#include "tst_sample_workers.moc"
