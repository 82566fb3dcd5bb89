#pragma once

#include "platform/state/state.h"
#include "services/api/result.h"
#include "services/session/session_state.h"

#include <QCoroTask>
#include <QString>

// Who is signed in. The router and the frame follow its state; it signs in and out through the
// API client and the stored session.
class SessionController : public state::Notifier<SessionState> {
public:
    // Signed in only when both tokens were stored; the holder is read once, not watched.
    SessionState build(state::Ref& ref) override;

    // Never throws: every failure is a failed Result with the text to show.
    QCoro::Task<Result<void>> login(QString username, QString password);
    QCoro::Task<void> logout();
    // The token could not be renewed. Calls no server and keeps the read cache.
    QCoro::Task<void> expired();

private:
    bool _ending = false;
};

namespace session {

extern const state::NotifierProvider<SessionController> sessionProvider;

} // namespace session
