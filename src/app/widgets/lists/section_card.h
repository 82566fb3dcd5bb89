#pragma once

#include "widgets/basics/tap_surface.h"

#include <QMargins>

class TextBlock;

// A card grouping a titled section of a page; with onTap the whole card is tappable.
class SectionCard : public TapSurface {
    Q_OBJECT
public:
    struct Options {
        std::function<void()> onTap{};
        QString title{};
        QString subtitle{};          // shown only with a title
        QWidget* trailing = nullptr; // right of the title, shown only with a title
        QWidget* child = nullptr;
        QMargins padding{16, 16, 16, 16};
    };

    explicit SectionCard(Options options, QWidget* parent = nullptr);

    TextBlock* titleBlock() const { return _title; }
    TextBlock* subtitleBlock() const { return _subtitle; }

    static constexpr qreal radius = 22;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextBlock* _title = nullptr;
    TextBlock* _subtitle = nullptr;
};
