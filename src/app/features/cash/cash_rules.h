#pragma once

#include "core/json/json_value.h"
#include "core/money.h"
#include "models/cash.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// What the shift's page and dialogs decide, apart from how they show it.
namespace cash_screen {

// A refusal told as a toast.
struct Problem {
    QString title;
    std::optional<QString> description;

    bool operator==(const Problem&) const = default;
};

// "Sin cajas", "Turno de <branch>" for one register, "<register> · <branch>" for more.
QString headerLine(const std::vector<CashRegisterState>& registers,
                   const std::optional<CashRegisterState>& shown);
// "1 orden", "3 órdenes".
QString ordersText(qint64 count);

// What the opening fund box starts with: the last close as typed ("150.5"), or nothing.
QString openingPrefill(const CashRegisterState& cashRegister);
// "La última vez cerró con Bs 150,50 (Ana)."; none without a last close.
std::optional<QString> lastCloseHint(const CashRegisterState& cashRegister,
                                     const QString& currency);
// What an amount box holds, 0 when empty or unreadable.
money::Decimal typedOrZero(const QString& text);
// The fund typed is not the last close (by value); never without a last close.
bool opensDifferently(const CashRegisterState& cashRegister, const QString& typed);
std::optional<Problem> openProblem(const money::Decimal& amount);
json::Value openBody(qint64 registerId, const money::Decimal& amount, const QString& note);

// The amount comes first: with both wrong only its problem is told.
std::optional<Problem> movementProblem(const QString& amountText, const QString& reason);
json::Value movementBody(qint64 registerId, const QString& type, const money::Decimal& amount,
                         const QString& reason);

// Counted against expected.
struct CountCheck {
    enum class Kind { exact, missing, over };
    Kind kind = Kind::exact;
    money::Decimal amount; // without sign; zero when exact

    bool operator==(const CountCheck&) const = default;
};
// None while nothing readable is typed.
std::optional<CountCheck> countCheck(const QString& expected, const QString& typed);
// "1 venta sin subir", "3 ventas sin subir".
QString pendingTitle(qsizetype count);
std::optional<Problem> closeProblem(const QString& countedText, qsizetype pendingSales,
                                    bool closeAnyway);
json::Value closeBody(qint64 registerId, const money::Decimal& counted, const QString& note);

} // namespace cash_screen
