/*
 * Builds and animates the brand card, with the time-driven parts feeding painters that keep their
 * results as pictures. One intro animation delivers elapsed milliseconds to showIntroAt, which
 * turns them into a progress for each block's effect and for the strike bar, and drops the effects
 * at the end. The glow and the pill run on separate frame clocks, whose changes call update with
 * as small a region as they can name. Backdrop, words, logo tile and pill rings are redrawn when
 * size, pixel ratio or progress no longer match. Show and hide events start, pause and resume the
 * motion, so constructing the panel alone plays nothing.
 */
#include "features/auth/brand_panel.h"

#include "style/brand_motion.h"
#include "style/fonts.h"
#include "style/icons.h"
#include "style/reduced_motion.h"
#include "style/theme/box_blur.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/brand/brand_gradient.h"
#include "widgets/brand/brand_loader.h"
#include "widgets/brand/frame_clock.h"
#include "widgets/brand/marching_dashes.h"

#include <QFontMetricsF>
#include <QFutureWatcher>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegion>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

#include <array>
#include <vector>

namespace {

constexpr qreal panelRadius = 28;
// Must not be shorter than the last entrance: that block starts at 1400 and takes 1000, so it ends
// at 2400, and the strike ends at 1050 + 900 = 1950. At this time showIntroAt removes the effects,
// and a block still on its way would jump into place.
constexpr int introMs = 2600;
constexpr int auroraMs = 24000;
constexpr int appearMs = 1000;
// One start for each entry of BrandPanel's _blocks, in the same order: brand, big word, struck
// word, last line. A block added there needs a start here, since showIntroAt indexes both with the
// same number.
constexpr std::array<int, 4> blockStartsMs{0, 150, 280, 1400};
constexpr int strikeStartMs = 1050;
constexpr int strikeMs = 900;
constexpr qreal riseBy = 28;
constexpr qreal blurSigma = 10;

constexpr int pillMarchMs = 2400;
constexpr int pillBeatMs = 3200;
constexpr qreal pillBeatAmplitude = 0.12;

// How long a still frame stands. The glow is a soft light drifting about 2 px/s: moving it a
// pixel twice a second looks as smooth as sixty times. The dashes and the pulse move half a
// pixel at most from frame to frame.
constexpr int auroraFrameMs = 500;
// Divides both pill periods without a remainder: 2400 / 80 gives 30 steps for the march and 3200 /
// 80 gives 40 for the beat.
constexpr int pillFrameMs = 80;

// The words' type is sized for this, and shrinks when the panel is narrower.
constexpr int bigSize = int(typography::brandWord.size);
// Where the strike bar lies below the word's top at that size.
constexpr qreal strikeTop = 31;
constexpr qreal strikeThickness = 6;

const QColor white(255, 255, 255);

// One Bézier segment from (0, 0) to (1, 1); the two given points shape it. The segment has to end
// at (1, 1) for the curve to be a valid easing.
QEasingCurve cubic(qreal x1, qreal y1, qreal x2, qreal y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// A block's entrance: it fades in, rises into place and comes into focus.
class AppearEffect : public QGraphicsEffect {
public:
    explicit AppearEffect(QObject* parent) : QGraphicsEffect(parent) {}

    void setProgress(qreal progress) {
        // Against zero this comparison matches exact zero alone, so the first small step away from
        // 0 still gets through and repaints.
        if (qFuzzyCompare(progress, _progress))
            return;
        _progress = progress;
        update();
    }

    QRectF boundingRectFor(const QRectF& rect) const override {
        // The effect paints outside its block: the blur spreads up to 30 px to each side, and the
        // block starts 28 px low, so the bottom gets 58. Both the repainted area and the padding
        // of the source picture in draw follow from this rectangle; a smaller one would cut the
        // soft edge.
        const qreal pad = 3 * blurSigma;
        return rect.adjusted(-pad, -pad, pad, pad + riseBy);
    }

protected:
    void draw(QPainter* painter) override {
        // Before its start a block paints nothing, yet keeps its place in the layout, so the
        // blocks below do not move when it appears.
        if (_progress <= 0)
            return;
        if (_progress >= 1) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset,
                                            QGraphicsEffect::PadToEffectiveBoundingRect);
        if (source.isNull())
            return;
        const qreal dpr = source.devicePixelRatio();
        // Premultiplied pixels can be averaged as they are; otherwise the colour stored in
        // transparent pixels would tint the blurred edges.
        QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The radius shrinks as the block arrives: at a pixel ratio of 1 it is 9 at progress 0, 4
        // at progress 0.5 (4.35 rounded), and 0 shortly before the end.
        theme::boxBlur(image, qRound(blurSigma * (1 - _progress) * dpr * 0.87));
        painter->save();
        // The source and its offset were asked for in device coordinates, so the painter's own
        // transform must go, or it would be applied a second time. The save and restore around it
        // give the caller its transform and opacity back.
        painter->setWorldTransform(QTransform());
        painter->setOpacity(painter->opacity() * _progress);
        image.setDevicePixelRatio(1);
        // The remaining way is added downwards: at progress 0.25 and a pixel ratio of 1 the block
        // is drawn 21 px below its final place.
        painter->drawImage(QPointF(offset) + QPointF(0, riseBy * (1 - _progress) * dpr), image);
        painter->restore();
    }

private:
    qreal _progress = 0;
};

// The logo on its white tile; repaints when the logo's decoding ends.
class LogoTile : public QWidget {
public:
    LogoTile() {
        setFixedSize(size, size);
        if (BrandLoader::logo().isNull()) {
            // The watcher is a child of the tile, so it goes with it, and a decoding that ends
            // later has no deleted tile to call.
            auto* watch = new QFutureWatcher<void>(this);
            QObject::connect(watch, &QFutureWatcher<void>::finished, this, [this] {
                _tile = {};
                update();
            });
            // Set after the connection is made, so that a future which finishes at once is still
            // noticed.
            watch->setFuture(BrandLoader::precache());
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal dpr = devicePixelRatioF();
        // Also redrawn when the pixel ratio changes, as when the window moves to another screen;
        // the finished decoding forces the same path by emptying the picture.
        if (_tile.isNull() || !qFuzzyCompare(_tile.devicePixelRatio(), dpr))
            _tile = BrandLoader::logoTile(size, 13, dpr, 36);
        QPainter painter(this);
        painter.drawPixmap(0, 0, _tile);
    }

private:
    static constexpr int size = 46;
    QPixmap _tile;
};

// One word in the very large type, its size fitted so that `fitText` fits the width. The
// struck one carries the gradient bar and fades as the bar crosses it.
class BigWord : public QWidget {
public:
    BigWord(QString text, QString fitText, bool struck)
        : _text(std::move(text)), _fitText(std::move(fitText)), _struck(struck) {
        setFont(typography::brandWord.font());
        setAccessibleName(_text);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setStrike(qreal progress) {
        if (qFuzzyCompare(progress, _strike))
            return;
        _strike = progress;
        // The bar and the ink's fade are part of the kept picture, so a new strike value has to
        // discard it; the update alone would show the old one again.
        _picture = {};
        update();
    }

    int fittedSize(int width) const {
        const qreal wide = QFontMetricsF(typography::brandWord.font()).horizontalAdvance(_fitText);
        // Room for the bar's ends beyond the word.
        const qreal room = width - 6;
        // A text without width is caught here too, which keeps the division below from dividing by
        // zero.
        if (wide <= room || wide <= 0)
            return bigSize;
        // Shrinks in proportion and rounds down, so that rounding does not make the word too wide.
        // If the text takes 400 px at full size and the widget has 306, room is 300 and the size
        // becomes three quarters of bigSize. Below 12 px it shrinks no further, and a still
        // narrower widget cuts the word.
        return qMax(12, qFloor(bigSize * room / wide));
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return qCeil(fittedSize(width) * 1.05); }
    QSize sizeHint() const override {
        const qreal wide = QFontMetricsF(font()).horizontalAdvance(_fitText);
        // The 6 px are those fittedSize takes off again, so at its preferred width the word keeps
        // its full size.
        return QSize(qCeil(wide) + 6, heightForWidth(qCeil(wide) + 6));
    }
    // A minimum width of 0 lets the layout narrow the word, which answers with smaller type
    // instead of holding the panel wide. The height is the one for the smallest type: 12 * 1.05,
    // rounded up to 13.
    QSize minimumSizeHint() const override { return QSize(0, heightForWidth(0)); }

protected:
    // Type this large is filled as outlines, not taken from the glyph cache: the word is drawn
    // once and its picture reused while the glow behind it repaints.
    void paintEvent(QPaintEvent*) override {
        const qreal dpr = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * dpr).toSize();
        // An emptied picture has size 0 x 0 and so fails this test, which is how setStrike gets
        // the word drawn anew.
        if (_picture.size() != pixels || !qFuzzyCompare(_picture.devicePixelRatio(), dpr)) {
            _picture = QPixmap(pixels);
            _picture.setDevicePixelRatio(dpr);
            _picture.fill(Qt::transparent);
            QPainter painter(&_picture);
            paintWord(painter);
        }
        QPainter(this).drawPixmap(0, 0, _picture);
    }

private:
    void paintWord(QPainter& painter) const {
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const int size = fittedSize(width());
        QFont f = font();
        f.setPixelSize(size);
        const QFontMetricsF metrics(f);
        // The glyphs sit as in a line box of the font size: the baseline at the ascent's share.
        const qreal top = (height() - size) / 2.0;
        // Ascent and descent together may exceed the font size, so the baseline is placed by their
        // ratio. With a size of 60, an ascent of 54 and a descent of 18 it lies 45 below the top.
        const qreal baseline =
            top + size * metrics.ascent() / (metrics.ascent() + metrics.descent());
        const qreal left = 3;
        painter.setFont(f);
        QColor ink = white;
        // Fades with the bar's advance, from opaque down to an alpha of 0.45 when the strike is
        // complete.
        if (_struck)
            ink.setAlphaF(1.0 - 0.55 * _strike);
        painter.setPen(ink);
        painter.drawText(QPointF(left, baseline), _text);
        if (!_struck || _strike <= 0)
            return;

        // The bar's offset and thickness are given for bigSize; scaling them with the fitted type
        // keeps the bar at the same height across the letters.
        const qreal scale = size / qreal(bigSize);
        const qreal wordWidth = metrics.horizontalAdvance(_text);
        const QRectF full(left - 3, top + strikeTop * scale, wordWidth + 5,
                          strikeThickness * scale);
        // The origin moves to the centre of the complete bar, not of the part drawn so far. The
        // tilt thus turns about a fixed point, and the growing bar keeps to one line.
        painter.translate(full.center());
        painter.rotate(-2); // its right end higher
        const QRectF bar(-full.width() / 2, -full.height() / 2, full.width() * _strike,
                         full.height());
        // The gradient spans the complete bar while the drawn one grows from the left: at a strike
        // of 0.5 the left half shows the left half of the colours. Fitted to the growing bar, the
        // colours would slide along with it.
        const QRectF gradientBox(-full.width() / 2, -full.height() / 2, full.width(),
                                 full.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(brand_gradient::across(gradientBox));
        painter.drawRoundedRect(bar, full.height() / 2, full.height() / 2);
    }

    QString _text;
    QString _fitText;
    bool _struck;
    qreal _strike = 0;
    QPixmap _picture;
};

// The translucent pill of the last line: a pulsing "+" in a white circle, then "a la mano",
// ringed by marching dashes. These keep moving under reduced motion.
class Pill : public QWidget {
public:
    Pill() {
        setObjectName(QStringLiteral("brandPill"));
        _label = new TextBlock(QStringLiteral("a la mano"));
        _label->setObjectName(QStringLiteral("brandPillLabel"));
        _label->setTextStyle(typography::brandName);
        _label->setColor(theme::ThemeColor(white));
        _label->setWrap(false);
        auto* row = new QHBoxLayout(this);
        // The circle is painted, not laid out, so the left margin reserves its place: 8 + 32 + 10
        // = 50 px before the label.
        row->setContentsMargins(inset + circle + 10, 0, 20, 0);
        row->addWidget(_label, 0, Qt::AlignVCenter);
        setFixedHeight(pillHeight);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        _march = repeating(QStringLiteral("march"), pillMarchMs);
        _beat = repeating(QStringLiteral("beat"), pillBeatMs);
    }

    QSize sizeHint() const override { return QSize(QWidget::sizeHint().width(), pillHeight); }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // Asks for the general animation switch alone, whereas BrandPanel::showEvent also asks for
        // reduced motion; this is why the pill moves on while the panel's glow stands.
        if (theme::animationsEnabled()) {
            _march->start();
            _beat->start();
        }
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        _march->stop();
        _beat->stop();
    }
    void paintEvent(QPaintEvent*) override {
        // Records what is being painted; repaintWhatMoved compares the clocks with it to find what
        // has changed since.
        _shown = frame();
        QPainter painter(this);
        painter.drawPixmap(0, 0, ringAt(_shown.march));
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QRectF box(rect());
        painter.setPen(Qt::NoPen);

        const qreal scale = _shown.scale;
        // With the origin in the circle's centre, the scale makes the circle and its plus grow in
        // place. The ring is drawn before this, so the beat does not stretch it.
        painter.translate(inset + circle / 2.0, box.height() / 2);
        painter.scale(scale, scale);
        const QRectF dot(-circle / 2.0, -circle / 2.0, circle, circle);
        painter.setBrush(white);
        painter.drawEllipse(dot);
        painter.setFont(fonts::iconFont(18));
        painter.setPen(QColor::fromRgb(0x0B63E5));
        painter.drawText(dot, Qt::AlignCenter, fonts::iconText(icons::plus));
    }

private:
    static constexpr int pillHeight = 48;
    static constexpr int circle = 32;
    static constexpr int inset = 8;

    struct Frame {
        qreal march = 0;
        qreal scale = 1;
        bool operator==(const Frame&) const = default;
    };

    Frame frame() const {
        return {_march->progress(), brand_motion::beatScale(_beat->progress(), pillBeatAmplitude)};
    }
    // The translucent fill and the dashes of one still frame of the march, each frame drawn
    // once.
    const QPixmap& ringAt(qreal march) {
        const qreal dpr = devicePixelRatioF();
        const int frames = pillMarchMs / pillFrameMs;
        // A change of size or pixel ratio empties all the slots; they are filled again one by one
        // as the march reaches them.
        if (_rings.size() != frames || _ringsSize != size() || !qFuzzyCompare(_ringsDpr, dpr)) {
            _rings = QList<QPixmap>(frames);
            _ringsSize = size();
            _ringsDpr = dpr;
        }
        // Turns the progress into one of 30 slots: 0.5 gives 15, and 1.0 would give 30 and is held
        // at 29. A slot keeps the ring of the first progress that reached it, so the march clock
        // has to advance in the same number of steps, as repeating arranges.
        QPixmap& ring = _rings[qBound(0, qRound(march * frames), frames - 1)];
        if (ring.isNull()) {
            ring = QPixmap((QSizeF(size()) * dpr).toSize());
            ring.setDevicePixelRatio(dpr);
            ring.fill(Qt::transparent);
            QPainter painter(&ring);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF box(rect());
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 46));
            painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
            MarchingDashes(march, std::nullopt, 2, 9, 6).paint(painter, box);
        }
        return ring;
    }
    FrameClock* repeating(const QString& name, int ms) {
        auto* clock = new FrameClock(name, ms, ms / pillFrameMs, FrameClock::Loop::repeat, this);
        QObject::connect(clock, &FrameClock::frameChanged, this, [this] { repaintWhatMoved(); });
        return clock;
    }
    // The dashes run around the label and the pulsing circle stands before it: the label,
    // which never moves, is left as it was.
    void repaintWhatMoved() {
        const Frame next = frame();
        QRegion moved;
        if (next.march != _shown.march)
            moved += QRegion(rect()).subtracted(QRegion(_label->geometry()));
        // This strip is 48 px wide with the circle in its middle, which covers the circle up to a
        // scale of 1.5. It ends before the label, which starts at 50. A larger beat would need a
        // wider strip.
        if (next.scale != _shown.scale)
            moved += QRect(0, 0, 2 * inset + circle, height());
        if (!moved.isEmpty())
            update(moved);
    }

    TextBlock* _label = nullptr;
    QList<QPixmap> _rings;
    QSize _ringsSize;
    qreal _ringsDpr = 0;
    FrameClock* _march = nullptr;
    FrameClock* _beat = nullptr;
    Frame _shown;
};

// "Todo simple, " and the pill, on one line when they fit, else the pill below.
class SimpleAtHand : public QWidget {
public:
    SimpleAtHand() {
        _text = new TextBlock(QStringLiteral("Todo simple, "), this);
        _text->setObjectName(QStringLiteral("brandSimple"));
        _text->setTextStyle(typography::brandStatement);
        _text->setColor(theme::ThemeColor(white));
        _text->setWrap(false);
        _pill = new Pill;
        // No layout manages the text and the pill: as children of this widget they are placed by
        // hand in resizeEvent.
        _pill->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const QSize text = _text->sizeHint();
        const QSize pill = _pill->sizeHint();
        // Makes its choice through oneLine, as resizeEvent does, so the height promised here fits
        // the arrangement made there. With a text 200 px wide and a pill of 140, a width of 344
        // holds both on one line, and 343 puts the pill below.
        return oneLine(width) ? qMax(text.height(), pill.height())
                              : text.height() + gap + pill.height();
    }
    QSize sizeHint() const override {
        const QSize text = _text->sizeHint();
        const QSize pill = _pill->sizeHint();
        return QSize(text.width() + space + pill.width(), qMax(text.height(), pill.height()));
    }
    QSize minimumSizeHint() const override {
        // Wide enough for the wider of the two, which is what the stacked arrangement needs.
        return QSize(qMax(_text->sizeHint().width(), _pill->sizeHint().width()), 0);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const QSize text = _text->sizeHint();
        const QSize pill = _pill->sizeHint();
        if (oneLine(width())) {
            const int line = qMax(text.height(), pill.height());
            // Centres each piece in the height of the taller one: a text 30 px high beside the 48
            // px pill starts at y = 9.
            _text->setGeometry(QRect(QPoint(0, (line - text.height()) / 2), text));
            _pill->setGeometry(
                QRect(QPoint(text.width() + space, (line - pill.height()) / 2), pill));
        } else {
            _text->setGeometry(QRect(QPoint(0, 0), text));
            _pill->setGeometry(QRect(QPoint(0, text.height() + gap), pill));
        }
    }

private:
    static constexpr int space = 4;
    static constexpr int gap = 8;

    bool oneLine(int width) const {
        return _text->sizeHint().width() + space + _pill->sizeHint().width() <= width;
    }

    TextBlock* _text = nullptr;
    Pill* _pill = nullptr;
};

// The block is returned without a parent; the caller must put it into a layout or otherwise own
// it. The tile and the texts become its children through the row, the texts when the column is
// added to it.
QWidget* brandBlock() {
    auto* block = new QWidget;
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new LogoTile, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* name = new TextBlock(QStringLiteral("Tendal"));
    name->setObjectName(QStringLiteral("brandName"));
    name->setTextStyle(typography::brandName);
    name->setColor(theme::ThemeColor(white));
    name->setWrap(false);
    auto* slogan = new TextBlock(QStringLiteral("Gestiona tu negocio al Tendal"));
    slogan->setObjectName(QStringLiteral("brandSlogan"));
    slogan->setTextStyle(typography::caption);
    slogan->setColor(theme::ThemeColor(QColor(255, 255, 255, 191)));
    column->addWidget(name);
    column->addWidget(slogan);
    row->addLayout(column, 1);
    return block;
}

} // namespace

BrandPanel::BrandPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("brandPanel"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 30);
    column->setSpacing(0);
    QWidget* brand = brandBlock();
    brand->setObjectName(QStringLiteral("brandBlock"));
    // Both large words are fitted to this longer one, so they shrink to the same size and "No más"
    // does not stand larger than the word below it.
    const QString longest = QStringLiteral("descontrol.");
    auto* big = new BigWord(QStringLiteral("No más"), longest, false);
    big->setObjectName(QStringLiteral("bigBlock"));
    auto* struck = new BigWord(longest, longest, true);
    struck->setObjectName(QStringLiteral("struckBlock"));
    auto* simple = new SimpleAtHand;
    simple->setObjectName(QStringLiteral("simpleBlock"));
    _big = big;
    _struck = struck;
    column->addWidget(brand);
    column->addSpacing(30);
    column->addWidget(big);
    column->addWidget(struck);
    column->addSpacing(18);
    column->addWidget(simple);
    // The order has to match blockStartsMs, and there may be no more blocks than starts.
    _blocks = {brand, big, struck, simple};
    for (QWidget* block : _blocks)
        block->setGraphicsEffect(new AppearEffect(block));

    _intro = new QVariantAnimation(this);
    _intro->setObjectName(QStringLiteral("intro"));
    _intro->setStartValue(0.0);
    // The value runs evenly from 0 to the duration, so it is simply the elapsed time in
    // milliseconds; the easing is applied later, for each block on its own.
    _intro->setEndValue(qreal(introMs));
    _intro->setDuration(introMs);
    connect(_intro, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { showIntroAt(value.toReal()); });
    // Makes sure the end state is reached. When the last value has already brought it, _introDone
    // turns this call into nothing.
    connect(_intro, &QVariantAnimation::finished, this, [this] { showIntroAt(introMs); });

    // Forwards, then backwards, endlessly.
    _aurora = new FrameClock(QStringLiteral("aurora"), auroraMs, auroraMs / auroraFrameMs,
                             FrameClock::Loop::alternate, this);
    connect(_aurora, &FrameClock::frameChanged, this, [this] { update(); });
    showIntroAt(0);
}

void BrandPanel::showIntroAt(qreal elapsedMs) {
    if (_introDone)
        return;
    const QEasingCurve rise = theme::motionCurve();
    for (qsizetype i = 0; i < _blocks.size(); ++i) {
        // The cast holds because the constructor gives the blocks this type of effect and no
        // other; another effect set on a block would break it.
        auto* effect = static_cast<AppearEffect*>(_blocks[i]->graphicsEffect());
        if (!effect)
            continue;
        const qreal v = rise.valueForProgress(
            brand_motion::stepProgress(elapsedMs, blockStartsMs[size_t(i)], appearMs));
        effect->setProgress(v);
    }
    const qreal strike =
        cubic(0.65, 0, 0.35, 1)
            .valueForProgress(brand_motion::stepProgress(elapsedMs, strikeStartMs, strikeMs));
    static_cast<BigWord*>(_struck)->setStrike(strike);
    if (elapsedMs >= introMs) {
        _introDone = true;
        // The finished blocks draw straight, without the effect's cost.
        for (QWidget* block : _blocks)
            block->setGraphicsEffect(nullptr);
    }
}

void BrandPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const bool still = reduced_motion::isOn() || !theme::animationsEnabled();
    if (still) {
        _intro->stop();
        _aurora->stop();
        // Jumps to the end for good: _introDone is set, so a later showing with motion enabled
        // starts the glow but does not play the intro.
        showIntroAt(introMs);
        update();
        return;
    }
    // An intro interrupted by hiding goes on from where it stopped, and one that has been started
    // before is not started again.
    if (_intro->state() == QAbstractAnimation::Paused)
        _intro->resume();
    else if (!_started && !_introDone)
        _intro->start();
    _started = true;
    if (_aurora->isPaused())
        _aurora->resume();
    else if (!_aurora->isRunning())
        _aurora->start();
}

// Also when the window is minimised: nothing moves while nobody can see it.
void BrandPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Checked first because Qt warns when a stopped animation is told to pause, and the intro is
    // stopped once it has finished.
    if (_intro->state() == QAbstractAnimation::Running)
        _intro->pause();
    _aurora->pause();
}

void BrandPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

int BrandPanel::heightForWidth(int width) const {
    return layout()->totalHeightForWidth(width);
}

QSize BrandPanel::sizeHint() const {
    const int width = 520;
    return QSize(width, heightForWidth(width));
}

QSize BrandPanel::minimumSizeHint() const {
    return QSize(240, heightForWidth(240));
}

// The card is painted into a picture that serves every repaint of the pieces over it, until
// the glow moves on to its next frame.
void BrandPanel::paintEvent(QPaintEvent* event) {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    const qreal aurora = _aurora->progress();
    // The exact comparison suits a value that moves in steps: it stays equal until the clock's
    // next frame. The initial -1 lies outside the progress range, so it matches no frame.
    if (_backdrop.size() != pixels || !qFuzzyCompare(_backdrop.devicePixelRatio(), dpr) ||
        aurora != _backdropAurora) {
        _backdrop = QPixmap(pixels);
        _backdrop.setDevicePixelRatio(dpr);
        _backdrop.fill(Qt::transparent);
        QPainter painter(&_backdrop);
        paintBackdrop(painter, QRectF(rect()), aurora);
        _backdropAurora = aurora;
    }
    // Piece by piece: the small pieces the dashes dirty are plain copies.
    QPainter painter(this);
    // The target is in logical pixels and the source in those of the picture: at a ratio of 2, a
    // piece at x = 10 and 20 wide is taken from x = 20, 40 wide.
    for (const QRect& piece : event->region())
        painter.drawPixmap(piece, _backdrop,
                           QRectF(QPointF(piece.topLeft()) * dpr, QSizeF(piece.size()) * dpr));
}

void BrandPanel::paintBackdrop(QPainter& painter, const QRectF& box, qreal aurora) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(box, panelRadius, panelRadius);
    // The glows reach beyond the card; the clip holds them within its round corners, outside which
    // the picture stays transparent.
    painter.setClipPath(card);

    QLinearGradient blue(box.topLeft(), box.bottomRight());
    blue.setColorAt(0, QColor::fromRgb(0x3C82EA));
    blue.setColorAt(0.55, QColor::fromRgb(0x0B63E5));
    blue.setColorAt(1, QColor::fromRgb(0x0847A5));
    painter.fillRect(box, blue);

    const qreal t = cubic(0.42, 0, 0.58, 1).valueForProgress(aurora);
    const qreal w = box.width();
    const qreal h = box.height();
    struct Glow {
        QPointF centre;
        qreal radius;
        QColor color;
    };
    // As t goes from 0 to 1, the first glow moves from 10% to 19% of the width and grows from 0.55
    // to 0.627 of it. The second moves the opposite way and shrinks from 0.684 to 0.60. The third
    // stands still. Radii depend on the width alone, so the glows stay round at any height.
    const std::array<Glow, 3> glows{{
        {{w * (0.10 + 0.09 * t), h * (0.15 + 0.07 * t)},
         0.55 * w * (1 + 0.14 * t),
         QColor(0x64, 0xD2, 0xFF, 128)},
        {{w * (0.95 - 0.09 * t), h * (0.95 - 0.07 * t)},
         0.60 * w * (1 + 0.14 * (1 - t)),
         QColor(0xBF, 0x5A, 0xF2, 82)},
        {{0.85 * w, 0.08 * h}, 0.5 * w, QColor(255, 255, 255, 41)},
    }};
    painter.setPen(Qt::NoPen);
    for (const Glow& glow : glows) {
        QRadialGradient fill(glow.centre, glow.radius);
        QColor rim = glow.color;
        // The colour reaches full transparency just where the ellipse ends, so no edge shows.
        rim.setAlpha(0);
        fill.setColorAt(0, glow.color);
        fill.setColorAt(1, rim);
        painter.setBrush(fill);
        painter.drawEllipse(glow.centre, glow.radius, glow.radius);
    }
}
