/*
 * Exercises the asynchronous half of the state library: loading, data and error states, refreshes,
 * retries, awaited dependencies and teardown. A build opens a numbered slot in an Answers object
 * and waits there until the test settles that number, so a test decides when and in which order
 * builds finish. Slots are numbered from 0 in the order builds start, which is why the first
 * reload is settled as 1. Results arrive through the event loop, so they are awaited with the QTRY
 * macros, while loading states are checked straight after the call that causes them. Retry delays
 * are stretched or shrunk by a scale to keep a retry out of a test or to run it quickly.
 */
#include "models/product.h"
#include "platform/state/state.h"
#include "support/test_main.h"

#include "support/json_text.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QtTest>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Every build takes the next pending answer; the test settles them in any order.
class Answers : public QObject {
    Q_OBJECT
public:
    // One slot is opened for each build, so the number of slots is the number of builds started.
    int builds() const { return int(_answers.size()); }
    int finished() const { return _finished; }

    void succeed(int build, int value) { settle(build, value, {}); }
    // The message must not be empty: take recognises a failure by its text, and an empty one would
    // come out as the value 0.
    void fail(int build, const QString& message) { settle(build, 0, message); }
    // Builds after this one fail at once, without waiting.
    void failFromNowOn(const QString& message) { _failAtOnce = message; }

    // Returns an index rather than a reference, because a later build can make the vector
    // reallocate while this one is still waiting.
    int open() {
        _answers.push_back({});
        return builds() - 1;
    }
    bool isSettled(int build) const { return _answers[build].settled; }
    int take(int build) {
        // Counted before the possible throw, so failed builds count as finished too. Builds that
        // fail at once do not get here.
        ++_finished;
        const Answer& answer = _answers[build];
        if (!answer.error.isEmpty())
            throw std::runtime_error(answer.error.toStdString());
        return answer.value;
    }
    const QString& failAtOnce() const { return _failAtOnce; }
    // One entry for each build that resumed after its wait, in the order they resumed and not by
    // build number.
    std::vector<bool> currentAfterAwait;

signals:
    void settled();

private:
    struct Answer {
        bool settled = false;
        int value = 0;
        QString error;
    };
    // Fills the slot before emitting, so a build woken by the signal finds its answer. The build
    // must have been opened already, as the index is not checked.
    void settle(int build, int value, const QString& error) {
        _answers[build] = Answer{true, value, error};
        emit settled();
    }

    std::vector<Answer> _answers;
    int _finished = 0;
    QString _failAtOnce;
};

// Shared body of the fetching providers. It takes ref by value, so the coroutine keeps its own
// copy across the wait; answers is a bare pointer and has to outlive the coroutine.
QCoro::Task<int> answer(state::Ref ref, Answers* answers) {
    // A QCoro task starts running when it is called, so the slot exists as soon as the provider's
    // builder returns.
    const int build = answers->open();
    // Comes after open, so a build that fails at once still counts in builds().
    if (!answers->failAtOnce().isEmpty())
        throw std::runtime_error(answers->failAtOnce().toStdString());
    // The signal does not say which build was settled and wakes every waiting one, so each checks
    // its own slot and goes back to waiting if it is not its turn.
    while (!answers->isSettled(build))
        co_await qCoro(answers, &Answers::settled);
    // Recorded before take, which may throw, so a failed build leaves its entry as well.
    answers->currentAfterAwait.push_back(ref.isCurrent());
    co_return answers->take(build);
}

// Rethrows in order to read the message; the pointer must not be null.
QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

class Company : public state::Notifier<int> {
public:
    int build(state::Ref&) override { return 1; }
    void select(int id) { setState(id); }
};

// Waits for the answer of another provider. A failure of the source is thrown by the co_await and
// becomes the failure of this build.
QCoro::Task<int> timesTen(state::Ref ref, const state::AsyncProvider<int>* source) {
    const int value = co_await ref.watchFuture(*source);
    co_return value * 10;
}

QCoro::Task<int> forCompany(state::Ref ref, const state::NotifierProvider<Company>* company,
                            Answers* answers) {
    // Watched before the first wait, so the company is a dependency from the start of the build.
    // The id is kept in a local, so the sum uses the company this build began with: 1 and 5 give
    // 105.
    const int id = ref.watch(*company);
    co_return id * 100 + co_await answer(ref, answers);
}

QCoro::Task<QString> itemName(state::Ref, int id) {
    // Even a sleep of zero suspends, so the provider is first seen loading and answers on a later
    // turn.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return QStringLiteral("item %1").arg(id);
}

// What the server answers now, read as a model after a turn of the event loop.
QCoro::Task<Product> fetchProduct(state::Ref, const json::Value* answer) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // Reads through the pointer after the wait, so the fetch sees what the test has stored by
    // then. The value must live until that point.
    co_return Product::fromJson(*answer);
}

// Fetches through its own answers; save replaces the state without a fetch.
class Settings : public state::AsyncNotifier<int> {
public:
    explicit Settings(Answers* answers) : _answers(answers) {}
    // Not a coroutine itself: it hands back the task of answer, which holds its own ref and the
    // pointer.
    QCoro::Task<int> build(state::Ref ref) override { return answer(ref, _answers); }
    // Publishes finished data directly, so no slot is opened and builds() does not move.
    void save(int value) { setState(state::AsyncValue<int>::data(value)); }
    // Discards the current build and goes through build again, which opens the next slot.
    void reload() { ref().invalidateSelf(); }

private:
    Answers* _answers;
};

} // namespace

class TestStateAsync : public QObject {
    Q_OBJECT
private slots:
    void loadsThenHoldsTheData() {
        // Declared ahead of the provider and the container, so it is destroyed after them.
        Answers answers;
        // The lambda just calls the coroutine and passes it what it needs. Were the lambda itself
        // a coroutine, its captures would live in the closure and not in the coroutine frame.
        const state::AsyncProvider<int> fetched{
            "fetched", [&](state::Ref ref) { return answer(ref, &answers); }};
        state::Container container;

        // Reading is enough to start the build. The result is loading but not refreshing, since
        // there is no earlier value to show.
        const auto first = container.read(fetched);
        QVERIFY(first.isLoading());
        QVERIFY(!first.hasValue());
        QVERIFY(!first.hasError());
        QVERIFY(!first.isRefreshing());

        answers.succeed(0, 7);
        QTRY_VERIFY(!container.read(fetched).isLoading());
        QCOMPARE(container.read(fetched).value(), std::optional<int>(7));
        // The repeated reads while waiting must not start builds of their own.
        QCOMPARE(answers.builds(), 1);
    }

    void anOverriddenAsyncProviderAnswersAtOnce() {
        Answers answers;
        const state::AsyncProvider<int> fetched{
            "fetched", [&](state::Ref ref) { return answer(ref, &answers); }};
        // The override takes a plain int although the provider yields an AsyncValue; it is read as
        // finished data, without a loading phase.
        state::Container container{{fetched.overrideWithValue(5)}};
        const auto value = container.read(fetched);
        QVERIFY(!value.isLoading());
        QCOMPARE(value.value(), std::optional<int>(5));
        // The provider's own builder was not run at all.
        QCOMPARE(answers.builds(), 0);
    }

    void aFailureBecomesTheErrorState() {
        Answers answers;
        const state::AsyncProvider<int> fetched{
            "fetched", [&](state::Ref ref) { return answer(ref, &answers); }};
        state::Container container;
        // The first delay of 200 ms becomes 200 seconds.
        container.setRetryDelayScale(1000); // no retry within the test
        container.read(fetched);

        answers.fail(0, "boom");
        QTRY_VERIFY(container.read(fetched).hasError());
        const auto failed = container.read(fetched);
        QVERIFY(!failed.isLoading());
        QVERIFY(!failed.hasValue());
        QCOMPARE(messageOf(failed.error()), QStringLiteral("boom"));
        // The error is visible while a retry is already waiting, so the two are not exclusive.
        QVERIFY(container.retryPending(fetched));
    }

    void invalidateKeepsTheDataWhileItReloads_data() {
        QTest::addColumn<bool>("reloadFails");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("hasError");
        // A successful reload replaces 1 with 2. A failed one keeps 1 and adds the error, so a
        // value and an error can be present together.
        QTest::newRow("the reload answers") << false << 2 << false;
        QTest::newRow("the reload fails") << true << 1 << true;
    }

    void invalidateKeepsTheDataWhileItReloads() {
        QFETCH(bool, reloadFails);
        QFETCH(int, value);
        QFETCH(bool, hasError);
        Answers answers;
        const state::AsyncProvider<int> fetched{
            "fetched", [&](state::Ref ref) { return answer(ref, &answers); }};
        state::Container container;
        // Keeps a retry from starting a third build in the failing row.
        container.setRetryDelayScale(1000);
        auto subscription = container.listen(fetched, [](const state::AsyncValue<int>&) {});
        answers.succeed(0, 1);
        QTRY_VERIFY(container.read(fetched).hasValue());

        container.invalidate(fetched);
        // Taken before build 1 is settled: the old value 1 is still there while the state is
        // loading, and that combination counts as refreshing.
        const auto reloading = container.read(fetched);
        QVERIFY(reloading.isLoading());
        QVERIFY(reloading.isRefreshing());
        QCOMPARE(reloading.value(), std::optional<int>(1));
        QCOMPARE(answers.builds(), 2);

        if (reloadFails)
            answers.fail(1, "boom");
        else
            answers.succeed(1, 2);
        QTRY_VERIFY(!container.read(fetched).isLoading());
        QCOMPARE(container.read(fetched).value(), std::optional<int>(value));
        QCOMPARE(container.read(fetched).hasError(), hasError);
    }

    void aChangedInputStartsFromLoading() {
        Answers answers;
        const state::NotifierProvider<Company> company{"company"};
        const state::AsyncProvider<int> scoped{
            "scoped", [&](state::Ref ref) { return forCompany(ref, &company, &answers); }};
        state::Container container;
        QList<state::AsyncValue<int>> seen;
        auto subscription =
            container.listen(scoped, [&](const state::AsyncValue<int>& v) { seen << v; });
        answers.succeed(0, 5);
        QTRY_COMPARE(container.read(scoped).value(), std::optional<int>(105));

        // The old 105 belongs to company 1, so unlike a plain invalidation, a changed input must
        // drop it and not show it for company 2.
        container.notifier(company).select(2);
        const auto switching = container.read(scoped);
        QVERIFY(switching.isLoading());
        QVERIFY(!switching.hasValue());
        QVERIFY(!switching.isRefreshing());

        answers.succeed(1, 6);
        QTRY_COMPARE(container.read(scoped).value(), std::optional<int>(206));
        // The first loading state was present when the listener was attached, so it is not among
        // the three.
        QCOMPARE(seen.size(), 3); // data, loading, data
    }

    void aSupersededAnswerIsDropped() {
        Answers answers;
        const state::AsyncProvider<int> fetched{
            "fetched", [&](state::Ref ref) { return answer(ref, &answers); }};
        state::Container container;
        auto subscription = container.listen(fetched, [](const state::AsyncValue<int>&) {});
        // Build 0 is still waiting for its answer when build 1 starts, so two builds are pending
        // at once.
        container.invalidate(fetched);
        QCOMPARE(answers.builds(), 2);

        answers.succeed(1, 2);
        QTRY_COMPARE(container.read(fetched).value(), std::optional<int>(2));
        answers.succeed(0, 1);
        // Waits until the late build has really run to its end; without this, the next check could
        // pass before the old answer had a chance to overwrite the new one.
        QTRY_COMPARE(answers.finished(), 2);
        QCOMPARE(container.read(fetched).value(), std::optional<int>(2));
        // Build 1 resumed first and was current. Build 0 resumed later and could see through its
        // ref that it had been replaced.
        QCOMPARE(answers.currentAfterAwait, (std::vector<bool>{true, false}));
    }

    void retryDelays_data() {
        QTest::addColumn<int>("retry");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("ms");
        // The retry number counts from 0 and the delay doubles from 200 ms: retry 5 gives 200 * 32
        // = 6400, where it stops growing. The scale applies to the result, so 400 * 0.01 gives 4.
        QTest::newRow("first") << 0 << 1.0 << 200;
        QTest::newRow("second doubles") << 1 << 1.0 << 400;
        QTest::newRow("sixth reaches the cap") << 5 << 1.0 << 6400;
        QTest::newRow("tenth stays at the cap") << 9 << 1.0 << 6400;
        QTest::newRow("scaled for tests") << 1 << 0.01 << 4;
    }

    void retryDelays() {
        QFETCH(int, retry);
        QFETCH(double, scale);
        QFETCH(int, ms);
        QCOMPARE(state::detail::retryDelay(retry, scale).count(), ms);
    }

    void aFailingProviderIsRetriedTenTimesAtMost() {
        Answers answers;
        // Set before the container reads anything, so the first build fails as well as its
        // retries.
        answers.failFromNowOn("down");
        const state::AsyncProvider<int> fetched{
            "fetched", [&](state::Ref ref) { return answer(ref, &answers); }};
        state::Container container;
        // Delays of 200 to 6400 ms shrink to between 0.2 and 6.4 ms, so all the retries fit well
        // within the time QTRY_COMPARE waits.
        container.setRetryDelayScale(0.001);
        auto subscription = container.listen(fetched, [](const state::AsyncValue<int>&) {});

        // One first build and ten retries.
        QTRY_COMPARE(answers.builds(), 11);
        // Nothing is scheduled after the last failure, so the count cannot go on to 12, and the
        // error stays.
        QVERIFY(!container.retryPending(fetched));
        QCOMPARE(messageOf(container.read(fetched).error()), QStringLiteral("down"));
    }

    void aRetryShowsTheErrorUntilItAnswers() {
        Answers answers;
        const state::AsyncProvider<int> fetched{
            "fetched", [&](state::Ref ref) { return answer(ref, &answers); }};
        state::Container container;
        container.setRetryDelayScale(0.001);
        auto subscription = container.listen(fetched, [](const state::AsyncValue<int>&) {});

        answers.fail(0, "down");
        // The retry has opened slot 1 and waits there, as nothing makes it fail at once. That
        // leaves time to look at the state in the middle of the retry.
        QTRY_COMPARE(answers.builds(), 2);
        const auto retrying = container.read(fetched);
        // Loading and error hold together: the old failure stays visible until the retry has an
        // answer.
        QVERIFY(retrying.isLoading());
        QVERIFY(retrying.hasError());

        answers.succeed(1, 8);
        QTRY_COMPARE(container.read(fetched).value(), std::optional<int>(8));
        // Success clears both the error and the retry bookkeeping.
        QVERIFY(!container.read(fetched).hasError());
        QVERIFY(!container.retryPending(fetched));
    }

    void invalidateCancelsAPendingRetry() {
        Answers answers;
        const state::AsyncProvider<int> fetched{
            "fetched", [&](state::Ref ref) { return answer(ref, &answers); }};
        state::Container container;
        // With a first delay of 200 seconds, the second build below can come only from the
        // invalidation.
        container.setRetryDelayScale(1000);
        auto subscription = container.listen(fetched, [](const state::AsyncValue<int>&) {});
        answers.fail(0, "down");
        QTRY_VERIFY(container.retryPending(fetched));

        container.invalidate(fetched);
        QVERIFY(!container.retryPending(fetched));
        // The provider has a listener, so the invalidation starts the new build at once without
        // waiting for a read.
        QCOMPARE(answers.builds(), 2);
        answers.succeed(1, 3);
        QTRY_COMPARE(container.read(fetched).value(), std::optional<int>(3));
        QVERIFY(!container.retryPending(fetched));
    }

    void disposalDropsAPendingRetry() {
        Answers answers;
        const state::AsyncProvider<int> fetched{
            "fetched", [&](state::Ref ref) { return answer(ref, &answers); },
            state::Lifetime::AutoDispose};
        state::Container container;
        container.setRetryDelayScale(1000);
        auto subscription = container.listen(fetched, [](const state::AsyncValue<int>&) {});
        answers.fail(0, "down");
        QTRY_VERIFY(container.retryPending(fetched));

        subscription.close();
        // Dropping the provider comes on a later turn of the event loop, after its last listener
        // has closed.
        QTRY_VERIFY(!container.contains(fetched));

        // Watched again, it starts afresh: no old error, no old retry.
        subscription = container.listen(fetched, [](const state::AsyncValue<int>&) {});
        const auto again = container.read(fetched);
        QVERIFY(again.isLoading());
        QVERIFY(!again.hasError());
        QVERIFY(!container.retryPending(fetched));
        // One build before the drop and one after it; the discarded retry added none.
        QCOMPARE(answers.builds(), 2);
        // Settles the build still waiting, so none is left suspended on answers when the test
        // ends. The failed first build counts too, which makes the expected total 2.
        answers.succeed(1, 0);
        QTRY_COMPARE(answers.finished(), 2);
    }

    void watchFutureAwaitsTheAnswerWithoutRebuilding() {
        Answers answers;
        int derivedBuilds = 0;
        const state::AsyncProvider<int> source{
            "source", [&](state::Ref ref) { return answer(ref, &answers); }};
        const state::AsyncProvider<int> derived{"derived", [&](state::Ref ref) {
                                                    // Counts in the lambda, which runs once for each
                                                    // build, and not in the coroutine body that resumes
                                                    // after its wait.
                                                    ++derivedBuilds;
                                                    return timesTen(ref, &source);
                                                }};
        state::Container container;
        container.setRetryDelayScale(1000);
        auto subscription = container.listen(derived, [](const state::AsyncValue<int>&) {});
        // The source has not answered, so derived is held up in its co_await and shows as loading.
        QVERIFY(container.read(derived).isLoading());

        answers.succeed(0, 4);
        // 4 * 10 is 40. The waiting body was resumed with the answer; running the builder again
        // would have raised the count to 2.
        QTRY_COMPARE(container.read(derived).value(), std::optional<int>(40));
        QCOMPARE(derivedBuilds, 1);

        // A new build of the source is a new input: the derived value starts from loading.
        container.invalidate(source);
        QVERIFY(container.read(derived).isLoading());
        QVERIFY(!container.read(derived).hasValue());
        // Slot 1 belongs to the source's second build. Its message reaches derived unchanged,
        // through the exception thrown by the await.
        answers.fail(1, "boom");
        QTRY_VERIFY(container.read(derived).hasError());
        QCOMPARE(messageOf(container.read(derived).error()), QStringLiteral("boom"));
        QCOMPARE(derivedBuilds, 2);
    }

    void anAsyncNotifierFetchesAndSetsItsState() {
        Answers answers;
        const state::AsyncNotifierProvider<Settings> settings{
            "settings", [&] { return std::make_unique<Settings>(&answers); }};
        state::Container container;
        QList<state::AsyncValue<int>> seen;
        auto subscription =
            container.listen(settings, [&](const state::AsyncValue<int>& v) { seen << v; });
        answers.succeed(0, 1);
        QTRY_COMPARE(container.read(settings).value(), std::optional<int>(1));

        container.notifier(settings).save(2);
        // Visible without a turn of the event loop, because save sets the state directly.
        QCOMPARE(container.read(settings).value(), std::optional<int>(2));
        QCOMPARE(answers.builds(), 1);

        container.notifier(settings).reload();
        // The saved 2, not the fetched 1, is the value kept during the reload.
        QVERIFY(container.read(settings).isRefreshing());
        answers.succeed(1, 3);
        QTRY_COMPARE(container.read(settings).value(), std::optional<int>(3));
        QCOMPARE(seen.size(), 4); // 1, 2, refreshing 2, 3
    }

    void anAsyncFamilyMemberIsDroppedAlone() {
        // The coroutine function serves as the family's builder and receives the argument after
        // the ref.
        const state::Family<int, state::AsyncProvider<QString>> item{"item", itemName,
                                                                     state::Lifetime::AutoDispose};
        state::Container container;
        auto one = container.listen(item(1), [](const state::AsyncValue<QString>&) {});
        auto two = container.listen(item(2), [](const state::AsyncValue<QString>&) {});
        QTRY_COMPARE(container.read(item(1)).value(), std::optional<QString>("item 1"));
        QTRY_COMPARE(container.read(item(2)).value(), std::optional<QString>("item 2"));

        one.close();
        QTRY_VERIFY(!container.contains(item(1)));
        // Both members came from one family, yet closing a listener of item(1) must end just that
        // one.
        QVERIFY(container.contains(item(2)));
    }

    // A screen watches the model an async provider holds; reloading it to an equal model must
    // not make the screen render again.
    void aReloadToAnEqualModelNotifiesNoOne_data() {
        // The rows give the second answer and how many more notifications it should cause. A
        // different key order still makes an equal model, while a change nested inside a variant
        // must count as a change.
        QTest::addColumn<QString>("reloaded");
        QTest::addColumn<int>("notified");
        const QString first = "{'id': 12, 'name': 'Café', 'price': '10.00',"
                              " 'variants': [{'id': 1, 'name': 'Grande', 'price_delta': '2.00'}]}";
        QTest::newRow("the same answer") << first << 0;
        QTest::newRow("the same model in another key order")
            << "{'name': 'Café', 'id': 12, 'price': '10.00',"
               " 'variants': [{'price_delta': '2.00', 'id': 1, 'name': 'Grande'}]}"
            << 0;
        QTest::newRow("another price")
            << "{'id': 12, 'name': 'Café', 'price': '11.00',"
               " 'variants': [{'id': 1, 'name': 'Grande', 'price_delta': '2.00'}]}"
            << 1;
        QTest::newRow("another variant price")
            << "{'id': 12, 'name': 'Café', 'price': '10.00',"
               " 'variants': [{'id': 1, 'name': 'Grande', 'price_delta': '2.50'}]}"
            << 1;
    }

    void aReloadToAnEqualModelNotifiesNoOne() {
        QFETCH(QString, reloaded);
        QFETCH(int, notified);
        // Holds what the fetch reads and hides the coroutine of the same name. It is declared
        // outside the provider, so the test can swap the content between fetches.
        json::Value answer =
            support::parse("{'id': 12, 'name': 'Café', 'price': '10.00',"
                           " 'variants': [{'id': 1, 'name': 'Grande', 'price_delta': '2.00'}]}");
        const state::AsyncProvider<Product> product{
            "product", [&](state::Ref ref) { return fetchProduct(ref, &answer); }};
        // Passes on just the value, so a switch between loading and loaded is no change for the
        // listener. That works because a refresh keeps the old product in value().
        const state::Provider<std::optional<Product>> shown{
            "shown", [&](state::Ref& ref) { return ref.watch(product).value(); }};
        state::Container container;
        int changes = 0;
        auto subscription =
            container.listen(shown, [&](const std::optional<Product>&) { ++changes; });
        // The optional was empty when the listener was attached, so the first product is a change.
        QTRY_COMPARE(changes, 1); // the first answer
        QCOMPARE(container.read(shown)->name(), QStringLiteral("Café"));

        // Replaced before the invalidation, so the second fetch reads the new content.
        answer = support::parse(reloaded);
        container.invalidate(product);
        QVERIFY(container.read(product).isRefreshing());
        QTRY_VERIFY(!container.read(product).isLoading());
        // Leaves out the first answer, so the difference counts what the reload caused.
        QCOMPARE(changes - 1, notified);
        QCOMPARE(*container.read(shown), Product::fromJson(answer));
    }

    void aContainerCanGoWhileBuildsArePending() {
        Answers answers;
        const state::AsyncProvider<int> source{
            "source", [&](state::Ref ref) { return answer(ref, &answers); }};
        const state::AsyncProvider<int> derived{
            "derived", [&](state::Ref ref) { return timesTen(ref, &source); }};
        // Held by pointer so that the test can destroy it early, while answers, the providers and
        // the subscription live on.
        auto container = std::make_unique<state::Container>();
        // Listening to derived starts the source too, so both builds are pending: source in its
        // slot, derived on the source.
        auto subscription = container->listen(derived, [](const state::AsyncValue<int>&) {});
        container.reset();
        QVERIFY(!subscription.isActive());

        // The source's coroutine outlives the container and still resumes here, so its ref has to
        // remain usable and answer that it is no longer current.
        answers.succeed(0, 1);
        // Just the source goes through Answers, so one finished build is all there is to wait for.
        QTRY_COMPARE(answers.finished(), 1);
        QCOMPARE(answers.currentAfterAwait, std::vector<bool>{false});
    }
};

TENDAL_TEST_GUILESS_MAIN(TestStateAsync)
#include "tst_state_async.moc"
