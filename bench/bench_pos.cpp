// The sale terminal over a catalog of 5,000 products, offscreen in a 1280×800 window: one
// keystroke of the search (the grid filtered, laid out and painted), one tap that puts a unit
// in the cart (the cart, the cards restyled, the bar and the paint), and the cart's total.
// Against the sample server's shop, whose first 100 products the terminal loads: a code of a
// product beyond them read as a scanner types it, until its line is in the cart.
#include "features/pos/catalog_grid.h"
#include "features/pos/terminal.h"
#include "features/pos/terminal_toolbar.h"
#include "models/paginated.h"
#include "platform/connectivity.h"
#include "platform/prefs_store.h"
#include "sample_session.h"
#include "services/pos/cart.h"
#include "services/pos/pos_data.h"
#include "services/session/organization_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "widget_bench.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/item_view.h"

#include <QTemporaryDir>
#include <QTest>

#include <QLineEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int catalogSize = 5000;
constexpr qint64 warehouseId = 1;

class FixedOrganization : public OrganizationController {
public:
    std::optional<qint64> build(state::Ref&) override { return 1; }
};

const char* const kinds[] = {"Café",   "Chocolate", "Azúcar", "Polera",   "Arroz",  "Fideo",
                             "Aceite", "Quinua",    "Leche",  "Galletas", "Harina", "Jabón"};
const char* const brands[] = {"Yungas Altos", "Valle Alto", "Brillo Andino", "Tejidos Sajama"};
const char* const categories[] = {"Abarrotes", "Bebidas", "Limpieza", "Ropa", "Regalos"};

PosCatalog bigCatalog() {
    PosCatalog catalog;
    catalog.complete = false;
    for (int i = 0; i < catalogSize; ++i) {
        json::Value body = json::Value::object();
        body["id"] = i + 1;
        body["code"] = "P-" + std::to_string(10000 + i);
        body["barcode"] = "777" + std::to_string(1000000000 + i);
        body["name"] = std::string(kinds[i % 12]) + " " + std::to_string(i) + " g";
        body["brand"] = brands[i % 4];
        body["price"] = std::to_string(5 + i % 90) + ".50";
        body["tracks_stock"] = true;
        body["stock"] = std::to_string(i % 40);
        body["min_stock"] = "5";
        body["category"] = {{"name", categories[i % 5]}, {"color", "#F59E0B"}};
        catalog.products.push_back(Product::fromJson(body));
    }
    return catalog;
}

PosSetup setup() {
    PosSetup s;
    s.branches = {BranchOption::fromJson({{"id", 1}, {"name", "Centro"}, {"is_default", true}})};
    s.warehouses = {WarehouseOption::fromJson(
        {{"id", warehouseId}, {"name", "Almacén"}, {"branch", {{"id", 1}}}})};
    return s;
}

std::vector<state::Override> sellerOfTheShop(std::vector<state::Override> more) {
    std::vector<state::Override> overrides{
        session::organizationProvider.overrideWith(
            [] { return std::make_unique<FixedOrganization>(); }),
        session::currentCompanyProvider.overrideWithValue(
            Company::fromJson({{"id", 1}, {"currency", "BOB"}})),
        session::tenantContextProvider.overrideWithValue(
            TenantContext::fromJson({{"orgRole", "SELLER"}, {"organizationId", 1}}))};
    for (state::Override& override : more)
        overrides.push_back(std::move(override));
    return overrides;
}

// A terminal of its own container, shown once its catalog is: a seller of the first company,
// with what `more` adds.
struct World {
    explicit World(std::vector<state::Override> more)
        : container(sellerOfTheShop(std::move(more))) {
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        terminal = new pos_screen::detail::Terminal(setup(), container);
        column->addWidget(terminal);
        window->resize(1280, 800);
        window->show();
        while (!terminal->catalog() || terminal->catalog()->shown().empty())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        window->repaint();
    }

    // The catalog of 5,000, offline so that no search leaves for a server.
    World()
        : World({connectivity::sourceProvider.overrideWithValue(
                     std::make_shared<connectivity::ManualSource>(
                         connectivity::Reachability::Disconnected)),
                 pos_data::posCatalogProvider(warehouseId).overrideWithValue(bigCatalog())}) {}

    void settle() {
        QCoreApplication::processEvents();
        window->repaint();
    }

    state::Container container;
    std::unique_ptr<QWidget> window;
    pos_screen::detail::Terminal* terminal = nullptr;
};

// One more letter of a search, then one less: the figure is one keystroke.
void terminalSearchKeystroke(benchmark::State& state) {
    World world;
    QLineEdit* box = world.terminal->toolbar()->search()->box();
    box->insert(QStringLiteral("caf"));
    world.settle();
    bool longer = true;
    for (auto _ : state) {
        if (longer)
            box->insert(QStringLiteral("é"));
        else
            box->backspace();
        longer = !longer;
        world.settle();
    }
    state.counters["shown"] = double(world.terminal->catalog()->shown().size());
}

// A tap on a card: a unit in the cart, the cards and the bar shown anew, painted.
void terminalTapAddsAUnit(benchmark::State& state) {
    World world;
    ItemView* view = world.terminal->catalog()->view();
    CartController& cart = world.container.notifier(cart::cartProvider);
    int row = 0;
    for (auto _ : state) {
        emit view->itemActivated(view->model()->index(row, 0));
        world.settle();
        state.PauseTiming();
        row = (row + 1) % 20;
        if (row == 0)
            cart.clear();
        world.settle();
        state.ResumeTiming();
    }
}

// The total the bar shows, over a cart of 50 lines.
void cartTotalOfFiftyLines(benchmark::State& state) {
    World world;
    CartController& cart = world.container.notifier(cart::cartProvider);
    const PosCatalog& catalog = world.terminal->catalog()->index().catalog();
    for (int i = 0; i < 50; ++i)
        cart.add(catalog.products[size_t(i * 7 + 1)]);
    const CartState shown = world.container.read(cart::cartProvider);
    for (auto _ : state)
        benchmark::DoNotOptimize(shown.total());
}

// The sample server's shop as its seller sees it, through the real providers; online.
struct ShopWorld {
    explicit ShopWorld(bench_support::SampleSession& session)
        : store(bench_support::await(PreferencesStore::open(folder.filePath("p.sqlite")))),
          world({session::sessionHolderProvider.overrideWithValue(session.holder),
                 session::apiClientProvider.overrideWithValue(session.client),
                 preferences::preferencesProvider.overrideWithValue(store),
                 connectivity::sourceProvider.overrideWithValue(
                     std::make_shared<connectivity::ManualSource>(
                         connectivity::Reachability::Online))}) {}

    QTemporaryDir folder;
    std::shared_ptr<PreferencesStore> store;
    World world;
};

// Barcodes of products in stock that the terminal did not load: past its first 100.
std::vector<QString> codesBeyondTheLoaded(ApiClient& client) {
    json::Value query = json::Value::object();
    query["limit"] = 100;
    query["page"] = 3;
    query["enabled"] = true;
    query["sidx"] = "pos_position";
    query["warehouse_id"] = warehouseId;
    const json::Value page = bench_support::await(client.get(QStringLiteral("/products"), query));
    std::vector<QString> codes;
    for (const Product& product : Paginated<Product>::fromJson(page, Product::fromJson).data)
        if (product.barcode() && product.stock() && !product.stock()->startsWith('0') &&
            !product.stock()->startsWith('-') && !product.hasVariants())
            codes.push_back(*product.barcode());
    return codes;
}

// From the first key of the code to its line in the cart: the keys as a reader types them,
// Enter, the look-up on the server, the add and the paint.
void terminalScanToLine(benchmark::State& state) {
    bench_support::SampleSession* session = bench_support::sampleSession(state);
    if (!session)
        return;
    ShopWorld shop(*session);
    World& world = shop.world;
    const std::vector<QString> codes = codesBeyondTheLoaded(*session->client);
    if (codes.empty() || world.terminal->catalog()->index().catalog().complete) {
        state.SkipWithError("the shop has no products beyond the loaded ones");
        return;
    }
    QLineEdit* box = world.terminal->toolbar()->search()->box();
    CartController& cart = world.container.notifier(cart::cartProvider);
    const auto lines = [&world] { return world.container.read(cart::cartProvider).lines().size(); };
    size_t next = 0;
    for (auto _ : state) {
        const size_t before = lines();
        QTest::keyClicks(box, codes[next]);
        QTest::keyClick(box, Qt::Key_Return);
        bench_support::runUntil([&] { return lines() > before; });
        world.window->repaint();
        state.PauseTiming();
        next = (next + 1) % codes.size();
        if (next == 0)
            cart.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["codes"] = double(codes.size());
}

} // namespace

BENCHMARK(terminalSearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(terminalTapAddsAUnit)->Unit(benchmark::kMillisecond);
BENCHMARK(cartTotalOfFiftyLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(terminalScanToLine)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv, &bench_support::stopSampleSession);
}
