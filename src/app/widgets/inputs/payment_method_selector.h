#pragma once

#include "widgets/inputs/option_selector.h"

#include <QStringList>

// An option selector over payment-method codes, in the given order, each with its Spanish
// label and icon; a code the label table lacks shows as it is, without icon.
class PaymentMethodSelector : public OptionSelector<QString> {
public:
    PaymentMethodSelector(const QStringList& methods, std::optional<QString> value,
                          std::function<void(const QString&)> onChanged, bool enabled = true,
                          QWidget* parent = nullptr);

    static std::optional<char32_t> iconFor(const QString& code);
    static QList<ChoiceOption<QString>> optionsFor(const QStringList& methods);
};
