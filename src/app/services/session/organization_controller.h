#pragma once

#include "platform/state/state.h"

#include <QCoroTask>
#include <QtGlobal>

#include <optional>

// The selected company that every company-scoped provider follows.
class OrganizationController : public state::Notifier<std::optional<qint64>> {
public:
    // The holder's company at first read; the holder is not watched.
    std::optional<qint64> build(state::Ref& ref) override;

    // Stores the id, then publishes it, so whatever rebuilds already sends the new company.
    // A failed write reaches the caller, nothing is published and requests go to the previous
    // company again. No id selects none: the server's default company for the user.
    QCoro::Task<void> switchTo(std::optional<qint64> id);
    // Used by sign-in once the stored company was forgotten.
    void reset();
};

namespace session {

extern const state::NotifierProvider<OrganizationController> organizationProvider;

} // namespace session
