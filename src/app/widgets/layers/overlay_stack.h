#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace layers {

class Layer;

// The one stack of layers of a window: a child of the window that covers it, stays above the
// page and is hidden while empty. Modal layers stack in opening order; notices stay above them.
class OverlayStack : public QWidget {
    Q_OBJECT
public:
    // The stack of the widget's window, made on first use.
    static OverlayStack* of(QWidget* inWindow);
    // The stack of the widget's window, or null when it never had one.
    static OverlayStack* find(const QWidget* inWindow);
    // Whether a layer that is not closing stands over the widget's window.
    static bool anyOpenIn(const QWidget* inWindow);
    ~OverlayStack() override;

    // Takes ownership and opens the layer.
    void push(Layer* layer);
    // The highest layer that is not closing.
    Layer* top() const;
    bool isAnyOpen() const { return top() != nullptr; }
    // Bottom to top, closing ones included.
    QList<Layer*> layers() const;

signals:
    void layersChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Layer;

    explicit OverlayStack(QWidget* window);
    void layerClosing(Layer* layer);
    void layerGone(Layer* layer);
    // A layer in its destructor, however it was deleted.
    void forget(Layer* layer);
    void restack();

    QList<QPointer<Layer>> _layers;
};

} // namespace layers
