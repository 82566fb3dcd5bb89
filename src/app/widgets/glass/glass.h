#pragma once

#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

// A frosted surface with rounded corners, a painted rim and two soft shadows, holding one
// child inside its padding. A radius of theme::pillRadius makes a capsule or a circle.
//
// Qt clips a widget's painting to its parent, and a shadow reaches beyond the surface, so the
// shadows are painted by the nearest ancestor with room for them (or one that paints a
// surface of its own, such as a card), right after that ancestor has painted itself.
class Glass : public QWidget {
    Q_OBJECT
public:
    Glass(QWidget* child, qreal radius, QMargins padding = {}, QWidget* parent = nullptr);
    ~Glass() override;

    qreal radius() const { return _radius; }
    QWidget* child() const { return _child; }

    // Where the shadows reach, in this widget's coordinates (at its present scale).
    QRectF shadowBounds() const;
    // The ancestor that paints the shadows now; null while hidden.
    QWidget* shadowHost() const { return _host; }
    // Paints the shadows onto `host`, which is painting itself.
    void paintShadows(QPainter& painter, const QWidget* host) const;
    // The surface moved, resized or changed its scale: the host repaints the shadows.
    void shadowGeometryChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The scale a pressable wrapper draws the surface at, and about which point.
    qreal visualScale(QPointF* centre) const;
    QWidget* findHost() const;
    void setHost(QWidget* host);
    void watchAncestors();
    void invalidateShadow();
    const QPixmap& rim(qreal dpr);

    QWidget* _child;
    qreal _radius;
    QPointer<QWidget> _host;
    QRect _paintedBounds; // in the host, where the shadows were last drawn
    QList<QPointer<QWidget>> _watched;
    bool _refreshQueued = false;
    QPixmap _rim;
    QString _rimKey;
};
