#include "widgets/basics/qr_code_view.h"

#include <QPainter>

QrCodeView::QrCodeView(int side, QWidget* parent) : QrCodeView(QString(), side, parent) {}

QrCodeView::QrCodeView(const QString& text, int side, QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
    setText(text);
}

void QrCodeView::setText(const QString& text) {
    if (text == _text)
        return;
    _text = text;
    _matrix = qr_code::encode(text);
    update();
}

void QrCodeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (_matrix)
        qr_code::paint(painter, QRectF(rect()), *_matrix);
    else
        painter.fillRect(rect(), Qt::white);
}
