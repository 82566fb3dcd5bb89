/*
 * Holds the rules behind opening, moving money in and closing a cash register: short texts, checks
 * of typed input and the JSON bodies to send. The functions keep no state and call no service. For
 * an opening, a movement and a close there is a problem function, which gives a refusal or
 * nothing, and a body function, which repeats none of those checks, so a caller runs the first
 * before it sends the second. Typed text goes through form_fields::parseAmount, and amounts are
 * compared as decimals, not as text.
 */
#include "features/cash/cash_rules.h"

#include "widgets/inputs/form_fields.h"

namespace cash_screen {

QString headerLine(const std::vector<CashRegisterState>& registers,
                   const std::optional<CashRegisterState>& shown) {
    // Registers may exist while none is shown; that case ends here too, because the lines below
    // dereference shown.
    if (registers.empty() || !shown)
        return QStringLiteral("Sin cajas");
    if (registers.size() == 1)
        return QStringLiteral("Turno de ") + shown->branchName();
    return shown->name() + QStringLiteral(" · ") + shown->branchName();
}

QString ordersText(qint64 count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" orden") : QStringLiteral(" órdenes"));
}

QString openingPrefill(const CashRegisterState& cashRegister) {
    if (!cashRegister.lastCloseAmount())
        return {};
    return money::toText(money::toDecimal(cashRegister.lastCloseAmount()));
}

std::optional<QString> lastCloseHint(const CashRegisterState& cashRegister,
                                     const QString& currency) {
    if (!cashRegister.lastCloseAmount())
        return std::nullopt;
    QString hint = QStringLiteral("La última vez cerró con ") +
                   money::formatMoney(cashRegister.lastCloseAmount(), currency);
    // A missing or empty name drops the parentheses, leaving "La última vez cerró con Bs 150,50."
    if (const auto& by = cashRegister.lastClosedBy(); by && !by->isEmpty())
        hint += QStringLiteral(" (") + *by + QStringLiteral(")");
    return hint + QStringLiteral(".");
}

money::Decimal typedOrZero(const QString& text) {
    return form_fields::parseAmount(text).value_or(money::Decimal::zero());
}

bool opensDifferently(const CashRegisterState& cashRegister, const QString& typed) {
    if (!cashRegister.lastCloseAmount())
        return false;
    // An empty box counts as 0 here: it differs from a last close of 150.50 but not from a last
    // close of 0.
    return typedOrZero(typed) != money::toDecimal(cashRegister.lastCloseAmount());
}

std::optional<Problem> openProblem(const money::Decimal& amount) {
    // Zero passes, so a shift can open with an empty drawer.
    if (amount < money::Decimal::zero())
        return Problem{QStringLiteral("El fondo no puede ser negativo"), {}};
    return std::nullopt;
}

json::Value openBody(qint64 registerId, const money::Decimal& amount, const QString& note) {
    json::Value body = json::Value::object();
    body["cash_register_id"] = registerId;
    body["opening_amount"] = money::toJson(amount);
    // A note of blanks counts as none, and the key is then left out instead of sent empty.
    if (const QString trimmed = note.trimmed(); !trimmed.isEmpty())
        body["opening_notes"] = trimmed.toStdString();
    return body;
}

std::optional<Problem> movementProblem(const QString& amountText, const QString& reason) {
    const std::optional<money::Decimal> amount = form_fields::parseAmount(amountText);
    // Zero is refused as well as negatives. The test for no value must stay first, since the
    // second half dereferences it.
    if (!amount || *amount <= money::Decimal::zero())
        return Problem{QStringLiteral("El importe debe ser mayor que cero"), {}};
    // Blanks around the reason don't count: " ok " has a length of 2 and is refused.
    if (reason.trimmed().size() < 3)
        return Problem{QStringLiteral("Falta el motivo"),
                       QStringLiteral("Un movimiento sin explicación es un agujero en el arqueo.")};
    return std::nullopt;
}

json::Value movementBody(qint64 registerId, const QString& type, const money::Decimal& amount,
                         const QString& reason) {
    json::Value body = json::Value::object();
    body["cash_register_id"] = registerId;
    body["type"] = type.toStdString();
    body["amount"] = money::toJson(amount);
    body["reason"] = reason.trimmed().toStdString();
    return body;
}

std::optional<CountCheck> countCheck(const QString& expected, const QString& typed) {
    const std::optional<money::Decimal> counted = form_fields::parseAmount(typed);
    if (!counted)
        return std::nullopt;
    // The sign decides the kind: 140 counted against 150.50 expected gives -10.50, told as missing
    // 10.50.
    const money::Decimal difference = *counted - money::toDecimal(expected);
    if (difference == money::Decimal::zero())
        return CountCheck{};
    return CountCheck{difference < money::Decimal::zero() ? CountCheck::Kind::missing
                                                          : CountCheck::Kind::over,
                      difference.abs()};
}

QString pendingTitle(qsizetype count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" venta sin subir") : QStringLiteral(" ventas sin subir"));
}

std::optional<Problem> closeProblem(const QString& countedText, qsizetype pendingSales,
                                    bool closeAnyway) {
    // An unreadable count is told before waiting sales, and closeAnyway doesn't lift it. Whether
    // the count matches the expected amount plays no part, so a difference doesn't block the
    // close.
    if (!form_fields::parseAmount(countedText))
        return Problem{QStringLiteral("Cuenta la plata del cajón antes de cerrar"), {}};
    if (pendingSales > 0 && !closeAnyway)
        return Problem{
            QStringLiteral("Hay ventas sin subir"),
            QStringLiteral("Esperá a que vuelva el internet, o marcá que querés cerrar igual.")};
    return std::nullopt;
}

json::Value closeBody(qint64 registerId, const money::Decimal& counted, const QString& note) {
    json::Value body = json::Value::object();
    body["cash_register_id"] = registerId;
    body["counted_amount"] = money::toJson(counted);
    // The key is "notes" here but "opening_notes" in openBody.
    if (const QString trimmed = note.trimmed(); !trimmed.isEmpty())
        body["notes"] = trimmed.toStdString();
    return body;
}

} // namespace cash_screen
