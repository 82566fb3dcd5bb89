/*
 * Times the arithmetic and the payload of a cart with 200 lines, each with a variant and charged
 * modifiers. Products are built from JSON once and shared; fullCart() turns them into a CartState
 * before the timed loop, so the first four benchmarks measure pure reads of an unchanging cart.
 * The last one goes through the cart's controller in a container instead, and puts the changed
 * line back after each step.
 */
#include "services/pos/cart.h"
#include "services/session/organization_controller.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int lineCount = 200;

// Gives the cart organization 1 straight away, without reading anything through the Ref, so no
// session has to be set up.
class FixedOrganization : public OrganizationController {
public:
    std::optional<qint64> build(state::Ref&) override { return 1; }
};

// A product with a variant and a modifier group of three options, priced with cents.
Product productAt(int i) {
    json::Value options = json::Value::array();
    for (int o = 0; o < 3; ++o)
        options.push_back({{"id", i * 10 + o},
                           {"name", "Opción " + std::to_string(o)},
                           {"price_delta", o == 2 ? "1.75" : "0"},
                           {"position", o}});
    json::Value body = json::Value::object();
    body["id"] = i + 1;
    body["name"] = "Producto " + std::to_string(i);
    // Prices run from "10.50" (i = 0) to "59.50" (i = 49), then start over at i = 50.
    body["price"] = std::to_string(10 + i % 50) + ".50";
    body["tracks_stock"] = true;
    body["stock"] = "1000";
    body["variants"] = {{{"id", i + 5000}, {"name", "Grande"}, {"price_delta", "2.25"}}};
    body["modifier_groups"] = {
        {{"min_select", 0},
         {"max_select", 3},
         {"included_count", 1},
         {"group", {{"id", 1}, {"name", "Extras"}, {"extra_price", "3"}, {"options", options}}}}};
    return Product::fromJson(body);
}

// Takes the free first option twice and the "1.75" one once. That makes three units: the group's
// maximum, and more than the one it includes. It relies on the group and the three options that
// productAt() provides.
std::vector<PickedModifier> picksFor(const Product& product) {
    const ProductModifierGroup& group = product.modifierGroups().front();
    return cart::chargeModifiers(group,
                                 {{group.options()[0].id(), 2}, {group.options()[2].id(), 1}});
}

// Built on the first call and never changed afterwards, so references to its products stay valid
// until the program ends.
const std::vector<Product>& products() {
    static const std::vector<Product> list = [] {
        std::vector<Product> out;
        for (int i = 0; i < lineCount; ++i)
            out.push_back(productAt(i));
        return out;
    }();
    return list;
}

// Quantities cycle through 1 to 3 by id: product 1 gets 2, product 2 gets 3, product 3 gets 1. The
// discount is written with a decimal comma, as text.
CartState fullCart() {
    std::vector<CartLine> lines;
    for (const Product& product : products())
        lines.emplace_back(product, product.variants().front(),
                           money::toDecimal(1 + product.id() % 3), picksFor(product));
    return CartState().copyWith({.lines = std::move(lines), .discount = QStringLiteral("12,5")});
}

void BM_CartTotal(benchmark::State& loop) {
    const CartState cart = fullCart();
    for (auto _ : loop)
        benchmark::DoNotOptimize(cart.total());
}
BENCHMARK(BM_CartTotal);

// What the cart panel works out on every keystroke of a mixed payment.
void BM_CartMixedPartsAndChange(benchmark::State& loop) {
    // Cash is filled in and marked as touched, while the QR part is left empty and untouched.
    const CartState cart =
        fullCart().copyWith({.paymentMethod = QStringLiteral("MIXED"),
                             .paid = QStringLiteral("500"),
                             .parts = PartsMap{{QStringLiteral("CASH"), QStringLiteral("300")},
                                               {QStringLiteral("QR"), QString()}},
                             .touchedParts = QSet<QString>{QStringLiteral("CASH")}});
    for (auto _ : loop) {
        benchmark::DoNotOptimize(cart.partsSum());
        benchmark::DoNotOptimize(cart.change());
    }
}
BENCHMARK(BM_CartMixedPartsAndChange);

void BM_CartItemsPayload(benchmark::State& loop) {
    const CartState cart = fullCart();
    for (auto _ : loop)
        benchmark::DoNotOptimize(cart.itemsPayload());
}
BENCHMARK(BM_CartItemsPayload);

// The same payload as above plus its serialisation, so the difference between the two results is
// the cost of the text.
void BM_CartItemsPayloadText(benchmark::State& loop) {
    const CartState cart = fullCart();
    for (auto _ : loop)
        benchmark::DoNotOptimize(cart.itemsPayload().dump());
}
BENCHMARK(BM_CartItemsPayloadText);

// One more unit of a line in the middle, through the provider, as a tap on a product does.
void BM_CartAddToFullCart(benchmark::State& loop) {
    state::Container container({session::organizationProvider.overrideWith(
        [] { return std::make_unique<FixedOrganization>(); })});
    CartController& controller = container.notifier(cart::cartProvider);
    for (const Product& product : products())
        controller.add(product, product.variants().front(), picksFor(product));
    // With 200 lines this is index 100, the product with id 101.
    const Product& middle = products()[lineCount / 2];
    const std::vector<PickedModifier> picks = picksFor(middle);
    for (auto _ : loop) {
        benchmark::DoNotOptimize(controller.add(middle, middle.variants().front(), picks));
        loop.PauseTiming();
        // Back to 1, so that each timed step starts from the same cart and the quantity does not
        // climb with the iterations. The line is found by the key of a throwaway CartLine with the
        // same product, variant and picks. This runs with the timer paused.
        controller.setQuantity(CartLine(middle, middle.variants().front(), {}, picks).key(),
                               money::toDecimal(1));
        loop.ResumeTiming();
    }
}
BENCHMARK(BM_CartAddToFullCart);

} // namespace

BENCHMARK_MAIN();
