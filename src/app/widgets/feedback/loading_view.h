#pragma once

#include <QWidget>

class QVariantAnimation;

// The page-level progress indicator: a turning arc centred in its space.
class LoadingView : public QWidget {
    Q_OBJECT
public:
    explicit LoadingView(QWidget* parent = nullptr);

    // A small arc beside a line of text instead of the page's indicator.
    void setCompact(bool compact);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* _turn = nullptr;
    qreal _angle = 0;
    bool _compact = false;
};
