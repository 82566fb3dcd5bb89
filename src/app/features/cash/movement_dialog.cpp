/*
 * Asks for an amount and a reason and posts them as a cash movement of a register.
 * showMovementDialog() passes a builder to the app dialog and waits for its Booking. submit()
 * checks both fields, posts through the base class and calls finish() once the server has
 * answered. The type given at the start decides the wording and is sent along unchanged.
 */
#include "features/cash/movement_dialog.h"

#include "features/cash/cash_rules.h"
#include "widgets/inputs/amount_input.h"
#include "widgets/inputs/form_fields.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/layers/notify.h"
#include "widgets/sheets/app_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace cash_screen::detail {

namespace {

// The direction changes just the title and the description; button and failure texts are shared.
BookingDialog::Texts textsFor(bool in) {
    return {.title = in ? QStringLiteral("Meter plata al cajón")
                        : QStringLiteral("Sacar plata del cajón"),
            .description = in ? QStringLiteral("Un aporte, un cambio de billetes, lo que entre "
                                               "sin ser una venta.")
                              : QStringLiteral("Un pago, un retiro a la caja fuerte, lo que salga "
                                               "sin ser una devolución."),
            .action = QStringLiteral("Registrar"),
            .busyAction = QStringLiteral("Guardando…"),
            .failure = QStringLiteral("No se pudo registrar"),
            .mayHave = QStringLiteral("el movimiento se haya registrado")};
}

} // namespace

// The base class is initialised first, so textsFor() reads type before it is moved into _type.
// From then on the body must use isIn(). The match is exact: "IN" is money in, and any other text
// gets the wording for money out.
MovementDialog::MovementDialog(QString type, qint64 registerId, QString currency,
                               state::Container& container, QWidget* parent)
    : BookingDialog(QStringLiteral("cashMovementDialog"), textsFor(type == QLatin1String("IN")),
                    container, parent),
      _type(std::move(type)), _registerId(registerId) {
    _amount = new AmountInput({.autofocus = true});
    _amount->setObjectName(QStringLiteral("movementAmount"));
    fields()->addWidget(new LabeledField(
        {.label = QStringLiteral("Importe (") + currency + QStringLiteral(")"), .child = _amount}));
    _reason = new QLineEdit;
    _reason->setObjectName(QStringLiteral("movementReason"));
    _reason->setPlaceholderText(isIn() ? QStringLiteral("Ej: cambio de billetes")
                                       : QStringLiteral("Ej: pago del flete"));
    connect(_reason, &QLineEdit::returnPressed, this, &MovementDialog::trigger);
    fields()->addWidget(
        new LabeledField({.label = QStringLiteral("Motivo"), .child = _reason, .required = true}));
    // Focus given to the dialog itself lands in the amount field.
    setFocusProxy(_amount);
}

QCoro::Task<void> MovementDialog::submit() {
    // Both fields are checked as typed. On a problem nothing is posted and finish() is not called,
    // so the user can correct the entry.
    if (const std::optional<Problem> problem = movementProblem(_amount->text(), _reason->text())) {
        Notify::error(problem->title, problem->description);
        co_return;
    }
    // Dereferenced without a test, so movementProblem() has to refuse every text that
    // parseAmount() cannot read. Keep the two in step.
    const money::Decimal amount = *form_fields::parseAmount(_amount->text());
    QPointer<MovementDialog> self(this);
    QCoro::Task<std::optional<json::Value>> posting =
        post(QStringLiteral("/cash/movements"),
             movementBody(_registerId, _type, amount, _reason->text()));
    const std::optional<json::Value> answer = co_await std::move(posting);
    // The dialog may be gone after the wait, so self is tested before any member is used. An empty
    // answer ends here too, with no success notice.
    if (!self || !answer)
        co_return;
    Notify::success(isIn() ? QStringLiteral("Ingreso registrado")
                           : QStringLiteral("Retiro registrado"));
    finish(Booking::booked);
}

QCoro::Task<std::optional<Booking>> showMovementDialog(QWidget* context,
                                                       state::Container& container, QString type,
                                                       qint64 registerId, QString currency) {
    // Strings and id are copied into the builder, but the container is held by reference and must
    // outlive the dialog.
    const app_dialog::Builder build = [&container, type, registerId, currency] {
        return new MovementDialog(type, registerId, currency, container);
    };
    QCoro::Task<std::optional<Booking>> shown = app_dialog::showAppDialog<Booking>(context, build);
    co_return co_await std::move(shown);
}

} // namespace cash_screen::detail
