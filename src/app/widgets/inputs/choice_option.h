#pragma once

#include <QList>
#include <QString>
#include <functional>

#include <optional>

// One choice of a segmented control or an option selector.
template <typename T> struct ChoiceOption {
    std::optional<char32_t> icon;
    QString label;
    T value;

    bool operator==(const ChoiceOption&) const = default;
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

// Turns a tap on the option at an index into the caller's callback with that option's value.
template <typename T>
std::function<void(int)> tapHandler(const QList<ChoiceOption<T>>& options,
                                    std::function<void(const T&)> onChanged) {
    if (!onChanged)
        return {};
    QList<T> values;
    for (const ChoiceOption<T>& option : options)
        values << option.value;
    return [values, onChanged](int index) { onChanged(values[index]); };
}
