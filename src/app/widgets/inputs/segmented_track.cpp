/*
 * Draws a segmented track and its pill, with one child button per segment for the label, focus and
 * clicks. A click reaches tapped, which only calls the owner back; setChosen then updates the
 * check marks, fades the labels, slides the pill and scrolls. Natural widths are measured once,
 * and layoutSegments derives widths and left edges from them on each resize. The pill and the left
 * edges are kept in unscrolled track coordinates, and _offset is subtracted when drawing and when
 * placing the buttons, so the three move together.
 */
#include "widgets/inputs/segmented_track.h"

#include "style/fonts.h"
#include "style/theme/app_colors_x.h"
#include "style/theme/box_shadow.h"
#include "style/theme/motion.h"
#include "style/theme/shadows.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/fading_text.h"
#include "widgets/basics/focus_ring.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <numeric>

namespace {

constexpr int weightMs = 200;
constexpr qreal glyphBox = 16;
constexpr qreal iconGap = 6;
constexpr qreal sidePadding = 14;
constexpr qreal fadeLength = 18;

const QColor darkPill = QColor::fromRgba(0xFF636366);

// One segment: its icon and label over the track; the track draws the pill under it. Taps
// never flip its checked mark, which only shows the owner's choice.
class SegmentButton : public QAbstractButton {
public:
    SegmentButton(const SegmentedTrack::Segment& segment, QWidget* parent)
        : QAbstractButton(parent), _segment(segment) {
        setObjectName(QStringLiteral("segment"));
        setText(segment.label);
        setAccessibleName(segment.label);
        setCheckable(true);
        // Buttons of the same parent with this flag form one exclusive group, which is why
        // markChosen has to lift it for a moment.
        setAutoExclusive(true);
        // Only the keyboard moves the focus here, so a click shows no ring.
        setFocusPolicy(Qt::TabFocus);
        connect(focus_ring::notifier(), &focus_ring::Notifier::changed, this,
                qOverload<>(&QWidget::update));
        setCursor(Qt::PointingHandCursor);
        _animation = new QVariantAnimation(this);
        _animation->setEasingCurve(theme::motionCurve());
        connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            _emphasis = v.toReal();
            update();
        });
    }

    // Fades the label towards its chosen or plain look. A fade in progress is stopped and the new
    // one starts from the emphasis reached so far, so a quick change of choice does not jump.
    void showChosen(bool chosen, bool animate) {
        const qreal target = chosen ? 1 : 0;
        _animation->stop();
        const int ms = animate ? theme::animationDuration(weightMs) : 0;
        // qFuzzyCompare is relative and useless against zero, hence the 1 added to both sides.
        // With no time to run or nothing to change, the final look is set at once.
        if (ms <= 0 || qFuzzyCompare(_emphasis + 1, target + 1)) {
            _emphasis = target;
            update();
            return;
        }
        _animation->setStartValue(_emphasis);
        _animation->setEndValue(target);
        _animation->setDuration(ms);
        _animation->start();
    }

protected:
    // A click calls this before clicked() is emitted. Doing nothing leaves the checked mark to
    // markChosen, while the signal still goes out.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const theme::AppTheme& t = theme::current();
        if (!isEnabled())
            painter.setOpacity(0.5);
        // The ring shows while the keys drive, as on every control of the kit.
        if (hasFocus() && focus_ring::keysDrive()) {
            painter.setPen(QPen(t.scheme.focusRing, 2));
            painter.setBrush(Qt::NoBrush);
            const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
            painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
        }
        // The weight change shows as a cross-fade: only the regular and semi-bold faces ship.
        if (_emphasis < 1)
            paintContent(painter, typography::label.weighted(QFont::Medium).font(), 1 - _emphasis);
        // At an emphasis of 0.25 the medium face is painted at 0.75 and this one at 0.25; at
        // either end only one of them is painted.
        if (_emphasis > 0)
            paintContent(painter, typography::label.font(), _emphasis);
    }

    void focusInEvent(QFocusEvent* event) override {
        QAbstractButton::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QAbstractButton::focusOutEvent(event);
        update();
    }

private:
    // Paints icon and label once in the given font, centred as a pair if they fit between the side
    // paddings. In a 120 wide segment the room is 92: an icon part of 22 and a label of 60 fit and
    // start at 19. A label of 80 does not, so the icon starts at 14 and the label at 36, with 77
    // left to fade out in.
    void paintContent(QPainter& painter, const QFont& font, qreal opacity) {
        const theme::AppTheme& t = theme::current();
        const QColor color = t.scheme.foreground;
        const QFontMetricsF metrics(font);
        const qreal labelWidth = metrics.horizontalAdvance(_segment.label);
        const qreal iconPart = _segment.icon ? glyphBox + iconGap : 0;
        const qreal room = width() - 2 * sidePadding;
        const bool fits = iconPart + labelWidth <= room;
        qreal x = fits ? (width() - iconPart - labelWidth) / 2 : sidePadding;
        const qreal saved = painter.opacity();
        // Multiplied, not replaced, so a disabled segment stays at half strength during the fade:
        // 0.5 * 0.25 = 0.125. The old opacity is put back at the end because paintEvent may call
        // this twice with one painter.
        painter.setOpacity(saved * opacity);
        if (_segment.icon) {
            painter.setFont(fonts::iconFont(int(glyphBox)));
            painter.setPen(color);
            painter.drawText(QRectF(x, 0, glyphBox, height()), Qt::AlignCenter,
                             fonts::iconText(*_segment.icon));
            x += iconPart;
        }
        // Drawing text at a point places its baseline there, so the line is centred by its full
        // height and then moved down by the ascent.
        const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        if (fits) {
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(QPointF(x, baseline), _segment.label);
        } else {
            // Too long: the label fades out at the segment's end instead of being cut hard.
            const qreal available = std::max<qreal>(1, width() - x - sidePadding / 2);
            paintFadingText(painter, QRectF(x, 0, available, height()), baseline, _segment.label,
                            font, color, fadeLength);
        }
        painter.setOpacity(saved);
    }

    SegmentedTrack::Segment _segment;
    // From 0, the plain look, to 1, the chosen look.
    qreal _emphasis = 0;
    QVariantAnimation* _animation;
};

} // namespace

SegmentedTrack::SegmentedTrack(QList<Segment> segments, std::optional<int> chosen,
                               std::function<void(int)> onTapped, bool enabled, int height,
                               QWidget* parent)
    : QWidget(parent), _segments(std::move(segments)), _onTapped(std::move(onTapped)),
      _height(height) {
    setObjectName(QStringLiteral("segmented"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(_height);
    // An index outside the segments counts as no choice, as in setChosen.
    if (chosen && *chosen >= 0 && *chosen < _segments.size())
        _chosen = chosen;
    for (int i = 0; i < _segments.size(); ++i) {
        auto* button = new SegmentButton(_segments[i], this);
        // The captured position stays right because the segments and buttons are fixed after
        // construction.
        connect(button, &QAbstractButton::clicked, this, [this, i] { tapped(i); });
        _buttons << button;
    }
    _pillAnimation = new QVariantAnimation(this);
    _pillAnimation->setEasingCurve(theme::motionCurve());
    connect(_pillAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _pill = v.toRectF();
        update();
    });
    _scrollAnimation = new QVariantAnimation(this);
    _scrollAnimation->setEasingCurve(theme::motionCurve());
    connect(_scrollAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _offset = v.toReal();
        // The buttons are real child widgets, so each scroll step has to move them; the track and
        // pill follow through _offset at the next paint.
        placeButtons();
        update();
    });
    setEnabled(enabled);
    // The order matters: layoutSegments needs the natural widths, and pillTarget needs the widths
    // and left edges that layoutSegments fills in.
    measure();
    layoutSegments();
    _pill = pillTarget();
    markChosen();
    for (int i = 0; i < _buttons.size(); ++i)
        static_cast<SegmentButton*>(_buttons[i])->showChosen(_chosen == i, false);
}

QAbstractButton* SegmentedTrack::segmentButton(int index) const {
    return index >= 0 && index < _buttons.size() ? _buttons[index] : nullptr;
}

void SegmentedTrack::measure() {
    _natural.clear();
    for (const Segment& segment : _segments)
        _natural << segmented_layout::naturalWidth(segment.label, segment.icon.has_value());
}

// Recomputes widths, left edges and whether the track scrolls for the present width. The left
// edges leave out the track padding: widths of 70, 90 and 110 give 0, 70 and 160. It moves nothing
// on screen; placeButtons does that.
void SegmentedTrack::layoutSegments() {
    const segmented_layout::Widths layout = segmented_layout::segmentWidths(_natural, width());
    _widths = layout.widths;
    _scrolls = layout.scrolls;
    _lefts.clear();
    qreal left = 0;
    for (qreal w : _widths) {
        _lefts << left;
        left += w;
    }
    if (!_scrolls)
        _offset = 0;
}

// Where the pill belongs once at rest, before scrolling. With padding 3, height 40 and widths of
// 100, segment 1 gives x 103, y 3, width 100 and height 34. No choice gives a null rectangle,
// which paintEvent takes as no pill.
QRectF SegmentedTrack::pillTarget() const {
    if (!_chosen || *_chosen >= _widths.size())
        return {};
    const qreal pad = segmented_layout::trackPadding;
    return QRectF(pad + _lefts[*_chosen], pad, _widths[*_chosen], _height - 2 * pad);
}

QRectF SegmentedTrack::pillRect() const {
    if (_pill.isNull())
        return {};
    return _pill.translated(-_offset, 0);
}

void SegmentedTrack::placeButtons() {
    const qreal pad = segmented_layout::trackPadding;
    for (int i = 0; i < _buttons.size() && i < _widths.size(); ++i) {
        const QRectF box(pad + _lefts[i] - _offset, pad, _widths[i], _height - 2 * pad);
        // Rounding outwards leaves no gap between neighbours with fractional widths: a box from 3
        // to 93.4 becomes 3 to 94, and the next one starts at 93.
        _buttons[i]->setGeometry(box.toAlignedRect());
    }
}

// While the track is hidden, changes take their final state at once.
bool SegmentedTrack::canAnimate() const {
    return isVisible() && theme::animationsEnabled();
}

void SegmentedTrack::setChosen(std::optional<int> chosen) {
    if (chosen && (*chosen < 0 || *chosen >= _segments.size()))
        chosen.reset();
    if (chosen == _chosen)
        return;
    // Noted before _chosen is replaced: a pill that was not there has no place to slide from, so
    // it appears at its target directly.
    const bool hadPill = _chosen.has_value();
    _chosen = chosen;
    markChosen();
    for (int i = 0; i < _buttons.size(); ++i)
        static_cast<SegmentButton*>(_buttons[i])->showChosen(_chosen == i, canAnimate());

    const QRectF target = pillTarget();
    _pillAnimation->stop();
    if (hadPill && !target.isNull() && canAnimate()) {
        // Starts from where the pill is now, which may be halfway through an earlier slide.
        _pillAnimation->setStartValue(_pill);
        _pillAnimation->setEndValue(target);
        _pillAnimation->setDuration(theme::animationDuration(slideMs));
        _pillAnimation->start();
    } else {
        // The target may be null here, which removes the pill.
        _pill = target;
    }
    // Natural widths serve here because a scrolling track uses them unchanged as its segment
    // widths.
    if (_scrolls)
        scrollTo(segmented_layout::keepInViewOffset(_natural, _chosen, width()), canAnimate());
    update();
}

void SegmentedTrack::markChosen() {
    // An exclusive group refuses to uncheck its last checked button.
    for (QAbstractButton* button : _buttons)
        button->setAutoExclusive(false);
    // An empty _chosen equals no index, so without a choice every button ends up unchecked.
    for (int i = 0; i < _buttons.size(); ++i)
        _buttons[i]->setChecked(_chosen == i);
    for (QAbstractButton* button : _buttons)
        button->setAutoExclusive(true);
}

// Moves to an offset the caller has already held within the track's ends. Without animation, or
// when already there, it sets the offset and places the buttons itself, since no animation step
// will.
void SegmentedTrack::scrollTo(qreal offset, bool animate) {
    _scrollAnimation->stop();
    if (animate && !qFuzzyCompare(offset + 1, _offset + 1)) {
        _scrollAnimation->setStartValue(_offset);
        _scrollAnimation->setEndValue(offset);
        _scrollAnimation->setDuration(theme::animationDuration(slideMs));
        _scrollAnimation->start();
        return;
    }
    _offset = offset;
    placeButtons();
    update();
}

void SegmentedTrack::tapped(int index) {
    // The chosen segment answers nothing; the owner decides what a new choice shows.
    if (_chosen == index || !_onTapped)
        return;
    _onTapped(index);
}

QSize SegmentedTrack::sizeHint() const {
    const qreal total = std::accumulate(_natural.begin(), _natural.end(), qreal(0));
    return QSize(qCeil(total + 2 * segmented_layout::trackPadding), _height);
}

// At height 40 the minimum is 80, or the full width of a track narrower than that.
QSize SegmentedTrack::minimumSizeHint() const {
    // Narrower than its segments it scrolls.
    return QSize(std::min(sizeHint().width(), 2 * _height), _height);
}

// Running animations head for positions worked out for the old width, so they stop before the new
// layout and the pill goes straight to its place. A scrolling track is centred on the chosen
// segment again, which drops any offset set with the wheel.
void SegmentedTrack::resizeEvent(QResizeEvent*) {
    _pillAnimation->stop();
    _scrollAnimation->stop();
    layoutSegments();
    _pill = pillTarget();
    _offset = _scrolls ? segmented_layout::keepInViewOffset(_natural, _chosen, width()) : 0;
    placeButtons();
    update();
}

void SegmentedTrack::wheelEvent(QWheelEvent* event) {
    if (!_scrolls) {
        // Left unaccepted, the event goes on to the parent, so a page around a track that fits can
        // still scroll.
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    const qreal furthest =
        std::max<qreal>(0, std::accumulate(_natural.begin(), _natural.end(), qreal(0)) +
                               2 * segmented_layout::trackPadding - width());
    // A scroll still running would overwrite the wheel's offset at its next step.
    _scrollAnimation->stop();
    // A usual wheel notch is 120, so it moves the track 60 pixels. From offset 10 with a furthest
    // offset of 46, a notch of -120 asks for 70 and gets 46.
    _offset = std::clamp<qreal>(_offset - step / 2.0, 0, furthest);
    placeButtons();
    update();
    event->accept();
}

// Paints the track and then the pill; the child buttons are painted after their parent, so the
// labels end up on top. A scrolling track is drawn at its full width, shifted left by the offset,
// so its rounded ends show only when scrolled to.
void SegmentedTrack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppTheme& t = theme::current();
    const qreal total = std::accumulate(_widths.begin(), _widths.end(), qreal(0));
    const qreal trackWidth = _scrolls ? total + 2 * segmented_layout::trackPadding : qreal(width());
    const QRectF track(-_offset, 0, trackWidth, _height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColorsX::fill(t.scheme));
    painter.drawRoundedRect(track, _height / 2.0, _height / 2.0);

    const QRectF pill = pillRect();
    if (pill.isNull())
        return;
    const qreal radius = pill.height() / 2;
    if (!isEnabled())
        painter.setOpacity(0.5);
    if (t.brightness == theme::Brightness::light) {
        theme::paintBoxShadow(painter, pill, radius, theme::shadows::segmentPill);
        theme::paintBoxShadow(painter, pill, radius, theme::shadows::segmentPillEdge);
        painter.setBrush(Qt::white);
    } else {
        painter.setBrush(darkPill);
    }
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(pill, radius, radius);
}
