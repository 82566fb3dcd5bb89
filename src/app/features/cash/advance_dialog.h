#pragma once

#include "models/staff.h"
#include "platform/state/state.h"

#include <QCoroTask>
#include <QList>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace advance_dialog {

// The company's workers as a seller picks them, in the server's order. Asked afresh each time
// it is watched (no offline copy: the limits left are the server's to say), so it fails
// offline; a company switch asks again.
extern const state::AsyncProvider<QList<WorkerOption>> workerOptionsProvider;

struct AdvanceOptions {
    // None: the user picks the worker from `workerOptionsProvider`.
    std::optional<WorkerOption> worker = std::nullopt;
    // The register the drawer money comes from; none: this device's register.
    std::optional<qint64> registerId = std::nullopt;
    // The money always comes from the drawer and the user is not asked where from.
    bool fromDrawerOnly = false;
};

// Books money handed to a worker on account of the salary. True once booked, false after
// "Cancelar", none when closed with the cross; callers act on true only.
QCoro::Task<std::optional<bool>> showAdvanceDialog(QWidget* context, state::Container& container,
                                                   AdvanceOptions options = {});

} // namespace advance_dialog
