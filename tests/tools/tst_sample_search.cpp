/*
 * Types queries into the real search box and compares the groups drawn on screen with exact lists
 * of text. initTestCase starts the server world, signs in and books one sale before the data rows
 * are built, because one row expects that sale's code. The rows share one window, but each opens
 * its own search layer there and closes it with Escape before the next begins.
 */
#include "features/shell/search/global_search.h"
#include "features/shell/search/global_search_layer.h"
#include "platform/memory_secure_store.h"
#include "platform/prefs_store.h"
#include "platform/state/state.h"
#include "services/api/api_client.h"
#include "services/session/session_controller.h"
#include "services/session/session_providers.h"
#include "style/theme/theme.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/sample_world.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/search_field.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// What the search shows: each group's title, then its rows as "title | amount".
QStringList shownGroups(const GlobalSearch* search) {
    QStringList shown;
    // isVisibleTo asks whether the section would show if the search itself did, so a group hidden
    // by the search is left out whatever the state of the window. The order of the groups is
    // compared too.
    for (ListSection* section : search->findChildren<ListSection*>(QStringLiteral("hitGroup"))) {
        if (!section->isVisibleTo(search))
            continue;
        shown << section->headerBlock()->text() + QLatin1Char(':');
        for (QWidget* widget : section->rows()) {
            auto* row = qobject_cast<ListRow*>(widget);
            // A row without a "hitAmount" block gives its bare title, as customers, users and
            // branches do in the expected lists.
            const auto* amount = row->findChild<TextBlock*>(QStringLiteral("hitAmount"));
            shown << row->titleBlock()->text() +
                         (amount ? QStringLiteral(" | ") + amount->text() : QString());
        }
    }
    return shown;
}

} // namespace

// The search against the real sample server, signed in as the owner of the demo company.
class TestSampleSearch : public QObject, public support::SampleWorld {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    QString soldCode; // the receipt of the sale booked at the start, after the history's

    QCoro::Task<json::Value> sell(std::shared_ptr<ApiClient> api) {
        // Customer 2 and one unit of product 1 are what the "maria" row looks for later: the
        // customer's name finds this sale, and its total reads Bs 45,00.
        co_return co_await api->post(
            QStringLiteral("/sales"),
            support::parse("{'idempotency_key': 'busqueda-1', 'branch_id': 1, 'warehouse_id': 1, "
                           "'customer_id': 2, 'payment_term': 'CASH', 'payment_method': 'CASH', "
                           "'items': [{'product_id': 1, 'quantity': 1}]}"));
    }

private slots:
    void initTestCase() {
        QVERIFY(startWorld());
        state::setRoot(container.get());
        AWAIT(signedIn, container->notifier(session::sessionProvider).login("dueno", "dueno123"));
        QVERIFY2(signedIn.ok, qPrintable(signedIn.error));
        AWAIT(sale, sell(container->read(session::apiClientProvider)));
        soldCode = QString::fromStdString(sale.value("code", std::string()));
        QVERIFY(soldCode.startsWith(QStringLiteral("V-")));

        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        window->show();
    }
    void cleanupTestCase() {
        // The widgets are destroyed while the root container is still set, and the root is cleared
        // before the world stops, so it does not outlast what it points to.
        window.reset();
        state::setRoot(nullptr);
        stopWorld();
    }

    void hitsComeBackGrouped_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        QTest::addRow("products, customers, users and branches")
            << "ca"
            << QStringList{"Productos:",
                           "Café en grano Caranavi 500 g | Bs 45,00",
                           "Azúcar blanca | Bs 8,50",
                           "Canasta de regalo | Bs 120,00",
                           "Chocolate amargo 100 g | Bs 12,50",
                           "Aceite de girasol 900 ml | Bs 16,50",
                           "Clientes:",
                           "Gonzalo Efraín Alanoca Ortiz",
                           "Paola Villca Gómez",
                           "Pedro Hernán Huanca Pérez",
                           "Wilson Huanca Laura",
                           "Miriam Martha Huanca Limachi",
                           "Usuarios:",
                           "Carla Vargas",
                           "Sucursales:",
                           "Sucursal Centro"};
        // QtTest calls this function after initTestCase, so soldCode already holds the code the
        // server gave. The sale is found through its customer's name, since "maria" is no part of
        // a code like V-1.
        QTest::addRow("a customer and her sale, without the accent")
            << "maria"
            << QStringList{"Clientes:", "María Quispe Mamani", "Ventas:", soldCode + " | Bs 45,00"};
        QTest::addRow("a barcode")
            << "7770001000031" << QStringList{"Productos:", "Chocolate amargo 100 g | Bs 12,50"};
    }
    void hitsComeBackGrouped() {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        // A QCoro task starts running at the call, not when it is awaited, so the layer can be
        // looked up on the next line. The task is kept in a variable because its end is checked
        // last.
        QCoro::Task<void> opened = global_search::showGlobalSearch(window.get());
        auto* layer = window->findChild<GlobalSearchLayer*>();
        QVERIFY(layer);
        GlobalSearch* search = layer->search();
        QLineEdit* box = search->field()->box();
        QTest::keyClicks(box, query);
        QTest::keyClick(box, Qt::Key_Return);
        // Not "no longer loading": before the request has begun the search is not loading
        // either. The answer is there once it is drawn.
        QTRY_COMPARE_WITH_TIMEOUT(shownGroups(search), shown, 10000);
        QVERIFY(!search->searchState().loading());
        QVERIFY(!search->searchState().failed());
        QTest::keyClick(box, Qt::Key_Escape);
        // The task ends when the layer has closed. Waiting for it keeps the next row from finding
        // this row's layer in the shared window.
        QTRY_VERIFY(opened.isReady());
    }
};

TENDAL_TEST_MAIN(TestSampleSearch)
#include "tst_sample_search.moc"
