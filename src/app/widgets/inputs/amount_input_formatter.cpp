/*
 * Lets one pattern check, accepts(), decide both for the line edit through validate() and for
 * callers of formatEditUpdate().
 */
#include "widgets/inputs/amount_input_formatter.h"

#include <QRegularExpression>

#include <algorithm>

AmountInputFormatter::AmountInputFormatter(int decimals, QObject* parent)
    : QValidator(parent), _decimals(std::max(0, decimals)) {}

bool AmountInputFormatter::accepts(const QString& text) const {
    // ASCII digits only: \d would also take the digits of other scripts.
    static const QRegularExpression whole(QStringLiteral("^[0-9]*$"));
    if (_decimals == 0)
        return whole.match(text).hasMatch();
    // The limit differs between instances, so this pattern cannot be a shared static. With 2
    // decimals "12," and ",5" pass, while "1.234" fails on its third digit.
    const QRegularExpression fraction(QStringLiteral("^[0-9]*([.,][0-9]{0,%1})?$").arg(_decimals));
    return fraction.match(text).hasMatch();
}

TextEditingValue AmountInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                        const TextEditingValue& newValue) const {
    return accepts(newValue.text) ? newValue : oldValue;
}

QValidator::State AmountInputFormatter::validate(QString& input, int&) const {
    // Never Intermediate: half-typed text such as "12," already passes, so Enter is accepted on it
    // too.
    return accepts(input) ? Acceptable : Invalid;
}
