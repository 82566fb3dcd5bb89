#pragma once

#include "core/json/json_value.h"
#include "platform/state/state.h"
#include "services/api/result.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace session {

// POST through the session's API client, its failure as the user's text: never throws. What it
// needs is taken at the call, so the request outlives a screen that is closed meanwhile.
QCoro::Task<Result<json::Value>> guardedPost(state::Container& container, QString path,
                                             std::optional<json::Value> body = std::nullopt);

// PATCH the same way.
QCoro::Task<Result<json::Value>> guardedPatch(state::Container& container, QString path,
                                              json::Value body);

// DELETE the same way; the answer's body, null when there was none.
QCoro::Task<Result<json::Value>> guardedDelete(state::Container& container, QString path);

} // namespace session
