/*
 * Defines the providers that hand out the session holder, the API client and the preference store.
 * Two are placeholders that throw until the entry point overrides them in the root container.
 */
#include "core/session/session_providers.h"

namespace session {

const state::Provider<std::shared_ptr<SessionHolder>> sessionHolderProvider{
    QStringLiteral("sessionHolder"),
    [](state::Ref&) -> std::shared_ptr<SessionHolder> { throw state::UnimplementedError(); }};

const state::Provider<std::shared_ptr<ApiClient>> apiClientProvider{
    QStringLiteral("apiClient"), [](state::Ref& ref) {
        // Goes through the provider so that the client shares the overridden holder; without that
        // override, building the client throws too.
        auto holder = ref.watch(sessionHolderProvider);
        return std::make_shared<ApiClient>(holder, [] {});
    }};

} // namespace session

namespace preferences {

const state::Provider<std::shared_ptr<PreferencesStore>> preferencesProvider{
    QStringLiteral("preferences"),
    [](state::Ref&) -> std::shared_ptr<PreferencesStore> { throw state::UnimplementedError(); }};

} // namespace preferences
