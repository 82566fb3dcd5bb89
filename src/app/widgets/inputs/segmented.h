#pragma once

#include "widgets/inputs/choice_option.h"
#include "widgets/inputs/segmented_track.h"

#include <functional>
#include <optional>

// Picks one of a few values: a rounded track with a segment per option and a pill under the
// chosen one. Tapping another segment calls onChanged; the caller then sets the new value
// with setValue, which slides the pill there. Tapping the chosen segment does nothing.
template <typename T> class Segmented : public SegmentedTrack {
public:
    Segmented(QList<ChoiceOption<T>> options, std::optional<T> value,
              std::function<void(const T&)> onChanged, bool enabled = true, int height = 40,
              QWidget* parent = nullptr)
        : SegmentedTrack(segmentsOf(options), indexOfValue(options, value),
                         tapHandler(options, onChanged), enabled, height, parent),
          _options(std::move(options)) {}

    const QList<ChoiceOption<T>>& options() const { return _options; }
    std::optional<T> value() const {
        const std::optional<int> index = chosen();
        return index ? std::optional<T>(_options[*index].value) : std::nullopt;
    }
    // The caller's new value; one that matches no option shows no pill.
    void setValue(const std::optional<T>& value) { setChosen(indexOfValue(_options, value)); }

private:
    static QList<Segment> segmentsOf(const QList<ChoiceOption<T>>& options) {
        QList<Segment> segments;
        for (const ChoiceOption<T>& option : options)
            segments << Segment{option.label, option.icon};
        return segments;
    }

    QList<ChoiceOption<T>> _options;
};
