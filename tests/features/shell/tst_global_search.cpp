/*
 * Exercises the global search from its plain functions up to real key presses, so a failure in the
 * early tests usually explains the ones after it. The first tests call the page matching, the
 * target rules, the hit grouping and the search state directly, with no window. The others build a
 * Fixture, which runs a fake server, puts the providers in a container and makes that the root
 * before a window exists, and then read the search through a View. Requests are counted twice, on
 * arrival at the server and on completion at the client, so a test can wait for a late answer
 * instead of sleeping. The theme, the root container and the frame's search handler are shared by
 * the whole process, so whatever sets one of them puts it back.
 */
#include "core/json/json.h"
#include "features/shell/frame/app_shell.h"
#include "features/shell/search/global_search.h"
#include "features/shell/search/global_search_layer.h"
#include "models/company.h"
#include "navigation/app_router.h"
#include "platform/connectivity.h"
#include "platform/memory_secure_store.h"
#include "platform/router/location.h"
#include "platform/state/state.h"
#include "services/api/api_client.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_holder.h"
#include "services/session/session_providers.h"
#include "style/theme/theme.h"
#include "support/await_task.h"
#include "support/fake_server.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/keyboard.h"
#include "support/tenant_fixture.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/inputs/search_field.h"
#include "widgets/layers/notify.h"
#include "widgets/layers/notify_host.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/sheet_panel.h"

#include <QDir>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using global_search::Message;
using global_search::OpenTarget;
using global_search::ScreenMatch;
using support::Answer;
using Reachability = connectivity::Reachability;

namespace {

// The icons that pageMatchesCarryTheItemsIcon expects: the first on the page under the catalogue,
// the second on the tab of the reports.
const char32_t productsIcon = 0xE129;
const char32_t reportsIcon = 0xE2A3;

// Wraps a body as a successful result, so the state tests can hand an answer to finish() without a
// server or an event loop.
Result<json::Value> answered(const QString& body) {
    return Result<json::Value>::success(support::parse(body));
}

// Keeps the order of the matches, so comparing the labels also checks how they are sorted.
QStringList labelsOf(const QList<ScreenMatch>& matches) {
    QStringList labels;
    for (const ScreenMatch& match : matches)
        labels << match.label;
    return labels;
}

// A page under the search, so the dimmed barrier has something to dim.
QWidget* samplePage() {
    // The rows become children of the page through its layout, so whoever takes the page owns the
    // whole tree. The gallery hands it to showFrame().
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    for (const char* line : {"María Quispe Mamani", "Distribuidora Andina S.R.L.", "Rodrigo Choque",
                             "Carla Vargas", "Jorge Rojas"}) {
        // The text has accented letters, so it is decoded as UTF-8 explicitly.
        auto* row = new TextBlock(QString::fromUtf8(line));
        row->setFont(theme::current().text.p);
        row->setColor(theme::ColorRole::foreground);
        column->addWidget(row);
        column->addSpacing(12);
    }
    column->addStretch(1);
    return page;
}

// The search's widgets as the user sees them, ignoring rows that wait to be deleted.
struct View {
    // Not owned, and null when the search did not appear in time, so tests check it before reading
    // anything through the View. It is a plain pointer that nothing clears, so it must not be used
    // once the layer has closed.
    GlobalSearch* search = nullptr;

    // Finds descendants at any depth by type and object name. Visibility is asked relative to the
    // search, which leaves out rows hidden on their way to deletion without depending on the
    // window itself being on screen. The result keeps the order in which findChildren walks the
    // tree, and the title lists below are compared in that order.
    template <typename T> QList<T*> shown(const char* name) const {
        QList<T*> found;
        for (T* widget : search->findChildren<T*>(QString::fromLatin1(name))) {
            if (widget->isVisibleTo(search))
                found << widget;
        }
        return found;
    }
    QStringList hitTitles() const {
        QStringList titles;
        for (ListRow* row : shown<ListRow>("searchHit"))
            titles << row->titleBlock()->text();
        return titles;
    }
    QStringList groupTitles() const {
        QStringList titles;
        for (ListSection* section : shown<ListSection>("hitGroup"))
            titles << section->headerBlock()->text();
        return titles;
    }
    // An empty text stands for no message on screen, so a test can compare against "" to say that
    // hits are shown instead.
    QString message() const {
        const auto blocks = shown<TextBlock>("searchMessageTitle");
        return blocks.isEmpty() ? QString() : blocks.first()->text();
    }
    // The heading over the offered pages, or an empty text when that section is not visible. It
    // changes with the query: "Ir a una pantalla" with nothing to search for, "Ir a" with a real
    // search.
    QString screensTitle() const {
        const auto sections = shown<ListSection>("screenMatches");
        return sections.isEmpty() ? QString() : sections.first()->headerBlock()->text();
    }
    QStringList screenLabels() const {
        QStringList labels;
        for (ListRow* row : shown<ListRow>("screenMatch"))
            labels << row->titleBlock()->text();
        return labels;
    }
    QLineEdit* box() const { return search->field()->box(); }
    // Types the text as the user would and sends it at once.
    void enter(const QString& text) const {
        // Selecting first makes the typed text replace the old one. An empty text has no keys to
        // click, so Backspace deletes the selection instead; without that branch the old query
        // would stay. Return then skips the wait for a pause in typing.
        box()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box(), Qt::Key_Backspace);
        else
            QTest::keyClicks(box(), text);
        QTest::keyClick(box(), Qt::Key_Return);
    }
};

// Answers every search with one product named after the query.
Answer echo(const support::RecordedRequest& request) {
    // The title of the hit is the query itself, so the titles on screen tell which request they
    // came from: "cho" gives one product titled "cho". That is how the tests recognise an answer
    // that belongs to an older query.
    const QString q = request.query.queryItemValue(QStringLiteral("q"));
    json::Value hit = json::Value::object();
    hit["type"] = "product";
    hit["title"] = q.toStdString();
    json::Value body = json::Value::object();
    body["hits"] = json::Value::array({hit});
    Answer answer = Answer::json(200, body);
    // The first query of a test comes late; anything typed after it answers at once.
    if (q == u"caf")
        answer.delayMs = 300;
    return answer;
}

// A product and a customer, in two groups, each with where it leads.
Answer keyboardHits() {
    // The answer is the same whatever was typed. The two hits lead to different kinds of target:
    // the product to a list with a query, which replaces the page, and the customer to a record,
    // which is pushed. Being in separate groups, they also make the Down key cross a group border.
    return Answer::json(
        200, support::parse("{'hits': [{'type': 'product', 'title': 'Chocolate', 'url': "
                            "'/dashboard/catalogo?q=Chocolate'}, {'type': 'customer', "
                            "'title': 'Rodrigo Choque', 'url': '/dashboard/clientes/7'}]}"));
}

// A window over a fake server, with the search's providers in a container of its own.
struct Fixture {
    // The defaults give a wide window and an owner. A test passes a size of its own to get the
    // narrow form, which starts below a width of 600.
    explicit Fixture(QSize size = {1280, 800},
                     TenantContext context = fixtures::tenantOf(QStringLiteral("OWNER"), {},
                                                                QStringLiteral("all")))
        : app(std::make_shared<router::Router>(navigation::appConfig([] { return true; }))),
          source(std::make_shared<connectivity::ManualSource>(Reachability::Online)) {
        // The server starts first because its address goes into the client's options below. The
        // outcome is kept in a member for the tests to check, since a QVERIFY in here would leave
        // just the constructor and let the test run on.
        server = std::make_unique<support::FakeServer>();
        started = server->start();
        auto store = std::make_shared<MemorySecureStore>();
        // The store is filled before the session is loaded from it, so the client starts out with
        // tokens and a chosen company and no test has to log in.
        store->entries[SessionHolder::accessTokenKey] = "access";
        store->entries[SessionHolder::refreshTokenKey] = "refresh";
        store->entries[SessionHolder::companyIdKey] = "1";
        auto loaded = support::awaitOrFail(SessionHolder::load(store), __FILE__, __LINE__);
        ApiClient::Options options;
        options.baseUrl = server->baseUrl().toString();
        client = std::make_shared<ApiClient>(
            *loaded, [] {}, options);
        // Counts the replies that have ended, failed ones included, because QNetworkAccessManager
        // emits finished for those too. The lambda holds a plain pointer to the fixture, which is
        // fine as long as the client goes before the fixture's members do.
        QObject::connect(client->findChild<QNetworkAccessManager*>(),
                         &QNetworkAccessManager::finished, [this] { ++finished; });
        // Everything the search reads from the session, the network state and the router comes
        // from these overrides. The source is cast to its base type for the provider, while the
        // fixture keeps the ManualSource pointer so that a test can push a change of connectivity.
        // The currency BOB is the one the hits' amounts are shown in.
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            session::apiClientProvider.overrideWithValue(client),
            session::tenantContextProvider.overrideWithValue(context),
            session::currentCompanyProvider.overrideWithValue(
                Company::fromJson(support::parse("{'name': 'Comercial Illimani', "
                                                 "'currency': 'BOB'}"))),
            session::profileProvider.overrideWithValue(std::nullopt),
            connectivity::sourceProvider.overrideWithValue(
                std::static_pointer_cast<connectivity::Source>(source)),
            navigation::routerProvider.overrideWithValue(app)});
        // The root is set before the window is created, so widgets built inside the window find
        // this container from the start.
        state::setRoot(container.get());
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        window->resize(size);
        window->show();
    }
    // The application frame around the page, on the customers' list.
    AppShell* showFrame(QWidget* page) {
        // The shell becomes a child of the window through the layout. The location is handed to it
        // directly, so the frame shows the customers' list without the router being asked to go
        // there.
        auto* shell = new AppShell(page, *container);
        window->layout()->addWidget(shell);
        router::RouterState state;
        state.location = router::Location::parse(QStringLiteral("/dashboard/clientes"));
        shell->showLocation(state);
        return shell;
    }
    ~Fixture() {
        // The order matters. The widgets go first, while the container they read from still
        // exists; then the root is cleared so that it never points at a deleted container; then
        // the container lets go of the client, and the server goes after the client that talks to
        // it.
        window.reset();
        state::setRoot(nullptr);
        container.reset();
        client.reset();
        server.reset();
    }

    // Opens the search over the window and waits until it stands.
    View open() {
        // The task is kept in the fixture so that a test can ask, after closing, whether it has
        // ended. The result of the wait is ignored here: on a timeout the View comes back with a
        // null search, and the test reports that in its own place.
        opened = std::make_unique<QCoro::Task<void>>(global_search::showGlobalSearch(window.get()));
        View view;
        (void)QTest::qWaitFor([&] { return layer() != nullptr; });
        if (GlobalSearchLayer* found = layer())
            view.search = found->search();
        return view;
    }
    // Opens the search over a server that echoes the query and waits for the hit of "cho".
    View openWithHits() {
        // The route is set before the search opens and before anything is typed, so the first
        // request already meets the echo. The tests that build on this start with exactly one
        // search on the server's count and the hit "cho" on screen.
        server->on("GET", "/search", echo);
        View view = open();
        if (view.search) {
            view.enter(QStringLiteral("cho"));
            (void)QTest::qWaitFor([&] { return !view.hitTitles().isEmpty(); });
        }
        return view;
    }
    // Looked up afresh on each call, so it turns null as soon as the layer is deleted. The tests
    // wait on that to know that the search has closed.
    GlobalSearchLayer* layer() const { return window->findChild<GlobalSearchLayer*>(); }
    // Counts requests that reached the server, answered or not. Together with the finished counter
    // it separates "was sent" from "has come back".
    int searches() const { return server->count("GET", "/search"); }

    std::shared_ptr<router::Router> app;
    std::shared_ptr<connectivity::ManualSource> source;
    std::unique_ptr<support::FakeServer> server;
    bool started = false;
    std::shared_ptr<ApiClient> client;
    int finished = 0;
    std::unique_ptr<state::Container> container;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QCoro::Task<void>> opened;
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once per row; QFETCH reads the
// columns by name and type, so both sides must agree.
class TestGlobalSearch : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The theme belongs to the whole process, so the widgets of
    // later tests depend on it; gallery() changes it and sets the light one again at its end.
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    // --- pages of the catalogue -------------------------------------------------------------

    void pageMatches_data() {
        // The expected labels pin the order as well as the choice: the page of the menu comes
        // before the tab of the reports, and a tab is labelled with its item in front. The limits
        // differ too: an empty query offers six pages, while "p" stops at five.
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("labels");
        QTest::addRow("a child of Productos, then the report tab")
            << "OWNER"
            << "Categorías" << QStringList{"Categorías", "Reportes · Categorías"};
        QTest::addRow("case does not matter")
            << "OWNER"
            << "CATEG" << QStringList{"Categorías", "Reportes · Categorías"};
        QTest::addRow("a seller sees no reports") << "SELLER"
                                                  << "categ" << QStringList{"Categorías"};
        QTest::addRow("a tab under its item's label")
            << "SUPERVISOR"
            << "mes a" << QStringList{"Reportes · Mes a mes"};
        QTest::addRow("empty: the first six")
            << "OWNER"
            << "" << QStringList{"Panel",     "Punto de venta", "Ventas", "Pedidos en línea",
                                 "Cobros QR", "Descuentos"};
        QTest::addRow("one letter already filters, five at most")
            << "OWNER"
            << "p"
            << QStringList{"Panel", "Punto de venta", "Pedidos en línea", "Personal", "Productos"};
        QTest::addRow("nothing matches") << "OWNER"
                                         << "zzz" << QStringList{};
    }
    void pageMatches() {
        QFETCH(QString, role);
        QFETCH(QString, query);
        QFETCH(QStringList, labels);
        // Only the role varies between the rows, so any difference for the same query comes from
        // what that role may open: "categ" gives a seller one page, where the owner's "CATEG"
        // gives two.
        const auto matches =
            global_search::screens(fixtures::tenantOf(role, {}, QStringLiteral("all")), query);
        QCOMPARE(labelsOf(matches), labels);
    }

    void pageMatchesCarryTheItemsIcon() {
        const auto matches = global_search::screens(
            fixtures::tenantOf(QStringLiteral("OWNER"), {}, QStringLiteral("all")),
            QStringLiteral("Categorías"));
        // Checked before the indexing below. A failed QCOMPARE returns from the test, so the
        // elements are not read from a shorter list.
        QCOMPARE(matches.size(), 2);
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of the macro's arguments. The same form returns wherever a braced value is compared.
        QCOMPARE(matches[0],
                 (ScreenMatch{QStringLiteral("Categorías"),
                              QStringLiteral("/dashboard/catalogo/categorias"), productsIcon}));
        QCOMPARE(matches[1],
                 (ScreenMatch{QStringLiteral("Reportes · Categorías"),
                              QStringLiteral("/dashboard/reportes/categorias"), reportsIcon}));
        // Without a tenant there is no role to choose pages for, so the list is empty, although an
        // empty query otherwise offers six.
        QVERIFY(global_search::screens(std::nullopt, QString()).isEmpty());
    }

    // --- where a result leads -----------------------------------------------------------------

    void openTargets_data() {
        // The rule behind the rows: a path inside the panel whose last segment is a number is a
        // record and is pushed over the current page; other paths inside the panel replace it.
        // Whatever is outside the panel, or cannot be read as a location, falls back to
        // "/dashboard" without a push.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("push");
        QTest::addRow("a sale's detail is pushed") << "/dashboard/ventas/42"
                                                   << "/dashboard/ventas/42" << true;
        QTest::addRow("a customer's detail is pushed") << "/dashboard/clientes/7"
                                                       << "/dashboard/clientes/7" << true;
        QTest::addRow("a list replaces the page") << "/dashboard/usuarios"
                                                  << "/dashboard/usuarios" << false;
        // The escapes in the query come back exactly as given, so "Caf%C3%A9" is neither decoded
        // nor encoded a second time.
        QTest::addRow("a query is kept and replaces") << "/dashboard/catalogo?q=Caf%C3%A9"
                                                      << "/dashboard/catalogo?q=Caf%C3%A9" << false;
        // A scanned barcode makes the whole text end in digits, yet they stand after "q=" and not
        // after a slash of the path, so this is still a list that replaces the page.
        QTest::addRow("digits in the query are no record")
            << "/dashboard/catalogo?q=7770001000017"
            << "/dashboard/catalogo?q=7770001000017" << false;
        QTest::addRow("digits not after a slash are no record") << "/dashboard/ventas/v12"
                                                                << "/dashboard/ventas/v12" << false;
        QTest::addRow("outside the panel") << "/login"
                                           << "/dashboard" << false;
        // The path ends in a number, but being outside the panel decides first: both the location
        // and the push are dropped.
        QTest::addRow("a record outside the panel") << "/otra/5"
                                                    << "/dashboard" << false;
        QTest::addRow("another site's page") << "https://example.com/pagina"
                                             << "/dashboard" << false;
        QTest::addRow("empty") << ""
                               << "/dashboard" << false;
        // The bracket is never closed, so this cannot be parsed as a URL at all, unlike the row
        // above, which is empty.
        QTest::addRow("not a location") << "http://[::1"
                                        << "/dashboard" << false;
    }
    void openTargets() {
        QFETCH(QString, target);
        QFETCH(QString, location);
        QFETCH(bool, push);
        QCOMPARE(global_search::openTarget(target), (OpenTarget{location, push}));
    }

    // --- the server's hits --------------------------------------------------------------------

    void hitsAreGroupedInTheFixedOrder() {
        // The types arrive mixed on purpose. Products come first and branches last whatever the
        // server's order, while inside a group the server's order stays: V-1 before V-2, although
        // two other hits stood between them. The 'invoice' hit has a type without a group and is
        // left out.
        const auto hits = json::asJsonList(
            support::parse("[{'type': 'branch', 'title': 'Centro'}, {'type': 'sale', 'title': "
                           "'V-1'}, {'type': 'invoice', 'title': 'F-1'}, {'type': 'product', "
                           "'title': 'Café'}, {'type': 'sale', 'title': 'V-2'}]"));
        const auto groups = global_search::groupHits(hits);
        // The groups are flattened into one list, each title marked by a colon, so a single
        // comparison covers the groups, their order and their rows.
        QStringList shown;
        for (const auto& group : groups) {
            shown << group.title + QLatin1Char(':');
            for (const auto& hit : group.hits)
                shown << global_search::hitRow(hit, QStringLiteral("BOB")).title;
        }
        QCOMPARE(shown, (QStringList{"Productos:", "Café", "Ventas:", "V-1", "V-2",
                                     "Sucursales:", "Centro"}));
    }

    void hitRows_data() {
        QTest::addColumn<QString>("hit");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("row"); // title, subtitle, badge, amount, url ("-": none)
        // The amount arrives as text with a decimal point and is shown with a dot for the
        // thousands, a comma and two decimals: "1234.5" becomes "Bs 1.234,50". BOB has a symbol of
        // its own here; the USD row below shows the code instead.
        QTest::addRow("everything")
            << "{'title': 'V-000012', 'subtitle': 'María', 'badge': "
               "'Anulada', 'amount': '1234.5', 'url': "
               "'/dashboard/ventas/12'}"
            << "BOB"
            << QStringList{"V-000012", "María", "Anulada", "Bs 1.234,50", "/dashboard/ventas/12"};
        // An empty object still gives a row that can be shown and opened: the title becomes a dash
        // and the target the panel's start, while the other three parts are absent. The row with
        // nulls expects the same result, so a null counts like a key that is not there.
        QTest::addRow("missing keys") << "{}"
                                      << "BOB" << QStringList{"—", "-", "-", "-", "/dashboard"};
        QTest::addRow("numbers as text and another currency")
            << "{'title': 42, 'badge': 3, 'amount': 12.5}"
            << "USD" << QStringList{"42", "-", "3", "USD 12,50", "/dashboard"};
        QTest::addRow("nulls") << "{'title': null, 'subtitle': null, 'amount': null}"
                               << "BOB" << QStringList{"—", "-", "-", "-", "/dashboard"};
    }
    void hitRows() {
        QFETCH(QString, hit);
        QFETCH(QString, currency);
        QFETCH(QStringList, row);
        const global_search::HitRow shown = global_search::hitRow(support::parse(hit), currency);
        const QString none = QStringLiteral("-");
        // An absent part is written as "-" so that the row fits in a list of texts. This works
        // because no row of the table uses "-" as a real value; the title's own placeholder is the
        // longer dash.
        QCOMPARE((QStringList{shown.title, shown.subtitle.value_or(none),
                              shown.badge.value_or(none), shown.amount.value_or(none), shown.url}),
                 row);
    }

    // --- the search's own state ---------------------------------------------------------------

    void onlyTheLatestAnswerIsApplied() {
        global_search::GlobalSearchState state;
        // begin() trims the text, starts the loading and returns the number that the answer must
        // bring back to finish().
        const auto first = state.begin(QStringLiteral(" caf "));
        QVERIFY(first);
        QCOMPARE(state.query(), QStringLiteral("caf"));
        QVERIFY(state.loading());
        const auto second = state.begin(QStringLiteral("cho"));
        QVERIFY(second && *second != *first);
        // The first search was outdated by the second, so finish() refuses its answer and changes
        // nothing: no hits appear and the state goes on loading for the newer one.
        QVERIFY(!state.finish(*first, answered("{'hits': [{'type': 'product'}]}")));
        QVERIFY(state.hits().empty());
        QVERIFY(state.loading());
        // Two elements give two hits: the 7 is kept as an empty object and not dropped, so code
        // that reads keys from a hit can count on an object.
        QVERIFY(state.finish(*second, answered("{'hits': [{'type': 'sale'}, 7]}")));
        QVERIFY(!state.loading());
        QCOMPARE(state.hits().size(), std::size_t(2));
        // A non-object element is read as an empty object.
        QVERIFY(state.hits()[1].is_object());
    }

    // Starts a second search and leaves it unanswered, so there is a request under way when the
    // text shrinks to one letter.
    void aShortQueryClearsAndOutdatesTheSearch() {
        global_search::GlobalSearchState state;
        const auto first = state.begin(QStringLiteral("caf"));
        QVERIFY(state.finish(*first, answered("{'hits': [{'type': 'product'}]}")));
        const auto late = state.begin(QStringLiteral("cho"));
        // One letter is too short to search for, so no number comes back. The call still ends the
        // search under way and clears the hits; otherwise the answer to "cho" would fill the list
        // under a field that no longer says so.
        QCOMPARE(state.begin(QStringLiteral("c")), std::nullopt);
        QVERIFY(state.hits().empty());
        QVERIFY(!state.loading());
        QVERIFY(!state.failed());
        QVERIFY(!state.finish(*late, answered("{'hits': [{'type': 'product'}]}")));
        QVERIFY(state.hits().empty());
    }

    // Only a failed request sets the failed flag. A body of an unexpected shape counts as an
    // answer without hits, so the user is told that nothing matched and not that the search broke.
    void failuresAndOddAnswersLeaveNoHits_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("failed");
        QTest::addRow("failed") << false << "" << true;
        QTest::addRow("a list instead of an object") << true << "[{'type': 'product'}]" << false;
        QTest::addRow("hits is no list") << true << "{'hits': {'type': 'product'}}" << false;
    }
    void failuresAndOddAnswersLeaveNoHits() {
        QFETCH(bool, ok);
        QFETCH(QString, body);
        QFETCH(bool, failed);
        global_search::GlobalSearchState state;
        const auto first = state.begin(QStringLiteral("caf"));
        // Leaves a hit behind first, so that the empty list checked at the end is a real change
        // and not just the state a new object starts with.
        state.finish(*first, answered("{'hits': [{'type': 'product'}]}"));
        const auto second = state.begin(QStringLiteral("cafe"));
        // In the row "failed" the body is never parsed, because the conditional evaluates just the
        // branch it takes; its empty text is a filler.
        QVERIFY(state.finish(*second, ok ? answered(body)
                                         : Result<json::Value>::failure(QStringLiteral("x"))));
        QVERIFY(state.hits().empty());
        QCOMPARE(state.failed(), failed);
    }

    void messages_data() {
        QTest::addColumn<QString>("query");
        // The rows with an empty or one-letter query must keep outcome 0. For them begin() returns
        // no number, and the other outcomes dereference it.
        QTest::addColumn<int>("outcome"); // 0 none yet, 1 hits, 2 no hits, 3 failed
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        const QString intro = QStringLiteral(
            "Productos por nombre o código de barras, clientes por NIT o celular, ventas por "
            "comprobante, usuarios y sucursales.");
        QTest::addRow("empty") << "" << 0 << true << "Busca en toda la empresa" << intro;
        QTest::addRow("one letter") << "c" << 0 << true << "Busca en toda la empresa" << intro;
        // While a search runs there is no message, even though there are no hits yet. That keeps
        // "nothing matches" from flashing up between the keystroke and the answer.
        QTest::addRow("searching") << "caf" << 0 << true << ""
                                   << "";
        QTest::addRow("hits") << "caf" << 1 << true << ""
                              << "";
        QTest::addRow("no hits") << "caf" << 2 << true << "Nada coincide con «caf»"
                                 << "Prueba con otra palabra, el NIT o el código.";
        QTest::addRow("failed online") << "caf" << 3 << true << "No se pudo buscar"
                                       << "Intenta de nuevo en un momento.";
        QTest::addRow("failed offline") << "caf" << 3 << false << "Sin internet no se puede buscar"
                                        << "Las pantallas del menú sí se abren.";
    }
    void messages() {
        QFETCH(QString, query);
        QFETCH(int, outcome);
        QFETCH(bool, online);
        QFETCH(QString, title);
        QFETCH(QString, description);
        global_search::GlobalSearchState state;
        const auto request = state.begin(query);
        if (outcome == 1)
            state.finish(*request, answered("{'hits': [{'type': 'product'}]}"));
        else if (outcome == 2)
            state.finish(*request, answered("{'hits': []}"));
        else if (outcome == 3)
            state.finish(*request, Result<json::Value>::failure(QStringLiteral("x")));
        // Whether the device is online is passed in and not stored in the state, so the same
        // failed search can be explained in two ways. An absent message is compared as two empty
        // texts.
        const std::optional<Message> message = global_search::messageFor(state, online);
        QCOMPARE(message ? message->title : QString(), title);
        QCOMPARE(message ? message->description : QString(), description);
    }

    // --- the search on screen -----------------------------------------------------------------

    // The session's data reloaded unchanged leaves the results as they stand.
    void anUnchangedSessionKeepsTheResults() {
        Fixture fixture;
        QVERIFY(fixture.started);
        const View view = fixture.openWithHits();
        QVERIFY(view.search);
        // The QPointer turns null if the row is deleted, which is how the test notices a rebuild
        // that would put an identical row in its place. value(0) gives a null pointer for an empty
        // list, so the check below fails cleanly.
        QPointer<ListRow> hit = view.shown<ListRow>("searchHit").value(0);
        QVERIFY(hit);
        fixture.container->invalidate(session::tenantContextProvider);
        fixture.container->invalidate(session::currentCompanyProvider);
        // Both providers must have finished reloading before the row is checked; the events
        // processed afterwards give the search its chance to react to the new values.
        QTRY_VERIFY(!fixture.container->read(session::tenantContextProvider).isLoading());
        QTRY_VERIFY(!fixture.container->read(session::currentCompanyProvider).isLoading());
        QCoreApplication::processEvents();
        QVERIFY(hit);
        // Existing is not enough: a replaced row may linger hidden until it is deleted, so it must
        // also still be visible.
        QVERIFY(hit->isVisibleTo(view.search));
    }

    // The one test that types without Return, and so covers the field's own wait for a pause in
    // typing. "ca" and "b" come in separate calls but close together, and must end in a single
    // request for "cab".
    void typingQuicklySendsOneRequest() {
        Fixture fixture;
        QVERIFY(fixture.started);
        fixture.server->on("GET", "/search", echo);
        const View view = fixture.open();
        QVERIFY(view.search);
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // window is activated before the focus is awaited.
        fixture.window->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), view.box());
        QTest::keyClicks(view.box(), QStringLiteral("ca"));
        QTest::keyClicks(view.box(), QStringLiteral("b"));
        QTRY_COMPARE(view.hitTitles(), QStringList{"cab"});
        QCOMPARE(fixture.searches(), 1);
        // The whole query string is compared, so a parameter added to the request would show up
        // here.
        QCOMPARE(fixture.server->requests().last().query.toString(), QStringLiteral("q=cab"));
        QCOMPARE(view.groupTitles(), QStringList{"Productos"});
    }

    void aLateAnswerIsNeverShown_data() {
        // Each row says what follows "caf", whose answer the echo holds back for 300 ms. The hits
        // and the message must be those of the later text, whether or not that text starts a
        // search.
        QTest::addColumn<QString>("next");
        QTest::addColumn<QStringList>("hits");
        QTest::addColumn<QString>("message");
        QTest::addRow("a newer search") << "cho" << QStringList{"cho"} << "";
        QTest::addRow("the field cleared") << "" << QStringList{} << "Busca en toda la empresa";
        QTest::addRow("one letter left") << "c" << QStringList{} << "Busca en toda la empresa";
    }
    void aLateAnswerIsNeverShown() {
        QFETCH(QString, next);
        QFETCH(QStringList, hits);
        QFETCH(QString, message);
        Fixture fixture;
        QVERIFY(fixture.started);
        fixture.server->on("GET", "/search", echo);
        const View view = fixture.open();
        QVERIFY(view.search);
        view.enter(QStringLiteral("caf"));
        // The first request has to reach the server before the next text is entered, or there
        // would be no late answer to ignore.
        QTRY_COMPARE(fixture.searches(), 1);
        QVERIFY(view.search->searchState().loading());
        view.enter(next);
        // Two letters are the least that is searched for: "cho" adds a second request, while ""
        // and "c" leave it at one.
        const int expected = next.size() >= 2 ? 2 : 1;
        // Waiting for this many ended replies means the slow one is over too, so the checks below
        // run after it had its chance to overwrite the list.
        QTRY_COMPARE(fixture.finished, expected);
        QCoreApplication::processEvents();
        QCOMPARE(fixture.searches(), expected);
        QCOMPARE(view.hitTitles(), hits);
        QCOMPARE(view.message(), message);
        QVERIFY(!view.search->searchState().loading());
    }

    // Begins with a hit on screen, so it covers both halves: the old result disappears, and the
    // count of searches stays at the one that openWithHits() sent.
    void oneLetterSendsNothingAndClearsTheHits() {
        Fixture fixture;
        const View view = fixture.openWithHits();
        QCOMPARE(view.hitTitles(), QStringList{"cho"});
        view.enter(QStringLiteral("p"));
        QTRY_COMPARE(view.message(), QStringLiteral("Busca en toda la empresa"));
        QCOMPARE(fixture.searches(), 1);
        QCOMPARE(view.hitTitles(), QStringList{});
        // The pages still follow the one letter, under the heading of no search.
        QCOMPARE(view.screensTitle(), QStringLiteral("Ir a una pantalla"));
        // The same limit as for "p" in pageMatches(), here counted in visible rows.
        QCOMPARE(view.screenLabels().size(), 5);
    }

    void emptyQueryOffersTheFirstSixPages() {
        Fixture fixture;
        const View view = fixture.open();
        QVERIFY(view.search);
        QCOMPARE(view.message(), QStringLiteral("Busca en toda la empresa"));
        QCOMPARE(view.screensTitle(), QStringLiteral("Ir a una pantalla"));
        QCOMPARE(view.screenLabels(), (QStringList{"Panel", "Punto de venta", "Ventas",
                                                   "Pedidos en línea", "Cobros QR", "Descuentos"}));
        // Opening the search sends nothing by itself; the pages come from the tenant's menu and
        // need no server.
        QCOMPARE(fixture.searches(), 0);
    }

    void failuresShowTheirMessage_data() {
        // The two failures differ in the reply and in the reported connectivity: a 500 while
        // online, a dropped connection while disconnected.
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("message");
        QTest::addRow("the server failed") << true << false << "No se pudo buscar";
        QTest::addRow("no network") << false << true << "Sin internet no se puede buscar";
    }
    void failuresShowTheirMessage() {
        QFETCH(bool, online);
        QFETCH(bool, drop);
        QFETCH(QString, message);
        Fixture fixture;
        const View view = fixture.openWithHits();
        QCOMPARE(view.hitTitles(), QStringList{"cho"});
        // Set after the first search has succeeded, so the next request meets the failure while an
        // older hit is still on screen. That hit must go.
        fixture.server->on("GET", "/search",
                           drop ? Answer::dropped()
                                : Answer::json(500, support::parse("{'message': 'Caído'}")));
        // Pushed before the query is entered, so the new connectivity is already known when the
        // failure arrives.
        fixture.source->push(online ? Reachability::Online : Reachability::Disconnected);
        // This text matches two pages of the menu. They must stay on offer although the server
        // gave nothing, which is what the message for the offline case promises.
        view.enter(QStringLiteral("categ"));
        QTRY_COMPARE(view.message(), message);
        QCOMPARE(view.hitTitles(), QStringList{});
        QCOMPARE(view.screensTitle(), QStringLiteral("Ir a"));
        QCOMPARE(view.screenLabels(), (QStringList{"Categorías", "Reportes · Categorías"}));
    }

    void choosingAResultClosesAndMoves_data() {
        // The last column is the size of the router's stack afterwards. The search is opened over
        // one page, so 2 means that the result was pushed and 1 that it replaced the page.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("stack");
        QTest::addRow("a sale is pushed") << "searchHit"
                                          << "/dashboard/ventas/12" << 2;
        QTest::addRow("a page replaces") << "screenMatch"
                                         << "/dashboard/catalogo/categorias" << 1;
    }
    void choosingAResultClosesAndMoves() {
        QFETCH(QString, row);
        QFETCH(QString, location);
        QFETCH(int, stack);
        Fixture fixture;
        QVERIFY(fixture.started);
        fixture.server->on("GET", "/search",
                           Answer::json(200, support::parse("{'hits': [{'type': 'sale', 'title': "
                                                            "'V-000012', 'url': "
                                                            "'/dashboard/ventas/12'}]}")));
        fixture.app->go(QStringLiteral("/dashboard/clientes"));
        const View view = fixture.open();
        // The one query fills both lists: the server answers with the sale, and the menu matches
        // its pages. Either kind of row can then be clicked in the same view.
        view.enter(QStringLiteral("categ"));
        QTRY_COMPARE(view.hitTitles(), QStringList{"V-000012"});
        // The column holds the object name of the rows. The temporary byte array lives until the
        // end of the full expression, so the pointer is valid during the call.
        const auto rows = view.shown<ListRow>(row.toLatin1().constData());
        QVERIFY(!rows.isEmpty());
        QTest::mouseClick(rows.first(), Qt::LeftButton);
        // Checked straight after the click, without waiting: the move happens while the click is
        // handled. The layer may take longer to go, so its end is awaited below.
        QCOMPARE(fixture.app->location().toString(), location);
        QCOMPARE(fixture.app->stack().size(), qsizetype(stack));
        QTRY_VERIFY(!fixture.layer());
        // The task that opened the search ends with it, so a caller awaiting showGlobalSearch()
        // goes on after a choice. waysToClose() checks the same for closing without one.
        QVERIFY(fixture.opened->isReady());
    }

    void waysToClose_data() {
        // The close button is tested at a width of 390, because below 600 the search covers the
        // page and leaves no barrier to click beside it.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("how");
        QTest::addRow("Escape") << QSize(1280, 800) << "escape";
        QTest::addRow("a click beside the panel") << QSize(1280, 800) << "barrier";
        QTest::addRow("the close button of the full page") << QSize(390, 844) << "close";
    }
    void waysToClose() {
        QFETCH(QSize, size);
        QFETCH(QString, how);
        Fixture fixture(size);
        const View view = fixture.open();
        QVERIFY(view.search);
        GlobalSearchLayer* layer = fixture.layer();
        QCOMPARE(layer->isWide(), size.width() >= 600);
        // In the wide form the layer itself is something to click, so it has an accessible name
        // that says what the click does. In the narrow form the name is empty, and the close
        // button takes over that part.
        QCOMPARE(layer->accessibleName(),
                 layer->isWide() ? QStringLiteral("Cerrar el buscador") : QString());
        QCOMPARE(view.search->findChild<GlassCloseButton*>() != nullptr, !layer->isWide());
        // The click on the barrier lands 20 px from the left and bottom edges. In a window 1280
        // wide the panel begins at x = 320, so the point is well outside it.
        if (how == u"escape")
            QTest::keyClick(view.box(), Qt::Key_Escape);
        else if (how == u"barrier")
            QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(20, size.height() - 20));
        else
            QTest::mouseClick(view.search->findChild<GlassCloseButton*>(), Qt::LeftButton);
        QTRY_VERIFY(!fixture.layer());
        QVERIFY(fixture.opened->isReady());
        // Closing without a choice leaves the router alone: there is still the one page it started
        // with.
        QCOMPARE(fixture.app->stack().size(), qsizetype(1));
    }

    // Worked through: at 1280 x 1100 a tenth of the height is 110, so the limit of 96 wins, and
    // 640 centred in 1280 begins at 320. At 600 x 700 the tenth is 70, and margins of 16 on both
    // sides leave 568. The height of 0 in the rectangles is not compared.
    void wideFormIsAPanelNearTheTop_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("panel");
        // At most 640 wide, below the top by the smaller of 10 % and 96.
        QTest::addRow("large") << QSize(1280, 1100) << QRect(320, 96, 640, 0);
        QTest::addRow("just wide") << QSize(600, 700) << QRect(16, 70, 568, 0);
    }
    void wideFormIsAPanelNearTheTop() {
        QFETCH(QSize, size);
        QFETCH(QRect, panel);
        Fixture fixture(size);
        const View view = fixture.open();
        QVERIFY(view.search);
        const QRect geometry = view.search->geometry();
        QCOMPARE(geometry.topLeft(), panel.topLeft());
        QCOMPARE(geometry.width(), panel.width());
        // It shrinks to its content, within the larger of 72 % of the height and 320.
        QVERIFY(geometry.height() <= std::max(int(size.height() * 0.72), 320));
        // The height the content asks for, at the width the panel got, or the cap if that is
        // smaller. The cap is 792 for a height of 1100 and 504 for 700; the floor of 320 would
        // take over in windows lower than about 445.
        QCOMPARE(geometry.height(), std::min(view.search->naturalHeight(geometry.width()),
                                             std::max(int(size.height() * 0.72), 320)));
    }

    // --- opening it from the frame ------------------------------------------------------------

    void ctrlKOpensOneSearch_data() {
        // The shortcut works only while nothing lies over the frame: a sheet or a toast above it
        // keeps the search shut.
        QTest::addColumn<QString>("above");
        QTest::addColumn<bool>("opens");
        QTest::addRow("nothing above the frame") << "" << true;
        QTest::addRow("a sheet is open") << "sheet" << false;
        QTest::addRow("a toast is showing") << "toast" << false;
    }
    void ctrlKOpensOneSearch() {
        QFETCH(QString, above);
        QFETCH(bool, opens);
        // The handler this relies on is kept outside the fixture, so the test clears it in its
        // last line and the next one starts without it.
        global_search::install();
        Fixture fixture;
        // A text field stands in for the page, so the shortcut is pressed where a key could also
        // be taken as typing.
        auto* page = new QLineEdit;
        AppShell* shell = fixture.showFrame(page);
        QTRY_COMPARE(shell->showing(), AppShell::Showing::frame);
        QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
        page->setFocus();

        // Declared out here so that the sheet's task and the toast's host outlive the branches
        // that create them and still stand when the shortcut is pressed. They are destroyed before
        // the fixture, which was declared earlier.
        std::unique_ptr<QCoro::Task<std::optional<int>>> sheet;
        std::unique_ptr<NotifyHost> host;
        if (above == u"sheet") {
            sheet = std::make_unique<QCoro::Task<std::optional<int>>>(app_sheet::showAppSheet<int>(
                page, [] { return new SheetPanel(QStringLiteral("Elegir")); }));
            QTRY_VERIFY(layers::OverlayStack::anyOpenIn(page));
        } else if (above == u"toast") {
            host = std::make_unique<NotifyHost>();
            Notify::info(QStringLiteral("Guardado"));
            QTRY_VERIFY(Notify::isShowing());
        }

        // Sent to whatever has the focus at that moment, as a real key would be, and not to the
        // page directly: with a sheet open that may be a widget of the sheet.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
        QTRY_COMPARE(fixture.layer() != nullptr, opens);
        if (opens) {
            // The search is a layer like any other: a second Ctrl+K finds it open.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
            QCoreApplication::processEvents();
            QCOMPARE(fixture.window->findChildren<GlobalSearchLayer*>().size(), qsizetype(1));
            // The second shortcut must not end up as text in the field that now has the focus.
            QVERIFY(fixture.layer()->search()->field()->box()->text().isEmpty());
        }
        app_shell::setSearchHandler({});
    }

    // --- the keyboard -------------------------------------------------------------------------

    // Down goes from the field into the results and on through the hits, Up back up to the
    // field; Tab and Shift+Tab go round the same controls. No key leaves the search.
    void theKeysWalkTheResults_data() {
        // The wide form has three stops for Tab: the field and the two hits. So three Tabs come
        // back to the field, and Shift+Tab from the field reaches the last hit. The narrow form
        // has the close button as well, and Shift+Tab lands there. Unlike Tab, the arrows stop at
        // both ends.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focused");
        const int down = Qt::Key_Down, up = Qt::Key_Up, tab = Qt::Key_Tab;
        const int back = Qt::Key_Backtab;
        const QSize wide(1280, 800), narrow(390, 844);
        const QString field = QStringLiteral("Buscar producto, cliente, venta…");
        QTest::addRow("opened: the field") << wide << QList<int>{} << field;
        QTest::addRow("Down: the first hit") << wide << QList<int>{down} << "Chocolate";
        QTest::addRow("Down twice: the next group")
            << wide << QList<int>{down, down} << "Rodrigo Choque";
        QTest::addRow("Down stops at the last result")
            << wide << QList<int>{down, down, down} << "Rodrigo Choque";
        QTest::addRow("Down, Up") << wide << QList<int>{down, down, up} << "Chocolate";
        QTest::addRow("Up from the first hit: the field") << wide << QList<int>{down, up} << field;
        QTest::addRow("Up in the field stays") << wide << QList<int>{up} << field;
        QTest::addRow("Tab") << wide << QList<int>{tab} << "Chocolate";
        QTest::addRow("Tab round") << wide << QList<int>{tab, tab, tab} << field;
        QTest::addRow("Shift+Tab: the last hit") << wide << QList<int>{back} << "Rodrigo Choque";
        QTest::addRow("narrow: Down") << narrow << QList<int>{down} << "Chocolate";
        QTest::addRow("narrow: Shift+Tab, the close button")
            << narrow << QList<int>{back} << "Cerrar";
    }
    void theKeysWalkTheResults() {
        QFETCH(QSize, size);
        QFETCH(QList<int>, keys);
        QFETCH(QString, focused);
        Fixture fixture(size);
        QVERIFY(fixture.started);
        // Key presses follow the focus, which exists only in an active window, so that is settled
        // before the search opens.
        QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
        fixture.server->on("GET", "/search", keyboardHits());
        const View view = fixture.open();
        QVERIFY(view.search);
        QTRY_COMPARE(QApplication::focusWidget(), view.box());
        view.enter(QStringLiteral("cho"));
        QTRY_COMPARE(view.hitTitles(), (QStringList{"Chocolate", "Rodrigo Choque"}));
        // Backtab is sent together with Shift, because that is how the key combination arrives
        // from a keyboard.
        for (int key : keys)
            support::press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(support::focused(), focused);
        // The window holds more than the search, so the name alone would not prove that the focus
        // stayed inside the layer.
        QVERIFY(fixture.layer()->isAncestorOf(QApplication::focusWidget()));
        // The ring is on a hit the keys reached; the field shows its own focus.
        if (QApplication::focusWidget() != view.box())
            QVERIFY(support::showsRing(QApplication::focusWidget()));
    }

    // Enter (or Space) on a hit opens it, as a click does.
    void theKeysOpenTheFocusedHit_data() {
        // The first column is the number of Down presses from the field: one reaches the product,
        // two the customer. The rows also cover the two keys and the two kinds of move, the list
        // leaving one page on the stack and the record making it two.
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("stack");
        QTest::addRow("Return on a product: the list replaces the page")
            << 1 << int(Qt::Key_Return) << "/dashboard/catalogo?q=Chocolate" << 1;
        QTest::addRow("Space on a customer: the record is pushed")
            << 2 << int(Qt::Key_Space) << "/dashboard/clientes/7" << 2;
    }
    void theKeysOpenTheFocusedHit() {
        QFETCH(int, downs);
        QFETCH(int, key);
        QFETCH(QString, location);
        QFETCH(int, stack);
        Fixture fixture;
        QVERIFY(fixture.started);
        QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
        fixture.server->on("GET", "/search", keyboardHits());
        // Puts a known page under the search, so the size of the stack tells a push from a
        // replacement.
        fixture.app->go(QStringLiteral("/dashboard/clientes"));
        const View view = fixture.open();
        QTRY_COMPARE(QApplication::focusWidget(), view.box());
        view.enter(QStringLiteral("cho"));
        QTRY_COMPARE(view.hitTitles().size(), qsizetype(2));
        for (int i = 0; i < downs; ++i)
            support::press(Qt::Key_Down);
        support::press(key);
        QCOMPARE(fixture.app->location().toString(), location);
        QCOMPARE(fixture.app->stack().size(), qsizetype(stack));
        QTRY_VERIFY(!fixture.layer());
    }

    // Opened from the frame's "Buscar" with Enter, closed with Escape from a hit: the focus
    // (and its ring) is back on "Buscar".
    void escapeGivesTheFocusBackToWhereItWas() {
        global_search::install();
        Fixture fixture;
        QVERIFY(fixture.started);
        fixture.server->on("GET", "/search", keyboardHits());
        AppShell* shell = fixture.showFrame(new QLineEdit);
        QTRY_COMPARE(shell->showing(), AppShell::Showing::frame);
        QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
        // Found by its object name. The wait covers a frame that is still laying itself out, since
        // a hidden button could not take the focus.
        auto* button = shell->findChild<QWidget*>(QStringLiteral("searchButton"));
        QTRY_VERIFY(button && button->isVisible());
        // The reason matters: it marks the focus as reached by keyboard, which is the case where
        // the ring is expected again at the end.
        button->setFocus(Qt::TabFocusReason);
        support::press(Qt::Key_Return);
        QTRY_VERIFY(fixture.layer());
        // The search was opened by the frame and not through open(), so the View is put together
        // by hand and the fixture's task stays empty.
        const View view{fixture.layer()->search()};
        QTRY_COMPARE(QApplication::focusWidget(), view.box());
        view.enter(QStringLiteral("cho"));
        QTRY_COMPARE(view.hitTitles().size(), qsizetype(2));
        // Moves away from the field first, so that Escape is pressed on a hit; waysToClose()
        // covers it from the field.
        support::press(Qt::Key_Down);
        QCOMPARE(support::focused(), QStringLiteral("Chocolate"));
        support::press(Qt::Key_Escape);
        QTRY_VERIFY(!fixture.layer());
        QCOMPARE(QApplication::focusWidget(), button);
        QVERIFY(support::showsRing(button));
        app_shell::setSearchHandler({});
    }

    // --- pictures -----------------------------------------------------------------------------

    void gallery_data() {
        // The row's tag becomes part of the file name, so "wide-light" ends up as
        // search-wide-light.png; renaming a row renames its picture. The row with "zzz" gets no
        // hits and so shows the message for that case.
        QTest::addColumn<theme::Brightness>("brightness");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("query");
        QTest::addRow("wide-light") << theme::Brightness::light << QSize(1280, 800) << "ca";
        QTest::addRow("wide-dark") << theme::Brightness::dark << QSize(1280, 800) << "ca";
        QTest::addRow("wide-empty-light") << theme::Brightness::light << QSize(1280, 800) << "";
        QTest::addRow("narrow-light") << theme::Brightness::light << QSize(390, 844) << "ca";
        QTest::addRow("narrow-dark") << theme::Brightness::dark << QSize(390, 844) << "zzz";
    }
    void gallery() {
        QFETCH(theme::Brightness, brightness);
        QFETCH(QSize, size);
        QFETCH(QString, query);
        // Applied before the fixture is built, so the widgets are created in the theme of the
        // picture.
        theme::applyTheme(theme::appTheme(brightness));
        const QString folder = support::galleryFolder();
        QVERIFY(QDir().mkpath(folder));
        Fixture fixture(size);
        QVERIFY(fixture.started);
        // Any query other than "ca" gets an empty list. The hits for "ca" cover five types and
        // leave out different keys, so one picture shows rows with and without a subtitle, badge
        // or amount.
        fixture.server->on("GET", "/search", [](const support::RecordedRequest& request) {
            if (request.query.queryItemValue(QStringLiteral("q")) != u"ca")
                return Answer::json(200, support::parse("{'hits': []}"));
            return Answer::json(
                200, support::parse(
                         "{'hits': [{'type': 'product', 'title': 'Café en grano Caranavi 500 g', "
                         "'subtitle': 'CAF-500 · Yungas Altos', 'amount': '45.00', 'url': "
                         "'/dashboard/catalogo?q=Caf%C3%A9'}, {'type': 'product', 'title': "
                         "'Canasta de regalo', 'subtitle': 'CAN-REG', 'amount': '120.00'}, "
                         "{'type': 'customer', 'title': 'Carla Mamani', 'subtitle': 'CI 4567891 · "
                         "70123456', 'url': '/dashboard/clientes/2'}, {'type': 'sale', 'title': "
                         "'V-000003', 'subtitle': 'Carla Mamani · Sucursal Centro', 'badge': "
                         "'Anulada', 'amount': '1250.5', 'url': '/dashboard/ventas/3'}, {'type': "
                         "'member', 'title': 'Carla Vargas', 'subtitle': '@dueno', 'badge': "
                         "'Propietario'}, {'type': 'branch', 'title': 'Local Sopocachi', "
                         "'subtitle': 'Av. 20 de Octubre 2020, La Paz', 'badge': 'Principal'}]}"));
        });
        AppShell* shell = fixture.showFrame(samplePage());
        QTRY_COMPARE(shell->showing(), AppShell::Showing::frame);
        QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
        const View view = fixture.open();
        QVERIFY(view.search);
        // An empty query sends no request, so waiting for a finished reply would run into the
        // timeout.
        if (!query.isEmpty()) {
            view.enter(query);
            // A slow machine may pause between keys long enough to search a part of the text
            // first: what counts is the whole text's answer.
            const auto& state = view.search->searchState();
            // Three conditions together: a reply has ended, the state stands at the full text, and
            // nothing is under way. A reply to part of the text would meet the first alone. The
            // long timeout leaves room for a slow machine.
            QTRY_VERIFY_WITH_TIMEOUT(
                fixture.finished >= 1 && state.query() == query && !state.loading(), 15000);
        }
        QCoreApplication::processEvents();
        // The grab renders the widgets into an image, search and dimmed page together. save()
        // returns false if the file cannot be written, which fails the test.
        QVERIFY(fixture.window->grab().save(
            folder +
            QStringLiteral("/search-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
        // Back to the light theme that initTestCase() set, so the next row or test does not
        // inherit the dark one.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so the generated moc
// code has to be included after it, as the line below does.
TENDAL_TEST_MAIN(TestGlobalSearch)
#include "tst_global_search.moc"
