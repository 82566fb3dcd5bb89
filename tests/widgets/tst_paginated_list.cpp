/*
 * Runs a PaginatedList against a fake server and checks when it asks for pages, what its end row
 * shows and how it starts over. script() sets how a route answers and makeList() puts a list in a
 * window with fetchRows as its loader, so a request goes through the ApiClient to the server and
 * comes back as a page of rows. The loader notes its calls and answers in a shared Probe, which
 * the cases read. init() makes the server, session and client anew for each case, and a case calls
 * script() before makeList(), because the list asks for page 1 as soon as it is made.
 */
#include "core/json/field_readers.h"
#include "platform/memory_secure_store.h"
#include "services/api/api_client.h"
#include "style/theme/theme.h"
#include "support/await_task.h"
#include "support/fake_server.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/empty_state.h"
#include "widgets/feedback/error_view.h"
#include "widgets/feedback/loading_view.h"
#include "widgets/lists/paginated_list.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <set>

using support::Answer;
using support::RecordedRequest;
using EndRow = PaginatedListBase::EndRow;

namespace {

struct Row {
    QString name;
    static Row fromJson(const json::Value& object) { return {fields::text(object, "name", "—")}; }
};

// How the fake server pages its rows.
struct Script {
    // The defaults give 3 pages of 20, so 60 rows in all.
    int pageCount = 3;
    int pageSize = 20;
    bool honestPage = true; // false: every answer claims to be page 1
    std::set<int> failOnce; // pages whose first request fails with 500
    // A delay keeps a request on its way long enough for a case to change or destroy the list in
    // the meantime.
    int delayMs = 0;
};

// The pages the list's loader was asked for and the answers it got, in order.
struct Probe {
    // Filled before the request is sent, while `answered` is filled after the reply. A request
    // that fails with an exception therefore appears only here.
    QList<int> asked;
    QStringList answered;
};

// The path and the probe are taken by value, so the coroutine keeps its own copies while it is
// paused and can finish after the list is gone. `api` is a bare pointer: the client has to outlive
// the request.
QCoro::Task<Paginated<Row>> fetchRows(ApiClient* api, QString path, int page,
                                      std::shared_ptr<Probe> probe) {
    probe->asked << page;
    // The limit is fixed. The scripted server ignores it and sends the script's pageSize rows.
    const json::Value query = {{"page", page}, {"limit", 20}};
    const json::Value body = co_await api->get(path, query);
    probe->answered << QStringLiteral("%1#%2").arg(path).arg(page);
    co_return Paginated<Row>::fromJson(body, Row::fromJson);
}

// Painted rows with a subtitle, about as tall as a tile.
ItemLook rowLook(const Row& row) {
    return {.title = row.name, .subtitle = QStringLiteral("Fila")};
}

QString titleOf(QWidget* view) {
    auto* title = view ? view->findChild<TextBlock*>(QStringLiteral("messageTitle")) : nullptr;
    return title ? title->text() : QString();
}

// Handles what is ready now and does not wait for replies still on their way. Several passes are
// made because one follow-up can set off another.
void settle() {
    // The list's own follow-ups (the fill check) run from zero-time timers.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestPaginatedList : public QObject {
    Q_OBJECT
    std::unique_ptr<support::FakeServer> server;
    std::shared_ptr<MemorySecureStore> store;
    std::shared_ptr<SessionHolder> holder;
    std::unique_ptr<ApiClient> client;
    std::shared_ptr<Probe> probe;
    // Shared with the loader, which reads it at each call, so a case can point an existing list to
    // another route.
    std::shared_ptr<QString> path;
    std::unique_ptr<QWidget> window;
    // The window owns the list. The pointer turns null when the list is destroyed.
    QPointer<PaginatedList<Row>> list;

    // Sets the answers for a route; calling it again for the same route puts new ones in place of
    // the old.
    void script(const QString& route, Script s) {
        // Held by a shared pointer because the handler has to remember between requests which
        // pages have failed. Each script() call starts with an empty set.
        auto failed = std::make_shared<std::set<int>>();
        server->on("GET", route, [route, s, failed](const RecordedRequest& request) {
            const int page = request.query.queryItemValue("page").toInt();
            // With failOnce {2}, the first request for page 2 is noted and answered with 500; the
            // second finds the note and gets its rows.
            if (s.failOnce.count(page) && !failed->count(page)) {
                failed->insert(page);
                return Answer::json(500, {{"message", "Se cortó la lista."}});
            }
            json::Value rows = json::Value::array();
            for (int i = 1; i <= s.pageSize; ++i)
                rows.push_back(
                    {{"name",
                      QStringLiteral("%1 %2-%3").arg(route).arg(page).arg(i).toStdString()}});
            // Each row is named after its route, page and place, so the first row of page 2 is
            // "/rows 2-1" and a test can tell where a row came from. With a pageSize of 0 the data
            // and the total are empty while pageCount stands.
            Answer answer = Answer::json(200, {{"data", rows},
                                               {"total", s.pageCount * s.pageSize},
                                               {"page", s.honestPage ? page : 1},
                                               {"pageCount", s.pageCount}});
            answer.delayMs = s.delayMs;
            return answer;
        });
    }

    // A window of the given size holding only the list, shown.
    void makeList(QSize size, QWidget* header = nullptr, const QString& emptyText = {}) {
        ApiClient* api = client.get();
        // The loader holds its own references to the path and the probe, so they stay alive with
        // it. The client is captured as a bare pointer, which is why cleanup() destroys the window
        // first.
        auto fetch = [api, p = path, pr = probe](int page) { return fetchRows(api, *p, page, pr); };
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        list = new PaginatedList<Row>({.fetchPage = fetch,
                                       .itemPresenter = rowLook,
                                       .header = header,
                                       .emptyText = emptyText,
                                       .key = *path});
        column->addWidget(list);
        window->resize(size);
        window->show();
    }

    // Waits for the first page and a scroll range.
    bool firstPageShown() {
        // Rows may be in the list before it is laid out, and until then the scroll bar has no
        // range. Scrolling at that point would go nowhere, so both are waited for.
        if (!QTest::qWaitFor([this] { return list->itemCount() > 0 && !list->isLoading(); }))
            return false;
        return QTest::qWaitFor([this] { return list->verticalScrollBar()->maximum() > 0; });
    }

    // A distance of 0 is the very end. The bar reports only changes, so setting the value it
    // already has sets nothing off.
    void scrollToEndMinus(int distance) {
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(bar->maximum() - distance);
    }

    QStringList names() const {
        QStringList result;
        for (const Row& row : list->items())
            result << row.name;
        return result;
    }

private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    void init() {
        server = std::make_unique<support::FakeServer>();
        // If this check fails, Qt Test leaves out the test function itself.
        QVERIFY(server->start());
        store = std::make_shared<MemorySecureStore>();
        // The session is read from the store by load(), so the entries have to be in place first.
        store->entries[SessionHolder::accessTokenKey] = "access";
        store->entries[SessionHolder::refreshTokenKey] = "refresh";
        store->entries[SessionHolder::companyIdKey] = "3";
        AWAIT(loaded, SessionHolder::load(store));
        holder = loaded;
        ApiClient::Options options;
        options.baseUrl = server->baseUrl().toString();
        client = std::make_unique<ApiClient>(
            holder, [] {}, options);
        probe = std::make_shared<Probe>();
        path = std::make_shared<QString>(QStringLiteral("/rows"));
    }

    // The order matters: the window holds the list, whose loader points to the client, so it goes
    // before the client, and the server goes last. The probe, path and store are replaced by the
    // next init().
    void cleanup() {
        window.reset();
        client.reset();
        holder.reset();
        server.reset();
    }

    // The next page is asked for when less than 400 is left below the viewport: 399 asks and 400
    // does not.
    void asksForTheNextPageNearTheEnd_data() {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("asks");
        QTest::newRow("at the end") << 0 << true;
        QTest::newRow("just inside 400") << 399 << true;
        QTest::newRow("exactly 400") << 400 << false;
        QTest::newRow("far from it") << 900 << false;
    }
    void asksForTheNextPageNearTheEnd() {
        QFETCH(int, distance);
        QFETCH(bool, asks);
        script("/rows", {});
        makeList({390, 500});
        QVERIFY(firstPageShown());
        QCOMPARE(list->page(), qint64(1));
        // The bar cannot go below 0, so with a shorter range the distance of 900 would not be
        // reached and the row would test another distance.
        QVERIFY(list->verticalScrollBar()->maximum() > 900);

        scrollToEndMinus(distance);
        if (!asks) {
            settle();
            QCOMPARE(probe->asked, QList<int>({1}));
            return;
        }
        QTRY_COMPARE(list->itemCount(), 40);
        QCOMPARE(probe->asked, QList<int>({1, 2}));
        const auto requests = server->requestsTo("GET", "/rows");
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[1].query.queryItemValue("page"), QStringLiteral("2"));
        QCOMPARE(requests[1].query.queryItemValue("limit"), QStringLiteral("20"));
        // Index 20 is the first row after the 20 of page 1, so the new rows were added at the end.
        QCOMPARE(names().at(20), QStringLiteral("/rows 2-1"));
        QCOMPARE(list->page(), qint64(2));
    }

    // Repeated scrolling asks each page once and nothing past the last one.
    void asksForEachPageOnce_data() {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QList<int>>("asked");
        QTest::newRow("one page") << 1 << QList<int>{1};
        QTest::newRow("two pages") << 2 << QList<int>{1, 2};
    }
    void asksForEachPageOnce() {
        QFETCH(int, pageCount);
        QFETCH(QList<int>, asked);
        script("/rows", {.pageCount = pageCount});
        makeList({390, 600});
        QVERIFY(firstPageShown());

        // Fast scrolling while the next page is on the way.
        scrollToEndMinus(0);
        // Moving away from the end and back makes the bar report each step, so the list is
        // prompted several times during one load.
        scrollToEndMinus(50);
        scrollToEndMinus(0);
        QTRY_VERIFY(!list->isLoading());
        QTRY_COMPARE(list->itemCount(), 20 * pageCount);
        // The distances 0, 10 and 20 all lie inside the 400 that trigger a request, so a list that
        // had pages left would ask here.
        for (int i = 0; i < 3; ++i) {
            scrollToEndMinus(10 * i);
            settle();
        }
        QCOMPARE(probe->asked, asked);
        // The server's own count confirms the probe: no request went out twice.
        QCOMPARE(server->count("GET", "/rows"), int(asked.size()));
        QCOMPARE(list->endRow(), EndRow::end);
    }

    // A first page too short to scroll gets the next ones asked for by themselves, until the
    // viewport is filled or the pages end.
    void fillsATallWindow_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<bool>("honestPage");
        QTest::addColumn<QList<int>>("asked");
        // Even 15 rows do not fill this window, so the page count is what ends the asking.
        QTest::newRow("tall window, all pages") << 2000 << 5 << true << QList<int>{1, 2, 3};
        // 8 rows leave room in the viewport and 16 do not, so page 3 is not asked for.
        QTest::newRow("tall window, filled after two") << 1000 << 8 << true << QList<int>{1, 2};
        QTest::newRow("short window") << 600 << 20 << true << QList<int>{1};
        // Each answer claims to be page 1, so the page number never advances. The list stops after
        // the second request, where asking on until the window is full or the count is reached
        // could go on without end.
        QTest::newRow("a server stuck on page 1") << 2000 << 5 << false << QList<int>{1, 2};
    }
    void fillsATallWindow() {
        QFETCH(int, height);
        QFETCH(int, pageSize);
        QFETCH(bool, honestPage);
        QFETCH(QList<int>, asked);
        script("/rows", {.pageCount = 3, .pageSize = pageSize, .honestPage = honestPage});
        makeList({1280, height});

        // Waits for answers and not just for calls, so that the fill check has the last page to
        // work with. settle() then gives it the chance to ask once too often.
        QTRY_COMPARE(probe->answered.size(), asked.size());
        QTRY_VERIFY(!list->isLoading());
        settle();
        QCOMPARE(probe->asked, asked);
        // With the stuck server this is 5 * 2 = 10: the rows of the second answer are still added.
        QCOMPARE(list->itemCount(), pageSize * int(asked.size()));
    }

    void newKeyStartsOver() {
        // Slow enough for the key to change before page 1 of this route is answered.
        script("/a", {.delayMs = 150});
        script("/b", {});
        *path = QStringLiteral("/a");
        makeList({390, 600});
        QCOMPARE(probe->asked, QList<int>({1}));

        // A key equal to the present one keeps the list.
        list->setKey(QStringLiteral("/a"));
        QCOMPARE(probe->asked, QList<int>({1}));

        // A new key while page 1 of the old one is on the way: the old answer is dropped.
        *path = QStringLiteral("/b");
        // The path has to change before the key, because setKey() calls the loader at once and the
        // loader reads the path then.
        list->setKey(QStringLiteral("/b"));
        QCOMPARE(probe->asked, QList<int>({1, 1}));
        QTRY_COMPARE(list->itemCount(), 20);
        QCOMPARE(names().first(), QStringLiteral("/b 1-1"));
        // Waits until the old answer has really arrived; without that, the checks below would pass
        // just because it was still on its way.
        QTRY_VERIFY(probe->answered.contains(QStringLiteral("/a#1")));
        settle();
        QCOMPARE(list->itemCount(), 20);
        QCOMPARE(names().first(), QStringLiteral("/b 1-1"));

        // Further pages of /b, then a new key: empty at once, page 1 again, back at the top.
        QVERIFY(firstPageShown());
        scrollToEndMinus(0);
        QTRY_COMPARE(list->itemCount(), 40);
        *path = QStringLiteral("/a");
        list->setKey(QStringLiteral("/a"));
        QCOMPARE(list->itemCount(), 0);
        QCOMPARE(list->endRow(), EndRow::loading);
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        QTRY_COMPARE(list->itemCount(), 20);
        // In order: page 1 of /a, page 1 of /b, page 2 of /b and page 1 of /a again.
        QCOMPARE(probe->asked, QList<int>({1, 1, 2, 1}));
        QCOMPARE(names().first(), QStringLiteral("/a 1-1"));
        QCOMPARE(list->page(), qint64(1));
    }

    void laterPageFailureShowsInTheEndRow() {
        script("/rows", {.pageCount = 3, .failOnce = {2}});
        makeList({390, 600});
        QVERIFY(firstPageShown());
        scrollToEndMinus(0);
        QTRY_COMPARE(list->endRow(), EndRow::pageError);
        QCOMPARE(list->itemCount(), 20);
        // The page number does not move on a failure, so the retry asks for page 2 again and not
        // for page 3.
        QCOMPARE(list->page(), qint64(1));
        QWidget* row = list->endRowWidget();
        auto* text = row->findChild<TextBlock*>(QStringLiteral("pageErrorText"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Se cortó la lista."));
        // The rows already loaded stay usable: the failure shows only in the end row, not as a
        // full error view.
        QVERIFY(!list->findChild<ErrorView*>());

        auto* retry = row->findChild<QPushButton*>(QStringLiteral("pageRetryButton"));
        QVERIFY(retry);
        QCOMPARE(retry->text(), QStringLiteral("Reintentar"));
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(list->endRow(), EndRow::loading);
        QTRY_COMPARE(list->itemCount(), 40);
        QCOMPARE(probe->asked, QList<int>({1, 2, 2}));
        // 40 of 60 rows are loaded here, so this state does not say that the last page was
        // reached, only that nothing is loading and nothing has failed.
        QCOMPARE(list->endRow(), EndRow::end);
        QVERIFY(!list->error());

        // Scrolling goes on after the recovered page.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 2000);
        scrollToEndMinus(0);
        QTRY_COMPARE(list->itemCount(), 60);
        QCOMPARE(probe->asked, QList<int>({1, 2, 2, 3}));
    }

    void firstPageFailureShowsTheErrorView_data() {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("title");
        QTest::newRow("server error") << false << QStringLiteral("No se pudo cargar");
        QTest::newRow("no answer") << true << QStringLiteral("Sin conexión");
    }
    void firstPageFailureShowsTheErrorView() {
        QFETCH(bool, offline);
        QFETCH(QString, title);
        // The client repeats a dropped request by itself, so the whole route drops until retry.
        server->on("GET", "/rows",
                   offline ? Answer::dropped()
                           : Answer::json(500, {{"message", "Se cortó la lista."}}));
        auto* header = new QLabel(QStringLiteral("Cabecera"));
        header->setObjectName(QStringLiteral("header"));
        makeList({390, 600}, header);

        QTRY_COMPARE(list->endRow(), EndRow::firstPageError);
        auto* view = qobject_cast<ErrorView*>(list->endRowWidget());
        QVERIFY(view);
        QCOMPARE(titleOf(view), title);
        QVERIFY(header->isVisible());
        // The header keeps its place above the error and is not replaced by it.
        QVERIFY(header->geometry().bottom() < view->geometry().top());

        auto* retry = view->findChild<QPushButton*>(QStringLiteral("retryButton"));
        QVERIFY(retry);
        // The route is mended only now, before the click, so the error view above cannot vanish
        // through an earlier success.
        script("/rows", {});
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(list->endRow(), EndRow::loading);
        QTRY_COMPARE(list->itemCount(), 20);
        // The probe counts calls of the loader. Repeats that the client makes by itself for a
        // dropped request happen below it, so both table rows give one call for the failure and
        // one for the retry.
        QCOMPARE(probe->asked, QList<int>({1, 1}));
        QCOMPARE(list->endRow(), EndRow::end);
    }

    void emptyFirstPageShowsTheEmptyText() {
        script("/rows", {.pageCount = 1, .pageSize = 0});
        auto* header = new QLabel(QStringLiteral("Cabecera"));
        makeList({390, 600}, header, QStringLiteral("Ningún producto coincide."));
        // Before the answer the list must not claim to be empty.
        QCOMPARE(list->endRow(), EndRow::loading);

        QTRY_COMPARE(list->endRow(), EndRow::empty);
        auto* empty = qobject_cast<EmptyState*>(list->endRowWidget());
        QVERIFY(empty);
        QCOMPARE(empty->messageBlock()->text(), QStringLiteral("Ningún producto coincide."));
        QVERIFY(header->isVisible());
        settle();
        // Looks at visibility, since a hidden loading view may remain among the children.
        for (auto* loading : list->findChildren<LoadingView*>())
            QVERIFY(!loading->isVisible());

        list->setEmptyText(QStringLiteral("Todavía no hay gastos."));
        // The same widget takes the new text, and the probe shows that no page was asked for
        // again.
        QCOMPARE(empty->messageBlock()->text(), QStringLiteral("Todavía no hay gastos."));
        QCOMPARE(probe->asked, QList<int>({1}));
    }

    void refreshStartsOverFromPageOne() {
        script("/rows", {});
        makeList({390, 600});
        QVERIFY(firstPageShown());
        scrollToEndMinus(0);
        QTRY_COMPARE(list->itemCount(), 40);

        // A pull starts at the top.
        list->verticalScrollBar()->setValue(0);
        QAction* refresh = list->refreshAction();
        QCOMPARE(refresh->text(), QStringLiteral("Actualizar"));
        QVERIFY(refresh->shortcuts().contains(QKeySequence(Qt::Key_F5)));
        refresh->trigger();
        // The rows stay on screen until page 1 answers.
        QVERIFY(list->isRefreshing());
        QVERIFY(list->isLoading());
        // Unlike a new key, which empties the list at once, a refresh keeps all 40 rows for now.
        QCOMPARE(list->itemCount(), 40);
        QTRY_VERIFY(!list->isRefreshing());
        // Page 1 replaces the 40 rows instead of being added to them.
        QCOMPARE(list->itemCount(), 20);
        QCOMPARE(probe->asked, QList<int>({1, 2, 1}));
        QCOMPARE(list->page(), qint64(1));

        // A refresh while a page loads does nothing and shows no indicator.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
        scrollToEndMinus(0);
        QVERIFY(list->isLoading());
        refresh->trigger();
        QVERIFY(!list->isRefreshing());
        QTRY_COMPARE(list->itemCount(), 40);
        // The last 2 comes from scrolling. The refresh triggered during that load added no second
        // 1 behind it.
        QCOMPARE(probe->asked, QList<int>({1, 2, 1, 2}));
    }

    void refreshAnswersTheKeyboardInsideTheList() {
        script("/rows", {});
        auto* header = new QLineEdit;
        makeList({390, 600}, header);
        QVERIFY(firstPageShown());
        window->activateWindow();
        // Shortcuts work only in an active window, so the key press must wait for it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        header->setFocus();
        // The key goes to a text box inside the list, not to the list itself, so the refresh
        // shortcut has to cover the list's children as well.
        QTest::keyClick(header, Qt::Key_F5);
        QTRY_COMPARE(probe->asked, QList<int>({1, 1}));
        QTRY_VERIFY(!list->isLoading());
    }

    // The loader's answer may come after the list is gone.
    void answerAfterTheListIsGoneIsIgnored() {
        script("/rows", {.delayMs = 100});
        makeList({390, 600});
        QCOMPARE(probe->asked, QList<int>({1}));
        window.reset();
        // The list is destroyed together with its window while its request is still out.
        QVERIFY(!list);
        // The loader finishes all the same, with its own path and probe and with the client that
        // is still alive.
        QTRY_COMPARE(probe->answered.size(), 1);
        // Lets anything the late answer may have set off run now, inside the case, where a use of
        // the destroyed list would show.
        settle();
    }
};

TENDAL_TEST_MAIN(TestPaginatedList)
#include "tst_paginated_list.moc"
