#include "widgets/inputs/payment_method_selector.h"

#include "core/labels.h"

namespace {

constexpr char32_t banknoteGlyph = 0xE052;
constexpr char32_t qrGlyph = 0xE1DF;
constexpr char32_t cardGlyph = 0xE0AA;
constexpr char32_t bankGlyph = 0xE23A;
constexpr char32_t otherGlyph = 0xE346;
constexpr char32_t mixedGlyph = 0xE529;

} // namespace

PaymentMethodSelector::PaymentMethodSelector(const QStringList& methods,
                                             std::optional<QString> value,
                                             std::function<void(const QString&)> onChanged,
                                             bool enabled, QWidget* parent)
    : OptionSelector<QString>(optionsFor(methods), std::move(value), std::move(onChanged), false,
                              enabled, parent) {
    setObjectName(QStringLiteral("paymentMethodSelector"));
}

std::optional<char32_t> PaymentMethodSelector::iconFor(const QString& code) {
    if (code == QLatin1String("CASH"))
        return banknoteGlyph;
    if (code == QLatin1String("QR") || code == QLatin1String("QR_OFFLINE"))
        return qrGlyph;
    if (code == QLatin1String("CARD"))
        return cardGlyph;
    if (code == QLatin1String("BANK_TRANSFER"))
        return bankGlyph;
    if (code == QLatin1String("OTHER"))
        return otherGlyph;
    if (code == QLatin1String("MIXED"))
        return mixedGlyph;
    return std::nullopt;
}

QList<ChoiceOption<QString>> PaymentMethodSelector::optionsFor(const QStringList& methods) {
    QList<ChoiceOption<QString>> options;
    for (const QString& code : methods)
        options << ChoiceOption<QString>{
            iconFor(code), labels::labelOf(labels::paymentMethodLabels(), code), code};
    return options;
}
