// The sample server's counter order: a supervisor's list puts those products first, in its
// order, the company's others after them as they stood, for every later catalog request and
// across a restart; a seller, a foreign product or a repeated one is refused.
#include "core/json/json_value.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/test_main.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

using support::text;

} // namespace

class TestSamplePosOrder : public QObject {
    Q_OBJECT
    std::unique_ptr<QNetworkAccessManager> manager;

    QCoro::Task<support::RawReply> send(QString method, QString url, QByteArray token,
                                        json::Value body = {}) {
        support::RawHeaders headers{{"Authorization", "Bearer " + token}};
        return support::sendRaw(manager.get(), std::move(method), QUrl(std::move(url)),
                                std::move(body), std::move(headers));
    }

    // Returns an empty token when there is no reply. The password is the user's name followed by
    // 123.
    QByteArray signIn(const QString& base, const char* user) {
        json::Value login = json::Value::object();
        login["username"] = user;
        login["password"] = std::string(user) + "123";
        auto signedIn =
            support::awaitOrFail(support::sendRaw(manager.get(), QStringLiteral("POST"),
                                                  QUrl(base + "/auth/login"), login, {}),
                                 __FILE__, __LINE__);
        return signedIn ? QByteArray::fromStdString(text(signedIn->body, "access_token"))
                        : QByteArray();
    }

    // The counter's order as the sale terminal asks for it.
    QList<qint64> counter(const QString& base, const QByteArray& token) {
        // The order is asked for by pos_position, in one page of at most 100 products, so the
        // comparisons reach no further than that.
        auto page = support::awaitOrFail(
            send(QStringLiteral("GET"),
                 base + "/products?limit=100&enabled=true&sidx=pos_position&warehouse_id=1", token),
            __FILE__, __LINE__);
        QList<qint64> ids;
        // Without a reply the list is empty, which the size check or the comparison in the test
        // then reports.
        if (!page)
            return ids;
        for (const json::Value& product : page->body["data"])
            ids << product["id"].get<qint64>();
        return ids;
    }

    // Returns the status alone, since the refusals are told apart by it; -1 means that no reply
    // came.
    int patch(const QString& base, const QByteArray& token, const json::Value& ids) {
        json::Value body = json::Value::object();
        body["ids"] = ids;
        auto answer = support::awaitOrFail(
            send(QStringLiteral("PATCH"), base + "/products/pos-order", token, body), __FILE__,
            __LINE__);
        return answer ? answer->status : -1;
    }

private slots:
    void initTestCase() { manager = std::make_unique<QNetworkAccessManager>(); }
    void cleanupTestCase() { manager.reset(); }

    void theOrderIsFollowedAndKept() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Shared by both servers: the same state file is what carries the order over the restart.
        const QStringList arguments{"--port", "0", "--state", dir.filePath("state.json")};
        QProcess first;
        const QString base =
            support::startSampleServer(first, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        QVERIFY(!base.isEmpty());
        const QByteArray owner = signIn(base, "dueno");
        QVERIFY(!owner.isEmpty());
        const QList<qint64> before = counter(base, owner);
        // Four are needed so that, after two are moved, at least two remain whose own order can be
        // checked.
        QVERIFY(before.size() >= 4);

        // The last two first, swapped; the rest after them in their old order.
        json::Value ids = json::Value::array();
        // With products 1, 2, 3, 4 the list sent is 4, 3 and the counter must then read 4, 3, 1,
        // 2. Swapping the two shows that the order of the list counts, not just its members.
        ids.push_back(before.last());
        ids.push_back(before[before.size() - 2]);
        QCOMPARE(patch(base, owner, ids), 200);
        QList<qint64> expected{before.last(), before[before.size() - 2]};
        expected += before.mid(0, before.size() - 2);
        QCOMPARE(counter(base, owner), expected);

        const QByteArray seller = signIn(base, "vendedor");
        // The very list that was accepted from the owner is sent again, so the refusal can come
        // only from the user's role.
        QCOMPARE(patch(base, seller, ids), 403);
        json::Value twice = json::Value::array();
        twice.push_back(before[0]);
        twice.push_back(before[0]);
        QCOMPARE(patch(base, owner, twice), 400);
        json::Value foreign = json::Value::array();
        foreign.push_back(999999);
        QCOMPARE(patch(base, owner, foreign), 400);
        // After the three refusals the order still stands, so a refused list changes nothing.
        QCOMPARE(counter(base, owner), expected);
        // The first server is stopped before the second one starts on the same state file.
        support::stopSampleServer(first);

        QProcess second;
        const QString again =
            support::startSampleServer(second, QStringLiteral(SAMPLE_SERVER_PATH), arguments);
        // Set before the next check, because a failed check returns from the test and would leave
        // the second server running.
        const auto stop = qScopeGuard([&] { support::stopSampleServer(second); });
        QVERIFY(!again.isEmpty());
        // Signs in anew at the new address, since the second server has its own port.
        QCOMPARE(counter(again, signIn(again, "dueno")), expected);
    }
};

TENDAL_TEST_MAIN(TestSamplePosOrder)
#include "tst_sample_pos_order.moc"
