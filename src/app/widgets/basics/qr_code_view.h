#pragma once

#include "style/qr_code.h"

#include <QString>
#include <QWidget>

#include <optional>

// The QR code of a text in a white square of a fixed side, quiet zone included; only white
// while the text is empty or too long for a code.
class QrCodeView : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeView(int side, QWidget* parent = nullptr);
    QrCodeView(const QString& text, int side, QWidget* parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString& text);
    // Whether the text could be encoded.
    bool hasCode() const { return _matrix.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    std::optional<qr_code::Matrix> _matrix;
};
