#pragma once

#include <QList>
#include <QString>

#include <optional>

// One choice of a segmented control or an option selector.
template <typename T> struct ChoiceOption {
    std::optional<char32_t> icon;
    QString label;
    T value;
};

// The index of the first option whose value equals `value`; none when nothing matches.
template <typename T>
std::optional<int> indexOfValue(const QList<ChoiceOption<T>>& options,
                                const std::optional<T>& value) {
    if (!value)
        return std::nullopt;
    for (int i = 0; i < options.size(); ++i) {
        if (options[i].value == *value)
            return i;
    }
    return std::nullopt;
}
