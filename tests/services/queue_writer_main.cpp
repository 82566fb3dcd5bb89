// Adds sales to the queue file named on the command line until it is killed, printing
// "added <key>" once each add has completed. The crash suite kills it at random moments, runs
// two at once on one file, and runs one on a tiny disk until an add fails; a failed add prints
// "add failed: <text>" ("add failed (disk full): <text>" when that is its cause) and ends with 1.
#include "platform/async/detach.h"
#include "services/offline/sales_queue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace {

PendingSale saleFor(const QString& key, int n) {
    json::Value payload = json::Value::object();
    payload["idempotency_key"] = key.toStdString();
    payload["branch_id"] = 1;
    payload["cash_register_id"] = 4;
    payload["customer_id"] = nullptr;
    payload["items"] = json::Value::array({json::Value{{"product_id", 100 + n % 50},
                                                       {"variant_id", nullptr},
                                                       {"quantity", "2"},
                                                       {"unit_price", "12.50"},
                                                       {"modifiers", json::Value::array()}},
                                           json::Value{{"product_id", 7},
                                                       {"variant_id", 3},
                                                       {"quantity", "1"},
                                                       {"unit_price", "4.00"},
                                                       {"modifiers", json::Value::array()}}});
    payload["payments"] =
        json::Value::array({json::Value{{"method", "CASH"}, {"amount", "29.00"}}});
    payload["discount"] = "0";
    payload["notes"] = "Mesa " + std::to_string(n % 12);
    return PendingSale(key, 3, payload, QStringLiteral("29.00"),
                       QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
}

QCoro::Task<void> addUntilKilled(state::Container* container, QString run) {
    SalesQueue& queue = container->notifier(sales_queue::salesQueueProvider);
    for (int n = 0;; ++n) {
        const QString key = run + u'-' + QString::number(n);
        try {
            co_await queue.add(saleFor(key, n));
        } catch (const SalesQueueError& error) {
            std::fprintf(stderr, "add failed%s: %s\n",
                         error.cause() == SalesQueueError::Cause::diskFull ? " (disk full)" : "",
                         error.what());
            QCoreApplication::exit(1);
            co_return;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "add failed: %s\n", error.what());
            QCoreApplication::exit(1);
            co_return;
        }
        std::printf("added %s\n", qPrintable(key));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: queue_writer <queue file> <run name>\n");
        return 2;
    }
    const QString path = arguments.at(1);
    state::Container container{
        std::vector<state::Override>{sales_queue::salesQueueProvider.overrideWith([path] {
            auto queue = std::make_unique<SalesQueue>();
            queue->fileLocator = [path] { return path; };
            return queue;
        })}};
    async::detach(addUntilKilled(&container, arguments.at(2)), "adding sales");
    return app.exec();
}
