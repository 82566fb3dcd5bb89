#include "widgets/basics/hairline.h"

#include <QPainter>

Hairline::Hairline(theme::ThemeColor color, QWidget* parent) : QWidget(parent), _color(color) {
    setObjectName(QStringLiteral("hairline"));
    setFixedHeight(1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Hairline::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), _color.resolve());
}
