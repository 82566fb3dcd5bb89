#pragma once

#include "core/json/json_value.h"
#include "platform/prefs_store.h"
#include "platform/state/ref.h"

#include <QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// The last good answer of each read, per company, kept in the preference store and served again
// when the server cannot be reached. The answers belong to the user who signed in last.
namespace read_cache {

// Every key the cache keeps begins with it: the preference store may read those rows after it
// opens, since nothing before the first page needs them.
QString keyPrefix();

// The answer of ApiClient::get, remembered under the selected company. Offline, the remembered
// answer is served instead; without one the offline ApiException passes on. An error answer of
// the server never falls back.
QCoro::Task<json::Value> cachedGet(state::Ref ref, QString path,
                                   std::optional<json::Value> query = {});

// Forgets every remembered answer and whose they were; other preferences stay.
QCoro::Task<void> clearReadCache(state::Ref ref);

// Hands the remembered answers to `user`, the name signed in with. Those of anyone else, or of
// no one known, are forgotten first: no read after the call finds them, even before the file is
// written. Throws PreferencesStoreError when the file could not be changed.
QCoro::Task<void> claimReadCache(std::shared_ptr<PreferencesStore> store, QString user);

// "cache:<company or 0>:<path>?<query>", the query as given: null values are keyed as "null"
// although the request leaves them out.
QString _key(std::optional<qint64> companyId, const QString& path,
             const std::optional<json::Value>& query);

} // namespace read_cache
