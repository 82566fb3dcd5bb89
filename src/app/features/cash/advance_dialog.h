#pragma once

#include "models/staff.h"
#include "platform/state/state.h"

#include <QList>

namespace advance_dialog {

// The company's workers as a seller picks them, in the server's order. Asked afresh each time
// it is watched (no offline copy: the limits left are the server's to say), so it fails
// offline; a company switch asks again.
extern const state::AsyncProvider<QList<WorkerOption>> workerOptionsProvider;

} // namespace advance_dialog
