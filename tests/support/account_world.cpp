/*
 * Builds a signed-in user's surroundings for widget tests: a fake server, a session loaded from
 * memory, a state container made the root, and a window with a page. start creates the container,
 * router and page, so it must succeed before they are used. The context and company builders watch
 * the selected company and read the world's setup at each build, so a change to setup shows at the
 * next build. The free functions make models by filling JSON and parsing it with the models' own
 * fromJson.
 */
#include "support/account_world.h"

#include "services/offline/sales_queue.h"

#include "core/json/json_value.h"
#include "navigation/app_router.h"
#include "services/api/api_exception.h"
#include "services/offline/sales_queue.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "support/await_task.h"
#include "support/tenant_fixture.h"
#include "widgets/layers/notify_host.h"
#include "widgets/layers/overlay_stack.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace fixtures {

namespace {

// A company that is not in the list still gets a name: id 7 becomes "Empresa 7". With duplicate
// ids the first one wins.
QString nameOf(const QList<CompanySummary>& companies, qint64 id) {
    for (const CompanySummary& company : companies)
        if (company.id() == id)
            return company.name();
    return QStringLiteral("Empresa %1").arg(id);
}

} // namespace

// Optional values are left out of the JSON rather than sent as null, so the model sees an absent
// key.
TenantContext contextOf(const TenantSetup& setup, std::optional<qint64> company) {
    json::Value value = tenantJsonOf(setup.role, setup.platformRoles, setup.features);
    value["userId"] = 1;
    value["username"] = setup.username.toStdString();
    if (company)
        value["organizationId"] = *company;
    if (setup.paused)
        value["serviceStatus"] = "SUSPENDED";
    if (setup.branchId)
        value["branchId"] = *setup.branchId;
    value["qrConfigured"] = setup.qrConfigured;
    return TenantContext::fromJson(value);
}

namespace {

// Named coroutines: a lambda coroutine would not keep the world alive.
QCoro::Task<TenantContext> buildContext(state::Ref ref, AccountWorld* world) {
    // Watched before anything can throw, so a failed build still depends on the selected company
    // and runs again when it changes.
    const std::optional<qint64> company = ref.watch(session::organizationProvider);
    // Counted before the reachability check, so failed builds count too.
    ++world->contextBuilds;
    if (company && world->setup.unreachable.contains(*company))
        throw ApiException(std::nullopt, std::nullopt, true);
    co_return contextOf(world->setup.tenant, company);
}

// Gives no company when none is selected, and that build is counted as well. The throw below sits
// inside a coroutine, so the error reaches whoever awaits the task and not the caller of this
// function.
QCoro::Task<std::optional<Company>> buildCompany(state::Ref ref, AccountWorld* world) {
    const std::optional<qint64> id = ref.watch(session::organizationProvider);
    ++world->companyBuilds;
    if (!id)
        co_return std::nullopt;
    if (world->setup.companiesUnreachable.contains(*id))
        throw ApiException(std::nullopt, std::nullopt, true);
    json::Value value = json::Value::object();
    value["id"] = *id;
    value["name"] = nameOf(world->setup.companies, *id).toStdString();
    value["currency"] = world->setup.currency.toStdString();
    if (!world->setup.paymentMethods.isEmpty()) {
        json::Value methods = json::Value::array();
        for (const QString& code : world->setup.paymentMethods)
            methods.push_back(code.toStdString());
        value["payment_methods"] = std::move(methods);
    }
    if (const auto url = world->setup.offlineQrUrls.find(*id);
        url != world->setup.offlineQrUrls.end())
        value["offline_qr_url"] = url->second.toStdString();
    if (const auto slug = world->setup.slugs.find(*id); slug != world->setup.slugs.end())
        value["slug"] = slug->second.toStdString();
    co_return Company::fromJson(value);
}

} // namespace

AccountWorld::AccountWorld() = default;

// Order of choice: the setup's function, then the path from setQueueFile, then a file in the
// world's folder. While the setup has a function, setQueueFile has no effect.
QString AccountWorld::queueFile() const {
    if (setup.queueFile)
        return setup.queueFile();
    return _queueFile.isEmpty() ? _folder.filePath(QStringLiteral("ventas-pendientes.json"))
                                : _queueFile;
}

// Only direct children are listed, since deleting each one deletes its own subtree; a recursive
// list would delete widgets twice. The host goes with them, so its pointer is cleared.
AccountWorld::~AccountWorld() {
    // The page and every sheet watch the container: they go first.
    qDeleteAll(_window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    _host = nullptr;
    _container.reset();
    state::setRoot(nullptr);
}

// Call it once per world, as the window accepts only one layout. The order matters: the store is
// filled before the session loads from it, and the container exists before the widgets.
bool AccountWorld::start(Setup chosen) {
    setup = std::move(chosen);
    if (!_folder.isValid() || !server.start())
        return false;
    server.on("GET", "/auth/logout", support::Answer::json(204, json::Value()));
    // Set before the session and the container are built, so code that reads the variable from
    // then on gets the fake server.
    qputenv("TENDAL_API_URL", server.baseUrl().toString().toUtf8());
    // This assignment replaces whatever a test put into the store before start.
    store->entries = {{SessionHolder::accessTokenKey, QStringLiteral("acc")},
                      {SessionHolder::refreshTokenKey, QStringLiteral("ref")}};
    if (setup.company)
        store->entries.insert(SessionHolder::companyIdKey, QString::number(*setup.company));
    // Runs the event loop until the load ends. A failure is already reported to QtTest here; the
    // check below only stops the start.
    auto loaded = support::awaitOrFail(SessionHolder::load(store), __FILE__, __LINE__);
    auto opened = support::awaitOrFail(
        PreferencesStore::open(_folder.filePath(QStringLiteral("preferencias.sqlite"))), __FILE__,
        __LINE__);
    if (!loaded || !opened)
        return false;
    holder = *loaded;
    prefs = *opened;
    _router = std::make_shared<router::Router>(navigation::appConfig([] { return true; }));
    // The overrides hold this plain pointer, so the container must not outlive the world; the
    // destructor resets it while the members are still alive.
    AccountWorld* world = this;
    std::vector<state::Override> overrides{
        session::sessionHolderProvider.overrideWithValue(holder),
        preferences::preferencesProvider.overrideWithValue(prefs),
        navigation::routerProvider.overrideWithValue(_router),
        session::tenantContextProvider.overrideWith(
            [world](state::Ref ref) { return buildContext(ref, world); }),
        session::currentCompanyProvider.overrideWith(
            [world](state::Ref ref) { return buildCompany(ref, world); }),
        session::profileProvider.overrideWithValue(setup.profile),
        session::companiesProvider.overrideWithValue(setup.companies),
        // Each world keeps its offline sales apart from every other suite's.
        sales_queue::salesQueueProvider.overrideWith([world] {
            // The locator asks the world at each call instead of keeping a path, so setQueueFile
            // also works after start.
            auto queue = std::make_unique<SalesQueue>();
            queue->fileLocator = [world] { return world->queueFile(); };
            return queue;
        })};
    if (setup.connectivity)
        overrides.push_back(connectivity::sourceProvider.overrideWithValue(setup.connectivity));
    _container = std::make_unique<state::Container>(std::move(overrides));
    // Shortens retry delays a thousandfold, a 2 s wait to 2 ms, so tests with unreachable
    // companies stay quick.
    _container->setRetryDelayScale(0.001);
    // Made the root before the host and page are created, so a widget that looks up the root while
    // being built finds this container.
    state::setRoot(_container.get());

    auto* column = new QVBoxLayout(&_window);
    column->setContentsMargins(0, 0, 0, 0);
    _page = new QWidget;
    _page->setObjectName(QStringLiteral("worldPage"));
    auto* pageColumn = new QVBoxLayout(_page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    _host = new NotifyHost(_page);
    column->addWidget(_host);
    _window.resize(setup.window);
    _window.show();
    return true;
}

// The page takes ownership of the content through its layout, and the next call deletes it.
// Callers must not delete it themselves or pass the current content again. Needs a started world,
// as the page is null before.
void AccountWorld::setPage(QWidget* content) {
    delete _content;
    _content = content;
    _page->layout()->addWidget(content);
}

// Also empty before start, when there is no host. A notice with an empty title looks the same as
// no notice.
QString AccountWorld::toast() const {
    const Notice* notice = _host ? _host->current() : nullptr;
    return notice ? notice->title : QString();
}

QString AccountWorld::toastDescription() const {
    const Notice* notice = _host ? _host->current() : nullptr;
    return notice ? notice->description.value_or(QString()) : QString();
}

// Waits for the button first, because the notice may appear only after some turns of the event
// loop. It then waits until no title is left, so another titled notice taking its place keeps it
// waiting.
bool AccountWorld::closeNotice() {
    QPushButton* accept = nullptr;
    if (!QTest::qWaitFor([&] {
            return (accept = _window.findChild<QPushButton*>(QStringLiteral("noticeAccept")));
        }))
        return false;
    QTest::mouseClick(accept, Qt::LeftButton);
    return QTest::qWaitFor([this] { return toast().isEmpty(); });
}

bool AccountWorld::layerOpen() const {
    return layers::OverlayStack::anyOpenIn(&_window);
}

// The id is always 1, the same as the "userId" in contextOf, so both describe one user. Empty
// names are left out of the JSON.
MyProfile profileOf(const QString& username, const QString& name, const QString& lastName) {
    json::Value value = json::Value::object();
    value["id"] = 1;
    value["username"] = username.toStdString();
    if (!name.isEmpty())
        value["name"] = name.toStdString();
    if (!lastName.isEmpty())
        value["last_name"] = lastName.toStdString();
    return MyProfile::fromJson(value);
}

// An empty role leaves the key out, so the model sees a company without a role.
CompanySummary companyOf(qint64 id, const QString& name, const QString& role) {
    json::Value value = json::Value::object();
    value["id"] = id;
    value["name"] = name.toStdString();
    if (!role.isEmpty())
        value["role"] = role.toStdString();
    return CompanySummary::fromJson(value);
}

// Everything but the window size keeps its default, so company 1 is selected with the role OWNER.
// The page is set after start because start creates the widget that holds it.
std::unique_ptr<AccountWorld> worldOnEmptyPage(QSize window) {
    auto world = std::make_unique<AccountWorld>();
    AccountWorld::Setup setup;
    setup.window = window;
    if (!world->start(setup))
        return nullptr;
    world->setPage(new QWidget);
    return world;
}

} // namespace fixtures
