#pragma once

#include "style/theme/theme_color.h"

#include <QWidget>

// A one-pixel line across its width, between parts of a card.
class Hairline : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(theme::ThemeColor color = theme::ColorRole::separator,
                      QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    theme::ThemeColor _color;
};
