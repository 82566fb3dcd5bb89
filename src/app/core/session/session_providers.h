#pragma once

#include "core/api/api_client.h"
#include "core/session_holder.h"
#include "platform/prefs_store.h"
#include "platform/state/state.h"

#include <memory>

namespace session {

// The stored session; the entry point fixes it with the holder it loaded.
extern const state::Provider<std::shared_ptr<SessionHolder>> sessionHolderProvider;

// The one API client of the application. A token that cannot be renewed ends the session.
extern const state::Provider<std::shared_ptr<ApiClient>> apiClientProvider;

} // namespace session

namespace preferences {

// The opened preference store; the entry point fixes it.
extern const state::Provider<std::shared_ptr<PreferencesStore>> preferencesProvider;

} // namespace preferences
