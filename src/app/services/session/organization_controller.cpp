/*
 * Holds the selected company as state, starting from the session holder's value. switchTo saves
 * through the holder before it publishes, while reset clears only the state.
 */
#include "services/session/organization_controller.h"

#include "services/session/session_providers.h"

std::optional<qint64> OrganizationController::build(state::Ref& ref) {
    return ref.read(session::sessionHolderProvider)->organizationId();
}

QCoro::Task<void> OrganizationController::switchTo(std::optional<qint64> id) {
    // Taken before the suspension: if the controller is gone once the save ends, the coroutine
    // must not touch its state.
    const auto alive = lifetime();
    const auto holder = ref().read(session::sessionHolderProvider);
    co_await holder->saveOrganization(id);
    if (alive.expired())
        co_return;
    setState(id);
}

void OrganizationController::reset() {
    setState(std::nullopt);
}

namespace session {

const state::NotifierProvider<OrganizationController> organizationProvider{
    QStringLiteral("organization")};

} // namespace session
