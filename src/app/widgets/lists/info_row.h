#pragma once

#include "style/theme/theme_color.h"

#include <QWidget>

#include <optional>

class TextBlock;

// A label and value row inside a card; the value with figures of equal width.
class InfoRow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label{};
        QString value{};
        bool emphasis = false; // larger type for both parts (totals)
        std::optional<theme::ThemeColor> valueColor{};
    };

    explicit InfoRow(Options options, QWidget* parent = nullptr);

    TextBlock* labelBlock() const { return _label; }
    TextBlock* valueBlock() const { return _value; }

    static constexpr int labelMaxWidth = 160;

private:
    TextBlock* _label;
    TextBlock* _value;
};
