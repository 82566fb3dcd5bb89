/*
 * Sends POST, PATCH and DELETE requests through the API client and returns each outcome as a
 * Result by way of result::guard. Each guarded function packs the client, path and any body into a
 * callable, which starts one of the small coroutines above it.
 */
#include "services/session/guarded_post.h"

#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/session_providers.h"

#include <memory>

namespace session {

namespace {

// Parameters are taken by value, so the coroutine itself keeps the client, path and body alive
// while the request is under way.
QCoro::Task<json::Value> postTo(std::shared_ptr<ApiClient> api, QString path,
                                std::optional<json::Value> body) {
    co_return co_await api->post(std::move(path), std::move(body));
}

QCoro::Task<json::Value> patchAt(std::shared_ptr<ApiClient> api, QString path, json::Value body) {
    co_return co_await api->patch(std::move(path), std::move(body));
}

QCoro::Task<json::Value> deleteAt(std::shared_ptr<ApiClient> api, QString path) {
    co_return co_await api->del(std::move(path));
}

} // namespace

QCoro::Task<Result<json::Value>> guardedPost(state::Container& container, QString path,
                                             std::optional<json::Value> body) {
    // The container is used only here, before the first suspension. The callable passes copies and
    // leaves its captures intact.
    const auto call = [api = container.read(apiClientProvider), path = std::move(path),
                       body = std::move(body)] { return postTo(api, path, body); };
    // `call` is a local of this coroutine, so it stays alive until the awaited guard has finished.
    QCoro::Task<Result<json::Value>> posting = result::guard(call);
    co_return co_await std::move(posting);
}

QCoro::Task<Result<json::Value>> guardedPatch(state::Container& container, QString path,
                                              json::Value body) {
    const auto call = [api = container.read(apiClientProvider), path = std::move(path),
                       body = std::move(body)] { return patchAt(api, path, body); };
    QCoro::Task<Result<json::Value>> patching = result::guard(call);
    co_return co_await std::move(patching);
}

QCoro::Task<Result<json::Value>> guardedDelete(state::Container& container, QString path) {
    const auto call = [api = container.read(apiClientProvider), path = std::move(path)] {
        return deleteAt(api, path);
    };
    QCoro::Task<Result<json::Value>> deleting = result::guard(call);
    co_return co_await std::move(deleting);
}

} // namespace session
