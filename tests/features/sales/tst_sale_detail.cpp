/*
 * Drives the sale detail page and its sheet in a real window against a scripted server, and
 * compares the texts, cards and requests that result. A test builds a World, registers the JSON to
 * answer with, shows the page, waits until the sections hold a sale, and then reads widgets back
 * by object name. The answer has to be registered before the page is shown, because showing it is
 * what sets off the fetch. Most cases start from one base sale and override a few keys, so an
 * expected row that the changes don't mention comes from that base. The gallery at the end saves
 * pictures instead of comparing anything.
 */
#include "core/json/json.h"
#include "features/sales/sale_detail_screen.h"
#include "navigation/nav_items.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "platform/router/location.h"
#include "style/theme/theme.h"
#include "support/account_world.h"
#include "support/gallery.h"
#include "support/json_text.h"
#include "support/test_main.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/feedback/async_view.h"
#include "widgets/feedback/error_view.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/lists/info_row.h"
#include "widgets/lists/section_card.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using sale_detail_screen::detail::SaleSections;
using sale_detail_screen::detail::SaleView;
using support::Answer;

namespace {

// A cash sale of one line, as GET "/sales/<id>" answers it; tests change what they look at.
json::Value saleJson() {
    // Amounts are decimal strings and times are in UTC. The page shows times four hours earlier,
    // so 14:30Z is expected as 10:30 a. m. Many expected texts below depend on these values:
    // changing one here breaks rows in tests that never mention it.
    return support::parse(
        "{'id': 7, 'code': 'V-000123', 'issued_at': '2024-07-15T14:30:00Z', 'subtotal': '85.00', "
        "'discount': '0', 'total': '85.00', 'payment_term': 'CASH', 'payment_method': 'CASH', "
        "'status': 'ISSUED', 'branch': {'id': 1, 'name': 'Sucursal Centro'}, "
        "'warehouse': {'id': 2, 'name': 'Almacén principal'}, "
        "'customer': {'id': 3, 'name': 'Carla Mamani', 'document': 'CI 4567891'}, "
        "'created_by': 'Ana Quispe', "
        "'items': [{'product_name': 'Café en grano 500 g', 'quantity': '1', 'unit_price': '85.00', "
        "'discount': '0', 'total': '85.00'}]}");
}

// Only the name changes, so each product made here still costs 85.00. The sale's own totals are
// not recomputed either: a sale with three of these lines still says 85.00.
json::Value itemJson(const QString& name) {
    json::Value item = saleJson()["items"][0];
    item["product_name"] = name.toStdString();
    return item;
}

// Each row of an InfoRow list as "label: value", in the order shown.
QStringList rowsOf(const QWidget* card) {
    // Reads the card through its widgets and not through the sale, so labels, number formats and
    // row order are all under test. A value of two lines keeps its line break in the string.
    QStringList rows;
    // A missing card becomes a marker row, so the comparison fails with a readable difference
    // instead of a crash on null.
    if (!card)
        return {QStringLiteral("<no card>")};
    for (const InfoRow* row : card->findChildren<InfoRow*>())
        rows << row->labelBlock()->text() + QStringLiteral(": ") + row->valueBlock()->text();
    return rows;
}

// The marker keeps a block that does not exist apart from one that exists with empty text. A null
// scope gives the marker too.
QString textOf(const QWidget* scope, const char* name) {
    const auto* block = scope ? scope->findChild<TextBlock*>(QString::fromLatin1(name)) : nullptr;
    return block ? block->text() : QStringLiteral("<absent>");
}

// The account, server and window of one test. It is built on the stack, so everything in it ends
// with the test and no request count or cached sale carries over to the next.
struct World {
    fixtures::AccountWorld world;
    bool started = false;

    // The default is a phone-sized window and a company that keeps its books in bolivianos. The
    // result of start is kept in a flag, which callers check before they use anything else here.
    explicit World(QSize window = {390, 844}, const QString& currency = QStringLiteral("BOB")) {
        fixtures::AccountWorld::Setup setup;
        setup.window = window;
        setup.currency = currency;
        started = world.start(setup);
    }
    // Calling it again for the same id changes what later fetches get. The retry and refresh tests
    // rely on this to switch answers while the page stands.
    void answer(qint64 id, const json::Value& sale) {
        world.server.on("GET", QStringLiteral("/sales/%1").arg(id), Answer::json(200, sale));
    }
    // Counts from the start of the world, the first load included: after one load and one refresh
    // it is 2.
    int fetches(qint64 id) const {
        return world.server.count("GET", QStringLiteral("/sales/%1").arg(id));
    }
    // Register the answer first; shown() does both in the right order.
    SaleDetailScreen* showPage(qint64 id = 7) {
        auto* page = new SaleDetailScreen(id, world.container());
        world.setPage(page);
        return page;
    }
    // The sections once a sale is shown inside the scope.
    static SaleSections* sectionsIn(QWidget* scope) {
        // Null means "not yet" as well as "nowhere": the scope may be null, it may hold no
        // SaleView, or the view may have no sections. That lets callers poll it from the moment a
        // page or sheet is asked for.
        auto* view = scope ? scope->findChild<SaleView*>() : nullptr;
        return view ? view->sections() : nullptr;
    }
    // The page over the answer, once its sections stand.
    SaleSections* shown(const json::Value& sale) {
        // Waits for the sale as well as the sections, since the cards can only be read once there
        // is data. It returns null on timeout because QVERIFY can't be used in a function that
        // returns a value; the caller has to check the result.
        answer(7, sale);
        SaleDetailScreen* page = showPage();
        if (!QTest::qWaitFor([&] { return sectionsIn(page) && sectionsIn(page)->sale(); }))
            return nullptr;
        return sectionsIn(page);
    }
    // Looked up afresh on each call, so it turns null once the sheet is gone. Don't keep the
    // pointer across a close.
    QWidget* sheet() { return world.window().findChild<QWidget*>(QStringLiteral("saleSheet")); }
};

// Passes null through, so a failed shown() can go straight into rowsOf() and come out as its
// marker row.
QWidget* card(QWidget* sections, const char* name) {
    return sections ? sections->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

// The rows of one card of the page, for the sale changed by a JSON object of its keys.
QStringList rowsShown(const QString& changes, const char* name) {
    // The world ends with this call, which is fine because only strings leave it. A widget pointer
    // returned from here would dangle.
    World w;
    if (!w.started)
        return {QStringLiteral("<no server>")};
    json::Value sale = saleJson();
    sale.update(support::parse(changes));
    return rowsOf(card(w.shown(sale), name));
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name, which runs once per row.
// The tests share no world; the theme is the one thing set for the whole application.
class TestSaleDetail : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so widgets are built under a known theme.
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    // --- what the page shows ------------------------------------------------------------------

    void theLinesCardCountsProducts_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << QStringList() << "0 productos";
        QTest::newRow("one") << QStringList{"Café"} << "1 producto";
        QTest::newRow("three") << QStringList{"Café", "Té", "Mate"} << "3 productos";
    }
    void theLinesCardCountsProducts() {
        QFETCH(QStringList, names);
        QFETCH(QString, title);
        World w;
        QVERIFY(w.started);
        json::Value sale = saleJson();
        // Starts from an empty array and not from the base item. With no names the server then
        // sends [] instead of leaving the key out.
        sale["items"] = json::Value::array();
        for (const QString& name : names)
            sale["items"].push_back(itemJson(name));
        SaleSections* sections = w.shown(sale);
        QVERIFY(sections);
        // The cast fails the test if the name belongs to another kind of widget, and it gives
        // access to the title, which is where the count is shown.
        auto* lines = qobject_cast<SectionCard*>(card(sections, "saleLines"));
        QVERIFY(lines);
        QCOMPARE(lines->titleBlock()->text(), title);
        QCOMPARE(lines->findChildren<QWidget*>(QStringLiteral("saleLine")).size(), names.size());
    }

    // The totals under the lines: what was paid and given back, or when a credit falls due.
    void theTotalsFollowTheTerm_data() {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QStringList>("rows");
        // The change is what was paid less the total: 100 − 85 = 15.
        QTest::newRow("cash paid with more")
            << "{'paid_amount': '100'}"
            << QStringList{"Subtotal: Bs 85,00", "Total: Bs 85,00", "Pagó con: Bs 100,00",
                           "Vuelto: Bs 15,00"};
        // Paying 85.00 for 85.00 leaves nothing to give back, so the change row is left out and
        // not shown as zero.
        QTest::newRow("cash paid exactly")
            << "{'paid_amount': '85.00'}"
            << QStringList{"Subtotal: Bs 85,00", "Total: Bs 85,00", "Pagó con: Bs 85,00"};
        QTest::newRow("cash without paid amount")
            << "{}" << QStringList{"Subtotal: Bs 85,00", "Total: Bs 85,00"};
        // The paid amount is sent on purpose: on credit neither it nor any change may appear, only
        // the due date.
        QTest::newRow("credit with due date")
            << "{'payment_term': 'CREDIT', 'paid_amount': '100', 'due_date': '2024-08-15'}"
            << QStringList{"Subtotal: Bs 85,00", "Total: Bs 85,00", "Vence: 15/08/2024"};
        QTest::newRow("credit without due date")
            << "{'payment_term': 'CREDIT', 'paid_amount': '100'}"
            << QStringList{"Subtotal: Bs 85,00", "Total: Bs 85,00"};
        QTest::newRow("a due date off credit is not shown")
            << "{'due_date': '2024-08-15'}" << QStringList{"Subtotal: Bs 85,00", "Total: Bs 85,00"};
        // 90 − 5 gives the 85 that the base already has as its total. The sign is the minus
        // character (−), not a hyphen, and it stands before the currency. With the base discount
        // of 0 the row does not appear at all, as the other cases show.
        QTest::newRow("sale discount")
            << "{'subtotal': '90', 'discount': '5'}"
            << QStringList{"Subtotal: Bs 90,00", "Descuento: −Bs 5,00", "Total: Bs 85,00"};
    }
    void theTotalsFollowTheTerm() {
        QFETCH(QString, changes);
        QFETCH(QStringList, rows);
        QCOMPARE(rowsShown(changes, "saleLines"), rows);
    }

    // The summary card: who, where, how it was collected and by whom.
    void theSummaryTellsHowItWasCollected_data() {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QStringList>("rows");
        // A bar separates rows, while a line break stays inside one row's value: the document goes
        // under the customer's name and the warehouse under the branch. No expected text may
        // contain a bar itself.
        const QString head =
            QStringLiteral("Cliente: Carla Mamani\nCI 4567891|Sucursal: Sucursal Centro\nAlmacén "
                           "principal");
        const auto rows = [&head](const QString& rest) {
            return (head + QLatin1Char('|') + rest).split(QLatin1Char('|'));
        };
        QTest::newRow("cash") << "{}" << rows("Pago: Efectivo|Atendió: Ana Quispe");
        // The parts follow the payment row with two leading spaces in their labels, and those
        // spaces are part of the comparison. Amounts are filled up to two decimals, so 35.5 reads
        // 35,50.
        QTest::newRow("mixed cash and card")
            << "{'payment_method': 'MIXED', 'payment_parts': [{'amount': '50', 'method': 'CASH'}, "
               "{'amount': '35.5', 'method': 'CARD'}]}"
            << rows("Pago: Mixto|  Efectivo: Bs 50,00|  Tarjeta: Bs 35,50|Atendió: Ana Quispe");
        // The payment method already holds the corrected value, CARD; the correction adds a row of
        // its own with old and new method, time and author. 18:05Z reads as 02:05 p. m.
        QTest::newRow("corrected from cash to card")
            << "{'payment_method': 'CARD', 'payment_corrections': [{'created': "
               "'2024-07-15T18:05:00Z', 'created_by': 'Luis Rojas', 'from_method': 'CASH', "
               "'to_method': 'CARD'}]}"
            << rows("Pago: Tarjeta|Corregida: Efectivo → Tarjeta\n15/07/2024, 02:05 p. m. · Luis "
                    "Rojas|Atendió: Ana Quispe");
        // The base still says the method is CASH, yet the row reads Crédito: off cash terms, the
        // term decides the text and not the method.
        QTest::newRow("on credit with a discount code")
            << "{'payment_term': 'CREDIT', 'discount_code': 'VERANO10'}"
            << rows("Pago: Crédito|Código de descuento: VERANO10|Atendió: Ana Quispe");
        // An empty author gives a dash, so the row stays in place.
        QTest::newRow("to a worker's pay") << "{'payment_term': 'PAYROLL', 'created_by': ''}"
                                           << rows("Pago: Crédito a trabajador|Atendió: —");
    }
    void theSummaryTellsHowItWasCollected() {
        QFETCH(QString, changes);
        QFETCH(QStringList, rows);
        QCOMPARE(rowsShown(changes, "saleSummary"), rows);
    }

    void aWalkInCustomerHasNoSecondLine() {
        World w;
        QVERIFY(w.started);
        json::Value sale = saleJson();
        // Assigning replaces the whole customer, so the base document goes too. Without a document
        // the value must end after the name, with no trailing line break.
        sale["customer"] = support::parse("{'id': 0, 'name': 'Sin cliente'}");
        SaleSections* sections = w.shown(sale);
        QVERIFY(sections);
        QCOMPARE(rowsOf(card(sections, "saleSummary")).first(), "Cliente: Sin cliente");
    }

    // A company that keeps its books in dollars reads dollars everywhere, mixed parts included.
    void aDollarCompanyShowsDollarsEverywhere() {
        // The currency comes from the company set up in the world; the sale's JSON carries none.
        World w({390, 844}, QStringLiteral("USD"));
        QVERIFY(w.started);
        json::Value sale = saleJson();
        sale.update(support::parse(
            "{'payment_method': 'MIXED', 'paid_amount': '100', 'payment_parts': [{'amount': "
            "'50', 'method': 'CASH'}, {'amount': '35', 'method': 'QR'}]}"));
        SaleSections* sections = w.shown(sale);
        QVERIFY(sections);
        const QStringList summary = rowsOf(card(sections, "saleSummary"));
        // Prints the whole list on failure, since contains() alone would not tell what was shown
        // instead.
        QVERIFY2(summary.contains("  Efectivo: USD 50,00"), qPrintable(summary.join(" | ")));
        QVERIFY(summary.contains("  QR: USD 35,00"));
        QCOMPARE(rowsOf(card(sections, "saleLines")),
                 (QStringList{"Subtotal: USD 85,00", "Total: USD 85,00", "Pagó con: USD 100,00",
                              "Vuelto: USD 15,00"}));
        // The line's own texts are not InfoRows, so they are read by name: rowsOf() would miss
        // them.
        QCOMPARE(textOf(sections, "saleLinePrice"), "1 × USD 85,00");
        QCOMPARE(textOf(sections, "saleLineTotal"), "USD 85,00");
    }

    void aLineReadsItsQuantityUnitAndDiscount() {
        World w;
        QVERIFY(w.started);
        json::Value sale = saleJson();
        // The line adds up: 1.5 × 10 − 2 = 13. The quantity arrives as 1.5000 and must lose its
        // trailing zeros. The first modifier has no quantity and shows its name alone; the second
        // has 2 and gets ×2.
        sale["items"] = support::parse(
            "[{'product_name': 'Queso menonita', 'variant_name': 'Ahumado', 'unit_symbol': 'kg', "
            "'quantity': '1.5000', 'unit_price': '10', 'discount': '2', 'total': '13', "
            "'modifiers': [{'option_name': 'Rebanado'}, {'option_name': 'Bolsa', 'quantity': 2}], "
            "'components': [{'quantity': '2', 'product_name': 'Galletas'}]}]");
        SaleSections* sections = w.shown(sale);
        QVERIFY(sections);
        auto* line = sections->findChild<QWidget*>(QStringLiteral("saleLine"));
        QVERIFY(line);
        // Collects every text block of the line, not just chosen ones, so an extra, missing or
        // reordered text fails the comparison.
        QStringList texts;
        for (const TextBlock* block : line->findChildren<TextBlock*>())
            texts << block->text();
        QCOMPARE(texts, (QStringList{"Queso menonita", "Ahumado", "Rebanado, Bolsa ×2",
                                     "Trae: 2 × Galletas", "1,5 kg × Bs 10,00",
                                     "Descuento −Bs 2,00", "Bs 13,00"}));
    }

    void theQrCardShowsWhatTheBankSaid_data() {
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("rows");
        // Without an environment the charge counts as a test and says so in a row. Fields that are
        // absent, such as payer or bank, bring no row.
        QTest::newRow("no environment is a test charge")
            << "{'transaction_id': 'TX-88'}"
            << "" << QStringList{"Transacción: TX-88", "Ambiente: Prueba"};
        // In production the environment row goes away. The payer's name becomes the card's
        // subtitle and is therefore not among the rows.
        QTest::newRow("everything, in production")
            << "{'transaction_id': 'TX-89', 'environment': 'PRODUCTION', 'paid_at': "
               "'2024-07-15T14:31:00Z', 'payer_name': 'Jorge Rojas', 'payer_bank_code': '1016', "
               "'payer_account': '1000-2233', 'bank_transaction_id': 'BNB-554'}"
            << "Jorge Rojas"
            << QStringList{"Cuenta: 1000-2233", "Banco (ASFI): 1016",
                           "Hora: 15/07/2024, 10:31 a. m.", "Transacción: TX-89",
                           "En el banco: BNB-554"};
        // The expected text ends in a space because rowsOf() joins label and value with ": " even
        // when the value is empty.
        QTest::newRow("no transaction id still has its row") << "{'environment': 'PRODUCTION'}"
                                                             << "" << QStringList{"Transacción: "};
    }
    void theQrCardShowsWhatTheBankSaid() {
        QFETCH(QString, charge);
        QFETCH(QString, subtitle);
        QFETCH(QStringList, rows);
        World w;
        QVERIFY(w.started);
        json::Value sale = saleJson();
        sale["payment_method"] = "QR";
        sale["qr_charge"] = support::parse(charge);
        SaleSections* sections = w.shown(sale);
        QVERIFY(sections);
        auto* qr = qobject_cast<SectionCard*>(card(sections, "saleQrPayment"));
        QVERIFY(qr);
        QCOMPARE(qr->titleBlock()->text(), "Pagado con QR");
        // The subtitle is compared only in cases that expect one.
        if (!subtitle.isEmpty())
            QCOMPARE(qr->subtitleBlock()->text(), subtitle);
        QCOMPARE(rowsOf(qr), rows);
    }

    // The counterpart of the tests for optional cards: the plain base sale must show none of them.
    // The badge is searched by type without a name, so any badge at all fails.
    void anIssuedSaleHasNoCancellationNorQrCard() {
        World w;
        QVERIFY(w.started);
        SaleSections* sections = w.shown(saleJson());
        QVERIFY(sections);
        QCOMPARE(textOf(sections, "saleCode"), "V-000123");
        QCOMPARE(textOf(sections, "saleIssuedAt"), "15/07/2024, 10:30 a. m.");
        QVERIFY(!sections->findChild<Badge*>());
        QVERIFY(!card(sections, "saleCancelled"));
        QVERIFY(!card(sections, "saleQrPayment"));
        QVERIFY(!card(sections, "saleNotes"));
    }

    void aCancelledSaleSaysSoAboveTheNotes_data() {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("with reason") << "{'cancelled_by': 'Luis Rojas', 'cancel_reason': "
                                        "'Cobro duplicado'}"
                                     << "Anulada el 15/07/2024, 04:00 p. m. por Luis Rojas"
                                     << "Motivo: Cobro duplicado";
        // With nobody named a dash takes the place of the name, and without a reason there is no
        // "Motivo" text. 20:00Z reads as 04:00 p. m.
        QTest::newRow("nobody named, no reason") << "{}"
                                                 << "Anulada el 15/07/2024, 04:00 p. m. por —"
                                                 << "";
    }
    void aCancelledSaleSaysSoAboveTheNotes() {
        QFETCH(QString, changes);
        QFETCH(QString, title);
        QFETCH(QString, message);
        World w;
        QVERIFY(w.started);
        json::Value sale = saleJson();
        // Makes the sale cancelled and gives it notes first; the row's own changes go on top, so
        // they would win on a shared key.
        sale.update(support::parse("{'status': 'CANCELLED', 'cancelled_at': "
                                   "'2024-07-15T20:00:00Z', 'notes': 'Entregar por la tarde'}"));
        sale.update(support::parse(changes));
        SaleSections* sections = w.shown(sale);
        QVERIFY(sections);
        auto* badge = sections->findChild<Badge*>(QStringLiteral("saleCancelledBadge"));
        QVERIFY(badge);
        QCOMPARE(badge->text(), "Anulada");
        QCOMPARE(badge->variant(), Badge::Variant::destructive);
        // The badge has to sit inside the header card, not merely somewhere in the sections.
        QVERIFY(card(sections, "saleHeader")->isAncestorOf(badge));
        auto* alert = card(sections, "saleCancelled");
        QVERIFY(alert);
        // Empty blocks are skipped, so the case without a reason expects the title alone, whether
        // or not an empty message block exists.
        QStringList texts;
        for (const TextBlock* block : alert->findChildren<TextBlock*>())
            if (!block->text().isEmpty())
                texts << block->text();
        QCOMPARE(texts, (message.isEmpty() ? QStringList{title} : QStringList{title, message}));
        // The alert closes the sections but for the notes, which come last and in italics.
        QStringList order;
        // Looks at direct children only, in child order, and leaves out hidden ones. A visible
        // child without an object name would add an empty string and fail, so a new section needs
        // a name and a place in this list.
        for (QObject* child : sections->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden())
                order << widget->objectName();
        QCOMPARE(order, (QStringList{"saleHeader", "saleSummary", "saleLines", "saleCancelled",
                                     "saleNotes"}));
        auto* notes = sections->findChild<TextBlock*>(QStringLiteral("saleNotes"));
        QCOMPARE(notes->text(), "Entregar por la tarde");
        QVERIFY(notes->font().italic());
    }

    // --- the route, failures and reloads --------------------------------------------------------

    // An id that is not a number asks for sale 0; the refusal is the error view with its retry.
    void aRouteIdThatIsNoNumberShowsTheRefusal() {
        World w;
        QVERIFY(w.started);
        // Registered before the page exists, so that the very first request is already refused.
        w.world.server.on("GET", "/sales/0",
                          Answer::json(404, support::parse("{'message': 'Venta no encontrada'}")));
        const navigation::DetailRoute& route = navigation::detailRoutes().first();
        QCOMPARE(route.path, paths::saleDetailPattern());
        router::RouterState state;
        state.location = router::Location::parse(paths::sales() + QStringLiteral("/abc"));
        const auto item = nav_items::itemFor(paths::sales());
        QVERIFY(item);
        // Builds the page the way navigation does, from the route and a parsed location, so the
        // reading of the id is tested along with it. "abc" must come out as 0.
        QWidget* built = navigation::detailScreenFor(route, item->item, state);
        auto* page = qobject_cast<SaleDetailScreen*>(built);
        QVERIFY(page);
        QCOMPARE(page->saleId(), qint64(0));
        w.world.setPage(page);
        QTRY_VERIFY(page->findChild<ErrorView*>());
        auto* error = page->findChild<ErrorView*>();
        QCOMPARE(textOf(error, "messageTitle"), "No se pudo cargar");
        QCOMPARE(textOf(error, "messageText"), "Venta no encontrada");
        QCOMPARE(w.world.server.requests().first().path, "/sales/0");
        // The automatic retries end before the user's own is counted.
        const auto& member = sale_detail_screen::saleDetailProvider(0);
        QTRY_VERIFY(!w.world.container().retryPending(member) &&
                    !w.world.container().read(member).isLoading());
        // Each retry may draw its error afresh: take the one standing now.
        QTRY_VERIFY((error = page->findChild<ErrorView*>()));
        // The number of automatic retries is not fixed here, so the click is checked against the
        // count taken now and not against a constant.
        const int before = w.fetches(0);
        // The button is found by its label, so renaming the label breaks this test.
        QPushButton* retry = nullptr;
        for (QPushButton* button : error->findChildren<QPushButton*>())
            if (button->text() == u"Reintentar")
                retry = button;
        QVERIFY(retry);
        // The good answer has to be in place before the click, or the retry would meet the 404
        // again.
        w.answer(0, saleJson());
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(w.fetches(0) > before);
        QTRY_VERIFY(World::sectionsIn(page) && World::sectionsIn(page)->sale());
    }

    void theSaleIsFetchedWithTheCompany() {
        World w;
        QVERIFY(w.started);
        QVERIFY(w.shown(saleJson()));
        const auto requests = w.world.server.requestsTo("GET", "/sales/7");
        // One request exactly: showing the page must not load the sale twice. The header carries
        // the id of the company.
        QCOMPARE(requests.size(), qsizetype(1));
        QCOMPARE(requests.first().header("x-organization-id"), QByteArray("1"));
    }

    // An identical answer reaches no section; a changed one updates the same list in place.
    void aRefreshUpdatesInPlace() {
        // The low window and twelve lines make the list taller than its viewport, which the scroll
        // check below needs.
        World w({390, 500});
        QVERIFY(w.started);
        json::Value sale = saleJson();
        sale["items"] = json::Value::array();
        for (int i = 0; i < 12; ++i)
            sale["items"].push_back(itemJson(QStringLiteral("Producto %1").arg(i)));
        SaleSections* sections = w.shown(sale);
        QVERIFY(sections);
        auto* page = w.world.page()->findChild<SaleDetailScreen*>();
        auto* area = page->findChild<QScrollArea*>(QStringLiteral("readableListView"));
        QVERIFY(area);
        // A scroll bar clamps its value to its maximum, so the position 200 can be set only once
        // the layout reaches beyond it.
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 200);
        area->verticalScrollBar()->setValue(200);
        // QPointer turns null when the widget is deleted. This tells a header that was kept from
        // one that was built anew.
        QPointer<QWidget> header = card(sections, "saleHeader");

        page->refreshAction()->trigger();
        // Checked right after the trigger, without waiting: the refresh must show at once.
        QVERIFY(page->view()->isRefreshing());
        // The first load and this refresh make 2. Waiting for the refresh to end and then running
        // pending events gives a wrong rebuild the time to happen before the header is checked.
        QTRY_COMPARE(w.fetches(7), 2);
        QTRY_VERIFY(!page->view()->isRefreshing());
        QCoreApplication::processEvents();
        QVERIFY(header);
        QCOMPARE(card(sections, "saleHeader"), header.data());

        sale["notes"] = "Cliente frecuente";
        w.answer(7, sale);
        page->refreshAction()->trigger();
        // The notes exist only in the changed answer, so their card is the sign that the second
        // refresh has arrived. From here on the sections, the scroll area and the position must be
        // the same as before, while the old header card has been replaced.
        QTRY_VERIFY(card(sections, "saleNotes"));
        QCOMPARE(World::sectionsIn(page), sections);
        QCOMPARE(page->findChild<QScrollArea*>(QStringLiteral("readableListView")), area);
        QCOMPARE(area->verticalScrollBar()->value(), 200);
        QTRY_VERIFY(!header);
    }

    void closingTheSheetAndOpeningItAgainFetchesAgain() {
        World w;
        QVERIFY(w.started);
        w.answer(7, saleJson());
        // The sheet needs a page to open over; an empty one makes sure that the fetches counted
        // come from the sheet.
        w.world.setPage(new QWidget);
        for (int opening = 1; opening <= 2; ++opening) {
            async::detach(sale_detail_screen::showSaleSheet(w.world.page(), 7),
                          "the sale's sheet"); // ends when the test closes it
            QTRY_VERIFY(World::sectionsIn(w.sheet()) && World::sectionsIn(w.sheet())->sale());
            // The first opening makes the count 1 and the second 2. If the sale stayed in the
            // container after closing, the second opening could be served from it and the count
            // would stay at 1, which is why the loop waits for it to be let go.
            QCOMPARE(w.fetches(7), opening);
            auto* close = w.sheet()->findChild<GlassCloseButton*>();
            QVERIFY(close);
            QCOMPARE(close->width(), 40);
            QTest::mouseClick(close, Qt::LeftButton);
            // The layer closing and the sheet's widget going away are waited for separately, as
            // one may come before the other.
            QTRY_VERIFY(!w.world.layerOpen());
            QTRY_VERIFY(!w.sheet());
            // The sale is let go on the turn after its last watcher: no user reopens sooner.
            QTRY_VERIFY(!w.world.container().contains(sale_detail_screen::saleDetailProvider(7)));
        }
    }

    // --- pictures -------------------------------------------------------------------------------

    void gallery_data() {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<theme::Brightness>("brightness");
        QTest::addColumn<int>("width");
        for (const bool sheet : {false, true})
            for (const auto brightness : {theme::Brightness::light, theme::Brightness::dark})
                for (const int width : {390, 1280})
                    QTest::addRow("%s-%s-%d", sheet ? "sheet" : "page",
                                  brightness == theme::Brightness::light ? "light" : "dark", width)
                        << sheet << brightness << width;
    }
    void gallery() {
        QFETCH(bool, sheet);
        QFETCH(theme::Brightness, brightness);
        QFETCH(int, width);
        // Set before the world is built, so its widgets are created under the theme being
        // pictured.
        theme::applyTheme(theme::appTheme(brightness));
        const QString folder = support::galleryFolder();
        QVERIFY(QDir().mkpath(folder));
        World w({width, width < 600 ? 844 : 900});
        QVERIFY(w.started);
        json::Value sale = saleJson();
        // Fills nearly every optional part at once, with amounts that agree: the lines are 1.5 ×
        // 40 − 2 = 58 and 2 × 35.25 = 70.50, together 128.50; less 8.50 that is 120, paid as 70 +
        // 50. Keep the sums right when changing a number, since the pictures show them side by
        // side.
        sale.update(support::parse(
            "{'code': 'V-000482', 'status': 'CANCELLED', 'subtotal': '128.50', 'discount': "
            "'8.50', 'total': '120.00', 'payment_method': 'MIXED', 'paid_amount': '150', "
            "'discount_code': 'VERANO10', 'cancelled_at': '2024-07-15T20:00:00Z', "
            "'cancelled_by': 'Luis Rojas', 'cancel_reason': 'Cobro duplicado', "
            "'notes': 'Entregar por la tarde, portería del edificio.', "
            "'payment_parts': [{'amount': '70', 'method': 'CASH'}, {'amount': '50', 'method': "
            "'QR'}], 'payment_corrections': [{'created': '2024-07-15T18:05:00Z', 'created_by': "
            "'Luis Rojas', 'from_method': 'CASH', 'to_method': 'CARD'}], "
            "'qr_charge': {'transaction_id': 'TX-88', 'payer_name': 'Jorge Rojas', "
            "'payer_account': '1000-2233', 'paid_at': '2024-07-15T14:31:00Z'}, "
            "'items': [{'product_name': 'Queso menonita', 'variant_name': 'Ahumado', "
            "'unit_symbol': 'kg', 'quantity': '1.5', 'unit_price': '40', 'discount': '2', "
            "'total': '58', 'modifiers': [{'option_name': 'Rebanado'}]}, {'product_name': "
            "'Combo desayuno', 'quantity': '2', 'unit_price': '35.25', 'discount': '0', 'total': "
            "'70.50', 'components': [{'quantity': '1', 'product_name': 'Café'}, {'quantity': "
            "'2', 'product_name': 'Marraqueta'}]}]}"));
        w.answer(7, sale);
        // The whole window is pictured, so the sheet appears over the page behind it.
        QWidget* shot = &w.world.window();
        if (sheet) {
            w.world.setPage(new QWidget);
            async::detach(sale_detail_screen::showSaleSheet(w.world.page(), 7),
                          "the sale's sheet"); // closed with the world
            QTRY_VERIFY(World::sectionsIn(w.sheet()) && World::sectionsIn(w.sheet())->sale());
        } else {
            SaleDetailScreen* page = w.showPage();
            QTRY_VERIFY(World::sectionsIn(page) && World::sectionsIn(page)->sale());
        }
        // The picture is taken only after the window is exposed and pending events have run, so
        // layout and painting have caught up.
        QVERIFY(QTest::qWaitForWindowExposed(shot));
        QCoreApplication::processEvents();
        // save() reports failure by its result, so an unwritable folder fails the test instead of
        // silently leaving no picture.
        QVERIFY(shot->grab().save(folder + QStringLiteral("/sale-detail-%1.png")
                                               .arg(QString::fromLatin1(QTest::currentDataTag()))));
        // The theme outlives this test's world, so the light one is put back for whatever runs
        // next.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }
};

// A class with Q_OBJECT that is defined in a .cpp needs its .moc included after the definition, or
// its meta-object code is not built in and linking fails.
TENDAL_TEST_MAIN(TestSaleDetail)
#include "tst_sale_detail.moc"
