/*
 * Reads the options, loads the demo data, restores or creates the books, registers the routes and
 * then runs the event loop until the program ends. The store, the tokens and the books are locals
 * of main that the routes and the save callback go on using, so they have to live until exec
 * returns. The order matters: made-up rows come before any restored change, the books before the
 * callbacks, and the product index after the rows have settled. Bad options end with code 2, a
 * failed load or listen with code 1.
 */
#include "cash_book.h"
#include "made_up_catalog.h"
#include "made_up_customers.h"
#include "product_index.h"
#include "qr_bank.h"
#include "receivables.h"
#include "routes.h"
#include "sales.h"
#include "server.h"
#include "state_file.h"
#include "store.h"
#include "tokens.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>

#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sample-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Demo REST server for trying and testing the client, on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on; 0 picks a free one."),
                                        QStringLiteral("n"), QStringLiteral("8765"));
    const QCommandLineOption ttlOption(QStringLiteral("access-ttl"),
                                       QStringLiteral("Access token lifetime in seconds."),
                                       QStringLiteral("seconds"), QStringLiteral("900"));
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("Folder of the demo data files."),
                                        QStringLiteral("dir"),
                                        QDir(QCoreApplication::applicationDirPath())
                                            .filePath(QStringLiteral("sample-server-data")));
    const QCommandLineOption logOption(QStringLiteral("log"),
                                       QStringLiteral("Print one line per answered request."));
    const QCommandLineOption stateOption(
        QStringLiteral("state"),
        QStringLiteral(
            "Keep tokens, changed passwords, posted sales and cash shifts in this file across "
            "restarts; without it they live in memory only."),
        QStringLiteral("file"));
    parser.addOptions({portOption, ttlOption, dataOption, logOption, stateOption});
    // For --help or an unknown option process() ends the program itself, so the code below only
    // sees a command line that parsed.
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    bool ttlOk = false;
    const int ttl = parser.value(ttlOption).toInt(&ttlOk);
    // toUInt and toInt report text such as "abc" through the flags, not through the value, since 0
    // is a valid port. The upper limit also protects the quint16 cast at listen, which would turn
    // 65536 into 0.
    if (!portOk || port > 65535 || !ttlOk || ttl < 1) {
        std::fprintf(stderr, "sample-server: --port needs 0..65535 and --access-ttl at least 1\n");
        return 2;
    }

    // Optional because the store is made inside the try but used long after it.
    std::optional<Store> store;
    try {
        store = Store::load(parser.value(dataOption));
        made_up_catalog::addTo(*store);
        made_up_customers::addTo(*store);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sample-server: %s\n", e.what());
        return 1;
    }
    Tokens tokens{std::chrono::seconds(ttl)};
    std::optional<CashBook> cash;
    std::optional<SalesBook> sales;
    std::optional<Receivables> receivables;
    std::optional<StateFile> state;
    if (parser.isSet(stateOption)) {
        state.emplace(parser.value(stateOption));
        const Json saved = state->read();
        if (!saved.is_null()) {
            // The copy already holds the made-up rows but none of the saved changes. Restoring
            // works on the live objects step by step, so a failure at "sales" comes when the store
            // and tokens have already changed, and this copy is what undoes it.
            const Store pristine = *store;
            try {
                store->restoreChanges(saved.at("store"));
                tokens.restore(saved.at("tokens"));
                // A state saved before the shifts were kept has none.
                cash.emplace(*store, saved.contains("cash") ? saved.at("cash") : Json());
                // The sales take what the cash book kept, and the receivables take both, so the
                // three are built in this order. A missing "sales" key makes at() throw and
                // discards the whole state, while "cash" and "receivables" may be absent.
                sales.emplace(*store, saved.at("sales"), cash->kept());
                // A state saved before payments were kept has none.
                receivables.emplace(*store, *sales, *cash,
                                    saved.contains("receivables") ? saved.at("receivables")
                                                                  : Json());
            } catch (const std::exception& e) {
                state->startsFresh(std::string("is damaged (") + e.what() + ")");
                // Torn down in reverse order of building, because the receivables were given the
                // sales and the cash. The emptied sales then lead into the fresh start below.
                receivables.reset();
                sales.reset();
                cash.reset();
                *store = pristine;
                tokens = Tokens{std::chrono::seconds(ttl)};
            }
        }
    }
    // Empty sales stand for all three books: no --state option, a state that read as null, or a
    // restore that failed.
    if (!sales) {
        cash.emplace(*store);
        sales.emplace(*store);
        receivables.emplace(*store, *sales, *cash);
    }
    // The cash book is built before the sales exist, so it gets them only here, for restored and
    // fresh books alike.
    cash->attach(*sales);
    if (state) {
        // Saved before the answer leaves, so a client never holds what a restart would forget.
        const auto save = [&] {
            // Each change to one book writes all of them, so the file holds one matching picture.
            // The callbacks are set after restoring, so a restore does not write through them.
            state->write({{"version", StateFile::version},
                          {"tokens", tokens.saved()},
                          {"store", store->changes()},
                          {"sales", sales->saved()},
                          {"cash", cash->saved()},
                          {"receivables", receivables->saved()}});
        };
        tokens.setOnChange(save);
        store->setOnChange(save);
        sales->setOnChange(save);
        cash->setOnChange(save);
        receivables->setOnChange(save);
    }

    // After the last change that may move the store's rows.
    ProductIndex products(*store);
    SampleServer server(*store, tokens);
    server.setRequestLog(parser.isSet(logOption));
    addAuthRoutes(server, *store, tokens);
    addMeRoutes(server, *store);
    addCustomerRoutes(server, *store);
    addPosRoutes(server, *store, products);
    addCashRoutes(server, *cash);
    addPosOrderRoutes(server, *store, products);
    addOfflineQrRoutes(server, *store);
    addSalesRoutes(server, *sales);
    addOnlineOrderRoutes(server, *store, *sales);
    QrBank bank(*store, *sales);
    addQrRoutes(server, bank);
    addReceivableRoutes(server, *receivables);
    addCartRoutes(server);
    addSearchRoutes(server, *store, products, *sales);
    addWorkerRoutes(server, *store);
    addUploadRoutes(server, *store);
    addProductSelectRoutes(server, *store, products);

    // With port 0 the system picks the port, so the printed line uses the returned number and not
    // the option.
    const quint16 bound = server.listen(QHostAddress::LocalHost, quint16(port));
    if (bound == 0) {
        std::fprintf(stderr, "sample-server: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // Scripts wait for this exact line to learn the port.
    std::printf("sample-server listening on http://127.0.0.1:%u\n", unsigned(bound));
    // Output to a pipe is buffered, so without the flush a waiting script could see nothing while
    // the event loop runs.
    std::fflush(stdout);
    return app.exec();
}
