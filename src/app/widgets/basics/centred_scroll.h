#pragma once

#include <QMargins>
#include <QScrollArea>

class QBoxLayout;

// A page of one column, at most `maxWidth` wide and centred, that scrolls once it is taller
// than the window. The column is centred by stretches, never by alignment (an aligned item is
// laid out at its hint's width and loses height for width), and the vertical bar's width stays
// reserved, so the bar coming in never moves the column sideways.
class CentredScroll : public QScrollArea {
public:
    struct Options {
        int maxWidth = 0;
        QMargins margins;
        bool centreVertically = false;
    };

    CentredScroll(QWidget* column, Options options, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reserveBar();

    QBoxLayout* _page;
    QMargins _margins;
};
