#pragma once

#include <QWidget>

class QVariantAnimation;

// The small turning arc on a round card that floats over the top of a list while it reloads.
class RefreshIndicator : public QWidget {
    Q_OBJECT
public:
    explicit RefreshIndicator(QWidget* parent = nullptr);

    static constexpr int diameter = 40;
    static constexpr int arc = 20;
    static constexpr qreal stroke = 2.5;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* _turn = nullptr;
    qreal _angle = 0;
};
