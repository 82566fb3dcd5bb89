#pragma once

#include <QKeySequence>
#include <QList>
#include <QWidget>

class QVariantAnimation;

// The small turning arc on a round card that floats over the top of a list while it reloads.
class RefreshIndicator : public QWidget {
    Q_OBJECT
public:
    explicit RefreshIndicator(QWidget* parent = nullptr);

    static constexpr int diameter = 40;
    static constexpr int arc = 20;
    static constexpr qreal stroke = 2.5;

    // The keys that stand for the pull to refresh on the desktop: F5, Ctrl+R and the platform's.
    static QList<QKeySequence> keys();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* _turn = nullptr;
    qreal _angle = 0;
};
