#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

// Lays a picture of `host` as it looked over it and fades the picture out, so a theme change
// blends into the new colours instead of flashing. Deletes itself when done.
class ThemeFade : public QWidget {
    Q_OBJECT
public:
    static constexpr int durationMs = 200;

    // Call before the new theme is applied. Does nothing while the host is hidden or when the
    // user asked for less motion.
    static ThemeFade* start(QWidget* host);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeFade(QWidget* host, QPixmap before);

    QPixmap _before;
    qreal _opacity = 1.0;
};
