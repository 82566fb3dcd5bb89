#pragma once

#include "platform/state/state.h"
#include "widgets/layers/layer.h"

class GlobalSearch;

// The layer the global search opens in. Wide: a rounded panel near the top over the page dimmed
// to black at 32 %, closed by a click beside it. Narrow: an opaque page over the whole window.
// Both fade in while sliding a little into place: from above when wide, from below when narrow.
class GlobalSearchLayer : public layers::Layer {
    Q_OBJECT
public:
    explicit GlobalSearchLayer(bool wide, state::Container& container = state::root());

    GlobalSearch* search() const { return _search; }
    bool isWide() const { return _wide; }

    static constexpr int maxPanelWidth = 640;
    static constexpr int windowMargin = 16;
    static constexpr int openMs = 180;
    static constexpr int closeMs = 140;

protected:
    QRect panelGeometry() const override;
    PanelLook panelLook(qreal progress) const override;
    void paintPanelBackground(QPainter& painter, const QRectF& rect) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _wide;
    GlobalSearch* _search;
};
