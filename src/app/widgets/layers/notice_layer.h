#pragma once

#include "widgets/layers/layer.h"
#include "widgets/layers/notice.h"

#include <functional>

// The layer of NotifyHost: a dimmed window that cannot be clicked away, one notice card, and
// the keyboard: Enter, Escape and Space close the notice, and no key reaches anything below.
class NoticeLayer : public layers::Layer {
    Q_OBJECT
public:
    // onClose: the notice is to close (its button or a key); onAction: its action was chosen.
    NoticeLayer(std::function<void()> onClose, std::function<void()> onAction);

    // Puts the card of this notice in place (it shows with the next appear or open).
    void setNotice(const Notice& notice);
    void appear();
    void disappear(std::function<void()> done);

protected:
    bool event(QEvent* event) override;
    QRect panelGeometry() const override;
    PanelLook panelLook(qreal progress) const override;
    void paintPanelBackground(QPainter& painter, const QRectF& rect) const override;
    QWidget* focusTarget() override { return this; }

private:
    std::function<void()> _onClose;
    std::function<void()> _onAction;
};
