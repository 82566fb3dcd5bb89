#pragma once

#include "widgets/layers/layer.h"

#include <QStringList>

#include <functional>
#include <optional>

class QScrollArea;

// The drop-down of a SelectField: a popover list as wide as the field, under it (above it when
// the window has no room below), scrolling when long, the chosen entry checked. A pick closes
// it and reports the entry; a click beside it or Escape closes it with nothing.
class SelectMenuLayer : public layers::Layer {
    Q_OBJECT
public:
    SelectMenuLayer(const QStringList& labels, std::optional<int> chosen, QWidget* anchor,
                    std::function<void(int)> onPicked);

    QWidget* entry(int index) const;

    static constexpr int gap = 6;
    static constexpr int margin = 8;
    static constexpr qreal radius = 14;

protected:
    QRect panelGeometry() const override;
    PanelLook panelLook(qreal progress) const override;
    void paintPanelBackground(QPainter& painter, const QRectF& rect) const override;
    QWidget* focusTarget() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> _entries;
    std::optional<int> _chosen;
    QScrollArea* _scroll;
    QRect _anchorRect;
};
