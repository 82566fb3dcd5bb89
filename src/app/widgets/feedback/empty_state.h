#pragma once

#include "style/icons.h"

#include <QWidget>

class IconGlyph;
class TextBlock;

// The message of an empty list, under a muted glyph.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t defaultIcon = icons::inbox;

    struct Options {
        QString message{};
        char32_t icon = defaultIcon;
    };

    explicit EmptyState(Options options, QWidget* parent = nullptr);

    TextBlock* messageBlock() const { return _message; }

private:
    TextBlock* _message;
};
