#pragma once

#include <QList>
#include <QMargins>
#include <QWidget>

class TextBlock;

// A grouped list: an optional header, the rows on one rounded card with hairlines between
// them, and an optional footer.
class ListSection : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QList<QWidget*> children; // empty spacer boxes (and nulls) are dropped
        QString header{};
        QString footer{};
        QMargins padding{0, 0, 0, 28};
    };

    explicit ListSection(Options options, QWidget* parent = nullptr);

    QList<QWidget*> rows() const { return _rows; }
    // From the leading edge: clears the glyphs when any row has one.
    int separatorInset() const { return _separatorInset; }
    // Where the hairlines are drawn, in the rows box.
    QList<QRectF> separatorRects() const;
    TextBlock* headerBlock() const { return _header; }
    TextBlock* footerBlock() const { return _footer; }

    static constexpr qreal radius = 22;
    static constexpr qreal separatorHeight = 0.6;

private:
    class RowsBox;

    RowsBox* _box;
    QList<QWidget*> _rows;
    int _separatorInset = 16;
    TextBlock* _header = nullptr;
    TextBlock* _footer = nullptr;
};
