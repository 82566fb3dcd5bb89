#pragma once

#include "widgets/inputs/choice_option.h"
#include "widgets/inputs/option_grid.h"

#include <functional>
#include <optional>

// Large option buttons for one value out of a few, each with an optional icon above its label
// (compact: a segmented control of height 40). Every tap calls onChanged, also on the chosen
// button; the caller sets the new value with setValue.
template <typename T> class OptionSelector : public OptionGrid {
public:
    OptionSelector(QList<ChoiceOption<T>> options, std::optional<T> value,
                   std::function<void(const T&)> onChanged, bool compact = false,
                   bool enabled = true, QWidget* parent = nullptr)
        : OptionGrid(itemsOf(options), indexOfValue(options, value), tapHandler(options, onChanged),
                     compact, enabled, parent),
          _options(std::move(options)) {}

    const QList<ChoiceOption<T>>& options() const { return _options; }
    std::optional<T> value() const {
        const std::optional<int> index = chosen();
        return index ? std::optional<T>(_options[*index].value) : std::nullopt;
    }
    void setValue(const std::optional<T>& value) { setChosen(indexOfValue(_options, value)); }

private:
    static QList<Item> itemsOf(const QList<ChoiceOption<T>>& options) {
        QList<Item> items;
        for (const ChoiceOption<T>& option : options)
            items << Item{option.label, option.icon};
        return items;
    }

    QList<ChoiceOption<T>> _options;
};
