/*
 * Decodes the logo once in a background worker into a cache for the whole process, and paints it
 * on a pulsing tile inside a ring of moving dashes. The constructor starts or joins the decoding
 * if the picture is not there yet, and its end drops the stored tile so that the next paint draws
 * it with the logo. Showing the widget starts the motion and hiding it stops the two loops.
 * Animation ticks only ask for a repaint, save that the fade also stores its value in _ring.
 */
#include "widgets/brand/brand_loader.h"

#include "style/brand_motion.h"
#include "style/reduced_motion.h"
#include "style/theme/box_shadow.h"
#include "style/theme/motion.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"
#include "widgets/brand/marching_dashes.h"

#include <QFutureWatcher>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QtConcurrent>

namespace {

constexpr int area = 119;
constexpr int tileSize = 96;
constexpr qreal tileRadius = 22;
constexpr int logoInTile = 68;
// Concentric with the tile's corners: the space around the tile is (119 - 96) / 2 = 11.5, plus its
// radius 22, less half the stroke, 1.25, gives 32.25.
constexpr qreal ringRadius = 32.25;
constexpr qreal ringStroke = 2.5;
constexpr qreal ringDash = 12;
constexpr qreal ringGap = 8;
constexpr qreal beatAmplitude = 0.05;
constexpr int marchMs = 1000;
constexpr int beatMs = 3200;
constexpr int showMs = 450;

// The decoded pictures and their one decoding each, shared by every caller on any thread.
struct LogoCache {
    // Guards both maps. Pictures are read before it is taken, so nobody waits here for a decoding.
    QMutex mutex;
    // Entries stay after they finish, so a failed decoding is not tried again.
    QHash<QString, QFuture<void>> pending;
    QHash<QString, QImage> images;
};

// Built on first use, which the language makes safe even when several threads arrive at once.
LogoCache& cache() {
    static LogoCache instance;
    return instance;
}

void decode(const QString& asset) {
    QImageReader reader(asset);
    reader.setAutoTransform(true);
    // A failed read gives a null image, stored all the same; logo() answers null in both cases.
    QImage image = reader.read();
    const QMutexLocker lock(&cache().mutex);
    cache().images.insert(asset, image);
}

// The owner is also the connection's context, so no tick reaches it once it is destroyed.
QVariantAnimation* repeating(QWidget* owner, const QString& name, int ms) {
    auto* animation = new QVariantAnimation(owner);
    animation->setObjectName(name);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(ms);
    animation->setLoopCount(-1);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [owner] { owner->update(); });
    return animation;
}

// A stopped animation stands at its start, wherever it was stopped.
qreal valueOf(const QVariantAnimation* animation) {
    return animation->state() == QAbstractAnimation::Running ? animation->currentValue().toReal()
                                                             : 0.0;
}

} // namespace

BrandLoader::BrandLoader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("brandLoader"));
    setAccessibleName(QStringLiteral("Cargando"));
    _march = repeating(this, QStringLiteral("march"), marchMs);
    _beat = repeating(this, QStringLiteral("beat"), beatMs);
    _show = new QVariantAnimation(this);
    _show->setObjectName(QStringLiteral("show"));
    _show->setStartValue(0.0);
    _show->setEndValue(1.0);
    _show->setDuration(showMs);
    _show->setEasingCurve(theme::easeOutCurve());
    connect(_show, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _ring = value.toReal();
        update();
    });

    if (logo().isNull()) {
        _logoWatch = new QFutureWatcher<void>(this);
        connect(_logoWatch, &QFutureWatcher<void>::finished, this, [this] {
            // A tile painted before now has only its white ground; emptying it makes paintEvent
            // draw it again.
            _tile = {};
            update();
        });
        // Set after connecting, so that a decoding already finished is still noticed.
        _logoWatch->setFuture(precache());
    }
}

QFuture<void> BrandLoader::precache(const QString& asset) {
    // Held from the lookup to the insert, otherwise two callers could each start a decoding. The
    // worker takes the same mutex on its own thread and just waits until this returns.
    const QMutexLocker lock(&cache().mutex);
    auto found = cache().pending.constFind(asset);
    if (found != cache().pending.constEnd())
        return *found;
    QFuture<void> decoding = QtConcurrent::run(decode, asset);
    cache().pending.insert(asset, decoding);
    return decoding;
}

QImage BrandLoader::logo(const QString& asset) {
    const QMutexLocker lock(&cache().mutex);
    return cache().images.value(asset);
}

QPixmap BrandLoader::logoTile(int size, qreal radius, qreal devicePixelRatio, int logoSize) {
    const QImage picture = logo();
    // Sized in device pixels but drawn in logical ones: 96 at a ratio of 2 gives 192 by 192
    // pixels.
    QPixmap tile(QSize(size, size) * devicePixelRatio);
    tile.setDevicePixelRatio(devicePixelRatio);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);
    if (!picture.isNull()) {
        // Scaled to device pixels too, 68 at a ratio of 2 being 136, so the logo stays sharp.
        const QImage scaled = picture.scaled(QSize(logoSize, logoSize) * devicePixelRatio,
                                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QRectF target((size - logoSize) / 2.0, (size - logoSize) / 2.0, logoSize, logoSize);
        painter.drawImage(target, scaled);
    }
    return tile;
}

QSize BrandLoader::sizeHint() const {
    return QSize(area * 3, area * 3);
}

void BrandLoader::startMotion() {
    // Reduced motion and tests without animations see the still end state.
    const bool still = reduced_motion::isOn() || !theme::animationsEnabled();
    if (still) {
        _march->stop();
        _beat->stop();
        _show->stop();
        // Stopping the fade would leave the ring at whatever opacity it had reached, so it is set
        // to full.
        _ring = 1;
        update();
        return;
    }
    _march->start();
    _beat->start();
    // The ring fades in on the first show only; later shows find it already there.
    if (!_shown)
        _show->start();
}

void BrandLoader::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startMotion();
    // Set after startMotion, which still has to see the first show as such.
    _shown = true;
}

void BrandLoader::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The fade is left to run out: it is not started again, and stopped midway it would leave the
    // ring half faded.
    _march->stop();
    _beat->stop();
}

void BrandLoader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppTheme& t = theme::current();
    painter.fillRect(rect(), t.scheme.background);

    const QRectF box(QPointF((width() - area) / 2.0, (height() - area) / 2.0), QSizeF(area, area));
    painter.save();
    // Applies to the ring alone; the restore below brings the tile back to full opacity.
    painter.setOpacity(_ring);
    MarchingDashes(valueOf(_march), ringRadius, ringStroke, ringDash, ringGap).paint(painter, box);
    painter.restore();

    const qreal dpr = devicePixelRatioF();
    // Kept between frames, and drawn anew when the widget comes to a screen with another pixel
    // ratio.
    if (_tile.isNull() || !qFuzzyCompare(_tile.devicePixelRatio(), dpr))
        _tile = logoTile(tileSize, tileRadius, dpr, logoInTile);
    const qreal scale = brand_motion::beatScale(valueOf(_beat), beatAmplitude);
    // The origin moves to the centre first, so that tile and shadow grow around their middle.
    painter.translate(box.center());
    painter.scale(scale, scale);
    const QRectF tile(-tileSize / 2.0, -tileSize / 2.0, tileSize, tileSize);
    theme::paintBoxShadow(painter, tile, tileRadius, theme::shadows::loaderTile);
    painter.drawPixmap(tile.topLeft(), _tile);
}
