/*
 * Opens a shift at a register with a starting fund. The amount comes filled in from the register's
 * data, and a row for a note appears when the typed fund counts as different. submit() posts the
 * opening, then stores the register as this device's own, and only then reports success and
 * finishes. showOpenDialog() builds the dialog and hands its Booking to the caller.
 */
#include "features/cash/open_dialog.h"

#include "features/cash/cash_rules.h"
#include "services/session/device_register.h"
#include "widgets/inputs/amount_input.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/layers/notify.h"
#include "widgets/sheets/app_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace cash_screen::detail {

// The title takes the name from cashRegister while the base class is initialised, before the move
// into _register. The body below has to read _register.
OpenDialog::OpenDialog(CashRegisterState cashRegister, QString currency,
                       state::Container& container, QWidget* parent)
    : BookingDialog(QStringLiteral("openShiftDialog"),
                    {.title = QStringLiteral("Abrir ") + cashRegister.name(),
                     .description = QStringLiteral(
                         "El fondo es la plata con la que arrancás para dar cambio."),
                     .action = QStringLiteral("Abrir"),
                     .busyAction = QStringLiteral("Abriendo…"),
                     .failure = QStringLiteral("No se pudo abrir"),
                     .mayHave = QStringLiteral("la caja se haya abierto")},
                    container, parent),
      _register(std::move(cashRegister)) {
    // Each edit decides anew whether the note row is needed, and submitting from the field does
    // the same as Return in the note.
    _amount = new AmountInput({.onChanged = [this](const QString&) { showNote(); },
                               .onSubmitted = [this](const QString&) { trigger(); },
                               .autofocus = true});
    _amount->setObjectName(QStringLiteral("openAmount"));
    _amount->setText(openingPrefill(_register));
    _amountRow = new LabeledField(
        {.label = QStringLiteral("Fondo de apertura (") + currency + QStringLiteral(")"),
         .child = _amount,
         .hint = lastCloseHint(_register, currency)});
    fields()->addWidget(_amountRow);

    _note = new QLineEdit;
    _note->setObjectName(QStringLiteral("openNote"));
    _note->setPlaceholderText(QStringLiteral("Ej: se llevó Bs 200 al banco"));
    connect(_note, &QLineEdit::returnPressed, this, &OpenDialog::trigger);
    _noteRow = new LabeledField(
        {.label = QStringLiteral("¿Por qué abres con otro monto? (opcional)"), .child = _note});
    fields()->addWidget(_noteRow);
    setFocusProxy(_amount);
    // Sets the first state of the note row. It has to come last, since showNote() uses both the
    // amount field and the row.
    showNote();
}

void OpenDialog::showNote() {
    // Hidden again, the note keeps its text and is still sent.
    _noteRow->setVisible(opensDifferently(_register, _amount->text()));
    // Showing or hiding the row changes the height the dialog asks for, and this tells the layout
    // around it to measure again.
    updateGeometry();
}

QCoro::Task<void> OpenDialog::submit() {
    const money::Decimal amount = typedOrZero(_amount->text());
    // The check gets the parsed amount, not the text. A problem leaves the dialog open with
    // nothing posted.
    if (const std::optional<Problem> problem = openProblem(amount)) {
        Notify::error(problem->title);
        co_return;
    }
    QPointer<OpenDialog> self(this);
    QCoro::Task<std::optional<json::Value>> posting =
        post(QStringLiteral("/cash/open"), openBody(_register.id(), amount, _note->text()));
    const std::optional<json::Value> answer = co_await std::move(posting);
    if (!self || !answer)
        co_return;
    state::Container& shared = container();
    // Stored after the server has accepted the opening, so a failed attempt leaves the device's
    // register as it was.
    QCoro::Task<void> remembering =
        shared.notifier(device_register::deviceRegisterProvider).set(_register.id());
    co_await std::move(remembering);
    // This is a second wait, during which the dialog can also be closed, so the earlier test of
    // self no longer counts.
    if (!self)
        co_return;
    Notify::success(QStringLiteral("Caja abierta"), QStringLiteral("Ya se puede cobrar."));
    finish(Booking::booked);
}

QCoro::Task<std::optional<Booking>> showOpenDialog(QWidget* context, state::Container& container,
                                                   CashRegisterState cashRegister,
                                                   QString currency) {
    // The builder owns copies of the register and the currency, so a register list that is read
    // again while the dialog is open does not alter what it shows.
    const app_dialog::Builder build = [&container, cashRegister, currency] {
        return new OpenDialog(cashRegister, currency, container);
    };
    QCoro::Task<std::optional<Booking>> shown = app_dialog::showAppDialog<Booking>(context, build);
    co_return co_await std::move(shown);
}

} // namespace cash_screen::detail
