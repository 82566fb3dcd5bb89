// Writes or reads one entry of the system keyring, under the tests' own service name:
// "keyring_probe write KEY VALUE" stores it, "keyring_probe read KEY" prints it, or "(none)".
// Exits with 1 when the keyring fails. The keyring script's suite runs it once per session to
// see what a later session still finds.
#include "platform/async/detach.h"
#include "platform/keychain_secure_store.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

QCoro::Task<void> probe(QStringList arguments) {
    KeychainSecureStore store(QStringLiteral("Tendal-test"));
    int status = 0;
    try {
        if (arguments.at(1) == QLatin1String("write")) {
            co_await store.write(arguments.at(2), arguments.at(3));
        } else {
            const auto value = co_await store.read(arguments.at(2));
            std::printf("%s\n", qPrintable(value.value_or(QStringLiteral("(none)"))));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "keyring_probe: %s\n", error.what());
        status = 1;
    }
    std::fflush(stdout);
    QCoreApplication::exit(status);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool writes = arguments.size() == 4 && arguments.at(1) == QLatin1String("write");
    const bool reads = arguments.size() == 3 && arguments.at(1) == QLatin1String("read");
    if (!writes && !reads) {
        std::fprintf(stderr, "usage: keyring_probe write KEY VALUE | keyring_probe read KEY\n");
        return 2;
    }
    // Started inside the event loop, so that its exit is not lost.
    QTimer::singleShot(0, &app, [arguments] { async::detach(probe(arguments), "probing"); });
    return app.exec();
}
