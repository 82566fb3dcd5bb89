// Process start to the first painted sign-in screen of the real program, signed out, beside a
// bare Qt window with one label started the same way: each repetition starts both, one after
// the other, and reports the program's time, the bare window's and their ratio.
// scripts/bench runs it under a virtual display, a private keyring and an empty data folder.
#include "program_probe.h"

namespace {

std::optional<qint64> firstFrame(const QString& path) {
    probe::Started program(path);
    return program.waitForFirstFrame();
}

void BM_StartToFirstFrame(benchmark::State& state) {
    if (!probe::hasDisplay(state))
        return;
    for (auto _ : state) {
        const std::optional<qint64> bare = firstFrame(probe::bareWindow());
        const std::optional<qint64> tendal = firstFrame(probe::tendal());
        if (!bare || !tendal) {
            state.SkipWithError(!tendal ? "the program showed no sign-in screen"
                                        : "the bare window showed nothing");
            return;
        }
        state.SetIterationTime(double(*tendal) / 1e9);
        state.counters["bare_ms"] = double(*bare) / 1e6;
        state.counters["ratio"] = double(*tendal) / double(*bare);
    }
}

} // namespace

BENCHMARK(BM_StartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return probe::runBenchmarks(argc, argv);
}
