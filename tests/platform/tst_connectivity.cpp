/*
 * Tests how a reachability reported by a source becomes the yes-or-no value of
 * connectivity::onlineProvider. Most cases build a container whose source provider is replaced by
 * one the test holds, then read or listen to the provider while pushing states into that source.
 * The last case leaves the provider alone and compares it with what Qt reports for the machine.
 */
#include "platform/connectivity.h"
#include "support/test_main.h"

#include <QtTest>

#include <memory>

using connectivity::Reachability;

namespace {

// Tells whether anyone still listens.
class ProbedSource : public connectivity::ManualSource {
public:
    using ManualSource::ManualSource;
    // QObject::receivers() is protected, hence the subclass. SIGNAL compares text, so the argument
    // type must be spelled as in the signal's declaration, namespace included.
    int listeners() const {
        return receivers(SIGNAL(reachabilityChanged(connectivity::Reachability)));
    }
};

} // namespace

class TestConnectivity : public QObject {
    Q_OBJECT

    static std::unique_ptr<state::Container>
    containerWith(std::shared_ptr<connectivity::Source> source) {
        return std::make_unique<state::Container>(
            std::vector<state::Override>{connectivity::sourceProvider.overrideWithValue(source)});
    }

private slots:
    // Unknown counts as online, so a platform that can't tell does not put the application
    // offline.
    void onlyDisconnectedIsOffline_data() {
        QTest::addColumn<Reachability>("reachability");
        QTest::addColumn<bool>("online");
        QTest::newRow("unknown") << Reachability::Unknown << true;
        QTest::newRow("disconnected") << Reachability::Disconnected << false;
        QTest::newRow("local network only") << Reachability::Local << true;
        QTest::newRow("site without internet") << Reachability::Site << true;
        QTest::newRow("online") << Reachability::Online << true;
    }
    void onlyDisconnectedIsOffline() {
        QFETCH(Reachability, reachability);
        QFETCH(bool, online);
        auto source = std::make_shared<connectivity::ManualSource>(reachability);
        auto container = containerWith(source);
        QCOMPARE(container->read(connectivity::onlineProvider), online);
    }

    void everyChangeReachesAListenerInOrder() {
        auto source = std::make_shared<connectivity::ManualSource>(Reachability::Online);
        auto container = containerWith(source);
        QList<bool> seen;
        auto subscription = container->listen(connectivity::onlineProvider,
                                              [&](bool online) { seen.append(online); });
        source->push(Reachability::Disconnected);
        source->push(Reachability::Site);
        source->push(Reachability::Disconnected);
        source->push(Reachability::Online);
        // The four pushes map to false, true, false, true; the initial Online is not in the list,
        // since listening alone reports nothing. QTRY_COMPARE also allows for values that arrive
        // through the event loop.
        QTRY_COMPARE(seen, (QList<bool>{false, true, false, true}));
        QCOMPARE(container->read(connectivity::onlineProvider), true);
    }

    void aDroppedContainerStopsListening() {
        auto source = std::make_shared<ProbedSource>(Reachability::Online);
        {
            // The inner scope destroys the container while the outer pointer keeps the source
            // alive, so its connections can still be counted. The read comes first because it sets
            // up the one listener.
            auto container = containerWith(source);
            QVERIFY(container->read(connectivity::onlineProvider));
            QCOMPARE(source->listeners(), 1);
        }
        QCOMPARE(source->listeners(), 0);
        source->push(Reachability::Disconnected); // must not reach the gone notifier
    }

    void noMonitorCountsAsOnline() {
        auto container = containerWith(std::make_shared<connectivity::PlatformSource>(nullptr));
        QCOMPARE(container->read(connectivity::onlineProvider), true);
    }

    void theDefaultSourceFollowsThePlatform() {
        state::Container container;
        // Read before asking Qt: QNetworkInformation::instance() stays null until some code has
        // loaded a backend.
        const bool online = container.read(connectivity::onlineProvider);
        if (QNetworkInformation* monitor = QNetworkInformation::instance())
            QCOMPARE(online, monitor->reachability() != Reachability::Disconnected);
        else
            QCOMPARE(online, true); // no backend on this machine
    }
};

TENDAL_TEST_GUILESS_MAIN(TestConnectivity)
#include "tst_connectivity.moc"
