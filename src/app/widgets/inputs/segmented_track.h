#pragma once

#include "widgets/inputs/segmented_layout.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QVariantAnimation;

// The rounded track of a segmented control with a raised pill under the chosen segment. It
// works on positions; Segmented<T> puts values on top. It never changes the choice by itself:
// a tap reports the segment and the owner sets the new choice.
class SegmentedTrack : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QString label;
        std::optional<char32_t> icon;

        bool operator==(const Segment&) const = default;
    };

    SegmentedTrack(QList<Segment> segments, std::optional<int> chosen,
                   std::function<void(int)> onTapped, bool enabled = true, int height = 40,
                   QWidget* parent = nullptr);

    int count() const { return int(_segments.size()); }
    std::optional<int> chosen() const { return _chosen; }
    // Slides the pill to the new segment and, on a scrolling track, brings it into view.
    void setChosen(std::optional<int> chosen);

    QAbstractButton* segmentButton(int index) const;
    const QList<qreal>& naturalWidths() const { return _natural; }
    // Widths at the present width of the track.
    const QList<qreal>& segmentWidths() const { return _widths; }
    bool scrolls() const { return _scrolls; }
    qreal scrollOffset() const { return _offset; }
    // Where the pill is drawn now, in this widget's coordinates; null with no choice.
    QRectF pillRect() const;
    int trackHeight() const { return _height; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int slideMs = 380;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void measure();
    void layoutSegments();
    QRectF pillTarget() const;
    void placeButtons();
    void scrollTo(qreal offset, bool animate);
    void tapped(int index);
    void markChosen();
    bool canAnimate() const;

    QList<Segment> _segments;
    QList<QAbstractButton*> _buttons;
    QList<qreal> _natural;
    QList<qreal> _widths;
    QList<qreal> _lefts;
    std::optional<int> _chosen;
    std::function<void(int)> _onTapped;
    int _height;
    bool _scrolls = false;
    qreal _offset = 0;
    // In track coordinates (before scrolling); null with no choice.
    QRectF _pill;
    QVariantAnimation* _pillAnimation;
    QVariantAnimation* _scrollAnimation;
};
