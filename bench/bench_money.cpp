/*
 * Times the parsing and formatting of a million amounts. The texts are generated once from a fixed
 * start value, and the decimals are parsed once from those same texts, so the benchmarks work on
 * the same amounts in the same order. Both lists are fetched before the timed loops, which keeps
 * generating them out of the results. Since the formatting runs on decimals as well as on texts,
 * the share that parsing takes can be read from the difference.
 */
#include "core/money.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace {

constexpr int amountCount = 1'000'000;

// The mix a report or a long sales list shows: prices and totals with cents, quantities with
// up to four decimals, refunds, zeros and a few large figures.
const std::vector<QString>& serverTexts() {
    static const std::vector<QString> texts = [] {
        std::vector<QString> out;
        out.reserve(amountCount);
        // A fixed start value repeats the same sequence on each run of the program, so results
        // from different runs can be compared.
        std::uint64_t state = 0x2545F4914F6CDD1DULL;
        const auto next = [&state] {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // The low bits of such a generator repeat after short cycles, so the lower 33 are
            // dropped and the upper 31 kept. The multiplication overflows on purpose: unsigned
            // arithmetic wraps.
            return state >> 33;
        };
        for (int i = 0; i < amountCount; ++i) {
            const std::uint64_t r = next();
            // Three of the eight remainders (5, 6 and 7) fall to the default, so ordinary prices
            // with cents make up about three eighths of the list and each other kind one eighth.
            switch (r % 8) {
            case 0:
                out.push_back(QStringLiteral("0"));
                break;
            case 1:
                out.push_back(QString::number(next() % 5000) + QStringLiteral(".5"));
                break;
            case 2:
                // 10 plus 0 to 89 always has two digits, so the cents need no padding: 7 becomes
                // "17". The four-decimal case does the same with 1000 to 9999.
                out.push_back(QStringLiteral("-") + QString::number(next() % 1000) + u'.' +
                              QString::number(10 + next() % 90));
                break;
            case 3:
                out.push_back(QString::number(next() % 1000) + u'.' +
                              QString::number(1000 + next() % 9000));
                break;
            case 4:
                // Whole amounts up to 99999999.00.
                out.push_back(QString::number(next() % 100'000'000) + QStringLiteral(".00"));
                break;
            default:
                out.push_back(QString::number(next() % 100'000) + u'.' +
                              QString::number(10 + next() % 90));
                break;
            }
        }
        return out;
    }();
    return texts;
}

// Parsed on the first call, which the benchmarks make before their loop, so parsing is not counted
// as formatting.
const std::vector<money::Decimal>& decimals() {
    static const std::vector<money::Decimal> values = [] {
        std::vector<money::Decimal> out;
        out.reserve(amountCount);
        for (const QString& text : serverTexts())
            out.push_back(money::toDecimal(text));
        return out;
    }();
    return values;
}

void formatAmountOfDecimals(benchmark::State& state) {
    const auto& values = decimals();
    for (auto _ : state) {
        for (const money::Decimal& value : values)
            benchmark::DoNotOptimize(money::formatAmount(value));
    }
    // Counts amounts and not iterations, so the report also gives a rate of amounts per second.
    state.SetItemsProcessed(state.iterations() * values.size());
}

void formatMoneyOfDecimals(benchmark::State& state) {
    const auto& values = decimals();
    for (auto _ : state) {
        for (const money::Decimal& value : values)
            benchmark::DoNotOptimize(money::formatMoney(value));
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}

// What a list row does: the model's text straight to the screen.
void formatMoneyOfServerTexts(benchmark::State& state) {
    const auto& texts = serverTexts();
    for (auto _ : state) {
        for (const QString& text : texts)
            benchmark::DoNotOptimize(money::formatMoney(text));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}

// Parsing alone, over the same texts as the benchmark above.
void toDecimalOfServerTexts(benchmark::State& state) {
    const auto& texts = serverTexts();
    for (auto _ : state) {
        for (const QString& text : texts)
            benchmark::DoNotOptimize(money::toDecimal(text));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}

} // namespace

// Each iteration covers the whole million, so the time shown is the time per million amounts.
BENCHMARK(formatAmountOfDecimals)->Unit(benchmark::kMillisecond);
BENCHMARK(formatMoneyOfDecimals)->Unit(benchmark::kMillisecond);
BENCHMARK(formatMoneyOfServerTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(toDecimalOfServerTexts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
