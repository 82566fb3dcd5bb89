#pragma once

#include "style/theme/box_shadow.h"
#include "widgets/layers/layer.h"

#include <optional>

namespace layers {

// A sheet from the bottom edge or the same content as a centred card or dialog.
class SheetLayer : public Layer {
    Q_OBJECT
public:
    enum class Form { bottom, centred };
    enum class Surface { sheet, background };

    struct Look {
        Form form = Form::bottom;
        Surface surface = Surface::sheet;
        // Rounds all corners of a centred card, only the top ones of a bottom sheet.
        qreal radius = 28;
        // Window kept free around a centred card.
        qreal margin = 0;
        std::optional<qreal> maxWidth;
        // Tallest share of the window the sheet may take.
        qreal maxHeightFactor = 0.9;
        // A fixed height as a share of the window (still within maxHeightFactor).
        std::optional<qreal> heightFactor;
        std::optional<theme::BoxShadow> shadow;
        bool dragHandle = false;
    };

    SheetLayer(QWidget* content, Look look);

    Form form() const { return _look.form; }
    QWidget* content() const { return _content; }
    // A button that floats over the content's top right corner, 14 from either edge.
    void setCornerButton(QWidget* button);

protected:
    QRect panelGeometry() const override;
    PanelLook panelLook(qreal progress) const override;
    void paintPanelBackground(QPainter& painter, const QRectF& rect) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int naturalHeight(int width) const;
    void placeCloseButton();

    Look _look;
    QPointer<QWidget> _content;
    QPointer<QWidget> _closeButton;
};

} // namespace layers
