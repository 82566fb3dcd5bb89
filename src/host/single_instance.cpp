#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cstdio>

namespace host {

namespace {

const QByteArray comeForward = "come-forward\n";
const QByteArray cameForward = "ok\n";

// How long a later start keeps trying to reach the first one (which may be starting up itself)
// before it gives up.
constexpr int reachWaitMs = 5000;
// A lock file this old may be taken over when no live program holds it.
constexpr int staleLockMs = 1000;

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder)
    : _dataFolder(dataFolder), _socketName(socketName(dataFolder)),
      _lock(QDir(dataFolder).filePath(QStringLiteral("instancia.lock"))) {
    // Held for the program's whole life. A lock file older than a second counts as stale, but
    // QLockFile removes a stale one only when no live process holds it (it keeps a system lock
    // on the file while it owns it): a killed program's lock is taken over, a running one's never.
    _lock.setStaleLockTime(staleLockMs);
}

SingleInstance::~SingleInstance() {
    if (_server)
        _server->close();
}

QString SingleInstance::socketName(const QString& dataFolder) {
    const QByteArray folder = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath()).toUtf8();
    const QString name =
        QStringLiteral("tendal-") +
        QString::fromLatin1(
            QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
    // A socket path must stay short (about 100 bytes on Linux).
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && runtime.size() < 64)
        return QDir(runtime).filePath(name);
    return name;
}

SingleInstance::Start SingleInstance::start() {
    QDir().mkpath(_dataFolder);
    const QString lockPath = QDir(_dataFolder).filePath(QStringLiteral("instancia.lock"));
    QDeadlineTimer deadline(reachWaitMs);
    for (;;) {
        if (_lock.tryLock(0)) {
            listen();
            return Start::first;
        }
        if (_lock.error() != QLockFile::LockFailedError) {
            // The data folder cannot be written: the program shows why once it starts.
            std::fprintf(stderr, "Tendal cannot lock %s; another start will not be noticed\n",
                         qPrintable(lockPath));
            return Start::first;
        }
        if (askToComeForward())
            return Start::elsewhere;
        if (deadline.hasExpired()) {
            qint64 pid = 0;
            QString host;
            QString application;
            _lock.getLockInfo(&pid, &host, &application);
            std::fprintf(stderr, "Tendal is already running (process %lld) but does not answer\n",
                         pid);
            return Start::elsewhere;
        }
        QThread::msleep(50);
    }
}

bool SingleInstance::askToComeForward() const {
    QLocalSocket socket;
    socket.connectToServer(_socketName);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(comeForward);
    if (!socket.waitForBytesWritten(1000))
        return false;
    // The answer says the message arrived; a busy first program may take a moment.
    while (!socket.canReadLine() && socket.waitForReadyRead(3000)) {
    }
    return true;
}

void SingleInstance::listen() {
    _server = std::make_unique<QLocalServer>();
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whatever socket is there was left by a program that died: the lock is ours.
    QLocalServer::removeServer(_socketName);
    if (!_server->listen(_socketName)) {
        std::fprintf(stderr, "Tendal cannot listen on %s: %s; another start will not be noticed\n",
                     qPrintable(_socketName), qPrintable(_server->errorString()));
        return;
    }
    QLocalServer* server = _server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            const auto read = [this, socket] {
                // Only short lines are spoken here.
                if (!socket->canReadLine() && socket->bytesAvailable() > 256) {
                    socket->abort();
                    return;
                }
                while (socket->canReadLine()) {
                    if (socket->readLine() != comeForward)
                        continue;
                    if (onComeForward)
                        onComeForward();
                    socket->write(cameForward);
                    socket->flush();
                }
            };
            QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
            read();
        }
    });
}

} // namespace host
