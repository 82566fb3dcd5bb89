/*
 * Launches a server program, waits for the first line it prints and takes the base URL out of it;
 * the caller owns the QProcess and hands the same one back to have it killed.
 */
#include "support/sample_server_process.h"

#include <QRegularExpression>
#include <QTest>

namespace support {

QString startSampleServer(QProcess& process, const QString& program, const QStringList& arguments) {
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(10000))
        return {};
    (void)QTest::qWaitFor(
        [&] { return process.canReadLine() || process.state() != QProcess::Running; }, 10000);
    // The wait also ends when the process exits or the time runs out, so a complete line is
    // checked for again.
    if (!process.canReadLine())
        return {};
    static const QRegularExpression line(
        QStringLiteral("^sample-server listening on (http:\\/\\/127\\.0\\.0\\.1:[1-9][0-9]*)\\n$"));
    const auto match = line.match(QString::fromUtf8(process.readLine()));
    return match.hasMatch() ? match.captured(1) : QString();
}

void stopSampleServer(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(5000);
}

} // namespace support
