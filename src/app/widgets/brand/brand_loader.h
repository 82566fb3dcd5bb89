#pragma once

#include <QFuture>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QVariantAnimation;
template <typename T> class QFutureWatcher;

// The full-screen waiting view: the logo on a white tile, pulsing, inside a ring of marching
// dashes that fades in. Under reduced motion the ring stands still and shows at once.
class BrandLoader : public QWidget {
    Q_OBJECT
public:
    explicit BrandLoader(QWidget* parent = nullptr);

    static inline const QString logoAsset = QStringLiteral(":/assets/images/logo.png");

    // Decodes the picture in a background worker so the first frame already has it. Completes
    // once, whether the picture decoded or not; never fails. Later calls share that decoding.
    static QFuture<void> precache(const QString& asset = logoAsset);
    // The decoded picture; null until precache has finished, or when decoding failed.
    static QImage logo(const QString& asset = logoAsset);

    // The logo drawn on its white tile, its corners rounded; empty while the logo is not decoded.
    static QPixmap logoTile(int size, qreal radius, qreal devicePixelRatio, int logoSize);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startMotion();

    QVariantAnimation* _march = nullptr;
    QVariantAnimation* _beat = nullptr;
    QVariantAnimation* _show = nullptr;
    QFutureWatcher<void>* _logoWatch = nullptr;
    bool _shown = false;
    qreal _ring = 0;
    QPixmap _tile;
};
