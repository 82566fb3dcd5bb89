#pragma once

#include "core/json/json_value.h"
#include "platform/state/ref.h"

#include <QCoroTask>
#include <QString>
#include <QtGlobal>

#include <optional>

// The last good answer of each read, per company, kept in the preference store and served again
// when the server cannot be reached.
namespace read_cache {

// The answer of ApiClient::get, remembered under the selected company. Offline, the remembered
// answer is served instead; without one the offline ApiException passes on. An error answer of
// the server never falls back.
QCoro::Task<json::Value> cachedGet(state::Ref ref, QString path,
                                   std::optional<json::Value> query = {});

// Forgets every remembered answer; other preferences stay.
QCoro::Task<void> clearReadCache(state::Ref ref);

// "cache:<company or 0>:<path>?<query>", the query as given: null values are keyed as "null"
// although the request leaves them out.
QString _key(std::optional<qint64> companyId, const QString& path,
             const std::optional<json::Value>& query);

} // namespace read_cache
