#pragma once

#include <QWidget>

class IconGlyph;
class TextBlock;

// The message of an empty list, under a muted glyph.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t defaultIcon = 0xE0F7; // an empty tray

    struct Options {
        QString message{};
        char32_t icon = defaultIcon;
    };

    explicit EmptyState(Options options, QWidget* parent = nullptr);

    TextBlock* messageBlock() const { return _message; }

private:
    TextBlock* _message;
};
