#include "services/session/session_holder.h"

SessionHolder::SessionHolder(std::shared_ptr<SecureStore> store) : _store(std::move(store)) {}

namespace {

struct Entry {
    std::optional<QString> value;
    bool failed = false;
};

QCoro::Task<Entry> readEntry(std::shared_ptr<SecureStore> store, QString key) {
    Entry entry;
    try {
        entry.value = co_await store->read(key);
    } catch (...) {
        entry.failed = true;
    }
    co_return entry;
}

} // namespace

QCoro::Task<std::shared_ptr<SessionHolder>>
SessionHolder::load(std::shared_ptr<SecureStore> store) {
    auto holder = std::make_shared<SessionHolder>(store);
    // All three asked at once: the keyring answers them back to back instead of waiting for
    // this coroutine between them. Each is awaited, so none is left running.
    auto access = readEntry(store, accessTokenKey);
    auto refresh = readEntry(store, refreshTokenKey);
    auto company = readEntry(store, companyIdKey);
    const Entry accessEntry = co_await std::move(access);
    const Entry refreshEntry = co_await std::move(refresh);
    const Entry companyEntry = co_await std::move(company);
    if (!accessEntry.failed && !refreshEntry.failed && !companyEntry.failed) {
        holder->_accessToken = accessEntry.value;
        holder->_refreshToken = refreshEntry.value;
        if (const auto& id = companyEntry.value) {
            bool ok = false;
            const qint64 value = id->trimmed().toLongLong(&ok);
            if (ok)
                holder->_organizationId = value;
        }
        co_return holder;
    }
    // Only this program's own entries are wiped: the keyring may be shared.
    for (const QString& key : {accessTokenKey, refreshTokenKey, companyIdKey}) {
        try {
            co_await store->remove(key);
        } catch (...) {
        }
    }
    co_return std::make_shared<SessionHolder>(store);
}

QCoro::Task<void> SessionHolder::saveTokens(QString accessToken, QString refreshToken) {
    _accessToken = accessToken;
    _refreshToken = refreshToken;
    co_await _store->write(accessTokenKey, accessToken);
    co_await _store->write(refreshTokenKey, refreshToken);
}

QCoro::Task<void> SessionHolder::saveOrganization(std::optional<qint64> id) {
    const std::optional<qint64> previous = _organizationId;
    _organizationId = id;
    try {
        if (id)
            co_await _store->write(companyIdKey, QString::number(*id));
        else
            co_await _store->remove(companyIdKey);
    } catch (...) {
        // Requests go back to the company that is still stored, the one the app still shows.
        if (_organizationId == id)
            _organizationId = previous;
        throw;
    }
}

QCoro::Task<void> SessionHolder::clear() {
    _accessToken.reset();
    _refreshToken.reset();
    _organizationId.reset();
    co_await _store->remove(accessTokenKey);
    co_await _store->remove(refreshTokenKey);
    co_await _store->remove(companyIdKey);
}
