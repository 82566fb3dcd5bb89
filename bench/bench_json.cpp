// Reading server answers: one object with many keys, as a hostile or careless server may send
// (the time should grow in step with the keys), and a page of ordinary rows.
#include "core/json/json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string wideObject(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        if (i > 0)
            text += ',';
        text += "\"clave_" + std::to_string(i) + "\":" + std::to_string(i);
    }
    text += '}';
    return text;
}

void BM_ParseWideObject(benchmark::State& state) {
    const int keys = int(state.range(0));
    const std::string text = wideObject(keys);
    for (auto _ : state) {
        const json::Value value = json::parse(text);
        benchmark::DoNotOptimize(value.size());
    }
    state.SetComplexityN(keys);
}
BENCHMARK(BM_ParseWideObject)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A page of sales as the history reads it: small objects with nested lines.
std::string rows(int count) {
    std::string text = "{\"data\":[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        const std::string n = std::to_string(i);
        text += "{\"id\":" + n + ",\"number\":\"V-" + n +
                "\",\"total\":\"125.50\",\"status\":\"COMPLETED\",\"customer\":{\"id\":" + n +
                ",\"name\":\"María Quispe\"},\"items\":[{\"product_id\":7,\"quantity\":\"2\","
                "\"price\":\"12.50\"},{\"product_id\":9,\"quantity\":\"1\",\"price\":\"100.50\"}]}";
    }
    text += "],\"page\":1,\"page_count\":40}";
    return text;
}

void BM_ParseRows(benchmark::State& state) {
    const std::string text = rows(int(state.range(0)));
    for (auto _ : state) {
        const json::Value value = json::parse(text);
        benchmark::DoNotOptimize(value.size());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ParseRows)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
