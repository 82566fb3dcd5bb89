#include "widgets/inputs/form_fields.h"

#include <QRegularExpression>

namespace form_fields {

std::optional<money::Decimal> parseAmount(const QString& text) {
    QString normalized = text.trimmed();
    normalized.replace(QLatin1Char(','), QLatin1Char('.'));
    if (normalized.isEmpty() || normalized == QLatin1String("."))
        return std::nullopt;
    // The money reader turns what it cannot read into zero, so the shape is checked first.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QRegularExpressionMatch match = number.match(normalized);
    if (!match.hasMatch())
        return std::nullopt;
    money::Decimal value = money::toDecimal(normalized);
    // Beyond the reader's limits (a huge exponent) a non-zero number would come back as zero.
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    if (value.isZero() && match.captured(1).contains(nonZero))
        return std::nullopt;
    return value;
}

} // namespace form_fields
