// The share of one core the real program uses while its sign-in screen stands idle with its
// animations running, beside the bare Qt window of the start-up benchmark: each program is
// started, left to settle past the sign-in screen's entrance, then watched for a few seconds.
// scripts/bench runs it like bench_startup.
#include "program_probe.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// The sign-in screen's entrance lasts 2.6 s.
constexpr int settleMs = 3500;
constexpr int watchMs = 5000;

// Percent of one core, or none when the program showed nothing.
std::optional<double> idleShare(const QString& path, const QProcessEnvironment& extra = {}) {
    probe::Started program(path, extra);
    if (!program.waitForFirstFrame())
        return std::nullopt;
    QThread::msleep(settleMs);
    const qint64 before = program.cpuNanoseconds();
    QElapsedTimer clock;
    clock.start();
    QThread::msleep(watchMs);
    const qint64 spent = program.cpuNanoseconds() - before;
    return 100.0 * double(spent) / double(clock.nsecsElapsed());
}

void report(benchmark::State& state, const QProcessEnvironment& extra) {
    if (!probe::hasDisplay(state))
        return;
    for (auto _ : state) {
        const std::optional<double> bare = idleShare(probe::bareWindow());
        const std::optional<double> tendal = idleShare(probe::tendal(), extra);
        if (!bare || !tendal) {
            state.SkipWithError(!tendal ? "the program showed no sign-in screen"
                                        : "the bare window showed nothing");
            return;
        }
        state.counters["core_percent"] = *tendal;
        state.counters["bare_core_percent"] = *bare;
    }
}

void BM_SignInIdle(benchmark::State& state) {
    report(state, {});
}

// Reduced motion stills the glow and the entrance; the pill's dashes and pulse go on.
void BM_SignInIdleReducedMotion(benchmark::State& state) {
    QProcessEnvironment reduced;
    reduced.insert(QStringLiteral("TENDAL_REDUCE_MOTION"), QStringLiteral("1"));
    report(state, reduced);
}

} // namespace

BENCHMARK(BM_SignInIdle)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_SignInIdleReducedMotion)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return probe::runBenchmarks(argc, argv);
}
