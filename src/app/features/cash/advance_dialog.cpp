/*
 * Supplies the worker list the advance dialog offers and opens that dialog, handing its result
 * back to the caller. The form and its booking live in the detail::AdvanceDialog created here.
 */
#include "features/cash/advance_dialog.h"

#include "core/json/json.h"
#include "features/cash/advance_dialog_view.h"
#include "services/api/api_client.h"
#include "services/session/organization_controller.h"
#include "services/session/session_providers.h"
#include "widgets/sheets/app_dialog.h"

#include <QCoroTask>

namespace advance_dialog {

namespace {

QCoro::Task<QList<WorkerOption>> fetchWorkerOptions(state::Ref ref) {
    ref.watch(session::organizationProvider); // a company switch asks again
    auto api = ref.read(session::apiClientProvider);
    const json::Value body = co_await api->get(QStringLiteral("/workers/select-data"));
    // Options are appended in the order received, so the list is not sorted here.
    QList<WorkerOption> options;
    for (const json::Value& element : json::asJsonList(body))
        options.append(WorkerOption::fromJson(element));
    co_return options;
}

} // namespace

const state::AsyncProvider<QList<WorkerOption>> workerOptionsProvider{
    QStringLiteral("workerOptions"), fetchWorkerOptions, state::Lifetime::AutoDispose};

QCoro::Task<std::optional<bool>> showAdvanceDialog(QWidget* context, state::Container& container,
                                                   AdvanceOptions options) {
    // The options are copied into the builder, but the container is captured by reference and must
    // outlive the dialog.
    const app_dialog::Builder build = [&container, options] {
        return new detail::AdvanceDialog(container, options);
    };
    QCoro::Task<std::optional<bool>> shown = app_dialog::showAppDialog<bool>(context, build);
    co_return co_await std::move(shown);
}

} // namespace advance_dialog
