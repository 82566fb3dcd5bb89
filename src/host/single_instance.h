#pragma once

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

namespace host {

// One running program per user. The first start holds a lock in the user's data folder for as
// long as it runs and listens on a local socket named after that folder; a later start finds
// the lock held, asks the first one through the socket to come forward, and ends. A lock left
// by a program that was killed is taken over: QLockFile checks whether its process still runs.
class SingleInstance {
public:
    // The lock is "instancia.lock" in `dataFolder`, which is made when missing.
    explicit SingleInstance(const QString& dataFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Start {
        first,     // this program is the one: it holds the lock and listens from now on
        elsewhere, // another one runs and was asked to come forward: end with 0
    };
    Start start();

    // Called in the event loop each time a later start asks this one to come forward.
    std::function<void()> onComeForward;

    // The local socket's name: a hash of the data folder, in the user's runtime folder when
    // there is one (never shared with other users).
    static QString socketName(const QString& dataFolder);

private:
    bool askToComeForward() const;
    void listen();

    QString _dataFolder;
    QString _socketName;
    QLockFile _lock;
    std::unique_ptr<QLocalServer> _server;
};

} // namespace host
