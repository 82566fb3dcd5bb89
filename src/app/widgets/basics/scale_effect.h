#pragma once

#include <QGraphicsEffect>

// Draws a widget scaled about its centre (a pressed control shrinking).
class ScaleEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit ScaleEffect(QObject* parent = nullptr);

    void setScale(qreal scale);
    qreal scale() const { return _scale; }

protected:
    void draw(QPainter* painter) override;

private:
    qreal _scale = 1.0;
};
