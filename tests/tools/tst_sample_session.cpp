/*
 * Drives one user session against a running sample server through the state container and the
 * session controller, and compares what they report with what the token store and the preferences
 * hold. The tests share the world that startWorld sets up, and Qt Test runs them in the order they
 * are declared, so they form one story. The reads need the login, the offline test needs the
 * answer saved in onlineCompany and the copies left by earlier reads, and the logout runs with the
 * server already stopped.
 */
#include "platform/memory_secure_store.h"
#include "platform/prefs_store.h"
#include "platform/state/state.h"
#include "services/api/api_exception.h"
#include "services/offline/read_cache.h"
#include "services/session/session_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "support/await_task.h"
#include "support/test_main.h"

#include "support/sample_server_process.h"
#include "support/sample_world.h"
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QtTest>

#include <memory>

namespace {

// A handle into the container, for calling the read cache the way providers do.
const state::Provider<std::optional<state::Ref>> handleProvider{
    QStringLiteral("handle"), [](state::Ref& ref) { return std::optional<state::Ref>(ref); }};

} // namespace

// One session against the real sample server: sign in, read, outlive the access token, lose
// the server, sign out.
class TestSampleSession : public QObject, public support::SampleWorld {
    Q_OBJECT
    json::Value onlineCompany;

    // Polls with the event loop running for up to ten seconds. The outcome of the wait is dropped
    // on purpose: a provider that is still loading is returned as it is, and the caller's checks
    // fail on it.
    template <typename P> typename P::Value settled(const P& provider) {
        (void)QTest::qWaitFor([&] { return !container->read(provider).isLoading(); }, 10000);
        return container->read(provider);
    }
    // Fetched again, the earlier value kept until the answer.
    template <typename P> typename P::Value reread(const P& provider) {
        container->invalidate(provider);
        return settled(provider);
    }
    // The provider fills its optional whenever it is built, so it can be dereferenced unchecked.
    state::Ref handle() { return *container->read(handleProvider); }

private slots:
    // Port 0 lets the system pick a free port. The two-second access lifetime is what makes
    // outlivesTheAccessToken reach an expired token well within its timeout.
    void initTestCase() { QVERIFY(startWorld({"--port", "0", "--access-ttl", "2"})); }
    void cleanupTestCase() { stopWorld(); }

    void signsIn() {
        auto& session = container->notifier(session::sessionProvider);
        // A refused password has to be told apart from a lost server: not ok, not offline, and
        // with a message to show.
        AWAIT(wrong, session.login("dueno", "otra"));
        QVERIFY(!wrong.ok);
        QVERIFY(!wrong.offline);
        QVERIFY(!wrong.error.isEmpty());

        // The spaces around the user name must not stop the login.
        AWAIT(result, session.login(" dueno ", "dueno123"));
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(isSignedIn(container->read(session::sessionProvider)));
        QVERIFY(holder->accessToken());
        QCOMPARE(store->entries.value(SessionHolder::accessTokenKey), *holder->accessToken());
    }

    void readsTheUsersCompanyAndProfile() {
        const auto context = settled(session::tenantContextProvider);
        QVERIFY(context.hasValue());
        QCOMPARE(context.value()->organizationId(), std::optional<qint64>(1));
        QCOMPARE(context.value()->orgRole(), std::optional<OrgRole>(OrgRole::owner));
        const auto company = settled(session::currentCompanyProvider);
        // The outer check is for a loaded value, the inner one for a company inside it.
        QVERIFY(company.value() && company.value()->has_value());
        QCOMPARE(company.value()->value().name(), QStringLiteral("Comercial Illimani"));
        const auto profile = settled(session::profileProvider);
        QVERIFY(profile.value() && profile.value()->has_value());
        QCOMPARE(profile.value()->value().displayName(), QStringLiteral("Carla Vargas"));
        const auto companies = settled(session::companiesProvider);
        QVERIFY(companies.hasValue());
        QCOMPARE(companies.value()->size(), 2);

        AWAIT(answer, read_cache::cachedGet(handle(), "/organizations/current"));
        onlineCompany = answer;
        QVERIFY(onlineCompany.is_object());
    }

    void outlivesTheAccessToken() {
        // A copy, since the holder's token is replaced on renewal.
        const QString first = *holder->accessToken();
        // Reads go on until one meets the expired token and renews it.
        const auto renewed = [&] {
            // Invalidates only once the last read has settled, so that polling does not keep
            // restarting a request in flight.
            if (!container->read(session::tenantContextProvider).isLoading())
                container->invalidate(session::tenantContextProvider);
            return holder->accessToken() && *holder->accessToken() != first;
        };
        QTRY_VERIFY_WITH_TIMEOUT(renewed(), 15000);
        const auto context = settled(session::tenantContextProvider);
        QVERIFY(!context.hasError());
        QCOMPARE(context.value()->organizationId(), std::optional<qint64>(1));
        QVERIFY(isSignedIn(container->read(session::sessionProvider)));
        QCOMPARE(store->entries.value(SessionHolder::accessTokenKey), *holder->accessToken());
    }

    void readsFromTheCacheOnceTheServerIsGone() {
        support::stopSampleServer(process);
        const auto api = container->read(session::apiClientProvider);
        const auto unreachable = support::awaitError(api->get("/organizations/current"));
        QVERIFY(support::holds<ApiException>(unreachable));
        // Rethrown to reach the offline flag. The type is checked first because another exception
        // would escape this catch.
        try {
            std::rethrow_exception(unreachable);
        } catch (const ApiException& error) {
            QVERIFY(error.offline);
        }

        AWAIT(cached, read_cache::cachedGet(handle(), "/organizations/current"));
        QCOMPARE(cached.dump(), onlineCompany.dump());
        // No test here calls cachedGet for this path earlier, so the copy has to come from the
        // reads of the session's own providers.
        AWAIT(context, read_cache::cachedGet(handle(), "/me/context"));
        QCOMPARE(context.value("organizationId", 0), 1);

        const auto company = reread(session::currentCompanyProvider);
        QVERIFY(company.value() && company.value()->has_value());
        QCOMPARE(company.value()->value().name(), QStringLiteral("Comercial Illimani"));
        const auto tenant = reread(session::tenantContextProvider);
        QVERIFY(!tenant.hasError());
        QCOMPARE(tenant.value()->orgRole(), std::optional<OrgRole>(OrgRole::owner));
        QVERIFY(isSignedIn(container->read(session::sessionProvider)));
    }

    void signsOut() {
        // The server is gone by now, so signing out has to finish without its answer.
        AWAIT_VOID(container->notifier(session::sessionProvider).logout());
        QVERIFY(!isSignedIn(container->read(session::sessionProvider)));
        // Leaving by choice must not look like a session that ran out.
        QVERIFY(!isExpired(container->read(session::sessionProvider)));
        QCOMPARE(holder->accessToken(), std::nullopt);
        QVERIFY(store->entries.isEmpty());
        QVERIFY(prefs->keys().filter(QRegularExpression("^cache:")).isEmpty());
    }
};

TENDAL_TEST_GUILESS_MAIN(TestSampleSession)
#include "tst_sample_session.moc"
