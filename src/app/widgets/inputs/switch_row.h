#pragma once

#include "widgets/basics/tap_surface.h"

#include <optional>

class TextBlock;
class ToggleSwitch;

// A switch with its title and an optional note under the title; the switch stands at the
// row's end, or before the text when switchFirst. A tap anywhere on the row reports the
// opposite value, like a tap on the switch; the caller sets the new value with setValue.
class SwitchRow : public TapSurface {
    Q_OBJECT
public:
    struct Options {
        QString title;
        std::optional<QString> note{};
        bool value = false;
        std::function<void(bool)> onChanged{};
        bool switchFirst = false;
    };

    explicit SwitchRow(Options options, QWidget* parent = nullptr);

    ToggleSwitch* toggle() const { return _switch; }
    bool value() const;
    void setValue(bool value);
    QString title() const;
    // Some rows name the state they are in, so the title follows the value.
    void setTitle(const QString& title);

private:
    ToggleSwitch* _switch;
    TextBlock* _title;
};
