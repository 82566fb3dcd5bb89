#include "style/qr_code.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QPainter>

#include <cmath>

namespace qr_code {

namespace {

// ZXing's scale runs from 0 to 8; 4 is the level M.
constexpr int eccMedium = 4;

} // namespace

std::optional<Matrix> encode(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    try {
        const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                          .setEncoding(ZXing::CharacterSet::UTF8)
                                          .setEccLevel(eccMedium)
                                          .setMargin(0)
                                          .encode(text.toStdWString(), 0, 0);
        if (bits.width() <= 0 || bits.width() != bits.height())
            return std::nullopt;
        Matrix matrix;
        matrix.size = bits.width();
        matrix.dark.resize(static_cast<size_t>(matrix.size) * matrix.size);
        for (int y = 0; y < matrix.size; ++y)
            for (int x = 0; x < matrix.size; ++x)
                matrix.dark[static_cast<size_t>(y) * matrix.size + x] = bits.get(x, y);
        return matrix;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void paint(QPainter& painter, const QRectF& square, const Matrix& matrix) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(square, Qt::white);
    if (matrix.size <= 0) {
        painter.restore();
        return;
    }
    // Work in device pixels so a module is a whole number of them on any screen scale.
    const QRectF target = painter.deviceTransform().mapRect(square);
    painter.resetTransform();
    // What is left is the screen scale, which the painter applies below the world transform.
    painter.setWorldTransform(painter.deviceTransform().inverted());

    const int modules = matrix.size + 2 * quietZone;
    const double side = std::min(target.width(), target.height());
    const double whole = std::floor(side / modules);
    const double module = whole >= 1 ? whole : side / modules;
    const double codeSide = module * modules;
    QPointF origin(target.left() + (target.width() - codeSide) / 2,
                   target.top() + (target.height() - codeSide) / 2);
    if (whole >= 1)
        origin = QPointF(std::round(origin.x()), std::round(origin.y()));
    origin += QPointF(quietZone * module, quietZone * module);

    // One rectangle per run of dark modules in a row: fewer seams and calls.
    for (int y = 0; y < matrix.size; ++y) {
        int x = 0;
        while (x < matrix.size) {
            if (!matrix.at(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < matrix.size && matrix.at(x, y))
                ++x;
            painter.fillRect(QRectF(origin.x() + start * module, origin.y() + y * module,
                                    (x - start) * module, module),
                             Qt::black);
        }
    }
    painter.restore();
}

} // namespace qr_code
