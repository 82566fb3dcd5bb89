// Process start to the first painted sign-in screen of the real program, signed out.
// scripts/bench runs it under a virtual display, a private keyring and an empty data folder.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

constexpr int firstFrameTimeoutMs = 20000;

void BM_StartToFirstFrame(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs a display: run it through scripts/bench");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TENDAL_STARTUP_PROBE"), QStringLiteral("1"));
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(TENDAL_PATH), {});
        QByteArray seen;
        while (!seen.contains("first-frame") && clock.elapsed() < firstFrameTimeoutMs &&
               program.state() != QProcess::NotRunning) {
            program.waitForReadyRead(50);
            seen += program.readAllStandardOutput();
        }
        const qint64 nanoseconds = clock.nsecsElapsed();
        program.kill();
        program.waitForFinished();
        if (!seen.contains("first-frame")) {
            state.SkipWithError("the program showed no sign-in screen");
            return;
        }
        state.SetIterationTime(double(nanoseconds) / 1e9);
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
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
