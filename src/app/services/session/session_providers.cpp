#include "services/session/session_providers.h"

#include "platform/async/detach.h"
#include "services/session/session_controller.h"

namespace session {

namespace {

// The client may outlive the build that made it; a stale handle no longer reaches the session.
void endSession(const state::Ref& handle) {
    try {
        // Runs on by itself.
        async::detach(handle.notifier(sessionProvider).expired(), "ending an expired session");
    } catch (...) {
    }
}

} // namespace

const state::Provider<std::shared_ptr<SessionHolder>> sessionHolderProvider{
    QStringLiteral("sessionHolder"),
    [](state::Ref&) -> std::shared_ptr<SessionHolder> { throw state::UnimplementedError(); }};

const state::Provider<std::shared_ptr<ApiClient>> apiClientProvider{
    QStringLiteral("apiClient"), [](state::Ref& ref) {
        auto holder = ref.watch(sessionHolderProvider);
        const state::Ref handle = ref;
        return std::make_shared<ApiClient>(holder, [handle] { endSession(handle); });
    }};

} // namespace session
