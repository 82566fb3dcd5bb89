// Starting a program that prints "first-frame" once its first screen is painted: the real
// program (with TENDAL_STARTUP_PROBE set) or the bare window beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>
#include <optional>

namespace probe {

constexpr int firstFrameTimeoutMs = 20000;

inline QString tendal() {
    return QStringLiteral(TENDAL_PATH);
}

inline QString bareWindow() {
    return QStringLiteral(BARE_WINDOW_PATH);
}

// A running program; killed when dropped.
class Started {
public:
    explicit Started(const QString& path, const QProcessEnvironment& extra = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TENDAL_STARTUP_PROBE"), QStringLiteral("1"));
        for (const QString& key : extra.keys())
            environment.insert(key, extra.value(key));
        _process.setProcessEnvironment(environment);
        _process.setProcessChannelMode(QProcess::SeparateChannels);
        _process.setStandardErrorFile(QProcess::nullDevice());
        _clock.start();
        _process.start(path, {});
    }
    ~Started() {
        _process.kill();
        _process.waitForFinished();
    }

    // Nanoseconds from the start to the first painted frame; none when it never came.
    std::optional<qint64> waitForFirstFrame() {
        QByteArray seen;
        while (!seen.contains("first-frame") && _clock.elapsed() < firstFrameTimeoutMs &&
               _process.state() != QProcess::NotRunning) {
            _process.waitForReadyRead(50);
            seen += _process.readAllStandardOutput();
        }
        if (!seen.contains("first-frame"))
            return std::nullopt;
        return _clock.nsecsElapsed();
    }

    // CPU time the process's threads have had so far, in nanoseconds.
    qint64 cpuNanoseconds() const {
        qint64 total = 0;
        const QString tasks = QStringLiteral("/proc/%1/task").arg(_process.processId());
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
            if (stat.open(QIODevice::ReadOnly))
                total += stat.readAll().split(' ').value(0).toLongLong();
        }
        return total;
    }

private:
    QProcess _process;
    QElapsedTimer _clock;
};

// False, with the benchmark skipped, when there is no display to start a program on.
inline bool hasDisplay(benchmark::State& state) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return true;
    state.SkipWithError("needs a display: run it through scripts/bench");
    return false;
}

// The main function of a benchmark program that starts programs.
inline int runBenchmarks(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace probe
