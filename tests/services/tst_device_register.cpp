/*
 * Checks which company's register number the device uses, and under which preference key a new one
 * is saved. start() puts the selected company in a memory store, seeds registers for companies 2
 * and 5 in a temporary preferences database, and builds a container whose tenant context comes
 * from the test. The tests then read and set the register through its provider and compare it with
 * what the preferences hold. start() has to succeed before current(), controller() or
 * registerKeys() is used.
 */
#include "platform/memory_secure_store.h"
#include "platform/prefs_store.h"
#include "services/session/device_register.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "support/await_task.h"
#include "support/test_main.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// Holds the tenant context back until the test opens it.
class Gate : public QObject {
    Q_OBJECT
public:
    // Remembers the opening, because a signal emitted before anyone waits for it is lost.
    bool isOpen = false;
    void open() {
        // Set before the signal, so a coroutine resumed by it finds the loop condition already
        // false.
        isOpen = true;
        emit opened();
    }
signals:
    void opened();
};

// Without an id the key is left out of the body altogether, and the role stays.
TenantContext contextOf(std::optional<qint64> organizationId) {
    json::Value body = json::Value::object();
    body["orgRole"] = "OWNER";
    if (organizationId)
        body["organizationId"] = *organizationId;
    return TenantContext::fromJson(body);
}

// The gate is held by plain pointer and must outlive the wait. A gate that is already open is
// passed without suspending.
QCoro::Task<TenantContext> contextBehind(state::Ref, Gate* gate, qint64 organizationId) {
    while (!gate->isOpen)
        co_await qCoro(gate, &Gate::opened);
    co_return contextOf(organizationId);
}

QCoro::Task<TenantContext> failingContext(state::Ref) {
    // Gives control back to the event loop first, so the error arrives after the provider was
    // first read and not during that read.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    throw std::runtime_error("no context");
}

QString describe(const std::optional<qint64>& id) {
    return id ? QString::number(*id) : QStringLiteral("none");
}

} // namespace

// QTest runs init() and cleanup() around each test function and each data row, so registers saved
// by one row do not reach the next.
class TestDeviceRegister : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder;
    std::shared_ptr<MemorySecureStore> store;
    // Shared with the container, so the tests can look at the stored keys directly, past the
    // provider.
    std::shared_ptr<PreferencesStore> prefs;
    std::unique_ptr<state::Container> container;

    // Returns false if a step of the setup fails, so callers wrap it in QVERIFY. An empty company
    // means none is selected.
    bool start(state::Override context, const QString& company = {}) {
        // Goes in before the holder is loaded from this store.
        if (!company.isEmpty())
            store->entries.insert(SessionHolder::companyIdKey, company);
        auto holder = support::awaitOrFail(SessionHolder::load(store), __FILE__, __LINE__);
        auto opened = support::awaitOrFail(
            PreferencesStore::open(folder->filePath("preferencias.sqlite")), __FILE__, __LINE__);
        if (!holder || !opened)
            return false;
        prefs = *opened;
        // Company 2 gets register 4 and company 5 gets 9; different values show which key a read
        // came from.
        if (!support::awaitOrFail(prefs->setInt("pos_register_2", 4), __FILE__, __LINE__) ||
            !support::awaitOrFail(prefs->setInt("pos_register_5", 9), __FILE__, __LINE__))
            return false;
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            session::sessionHolderProvider.overrideWithValue(*holder),
            preferences::preferencesProvider.overrideWithValue(prefs), std::move(context)});
        container->setRetryDelayScale(1000);
        return true;
    }

    QString current() { return describe(container->read(device_register::deviceRegisterProvider)); }
    DeviceRegisterController& controller() {
        return container->notifier(device_register::deviceRegisterProvider);
    }
    QStringList registerKeys() const { return prefs->keys().filter("pos_register_"); }

private slots:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        store = std::make_shared<MemorySecureStore>();
    }
    // The container goes first because it holds the preferences, and the folder last because the
    // database file lies in it. The resets also work on null pointers, as after a start() that
    // stopped early.
    void cleanup() {
        container.reset();
        prefs.reset();
        folder.reset();
    }

    // The context names company 5 but company 2 is selected, so set(7) replaces the seeded 4 under
    // pos_register_2. Company 3 has no register and reads "none"; going back to 2 brings the 7
    // back.
    void eachCompanyKeepsItsOwnRegister() {
        QVERIFY(start(session::tenantContextProvider.overrideWithValue(contextOf(5)), "2"));
        AWAIT_VOID(controller().set(7));
        QCOMPARE(current(), QStringLiteral("7"));
        QCOMPARE(prefs->getInt("pos_register_2"), std::optional<qint64>(7));

        auto& organization = container->notifier(session::organizationProvider);
        AWAIT_VOID(organization.switchTo(3));
        QCOMPARE(current(), QStringLiteral("none"));
        AWAIT_VOID(organization.switchTo(2));
        QCOMPARE(current(), QStringLiteral("7"));
    }

    void keyedByTheEffectiveCompany_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("context"); // an organization id, "none" or "failed"
        QTest::addColumn<QString>("stored");
        // Empty when no company is known and the new register must not be stored.
        QTest::addColumn<QString>("keyAfterSet");
        QTest::newRow("the selected company wins") << "2"
                                                   << "5"
                                                   << "4"
                                                   << "pos_register_2";
        QTest::newRow("nothing selected: the context's company") << ""
                                                                 << "5"
                                                                 << "9"
                                                                 << "pos_register_5";
        QTest::newRow("a context without company") << ""
                                                   << "none"
                                                   << "none"
                                                   << "";
        QTest::newRow("a failed context") << ""
                                          << "failed"
                                          << "none"
                                          << "";
        // The selected company is enough on its own: register 4 is found although the context
        // failed.
        QTest::newRow("a failed context, a selected company") << "2"
                                                              << "failed"
                                                              << "4"
                                                              << "pos_register_2";
    }
    void keyedByTheEffectiveCompany() {
        QFETCH(QString, selected);
        QFETCH(QString, context);
        QFETCH(QString, stored);
        QFETCH(QString, keyAfterSet);
        state::Override overridden =
            context == "failed"
                ? session::tenantContextProvider.overrideWith(failingContext)
                : session::tenantContextProvider.overrideWithValue(
                      contextOf(context == "none" ? std::nullopt
                                                  : std::optional<qint64>(context.toLongLong())));
        QVERIFY(start(std::move(overridden), selected));
        // Waits for the error itself; without this, "none" might only mean that the context was
        // still loading.
        if (context == "failed")
            QTRY_VERIFY(container->read(session::tenantContextProvider).hasError());
        QCOMPARE(current(), stored);

        AWAIT_VOID(controller().set(11));
        // Holds in the rows without a company too: the provider shows 11 although nothing was
        // saved.
        QCOMPARE(current(), QStringLiteral("11"));
        QStringList expectedKeys{"pos_register_2", "pos_register_5"};
        // The lists are compared in order, so this also expects the key of company 2 before that
        // of company 5.
        QCOMPARE(registerKeys(), expectedKeys); // nothing stored under another key
        if (!keyAfterSet.isEmpty()) {
            QCOMPARE(prefs->getInt(keyAfterSet), std::optional<qint64>(11));
        } else {
            // With no company to save under, both seeded registers keep their values.
            QCOMPARE(prefs->getInt("pos_register_2"), std::optional<qint64>(4));
            QCOMPARE(prefs->getInt("pos_register_5"), std::optional<qint64>(9));
        }
    }

    void aContextThatArrivesLaterNamesTheCompany() {
        Gate gate;
        // The lambda is no coroutine itself; it passes the gate's address as an argument, which
        // the coroutine copies into its own frame, so nothing there depends on the capture.
        auto behind = [&gate](state::Ref ref) { return contextBehind(ref, &gate, 5); };
        QVERIFY(start(session::tenantContextProvider.overrideWith(behind)));
        // The callback ignores the value, since the checks below read the provider themselves.
        auto watching = container->listen(device_register::deviceRegisterProvider,
                                          [](const std::optional<qint64>&) {});
        QCOMPARE(current(), QStringLiteral("none"));

        gate.open();
        // Register 9 is the one seeded for company 5, the company the gate held back. The change
        // comes through the event loop, hence the retrying compare.
        QTRY_COMPARE(current(), QStringLiteral("9"));
    }
};

TENDAL_TEST_GUILESS_MAIN(TestDeviceRegister)
#include "tst_device_register.moc"
