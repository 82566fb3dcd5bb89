#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace support {

// Starts the built sample server and gives its base URL from the line it prints, empty on
// failure.
QString startSampleServer(QProcess& process, const QString& program, const QStringList& arguments);

// Stops it if it still runs.
void stopSampleServer(QProcess& process);

} // namespace support
