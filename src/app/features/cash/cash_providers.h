#pragma once

#include "models/cash.h"
#include "platform/state/state.h"

#include <QCoroTask>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace cash_screen {

// The company's registers with their open shifts, in the server's order; offline, the last
// answer stored. A company switch asks again.
extern const state::AsyncProvider<std::vector<CashRegisterState>> cashRegistersProvider;
// One shift by id, always from the server: its figures change with every sale.
extern const state::Family<qint64, state::AsyncProvider<CashSession>> cashSessionProvider;

// The register to show: the one picked, else this device's, else the first open, else the
// first; none for no registers.
std::optional<CashRegisterState> pickRegister(const std::vector<CashRegisterState>& registers,
                                              std::optional<qint64> picked,
                                              std::optional<qint64> device);

// What the current-shift view reads of the session besides the registers.
struct ShiftView {
    QString currency = QStringLiteral("BOB");
    std::optional<qint64> deviceRegister;
    bool canAdminister = false; // the registers' administration
    bool canAdvance = false;    // worker advances from the drawer

    bool operator==(const ShiftView&) const = default;
};

extern const state::Provider<ShiftView> shiftViewProvider;

// Asks for the registers again, and for the shown shift when there is one, and waits for the
// list; a failure is the view's to show, so this never throws.
QCoro::Task<void> refresh(state::Container& container, std::optional<qint64> shownShift);

} // namespace cash_screen
