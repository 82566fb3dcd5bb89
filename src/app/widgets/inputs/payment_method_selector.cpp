/*
 * Turns payment-method codes into options with a label and an icon, using the code itself as the
 * option's value, and leaves layout and taps to the base selector.
 */
#include "widgets/inputs/payment_method_selector.h"

#include "core/labels.h"
#include "style/icons.h"

// The fixed false is the compact flag, so this is always the grid of large buttons. optionsFor
// must stay static, as it runs before the base class is built.
PaymentMethodSelector::PaymentMethodSelector(const QStringList& methods,
                                             std::optional<QString> value,
                                             std::function<void(const QString&)> onChanged,
                                             bool enabled, QWidget* parent)
    : OptionSelector<QString>(optionsFor(methods), std::move(value), std::move(onChanged), false,
                              enabled, parent) {
    setObjectName(QStringLiteral("paymentMethodSelector"));
}

// Matching is exact and case-sensitive: "cash" gets no icon.
std::optional<char32_t> PaymentMethodSelector::iconFor(const QString& code) {
    if (code == QLatin1String("CASH"))
        return icons::banknote;
    if (code == QLatin1String("QR") || code == QLatin1String("QR_OFFLINE"))
        return icons::qrCode;
    if (code == QLatin1String("CARD"))
        return icons::creditCard;
    if (code == QLatin1String("BANK_TRANSFER"))
        return icons::landmark;
    if (code == QLatin1String("OTHER"))
        return icons::circleEllipsis;
    if (code == QLatin1String("MIXED"))
        return icons::layers;
    return std::nullopt;
}

// Nothing is sorted, merged or dropped: a code listed twice gives two buttons with the same value,
// and an empty list gives none.
QList<ChoiceOption<QString>> PaymentMethodSelector::optionsFor(const QStringList& methods) {
    QList<ChoiceOption<QString>> options;
    for (const QString& code : methods)
        options << ChoiceOption<QString>{
            iconFor(code), labels::labelOf(labels::paymentMethodLabels(), code), code};
    return options;
}
