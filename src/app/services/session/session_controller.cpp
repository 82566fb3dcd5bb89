#include "services/session/session_controller.h"

#include "services/api/api_error.h"
#include "services/api/guard.h"
#include "services/offline/read_cache.h"
#include "services/session/organization_controller.h"
#include "services/session/session_providers.h"

#include <stdexcept>

namespace {

const char* const noSessionText = "El servidor respondió sin sesión. Intenta de nuevo.";

// What any failure that is not the server's gives; never the failure's own words, which might
// name the keyring or worse.
QString genericText() {
    return api_error::errorMessage(std::make_exception_ptr(std::runtime_error("sign-in failed")));
}

std::optional<QString> textAt(const json::Value& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string())
        return std::nullopt;
    return QString::fromStdString(object[key].get<std::string>());
}

} // namespace

SessionState SessionController::build(state::Ref& ref) {
    const auto holder = ref.read(session::sessionHolderProvider);
    if (holder->accessToken() && holder->refreshToken())
        return SignedIn{};
    return SignedOut{};
}

QCoro::Task<Result<void>> SessionController::login(QString username, QString password) {
    const auto alive = lifetime();
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<SessionHolder> holder;
    std::shared_ptr<PreferencesStore> prefs;
    try {
        api = ref().read(session::apiClientProvider);
        holder = ref().read(session::sessionHolderProvider);
        prefs = ref().read(preferences::preferencesProvider);
    } catch (...) {
        co_return Result<void>::failure(genericText());
    }

    const QString user = username.trimmed();
    auto call = [api, user, password] { return api->login(user, password); };
    const Result<json::Value> answer = co_await result::guard(std::move(call));
    if (!answer.ok)
        co_return Result<void>::failure(answer.error, answer.offline);
    const auto access = textAt(*answer.data, "access_token");
    const auto refresh = textAt(*answer.data, "refresh_token");
    if (!access || !refresh)
        co_return Result<void>::failure(QString::fromUtf8(noSessionText), false);

    // Before the tokens, so that no request of this session is served another user's answers.
    // A cache that cannot be handed over would come back with the next start: no session then.
    bool claimed = true;
    try {
        co_await read_cache::claimReadCache(prefs, user);
    } catch (...) {
        claimed = false;
    }
    if (!claimed)
        co_return Result<void>::failure(genericText());

    // Without a working secure store there is no session: tokens never go anywhere else.
    std::exception_ptr failure;
    try {
        co_await holder->saveOrganization(std::nullopt);
        co_await holder->saveTokens(*access, *refresh);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            co_await holder->clear();
        } catch (...) {
        }
        // Says when it is the system's secure storage that failed.
        co_return Result<void>::failure(api_error::errorMessage(failure));
    }

    if (alive.expired())
        co_return Result<void>::success();
    try {
        ref().notifier(session::organizationProvider).reset();
        setState(SignedIn{});
    } catch (...) {
        co_return Result<void>::failure(genericText());
    }
    co_return Result<void>::success();
}

QCoro::Task<void> SessionController::logout() {
    const auto alive = lifetime();
    const state::Ref handle = ref();
    const auto api = handle.read(session::apiClientProvider);
    const auto holder = handle.read(session::sessionHolderProvider);
    // Pages still on screen refetch while the tokens go and meet 401s; those report an expiry
    // that must not turn a chosen sign-out into "session expired".
    _ending = true;
    co_await api->logout();
    // The user is signed out here whatever the keyring or the preference file say: the fields
    // in memory are already empty and the server was told.
    try {
        co_await holder->clear();
    } catch (...) {
    }
    try {
        co_await read_cache::clearReadCache(handle);
    } catch (...) {
    }
    if (alive.expired())
        co_return;
    _ending = false;
    setState(SignedOut{false});
}

QCoro::Task<void> SessionController::expired() {
    // Every request that met the failed renewal reports it; the first one ends the session.
    if (_ending || !isSignedIn(state()))
        co_return;
    const auto alive = lifetime();
    const auto holder = ref().read(session::sessionHolderProvider);
    _ending = true;
    try {
        co_await holder->clear();
    } catch (...) {
    }
    if (alive.expired())
        co_return;
    _ending = false;
    setState(SignedOut{true});
}

namespace session {

const state::NotifierProvider<SessionController> sessionProvider{QStringLiteral("session")};

} // namespace session
