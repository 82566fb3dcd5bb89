#pragma once

#include "widgets/layers/layer.h"

namespace layers {

// An alert or ordinary dialog: a card of the theme's dialog colour and radius, centred over a
// dimmed window, as wide as its content allows up to maxWidth. A click beside it or Escape
// closes it without a value.
class DialogLayer : public Layer {
    Q_OBJECT
public:
    DialogLayer(QWidget* content, qreal maxWidth);

    QWidget* content() const { return panel(); }

    static constexpr int windowMargin = 16;

protected:
    QRect panelGeometry() const override;
    PanelLook panelLook(qreal progress) const override;
    void paintPanelBackground(QPainter& painter, const QRectF& rect) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qreal _maxWidth;
};

} // namespace layers
