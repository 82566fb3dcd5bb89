#pragma once

#include "widgets/inputs/select_box.h"

#include <QList>
#include <QVariant>

#include <type_traits>
#include <utility>

namespace select_field {

// A value the options lack, shown as its own text.
template <typename T> QString textOf(const T& value) {
    if constexpr (std::is_arithmetic_v<T>)
        return QString::number(value);
    else if constexpr (std::is_convertible_v<T, QString>)
        return QString(value);
    else
        return QVariant::fromValue(value).toString();
}

} // namespace select_field

// A drop-down over (value, label) pairs. The closed field shows the chosen value's label, the
// value's own text when no option has it, or the placeholder when there is no value. A pick
// calls onChanged; setValue is how the caller's value reaches the field, replacing whatever
// the user picked before.
template <typename T> class SelectField : public SelectBox {
public:
    using Options = QList<std::pair<T, QString>>;

    SelectField(std::optional<T> value, Options options, std::function<void(const T&)> onChanged,
                QString placeholder = QStringLiteral("Elegí una opción"), bool enabled = true,
                QWidget* parent = nullptr)
        : SelectBox(labelsOf(options), indexOf(options, value), ownText(options, value),
                    std::move(placeholder), pickHandler(options, onChanged), enabled, parent),
          _options(std::move(options)) {}

    const Options& options() const { return _options; }
    void setValue(const std::optional<T>& value) {
        showValue(indexOf(_options, value), ownText(_options, value));
    }

private:
    static QStringList labelsOf(const Options& options) {
        QStringList labels;
        for (const auto& option : options)
            labels << option.second;
        return labels;
    }

    static std::optional<int> indexOf(const Options& options, const std::optional<T>& value) {
        if (!value)
            return std::nullopt;
        for (int i = 0; i < options.size(); ++i) {
            if (options[i].first == *value)
                return i;
        }
        return std::nullopt;
    }

    static std::optional<QString> ownText(const Options& options, const std::optional<T>& value) {
        if (!value || indexOf(options, value))
            return std::nullopt;
        return select_field::textOf(*value);
    }

    static std::function<void(int)> pickHandler(const Options& options,
                                                std::function<void(const T&)> onChanged) {
        if (!onChanged)
            return {};
        QList<T> values;
        for (const auto& option : options)
            values << option.first;
        return [values, onChanged](int index) { onChanged(values[index]); };
    }

    Options _options;
};
