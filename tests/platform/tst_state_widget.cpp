/*
 * Checks that a callback bound to a widget runs at once with the current value, again on each
 * change, and stops once the widget or the watch is gone. A change enters through the counter's
 * notifier and reaches the callback directly or by way of the doubling provider. Every test makes
 * its own container, and values are looked up through it, so the providers shared by the tests
 * start from 0 each time.
 */
#include "platform/state/state.h"
#include "support/test_main.h"

#include <QPointer>
#include <QWidget>
#include <QtTest>

namespace {

class Counter : public state::Notifier<int> {
public:
    int build(state::Ref&) override { return 0; }
    void set(int value) { setState(value); }
};

const state::NotifierProvider<Counter> counterProvider{"counter"};
const state::Provider<int> doubledProvider{
    "doubled", [](state::Ref& ref) { return ref.watch(counterProvider) * 2; },
    state::Lifetime::AutoDispose};

} // namespace

class TestStateWidget : public QObject {
    Q_OBJECT
private slots:
    void rendersNowAndOnEveryChange() {
        state::Container container;
        QWidget widget;
        QList<int> rendered;
        state::watch(container, &widget, doubledProvider, [&](int value) { rendered << value; });
        QCOMPARE(rendered, QList<int>{0});

        container.notifier(counterProvider).set(2);
        container.notifier(counterProvider).set(3);
        // No event loop runs between the sets and this check, so each set must render before it
        // returns: 2 gives 4, then 3 gives 6.
        QCOMPARE(rendered, (QList<int>{0, 4, 6}));
    }

    void aDestroyedWidgetGetsNoMoreUpdates_data() {
        QTest::addColumn<bool>("later");
        QTest::newRow("deleted") << false;
        QTest::newRow("deleted later") << true;
    }

    void aDestroyedWidgetGetsNoMoreUpdates() {
        QFETCH(bool, later);
        state::Container container;
        QPointer<QWidget> widget = new QWidget;
        int renders = 0;
        state::watch(container, widget.data(), doubledProvider, [&](int) { ++renders; });
        QCOMPARE(renders, 1);

        // The deferred delete needs the event loop, which QTRY_VERIFY below spins until the
        // QPointer turns null.
        if (later)
            widget->deleteLater();
        else
            delete widget.data();
        QTRY_VERIFY(!widget);
        container.notifier(counterProvider).set(5);
        QCOMPARE(renders, 1);
        // Its auto-dispose provider goes with its last watcher.
        QTRY_VERIFY(!container.contains(doubledProvider));
    }

    void aWatchCanEndBeforeItsWidget() {
        state::Container container;
        QWidget widget;
        QList<int> rendered;
        state::Watch* watch =
            state::watch(container, &widget, counterProvider, [&](int v) { rendered << v; });
        // Deleting the returned object ends the watch while the widget lives on.
        delete watch;
        container.notifier(counterProvider).set(1);
        QCOMPARE(rendered, QList<int>{0});
    }

    void watchesTheRootContainerByDefault() {
        state::Container container;
        state::setRoot(&container);
        QCOMPARE(&state::root(), &container);
        QWidget widget;
        QList<int> rendered;
        // No container is passed, so the 7 can arrive only through the root set above.
        state::watch(&widget, counterProvider, [&](int v) { rendered << v; });
        container.notifier(counterProvider).set(7);
        QCOMPARE(rendered, (QList<int>{0, 7}));
    }
};

TENDAL_TEST_MAIN(TestStateWidget)
#include "tst_state_widget.moc"
