#pragma once

#include "style/theme/theme_color.h"

#include <QWidget>

#include <optional>

class QVariantAnimation;

// The page-level progress indicator: a turning arc centred in its space.
class LoadingView : public QWidget {
    Q_OBJECT
public:
    explicit LoadingView(QWidget* parent = nullptr);

    // The same arc at a line's size, without the padding and in one colour on a faint track,
    // for a strip or a row that is busy.
    struct Inline {
        int diameter = 16;
        qreal stroke = 2;
        theme::ThemeColor color = theme::ColorRole::primary;
    };
    explicit LoadingView(Inline look, QWidget* parent = nullptr);
    // The inline arc's colour.
    void setColor(const theme::ThemeColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int _indicator;
    int _padding;
    qreal _stroke;
    // None: the page's muted track and primary arc.
    std::optional<theme::ThemeColor> _color;
    QVariantAnimation* _turn = nullptr;
    qreal _angle = 0;
};
