#pragma once

#include "style/theme/theme_color.h"

#include <QWidget>

#include <functional>
#include <optional>

class IconGlyph;
class QPushButton;

// A strip that calls attention to something, with an optional action at its end.
class AlertStrip : public QWidget {
    Q_OBJECT
public:
    struct Options {
        char32_t icon = 0;
        QString title{};
        QString message{};
        std::optional<theme::ThemeColor> color{}; // none: the muted foreground
        QString actionLabel{};
        std::function<void()> onAction{};
    };

    explicit AlertStrip(Options options, QWidget* parent = nullptr);

    IconGlyph* iconGlyph() const { return _icon; }
    QPushButton* actionButton() const { return _action; }

    static constexpr qreal radius = 22;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconGlyph* _icon;
    QPushButton* _action = nullptr;
};
