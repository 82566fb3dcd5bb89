#pragma once

#include "widgets/layers/layer.h"
#include "widgets/sheets/menu_action.h"

#include <QList>

// The menu of a GlassMoreButton: a popover card 8 pixels below its button, over a clear
// barrier that closes it.
class MoreMenuLayer : public layers::Layer {
    Q_OBJECT
public:
    MoreMenuLayer(const QList<MenuAction>& actions, QWidget* anchor);

    static constexpr int gap = 8;
    static constexpr qreal radius = 18;

protected:
    QRect panelGeometry() const override;
    PanelLook panelLook(qreal progress) const override;
    void paintPanelBackground(QPainter& painter, const QRectF& rect) const override;

private:
    QPointer<QWidget> _anchor;
    QRect _anchorRect; // in the window, taken when opening
};
