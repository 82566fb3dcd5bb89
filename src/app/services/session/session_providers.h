#pragma once

#include "platform/prefs_store.h"
#include "platform/state/state.h"
#include "services/api/api_client.h"
#include "services/session/session_holder.h"

#include <memory>

namespace session {

// The stored session; the entry point fixes it with the holder it loaded.
extern const state::Provider<std::shared_ptr<SessionHolder>> sessionHolderProvider;

// The one API client of the application. A token that cannot be renewed ends the session.
extern const state::Provider<std::shared_ptr<ApiClient>> apiClientProvider;

} // namespace session
