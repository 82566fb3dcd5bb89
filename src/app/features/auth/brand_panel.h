#pragma once

#include <QPixmap>
#include <QRectF>
#include <QWidget>

class FrameClock;
class QPainter;
class QVariantAnimation;

// The animated brand card at the top of the sign-in page: the logo and name, "No más
// descontrol." with its strike, and "Todo simple, a la mano", over a blue gradient with a
// drifting glow. The words rise into place once, when the panel is first shown; under reduced
// motion they stand in place at once and the glow is still.
class BrandPanel : public QWidget {
    Q_OBJECT
public:
    explicit BrandPanel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showIntroAt(qreal elapsedMs);
    static void paintBackdrop(QPainter& painter, const QRectF& box, qreal aurora);

    QVariantAnimation* _intro = nullptr;
    FrameClock* _aurora = nullptr;
    QList<QWidget*> _blocks;
    QWidget* _big = nullptr;
    QWidget* _struck = nullptr;
    bool _introDone = false;
    bool _started = false;
    QPixmap _backdrop;
    qreal _backdropAurora = -1;
};
