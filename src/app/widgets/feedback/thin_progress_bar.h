#pragma once

#include <QWidget>

class QVariantAnimation;

// A progress line 2 pixels high for a wait of unknown length: a short bar that keeps sliding
// across a faint track while the line is shown.
class ThinProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ThinProgressBar(QWidget* parent = nullptr);

    bool isRunning() const;
    QSize sizeHint() const override;

    static constexpr int thickness = 2;
    static constexpr int cycleMs = 1400;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal _phase = 0.35;
    QVariantAnimation* _animation;
};
