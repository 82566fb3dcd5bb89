/*
 * Exercises the synchronous half of the state library: values derived from notifiers, overrides,
 * families, listeners and lifetimes, all reached through a Container. A test declares its
 * providers as locals, opens a container over them, changes a notifier or invalidates a provider,
 * then compares logs and counters with what should have run. Builders capture those locals by
 * reference, so the providers, logs and counters they use are declared before the container and
 * outlive it. A change has to reach listeners before the call that made it returns, while the
 * dropping of auto-dispose providers is awaited through the event loop.
 */
#include "platform/state/state.h"
#include "support/test_main.h"

#include <QtTest>

#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Integer source that starts at 0. The set method passes its argument straight to setState, so a
// test can move the value from outside the notifier.
class Counter : public state::Notifier<int> {
public:
    int build(state::Ref&) override { return 0; }
    void set(int value) { setState(value); }
};

class Flag : public state::Notifier<bool> {
public:
    bool build(state::Ref&) override { return false; }
    void set(bool value) { setState(value); }
};

// Gets at the message by rethrowing, since an exception_ptr gives no direct access to what it
// holds. The pointer must not be null, and an exception not derived from std::exception leaves the
// function.
QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

template <typename F> QString errorOf(F read) {
    try {
        read();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    // Nothing was thrown. The empty result differs from the expected message, so a missing
    // exception shows up as a failed comparison.
    return {};
}

// Family argument with two fields. Equality and qHash cover the same fields, so equal ranges hash
// alike, which a hash lookup relies on; a field added later belongs in both.
struct Range {
    QString from;
    QString to;
    bool operator==(const Range&) const = default;
    friend size_t qHash(const Range& range, size_t seed) {
        return qHashMulti(seed, range.from, range.to);
    }
};

// Every argument lands in one of a few buckets, so equal hashes must still be told apart.
struct Crowded {
    int value = 0;
    bool operator==(const Crowded&) const = default;
    // Ignores the seed, so the collisions do not depend on it. The values 3 and 10 both hash to 3
    // and only operator== separates them; 10000 values share seven hashes, about 1429 to each.
    friend size_t qHash(const Crowded& crowded, size_t) { return size_t(crowded.value % 7); }
};

// Asks a family for `count` distinct arguments twice over and checks that it answers with one
// provider per argument, built with that argument.
template <typename Arg, typename Make> void checkManyMembers(int count, Make make) {
    // The builder returns its own argument, so reading a member reveals which argument it was
    // built with.
    const state::Family<Arg, state::Provider<Arg>> family{"many",
                                                          [](state::Ref&, Arg arg) { return arg; }};
    // Addresses stand for identity here: a provider must stay where it is while thousands of later
    // members are added.
    std::vector<const state::Provider<Arg>*> first;
    for (int i = 0; i < count; ++i)
        first.push_back(&family(make(i)));

    // Two arguments sharing one provider would collapse into one entry and leave the set smaller
    // than count.
    const std::set<const state::Provider<Arg>*> distinct(first.begin(), first.end());
    QCOMPARE(int(distinct.size()), count);
    // Adds up the mismatches, so one comparison at the end reports how many members moved.
    int moved = 0;
    // Asks in reverse, so the second lookups do not follow the order of insertion.
    for (int i = count - 1; i >= 0; --i)
        moved += &family(make(i)) != first[i];
    QCOMPARE(moved, 0);

    std::vector<const state::Provider<Arg>*> visited;
    family.forEach([&](const state::Provider<Arg>& member) { visited.push_back(&member); });
    QVERIFY(visited == first); // in the order first asked for

    state::Container container;
    // Samples the first, middle and last member, which are 0, 5000 and 9999 for a count of 10000.
    // A failed check returns from this helper, not from the test that called it.
    for (int i : {0, count / 2, count - 1})
        QVERIFY(container.read(family(make(i))) == make(i));
}

} // namespace

class TestState : public QObject {
    Q_OBJECT
private slots:
    void chainRebuildsInDependencyOrderOncePerChange() {
        QStringList log;
        const state::NotifierProvider<Counter> a{"a"};
        const state::Provider<int> b{"b", [&](state::Ref& ref) {
                                         log << "b";
                                         return ref.watch(a) * 10;
                                     }};
        const state::Provider<int> c{"c", [&](state::Ref& ref) {
                                         log << "c";
                                         return ref.watch(b) + 1;
                                     }};
        // d reads both ends of the chain, so a glitch would show as a stale half.
        const state::Provider<QString> d{
            "d", [&](state::Ref& ref) {
                log << "d";
                return QStringLiteral("%1/%2").arg(ref.watch(a)).arg(ref.watch(c));
            }};
        state::Container container;
        QStringList seen;
        // Listening runs the first builds, and the callback is not told about that first value,
        // which is why seen holds nothing for "0/1" further down.
        auto subscription = container.listen(d, [&](const QString& value) { seen << value; });
        QCOMPARE(container.read(d), QStringLiteral("0/1"));

        // Forgets the first builds, so the log shows just what the next change causes.
        log.clear();
        container.notifier(a).set(2);
        // With a at 2, b gives 20, c gives 21 and d gives "2/21". Although d hears of the change
        // both directly and through c, it has to run once and last; run before c, it would have
        // shown "2/1".
        QCOMPARE(log, QStringList({"b", "c", "d"}));
        QCOMPARE(seen, QStringList{"2/21"});

        log.clear();
        container.notifier(a).set(3);
        QCOMPARE(log, QStringList({"b", "c", "d"}));
        QCOMPARE(seen, QStringList({"2/21", "3/31"}));
    }

    void anEqualValueStopsThePropagation() {
        int cBuilds = 0;
        const state::NotifierProvider<Counter> a{"a"};
        // Integer division maps 0 to 9 onto 0, so a can change while this value stays equal.
        const state::Provider<int> tens{"tens", [&](state::Ref& ref) { return ref.watch(a) / 10; }};
        const state::Provider<int> c{"c", [&](state::Ref& ref) {
                                         ++cBuilds;
                                         return ref.watch(tens);
                                     }};
        state::Container container;
        int notified = 0;
        auto subscription = container.listen(c, [&](int) { ++notified; });
        QCOMPARE(cBuilds, 1);

        container.notifier(a).set(5); // tens stays 0
        QCOMPARE(cBuilds, 1);
        QCOMPARE(notified, 0);

        // 12 / 10 is 1, which differs from 0, so c is built a second time and its listener gets
        // its first call.
        container.notifier(a).set(12);
        QCOMPARE(cBuilds, 2);
        QCOMPARE(notified, 1);
    }

    void dependenciesAreCollectedAgainOnEveryBuild() {
        int builds = 0;
        const state::NotifierProvider<Flag> useX{"useX"};
        const state::NotifierProvider<Counter> x{"x"};
        const state::NotifierProvider<Counter> y{"y"};
        // The conditional runs just one of the two inner watches. While useX is false, the build
        // depends on useX and y, and x is not among its inputs.
        const state::Provider<int> picked{"picked", [&](state::Ref& ref) {
                                              ++builds;
                                              return ref.watch(useX) ? ref.watch(x) : ref.watch(y);
                                          }};
        state::Container container;
        auto subscription = container.listen(picked, [](int) {});

        // Listening made the first build, so this change brings the count to 2.
        container.notifier(y).set(1);
        QCOMPARE(builds, 2);
        container.notifier(useX).set(true);
        QCOMPARE(builds, 3);
        container.notifier(y).set(2); // no longer watched
        QCOMPARE(builds, 3);
        // The third build watched x in place of y, so x now triggers a build and supplies the
        // value.
        container.notifier(x).set(7);
        QCOMPARE(builds, 4);
        QCOMPARE(container.read(picked), 7);
    }

    void overridesReplaceBuildersInTheirContainerOnly() {
        const state::Provider<int> base{"base", [](state::Ref&) { return 1; }};
        const state::Provider<int> scaled{"scaled",
                                          [&](state::Ref& ref) { return ref.watch(base) * 2; }};
        const state::Provider<QString> label{"label", [](state::Ref&) { return QString("own"); }};
        const state::NotifierProvider<Counter> counter{"counter"};

        // Deriving from Counter keeps set available through the provider's notifier type; just the
        // starting value differs.
        class Preset : public Counter {
        public:
            int build(state::Ref&) override { return 40; }
        };

        state::Container plain;
        // Replaces a value, a builder and a notifier in one container. The replacing builder
        // watches scaled and meets the other override on the way: base is 5, so scaled is 10 and
        // label reads "scaled 10".
        state::Container overridden{{
            base.overrideWithValue(5),
            label.overrideWith([&](state::Ref& ref) {
                return QStringLiteral("scaled %1").arg(ref.watch(scaled));
            }),
            counter.overrideWith([] { return std::make_unique<Preset>(); }),
        }};

        QCOMPARE(overridden.read(scaled), 10);
        QCOMPARE(overridden.read(label), QStringLiteral("scaled 10"));
        QCOMPARE(overridden.read(counter), 40);
        // An overridden notifier still accepts changes; the override sets how it starts, not what
        // it holds from then on.
        overridden.notifier(counter).set(41);
        QCOMPARE(overridden.read(counter), 41);

        // The same provider objects read through the other container use their own builders: 1 * 2
        // is 2, and the counter starts at 0.
        QCOMPARE(plain.read(scaled), 2);
        QCOMPARE(plain.read(label), QStringLiteral("own"));
        QCOMPARE(plain.read(counter), 0);
    }

    void providersTheEntryPointMustOverride() {
        // Has no usable default: its builder throws, so a container has to supply the value
        // through an override.
        const state::Provider<std::shared_ptr<int>> holder{
            "holder",
            [](state::Ref&) -> std::shared_ptr<int> { throw state::UnimplementedError(); }};
        const state::Provider<int> user{"user",
                                        [&](state::Ref& ref) { return *ref.watch(holder); }};

        state::Container bare;
        // The expected text is the message UnimplementedError carries. Reading user gives the same
        // one, because the exception passes through its watch of holder.
        QCOMPARE(errorOf([&] { bare.read(holder); }), QStringLiteral("Se fija en main()"));
        QCOMPARE(errorOf([&] { bare.read(user); }), QStringLiteral("Se fija en main()"));

        state::Container started{{holder.overrideWithValue(std::make_shared<int>(9))}};
        QCOMPARE(started.read(user), 9);
    }

    void aThrowingBuilderReportsItsErrorToEveryReader() {
        // Works as a switch that makes source throw while it is true and return 3 while it is
        // false.
        const state::NotifierProvider<Flag> broken{"broken"};
        const state::Provider<int> source{"source", [&](state::Ref& ref) {
                                              if (ref.watch(broken))
                                                  throw std::runtime_error("boom");
                                              return 3;
                                          }};
        const state::Provider<int> reader{"reader",
                                          [&](state::Ref& ref) { return ref.watch(source) + 1; }};
        state::Container container;
        QList<int> values;
        QStringList errors;
        // The second callback takes the errors, so a failed build is reported there and not as a
        // value.
        auto subscription = container.listen(
            reader, [&](int value) { values << value; },
            [&](std::exception_ptr error) { errors << messageOf(error); });

        // Both reads must throw the original message, including reader, which fails just because
        // it watches source. The listener hears of the failure once.
        container.notifier(broken).set(true);
        QCOMPARE(errorOf([&] { container.read(source); }), QStringLiteral("boom"));
        QCOMPARE(errorOf([&] { container.read(reader); }), QStringLiteral("boom"));
        QCOMPARE(errors, QStringList{"boom"});

        // The value returns to 3 + 1 = 4, the same as before the failure. It is still reported,
        // since an error lay in between.
        container.notifier(broken).set(false);
        QCOMPARE(container.read(reader), 4);
        QCOMPARE(values, QList<int>{4});
    }

    void aFamilyKeepsOneProviderPerArgumentAmongMany_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"integers", "texts", "pairs", "structs", "colliding structs"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void aFamilyKeepsOneProviderPerArgumentAmongMany() {
        QFETCH(QString, kind);
        constexpr int count = 10000;
        // The kind from the data row selects the argument type. Widening to qint64 comes before
        // the multiplication because 9999 * 1000003 is 9999029997, beyond 32 bits.
        if (kind == "integers")
            checkManyMembers<qint64>(count, [](int i) { return qint64(i) * 1000003; });
        else if (kind == "texts")
            checkManyMembers<QString>(count,
                                      [](int i) { return QStringLiteral("item %1").arg(i); });
        else if (kind == "pairs")
            checkManyMembers<std::pair<qint64, QString>>(count, [](int i) {
                // Neither half is unique alone: 1234 becomes (34, "12"), and each half takes 100
                // values. Equality or hashing that dropped one half would show up here.
                return std::pair<qint64, QString>(i % 100, QString::number(i / 100));
            });
        else if (kind == "structs")
            checkManyMembers<Range>(count, [](int i) {
                // The first field takes ten values and the second tells the ranges apart: 1234
                // becomes {"4", "1234"}.
                return Range{QString::number(i % 10), QString::number(i)};
            });
        else
            checkManyMembers<Crowded>(count, [](int i) { return Crowded{i}; });
    }

    void aCycleIsReportedAsAnError() {
        // The two builders refer to each other, so one has to go through a pointer that is filled
        // in later. It is read when the builder runs, and that happens after the assignment below.
        const state::Provider<int>* second = nullptr;
        const state::Provider<int> first{"first",
                                         [&](state::Ref& ref) { return ref.watch(*second); }};
        const state::Provider<int> secondProvider{
            "second", [&](state::Ref& ref) { return ref.watch(first); }};
        second = &secondProvider;
        state::Container container;
        QVERIFY(errorOf([&] { container.read(first); }).contains("itself"));
    }

    void aFamilyHoldsOneValuePerArgument() {
        // Counts builds by argument, so a rebuild of the wrong member shows up under its own key.
        QMap<int, int> builds;
        const state::Family<int, state::Provider<QString>> item{
            "item", [&](state::Ref&, int id) {
                ++builds[id];
                return QStringLiteral("item %1").arg(id);
            }};
        const state::Family<Range, state::Provider<QString>> period{
            "period", [](state::Ref&, Range range) { return range.from + ".." + range.to; }};
        state::Container container;

        QCOMPARE(&item(1), &item(1));
        QVERIFY(&item(1) != &item(2));
        QCOMPARE(container.read(item(1)), QStringLiteral("item 1"));
        QCOMPARE(container.read(item(2)), QStringLiteral("item 2"));
        QCOMPARE(container.read(item(1)), QStringLiteral("item 1"));
        // The third read reused the stored value, so both counts stay at 1. The outer parentheses
        // keep the macro from splitting the braces at their commas.
        QCOMPARE(builds, (QMap<int, int>{{1, 1}, {2, 1}}));

        // Invalidating one member raises its count to 2 and leaves the other at 1.
        container.invalidate(item(1));
        QCOMPARE(container.read(item(1)), QStringLiteral("item 1"));
        QCOMPARE(container.read(item(2)), QStringLiteral("item 2"));
        QCOMPARE(builds, (QMap<int, int>{{1, 2}, {2, 1}}));

        // Invalidating the family itself reaches both members, so the counts go from 2 and 1 to 3
        // and 2.
        container.invalidate(item);
        container.read(item(1));
        container.read(item(2));
        QCOMPARE(builds, (QMap<int, int>{{1, 3}, {2, 2}}));

        // Two separately made but equal ranges must find the same provider, so the lookup goes by
        // value and not by object.
        QCOMPARE(&period(Range{"2024-01-01", "2024-01-31"}),
                 &period(Range{"2024-01-01", "2024-01-31"}));
        QCOMPARE(container.read(period(Range{"a", "b"})), QStringLiteral("a..b"));
    }

    void listenersHearChangesUntilClosed() {
        const state::NotifierProvider<Counter> counter{"counter"};
        state::Container container;
        QList<int> seen;
        auto subscription = container.listen(counter, [&](int value) { seen << value; });
        QVERIFY(seen.isEmpty()); // not called for the present value

        // Setting 1 twice is heard once, since the second call changes nothing.
        container.notifier(counter).set(1);
        container.notifier(counter).set(1);
        container.notifier(counter).set(2);
        QCOMPARE(seen, (QList<int>{1, 2}));

        subscription.close();
        QVERIFY(!subscription.isActive());
        // The notifier still changes after the close; the unchanged list shows that the callback
        // is cut off.
        container.notifier(counter).set(3);
        QCOMPARE(seen, (QList<int>{1, 2}));
    }

    void aBuildsListenerEndsWithTheBuild() {
        const state::NotifierProvider<Counter> epoch{"epoch"};
        const state::NotifierProvider<Counter> counter{"counter"};
        QList<int> heard;
        const state::Provider<int> recorder{"recorder", [&](state::Ref& ref) {
                                                // Registered anew in each build. Nothing closes it
                                                // by hand, so it must end with the build that made
                                                // it.
                                                ref.listen(counter,
                                                           [&](int value) { heard << value; });
                                                return ref.watch(epoch);
                                            }};
        state::Container container;
        auto subscription = container.listen(recorder, [](int) {});

        container.notifier(counter).set(1);
        container.notifier(epoch).set(1); // rebuilt: the first listener goes
        container.notifier(counter).set(2);
        // A surviving first listener would have produced 1, 2, 2; a new listener called for the
        // present value would have produced 1, 1, 2.
        QCOMPARE(heard, (QList<int>{1, 2}));
    }

    void onDisposeRunsBeforeARebuildAndWithTheContainer() {
        QStringList log;
        const state::NotifierProvider<Counter> counter{"counter"};
        const state::Provider<int> tracked{
            "tracked", [&](state::Ref& ref) {
                const int value = ref.watch(counter);
                log << QStringLiteral("build %1").arg(value);
                // Takes value by copy because the callback runs after this build has returned, and
                // it must report the value of its own build.
                ref.onDispose([&log, value] { log << QStringLiteral("dispose %1").arg(value); });
                return value;
            }};
        {
            state::Container container;
            auto subscription = container.listen(tracked, [](int) {});
            container.notifier(counter).set(1);
            QCOMPARE(log, QStringList({"build 0", "dispose 0", "build 1"}));
        }
        // The last entry appears once the block above has destroyed the container. The log lives
        // outside that block, so the callback can still write to it.
        QCOMPARE(log, QStringList({"build 0", "dispose 0", "build 1", "dispose 1"}));
    }

    void anAutoDisposeProviderIsDroppedWithItsLastListener() {
        int builds = 0;
        int disposed = 0;
        const state::Provider<int> temporary{"temporary",
                                             [&](state::Ref& ref) {
                                                 ++builds;
                                                 ref.onDispose([&] { ++disposed; });
                                                 // The running build count is also the value, so a
                                                 // reader can tell a fresh build from a kept one.
                                                 return builds;
                                             },
                                             state::Lifetime::AutoDispose};
        state::Container container;
        auto first = container.listen(temporary, [](int) {});
        auto second = container.listen(temporary, [](int) {});

        first.close();
        // Gives a pending drop the chance to run; with the second listener still open, the
        // provider must survive it.
        QCoreApplication::processEvents();
        QVERIFY(container.contains(temporary));

        second.close();
        // The drop may come on a later turn of the event loop, so the check keeps running the loop
        // until it holds or times out.
        QTRY_VERIFY(!container.contains(temporary));
        QCOMPARE(disposed, 1);

        // Nothing is left of the first build, so listening builds again and the value is 2.
        auto again = container.listen(temporary, [](int) {});
        QCOMPARE(builds, 2);
        QCOMPARE(container.read(temporary), 2);
    }

    void anAutoDisposeProviderLivesWhileAProviderWatchesIt() {
        const state::NotifierProvider<Flag> needed{"needed"};
        const state::Provider<int> part{"part", [](state::Ref&) { return 5; },
                                        state::Lifetime::AutoDispose};
        const state::Provider<int> whole{
            "whole", [&](state::Ref& ref) { return ref.watch(needed) ? ref.watch(part) : 0; }};
        state::Container container;
        // Set before anything listens, so the first build of whole already watches part.
        container.notifier(needed).set(true);
        auto subscription = container.listen(whole, [](int) {});
        QCOMPARE(container.read(whole), 5);
        // No listener is attached to part; the watch from whole alone has to keep it through this
        // turn.
        QCoreApplication::processEvents();
        QVERIFY(container.contains(part));

        // The rebuild of whole takes the other branch and no longer watches part, which leaves
        // part without any user.
        container.notifier(needed).set(false);
        QTRY_VERIFY(!container.contains(part));
    }

    void aPlainReadKeepsAnAutoDisposeProviderOnlyForThisTurn() {
        const state::Provider<int> temporary{"temporary", [](state::Ref&) { return 1; },
                                             state::Lifetime::AutoDispose};
        state::Container container;
        QCOMPARE(container.read(temporary), 1);
        // Checked before the event loop gets a turn: the read holds the provider this long and no
        // longer.
        QVERIFY(container.contains(temporary));
        QTRY_VERIFY(!container.contains(temporary));
    }

    void aNotifierIsBuiltAgainWhenItsInputChanges() {
        // Notifier whose starting value comes from another provider. It keeps a reference to that
        // provider, which therefore has to outlive it.
        class Offset : public state::Notifier<int> {
        public:
            explicit Offset(const state::NotifierProvider<Counter>& base) : _base(base) {}
            int build(state::Ref& ref) override { return ref.watch(_base) * 100; }
            // Builds on the current state, so the result depends on the last build and on earlier
            // additions.
            void add(int amount) { setState(state() + amount); }

        private:
            const state::NotifierProvider<Counter>& _base;
        };

        const state::NotifierProvider<Counter> base{"base"};
        const state::NotifierProvider<Offset> offset{
            "offset", [&] { return std::make_unique<Offset>(base); }};
        state::Container container;
        QList<int> seen;
        auto subscription = container.listen(offset, [&](int value) { seen << value; });
        Offset* instance = &container.notifier(offset);

        instance->add(3);
        container.notifier(base).set(2);
        // Adding 3 to the first build's 0 gives 3. The change of base to 2 then builds 200, and
        // the added 3 is gone.
        QCOMPARE(seen, (QList<int>{3, 200}));
        // The rebuild calls build on the existing object, so the pointer taken earlier remains the
        // notifier in use.
        QCOMPARE(&container.notifier(offset), instance);
    }

    void invalidateBuildsAgain() {
        int source = 1;
        const state::Provider<int> external{"external", [&](state::Ref&) { return source; }};
        const state::Provider<int> unwatched{"unwatched", [&](state::Ref&) { return source; }};
        state::Container container;
        QList<int> seen;
        auto subscription = container.listen(external, [&](int value) { seen << value; });
        QCOMPARE(container.read(unwatched), 1);

        // A plain variable, unknown to the container: changing it triggers nothing until the
        // providers are invalidated.
        source = 2;
        container.invalidate(external);
        container.invalidate(unwatched);
        // Compared before any read of external, so the invalidation itself must have rebuilt the
        // provider that has a listener.
        QCOMPARE(seen, QList<int>{2});
        QCOMPARE(container.read(unwatched), 2);
    }
};

// The test class carries Q_OBJECT inside a .cpp, so the moc output is included here, after the
// class definition.
TENDAL_TEST_GUILESS_MAIN(TestState)
#include "tst_state.moc"
