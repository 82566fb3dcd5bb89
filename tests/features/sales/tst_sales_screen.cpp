/*
 * Checks the sales list at two levels: plain functions that turn a route's query into filters, a
 * page request, tile texts and empty texts, and a whole SalesScreen run against a fake server. The
 * screen tests go through open(), which starts a new AccountWorld, sets the answer for GET /sales
 * and then puts the screen on the page. From there they drive the widgets with mouse and keys, and
 * read the outcome from the requests the server recorded and from the list's item count. The world
 * is shared by the test functions, so it must be dropped before the next one starts.
 */
#include "features/sales/sales_screen.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/inputs/search_field.h"
#include "widgets/layers/layer.h"
#include "widgets/lists/item_look.h"
#include "widgets/lists/item_view.h"
#include "widgets/lists/paginated_list.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

using fixtures::AccountWorld;

namespace {

// Decodes a query text into the map a route would hand the screen. A key given twice keeps its
// last value, because insert() replaces, and an empty text gives an empty map.
QMap<QString, QString> queryOf(const QString& text) {
    QMap<QString, QString> values;
    const QUrlQuery query(text);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        values.insert(key, value);
    return values;
}

// The total travels as a decimal string such as "1250.5", not as a JSON number. The issue time is
// the same for all sales, so it can't serve to tell them apart or to order them.
json::Value saleJson(int id, const char* code, const char* status, const char* term,
                     const char* method, const char* total, const char* customer) {
    json::Value sale = json::Value::object();
    sale["id"] = id;
    sale["code"] = code;
    sale["status"] = status;
    sale["payment_term"] = term;
    sale["payment_method"] = method;
    sale["total"] = total;
    sale["issued_at"] = "2026-12-30T14:05:00-04:00";
    sale["customer"] = json::Value::object();
    sale["customer"]["name"] = customer;
    return sale;
}

// The total is the size of the vector given, not of a larger set behind it. With the five demo
// sales and the defaults the answer says total 5, page 1 of 1, so no second page is announced.
json::Value pageOf(const std::vector<json::Value>& sales, int page = 1, int pageCount = 1) {
    json::Value answer = json::Value::object();
    answer["data"] = json::Value::array();
    for (const json::Value& sale : sales)
        answer["data"].push_back(sale);
    answer["total"] = sales.size();
    answer["page"] = page;
    answer["pageCount"] = pageCount;
    return answer;
}

// Built on the first call and shared by reference afterwards. The screen tests rely on there being
// exactly five sales and on V-000041 coming first, so adding or reordering rows here means
// changing them too.
const std::vector<json::Value>& demoSales() {
    static const std::vector<json::Value> sales{
        saleJson(41, "V-000041", "ISSUED", "CASH", "CASH", "85", "Mostrador"),
        saleJson(40, "V-000040", "ISSUED", "CREDIT", "CASH", "1250.5", "Rosa Quispe Mamani"),
        saleJson(39, "V-000039", "CANCELLED", "CREDIT", "CARD", "42", "Juan Carlos Choque"),
        saleJson(38, "V-000038", "ISSUED", "CASH", "QR", "310", "Comercial El Alto SRL"),
        saleJson(37, "V-000037", "ISSUED", "CASH", "MIXED", "96.4", "Mostrador"),
    };
    return sales;
}

// The query of the last page asked, as "key=value&…" in the order it was sent.
QString lastQuery(const support::FakeServer& server) {
    const QList<support::RecordedRequest> asked = server.requestsTo("GET", "/sales");
    // With no request recorded yet this gives a readable text for a failed comparison, where
    // last() on an empty list would not be allowed.
    return asked.isEmpty() ? QStringLiteral("<none>") : asked.last().query.toString();
}

} // namespace

// The world is null until open() is called, so the tests of plain functions run without a server
// or a window.
class TestSalesScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountWorld> world;

    // Hands the query to the screen twice, as a decoded map and as the raw text. Gives null when
    // the world can't start, so callers check the pointer before using it.
    SalesScreen* open(const QString& query, QSize window = {390, 844}) {
        world = std::make_unique<AccountWorld>();
        AccountWorld::Setup setup;
        setup.window = window;
        if (!world->start(setup))
            return nullptr;
        // Set before the screen exists, because the screen asks for its first page without any
        // action from the test.
        world->server.on("GET", "/sales", support::Answer::json(200, pageOf(demoSales())));
        auto* screen = new SalesScreen(navigation::QueryArgs{queryOf(query), query});
        world->setPage(screen);
        return screen;
    }

private slots:
    // Qt Test calls this after each test function and each data row, also when one has failed.
    void cleanup() { world.reset(); }

    void filtersFromTheRoute_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("range");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("credit") << "payment_term=CREDIT"
                                << ""
                                << ""
                                << "CREDIT"
                                << "";
        // A start without an end means that single day: the range closes on the date it opens
        // with.
        QTest::newRow("one day") << "from=2026-03-01"
                                 << ""
                                 << ""
                                 << ""
                                 << "2026-03-01..2026-03-01";
        QTest::newRow("a period") << "from=2026-03-01&to=2026-03-31"
                                  << ""
                                  << ""
                                  << ""
                                  << "2026-03-01..2026-03-31";
        // An end without a start makes no range at all, unlike the start alone above.
        QTest::newRow("to alone") << "to=2026-03-31"
                                  << ""
                                  << ""
                                  << ""
                                  << "";
        // The key x belongs to no filter and must be passed over without disturbing the others.
        QTest::newRow("everything") << "search=ana&status=CANCELLED&payment_term=CASH&x=1"
                                    << "ana"
                                    << "CANCELLED"
                                    << "CASH"
                                    << "";
    }
    void filtersFromTheRoute() {
        QFETCH(QString, query);
        const sales_screen::Filters filters = sales_screen::filtersFrom(queryOf(query));
        QTEST(filters.search, "search");
        // An absent optional is compared as an empty string, which is what the empty cells of the
        // table stand for.
        QTEST(filters.status.value_or(QString()), "status");
        QTEST(filters.term.value_or(QString()), "term");
        const QString range =
            filters.range ? filters.range->from() + ".." + filters.range->to() : QString();
        QTEST(range, "range");
    }

    void pageQueries_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("sent");
        // An empty search is still a key here, as "search=". The request that leaves the screen
        // drops it, as theListAsksWithItsFilters shows.
        QTest::newRow("plain") << "" << 1 << "page=1 limit=20 sidx=issued_at sord=DESC search=";
        QTest::newRow("filters, page 3")
            << "search=ana&status=ISSUED&payment_term=CREDIT&from=2026-03-01" << 3
            << "page=3 limit=20 sidx=issued_at sord=DESC search=ana status=ISSUED "
               "payment_term=CREDIT from=2026-03-01 to=2026-03-01";
    }
    void pageQueries() {
        QFETCH(QString, route);
        QFETCH(int, page);
        const json::Value sent =
            sales_screen::pageQuery(sales_screen::filtersFrom(queryOf(route)), page);
        QStringList pairs;
        // The pairs are taken in the order the JSON value yields them, so the order of the keys is
        // part of what is compared. Strings go in bare and other values through dump(): the number
        // 3 becomes "page=3".
        for (const auto& [key, value] : sent.items())
            pairs << QString::fromStdString(key) + "=" +
                         (value.is_string() ? QString::fromStdString(value.get<std::string>())
                                            : QString::fromStdString(value.dump()));
        QTEST(pairs.join(' '), "sent");
    }

    void tiles_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("struck");
        QTest::addColumn<QString>("value");
        QTest::newRow("cash") << "ISSUED"
                              << "CASH"
                              << "BOB"
                              << "" << false << "Bs 1.250,50";
        QTest::newRow("credit") << "ISSUED"
                                << "CREDIT"
                                << "BOB"
                                << "Crédito" << false << "Bs 1.250,50";
        // Cancelled wins over credit for the single badge and also strikes the value, while the
        // caption still ends in the payment term.
        QTest::newRow("cancelled credit") << "CANCELLED"
                                          << "CREDIT"
                                          << "BOB"
                                          << "Anulada" << true << "Bs 1.250,50";
        QTest::newRow("dollars") << "ISSUED"
                                 << "CASH"
                                 << "USD"
                                 << "" << false << "USD 1.250,50";
    }
    void tiles() {
        QFETCH(QString, status);
        QFETCH(QString, term);
        QFETCH(QString, currency);
        // The byte arrays from toUtf8() are temporaries that live until this statement ends, so
        // the pointers taken from them stay valid through both calls.
        const Sale sale = Sale::fromJson(saleJson(1, "V-000001", status.toUtf8(), term.toUtf8(),
                                                  "CASH", "1250.5", "Rosa Quispe"));
        const ItemLook look = SaleTile::look(sale, currency);
        QCOMPARE(look.title, QStringLiteral("V-000001"));
        QCOMPARE(look.subtitle, QStringLiteral("Rosa Quispe"));
        // Only the end of the caption is compared; the text ahead of the term is left open.
        QVERIFY(look.caption.endsWith(term == "CREDIT" ? QStringLiteral(" · Crédito")
                                                       : QStringLiteral(" · Efectivo")));
        QTEST(look.badge, "badge");
        QTEST(look.struckValue, "struck");
        QTEST(look.value, "value");
    }

    void emptyTexts() {
        QCOMPARE(sales_screen::emptyText({}),
                 QStringLiteral("Todavía no registraste ninguna venta."));
        sales_screen::Filters filtered;
        // One filter is enough to switch the text from "nothing sold yet" to "nothing matches".
        filtered.term = QStringLiteral("CASH");
        QCOMPARE(sales_screen::emptyText(filtered),
                 QStringLiteral("Ninguna venta coincide con los filtros."));
    }

    // The route's filters go with every page; a chip or the search starts over with its own.
    void theListAsksWithItsFilters() {
        SalesScreen* screen = open(QStringLiteral("payment_term=CREDIT"));
        QVERIFY(screen);
        // The rows are waited for first, so the first request has been made and answered by the
        // time its query is read.
        QTRY_COMPARE(screen->list()->itemCount(), 5);
        QCOMPARE(lastQuery(world->server),
                 QStringLiteral("page=1&limit=20&sidx=issued_at&sord=DESC&payment_term=CREDIT"));

        auto* status = screen->findChild<ChoiceChips<QString>*>("salesStatus");
        QVERIFY(status);
        // Segments count from 0, and number 2 is the cancelled one. The click must add the status
        // and leave the route's payment term in place.
        QTest::mouseClick(status->segmentButton(2), Qt::LeftButton);
        QCOMPARE(status->value(), std::optional<QString>(QStringLiteral("CANCELLED")));
        QTRY_COMPARE(lastQuery(world->server),
                     QStringLiteral("page=1&limit=20&sidx=issued_at&sord=DESC&status=CANCELLED&"
                                    "payment_term=CREDIT"));

        // Blanks only are no search at all.
        auto* search = screen->findChild<SearchField*>("salesSearch");
        const int asked = world->server.count("GET", "/sales");
        search->box()->setText(QStringLiteral("   "));
        QTest::keyClick(search->box(), Qt::Key_Return);
        // Lets pending events run once before the filters are read.
        QTest::qWait(0);
        QCOMPARE(screen->filters().search, QString());
        // The blanks around the name have to be trimmed: left in, something would stand between
        // "search=" and "Rosa" and the check below would not match.
        search->box()->setText(QStringLiteral(" Rosa "));
        QTest::keyClick(search->box(), Qt::Key_Return);
        QTRY_VERIFY(lastQuery(world->server).contains(QStringLiteral("search=Rosa")));
        QVERIFY(world->server.count("GET", "/sales") > asked);
    }

    // A tile opens its sale's sheet; once it closes, the list asks for page 1 again, so a sale
    // cancelled or corrected there reads so.
    void closingTheSheetReloadsTheList() {
        SalesScreen* screen = open(QString(), {1280, 800});
        QVERIFY(screen);
        QTRY_COMPARE(screen->list()->itemCount(), 5);
        // The sheet fetches its sale by itself, so this answer has to stand ready before the
        // click.
        world->server.on("GET", "/sales/41",
                         support::Answer::json(200, saleJson(41, "V-000041", "ISSUED", "CASH",
                                                             "CASH", "85", "Mostrador")));
        const int asked = world->server.count("GET", "/sales");
        ItemView* view = screen->list()->view();
        // visualRect() is in the viewport's coordinates, which is why the click goes to the
        // viewport and not to the view.
        const QRect first = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
        QWidget* sheet = nullptr;
        QTRY_VERIFY((sheet = world->window().findChild<QWidget*>(QStringLiteral("saleSheet"))));
        QTRY_COMPARE(world->server.count("GET", "/sales/41"), 1);
        // Opening the sheet alone must not reload the list; the reload belongs to the closing.
        QCOMPARE(world->server.count("GET", "/sales"), asked);
        // Swapped while the sheet is still open, since closing it sets off the reload. The new
        // page holds one sale, so the count falling from 5 to 1 proves that the fresh answer
        // reached the list and not just that a request was sent.
        world->server.on(
            "GET", "/sales",
            support::Answer::json(200, pageOf({saleJson(41, "V-000041", "CANCELLED", "CASH", "CASH",
                                                        "85", "Mostrador")})));
        layers::Layer::finishFrom(sheet);
        QTRY_COMPARE(world->server.count("GET", "/sales"), asked + 1);
        QTRY_COMPARE(screen->list()->itemCount(), 1);
    }

    void gallery() {
        for (const theme::Brightness brightness :
             {theme::Brightness::light, theme::Brightness::dark}) {
            for (const int width : {390, 1280}) {
                // The theme goes in before the screen is built. Two brightnesses by two widths
                // give four pictures, such as sales-list-dark-390.png.
                theme::applyTheme(theme::appTheme(brightness));
                SalesScreen* screen = open(QString(), QSize(width, 720));
                QVERIFY(screen);
                QTRY_COMPARE(screen->list()->itemCount(), 5);
                QTest::qWait(50);
                const QString name =
                    QStringLiteral("sales-list-%1-%2.png")
                        .arg(brightness == theme::Brightness::dark ? QStringLiteral("dark")
                                                                   : QStringLiteral("light"))
                        .arg(width);
                QVERIFY(world->window().grab().save(QDir(support::galleryFolder()).filePath(name)));
                // cleanup() comes only after the whole function, so each window is dropped here,
                // before the theme changes for the next one.
                world.reset();
            }
        }
        // The theme is shared by the whole program, so the light one is put back for the tests
        // that follow.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }
};

TENDAL_TEST_MAIN(TestSalesScreen)
#include "tst_sales_screen.moc"
