#pragma once

#include "widgets/layers/layer_outcome.h"

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <any>
#include <functional>
#include <memory>

class QVariantAnimation;

namespace layers {

class OverlayStack;

// One dialog, sheet, menu or notice over the page, inside the one window: a child of the
// window's OverlayStack that covers it, paints the dimmed barrier and holds a panel (the card
// or sheet). It closes with a value that its opener awaits.
class Layer : public QWidget {
    Q_OBJECT
public:
    // Notices always stand above every modal layer, whatever the order of opening.
    enum class Tier { modal, notice };

    explicit Layer(Tier tier = Tier::modal);
    ~Layer() override;

    Tier tier() const { return _tier; }

    // Asked before a close that the user starts (Escape, the barrier, a close button).
    virtual bool canClose() const { return _closable; }
    void setClosable(bool closable) { _closable = closable; }

    // The colour at full opacity (scaled by the open progress) and whether a click on it
    // dismisses the layer.
    void setBarrier(QColor color, bool dismissible);

    // Closes without a value if the layer allows it; false when it refused.
    bool dismiss();
    // Closes with a value, allowed or not; later calls are ignored.
    void finish(std::any value = {});
    bool isClosing() const { return _closing; }
    // The value it closed with, empty when dismissed or destroyed. May be awaited any time.
    QCoro::Task<std::any> result() const;

    // The innermost layer holding the widget, or null.
    static Layer* of(const QWidget* inside);
    // What a widget inside a sheet calls to close it with a value / as the user would.
    static bool finishFrom(const QWidget* inside, std::any value = {});
    static bool dismissFrom(const QWidget* inside);

    qreal progress() const { return _progress; }

signals:
    // The close began (the value is already known); the layer still animates out.
    void closing();

protected:
    struct PanelLook {
        qreal opacity = 1;
        qreal scale = 1;
        QPointF offset;
    };

    // The card or sheet that clicks outside of hit the barrier. The layer owns it.
    void setPanel(QWidget* panel);
    QWidget* panel() const { return _panel; }
    // Where the panel sits when fully open, in this layer's coordinates.
    virtual QRect panelGeometry() const;
    // How the panel looks at an open progress from 0 (closed) to 1 (open).
    virtual PanelLook panelLook(qreal progress) const;
    // Surface, shadow and anything else drawn under the panel's own widgets.
    virtual void paintPanelBackground(QPainter& painter, const QRectF& rect) const;

    void setDurations(int openMs, int closeMs);
    // Moves the progress towards target; done runs when it arrives (not when superseded).
    void animateTo(qreal target, int fullMs, std::function<void()> done = {});
    // The widget that should hold the keyboard focus while this layer is on top.
    virtual QWidget* focusTarget();
    // Places the panel again after a resize or a change of its content.
    void relayout();
    // The panel is shown as a picture until the next animation towards 1 ends.
    void beginSnapshot();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    friend class OverlayStack;

    // Called by the stack once the layer is in place.
    virtual void open();
    void takeFocus();
    void onFocusChanged(QWidget* old, QWidget* now);
    void endSnapshot();
    bool isTopOfStack() const;

    Tier _tier;
    bool _closable = true;
    bool _closing = false;
    QColor _barrier = QColor(0, 0, 0, 204);
    bool _barrierDismissible = true;
    int _openMs = 200;
    int _closeMs = 200;
    qreal _progress = 0;
    QPointer<QWidget> _panel;
    QPixmap _snapshot;
    QVariantAnimation* _animation = nullptr;
    std::function<void()> _animationDone;
    int _animationRun = 0;
    QPointer<QWidget> _savedFocus;
    QPointer<QWidget> _innerFocus;
    // The stack that holds the layer; it lets go first when it goes before its layers.
    OverlayStack* _stack = nullptr;
    std::shared_ptr<LayerOutcome> _outcome = std::make_shared<LayerOutcome>();
};

} // namespace layers
