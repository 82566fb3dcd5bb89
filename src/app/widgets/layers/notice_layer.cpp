/*
 * Shows one notice card at a time over a dimmed barrier and takes the keyboard while it has the
 * focus. Buttons and closing keys both end in the callbacks given at construction; the layer does
 * not close itself. Its user calls setNotice and then appear, or lets the stack open it, and
 * disappear runs the given function once the card has faded out, after which the same layer can
 * take another notice.
 */
#include "widgets/layers/notice_layer.h"

#include "style/theme/box_shadow.h"
#include "style/theme/motion.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"
#include "widgets/layers/notice_card.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int openMs = 200;
constexpr int closeMs = 140;
constexpr int cardMaxWidth = 360;
constexpr int cardSideMargin = 28;
constexpr qreal cardRadius = 24;

// Return is the main key and Enter the one on the keypad; Qt reports them separately.
bool closesNotice(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
           key == Qt::Key_Space;
}

} // namespace

NoticeLayer::NoticeLayer(std::function<void()> onClose, std::function<void()> onAction)
    : Layer(Tier::notice), _onClose(std::move(onClose)), _onAction(std::move(onAction)) {
    setObjectName(QStringLiteral("noticeLayer"));
    // Alpha 102 of 255 dims the page by 40 %.
    setBarrier(QColor(0, 0, 0, 102), false);
    // Refuses the closes a user starts through the base class, leaving _onClose as their way out;
    // finish() still works.
    setClosable(false);
    setDurations(openMs, closeMs);
}

void NoticeLayer::setNotice(const Notice& notice) {
    auto* card = new NoticeCard(notice, _onClose, _onAction);
    setPanel(card);
}

void NoticeLayer::appear() {
    beginSnapshot();
    animateTo(1, openMs);
}

void NoticeLayer::disappear(std::function<void()> done) {
    beginSnapshot();
    animateTo(0, closeMs, std::move(done));
}

// Accepting ShortcutOverride makes Qt deliver the key as an ordinary press instead of triggering a
// shortcut elsewhere in the window.
bool NoticeLayer::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
        event->accept();
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Repeats are ignored, so holding down the Enter that raised a notice does not close it at
        // once.
        if (!key->isAutoRepeat() && closesNotice(key->key()) && !isClosing())
            if (_onClose)
                _onClose();
        event->accept();
        return true;
    }
    default:
        return Layer::event(event);
    }
}

QRect NoticeLayer::panelGeometry() const {
    QWidget* card = panel();
    if (!card)
        return {};
    // A window 400 wide gives 400 - 56 = 344, one 800 wide gives the cap of 360, and one under 56
    // gives 0 rather than a negative width.
    const int w = std::max(0, std::min(cardMaxWidth, width() - 2 * cardSideMargin));
    const int h = std::min(card->heightForWidth(w), height());
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

// At progress 0 the card is transparent, at 94 % size and 24 pixels low; at 1 it is in place.
// Opacity follows the raw progress, while size and offset follow the curve.
layers::Layer::PanelLook NoticeLayer::panelLook(qreal progress) const {
    const qreal eased = theme::motionCurve().valueForProgress(progress);
    PanelLook look;
    look.opacity = progress;
    look.scale = 0.94 + 0.06 * eased;
    look.offset = QPointF(0, 24 * (1 - eased));
    return look;
}

void NoticeLayer::paintPanelBackground(QPainter& painter, const QRectF& rect) const {
    theme::paintBoxShadow(painter, rect, cardRadius, theme::shadows::notice);
    QPainterPath path;
    path.addRoundedRect(rect, cardRadius, cardRadius);
    painter.fillPath(path, theme::current().scheme.card);
}
