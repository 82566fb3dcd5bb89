#include "services/offline/read_cache.h"
#include "core/json/json.h"
#include "platform/async/on_worker.h"

#include "services/api/api_exception.h"
#include "services/session/session_providers.h"

#include <QStringList>
#include <QUrl>

#include <exception>
#include <memory>
#include <utility>

namespace read_cache {

QString keyPrefix() {
    return QStringLiteral("cache:");
}

namespace {

const QString prefix = keyPrefix();
// Under the prefix, so that forgetting the answers forgets their owner in the same statement; no
// answer's key names a company "owner".
const QString ownerKey = prefix + QStringLiteral("owner");

QString textOf(const json::Value& answer) {
    return QString::fromStdString(
        answer.dump(-1, ' ', false, json::Value::error_handler_t::replace));
}

// Strings as they are, everything else as its JSON text, like the request's own query.
QString valueText(const json::Value& value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return textOf(value);
}

// Discarded when the text is no JSON.
json::Value parseStored(const QString& stored) {
    const QByteArray text = stored.toUtf8();
    return json::parse(std::string_view(text.constData(), size_t(text.size())));
}

QString queryText(const std::optional<json::Value>& query) {
    if (!query || !query->is_object())
        return {};
    QStringList pairs;
    for (const auto& [key, value] : query->items())
        pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(key)) +
                                         '=' + QUrl::toPercentEncoding(valueText(value))));
    return pairs.join(QLatin1Char('&'));
}

} // namespace

QString _key(std::optional<qint64> companyId, const QString& path,
             const std::optional<json::Value>& query) {
    return prefix + QString::number(companyId.value_or(0)) + QLatin1Char(':') + path +
           QLatin1Char('?') + queryText(query);
}

QCoro::Task<json::Value> cachedGet(state::Ref ref, QString path, std::optional<json::Value> query) {
    // Taken before the first wait: the build that owns the ref may be gone by its end.
    const std::shared_ptr<SessionHolder> holder = ref.read(session::sessionHolderProvider);
    const std::shared_ptr<PreferencesStore> store = ref.read(preferences::preferencesProvider);
    const std::shared_ptr<ApiClient> client = ref.read(session::apiClientProvider);
    const QString key = _key(holder->organizationId(), path, query);
    co_await store->allRead();
    const std::optional<QString> owner = store->getString(ownerKey);

    json::Value answer;
    std::exception_ptr offline;
    try {
        answer = co_await client->get(path, query);
    } catch (const ApiException& error) {
        if (!error.offline)
            throw;
        offline = std::current_exception();
    }

    if (offline) {
        const std::optional<QString> stored = store->getString(key);
        if (!stored)
            std::rethrow_exception(offline);
        auto reading = [text = *stored] { return parseStored(text); };
        auto parsing = async::onWorker(std::move(reading));
        json::Value remembered = co_await std::move(parsing);
        // An unreadable entry is no entry.
        if (remembered.is_discarded())
            std::rethrow_exception(offline);
        co_return remembered;
    }

    // The worker only reads the answer; it comes back to the caller as it arrived.
    auto shared = std::make_shared<json::Value>(std::move(answer));
    auto writing = [shared] { return textOf(std::as_const(*shared)); };
    auto serialising = async::onWorker(std::move(writing));
    QString text = co_await std::move(serialising);
    answer = std::move(*shared);
    // Asked for before another user signed in: the answer is not theirs to keep. Looked at after
    // the wait, with nothing awaited before the store takes the text.
    if (store->getString(ownerKey) != owner)
        co_return answer;
    co_await store->setString(key, std::move(text));
    co_return answer;
}

QCoro::Task<void> clearReadCache(state::Ref ref) {
    const std::shared_ptr<PreferencesStore> store = ref.read(preferences::preferencesProvider);
    co_await store->removeWithPrefix(prefix);
}

QCoro::Task<void> claimReadCache(std::shared_ptr<PreferencesStore> store, QString user) {
    co_await store->allRead();
    if (store->getString(ownerKey) == user)
        co_return;
    // The owner goes with the answers: should the file keep them, the next sign-in tries again.
    co_await store->removeWithPrefix(prefix);
    co_await store->setString(ownerKey, user);
}

} // namespace read_cache
