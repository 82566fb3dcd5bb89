/*
 * Turns (value, label) pairs into options without icons, in the same order, and leaves selection
 * and taps to the segmented control it derives from.
 */
#pragma once

#include "widgets/inputs/segmented.h"

#include <utility>

// Filter tabs and short switches: a segmented control of height 40 over (value, label) pairs.
template <typename T> class ChoiceChips : public Segmented<T> {
public:
    ChoiceChips(const QList<std::pair<T, QString>>& options, std::optional<T> value,
                std::function<void(const T&)> onChanged, QWidget* parent = nullptr)
        : Segmented<T>(optionsOf(options), std::move(value), std::move(onChanged), true, 40,
                       parent) {
        // The base depends on T, so its members are found only through `this`.
        this->setObjectName(QStringLiteral("choiceChips"));
    }

private:
    // Static because it runs before the base is constructed.
    static QList<ChoiceOption<T>> optionsOf(const QList<std::pair<T, QString>>& pairs) {
        QList<ChoiceOption<T>> options;
        for (const auto& [value, label] : pairs)
            options << ChoiceOption<T>{std::nullopt, label, value};
        return options;
    }
};
