/*
 * Sends typed edits through the amount formatter, installed as the validator, and wires the
 * caller's callbacks to the line edit's own signals. A requested autofocus waits until the box is
 * first shown.
 */
#include "widgets/inputs/amount_input.h"

#include "widgets/inputs/amount_input_formatter.h"

#include <QShowEvent>

AmountInput::AmountInput() : AmountInput(Options{}) {}

AmountInput::AmountInput(Options options, QWidget* parent)
    : QLineEdit(parent), _formatter(new AmountInputFormatter(options.decimals, this)),
      _autofocusPending(options.autofocus) {
    setObjectName(QStringLiteral("amountInput"));
    setPlaceholderText(options.placeholder);
    setValidator(_formatter);
    setEnabled(options.enabled);
    // The numeric keyboard, unsigned; a decimal point only when decimals are allowed.
    setInputMethodHints(
        (_formatter->decimals() > 0 ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly) |
        Qt::ImhNoPredictiveText);
    // textEdited does not fire for setText(), so a caller that fills the box is not called back
    // for it.
    if (options.onChanged)
        connect(this, &QLineEdit::textEdited, this, std::move(options.onChanged));
    if (options.onSubmitted) {
        connect(this, &QLineEdit::returnPressed, this,
                [this, onSubmitted = std::move(options.onSubmitted)] { onSubmitted(text()); });
    }
}

int AmountInput::decimals() const {
    return _formatter->decimals();
}

void AmountInput::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    // A spontaneous show comes from the window system, such as a window being restored, and must
    // not use up the pending autofocus.
    if (_autofocusPending && !event->spontaneous()) {
        _autofocusPending = false;
        setFocus(Qt::OtherFocusReason);
    }
}
