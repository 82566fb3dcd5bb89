/*
 * Sends requests to a running server as a named user, in three layers: call builds the task, raw
 * waits for it, and answer also checks the status and hands out the body. signInAll fills the
 * token map that call reads for its Authorization header, so it comes before requests that need a
 * signed-in user. The manager must be set before the first request.
 */
#include "support/sample_users.h"

#include "support/await_task.h"
#include "support/json_text.h"

#include <QUrl>
#include <QtTest>

namespace support {

QCoro::Task<RawReply> SampleUsers::call(QString method, QString path, json::Value body,
                                        std::string user, QString base) {
    RawHeaders headers;
    // count comes first because tokens[user] would insert an empty entry for a name that is not
    // there.
    if (tokens.count(user))
        headers.append({"Authorization", "Bearer " + QByteArray::fromStdString(tokens[user])});
    return sendRaw(manager.get(), std::move(method), QUrl((base.isEmpty() ? url : base) + path),
                   std::move(body), std::move(headers));
}

std::optional<RawReply> SampleUsers::raw(QString method, QString path, json::Value body,
                                         const std::string& user, QString base) {
    return awaitOrFail(call(method, path, std::move(body), user, base), __FILE__, __LINE__);
}

json::Value SampleUsers::answer(QString method, QString path, json::Value body,
                                const std::string& user, int expected, QString base) {
    const auto reply = raw(method, path, std::move(body), user, base);
    // A reply that never came is reported as status -1.
    if (!reply || reply->status != expected) {
        QTest::qFail(qPrintable(method + " " + path + " answered " +
                                QString::number(reply ? reply->status : -1) + " " +
                                (reply ? dump(reply->body) : QString())),
                     __FILE__, __LINE__);
        return {};
    }
    return reply->body;
}

bool SampleUsers::signInAll(const std::vector<std::string>& users, QString base) {
    for (const std::string& user : users) {
        const json::Value login = answer(
            "POST", "/auth/login", {{"username", user}, {"password", user + "123"}}, "", 200, base);
        tokens[user] = text(login, "access_token");
        if (tokens[user].empty())
            return false;
    }
    return true;
}

} // namespace support
