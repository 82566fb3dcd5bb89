#pragma once

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

// Standard QR codes of a text (medium error correction), painted with QPainter.
namespace qr_code {

// The modules of a code, without quiet zone; true is dark.
struct Matrix {
    int size = 0;
    std::vector<bool> dark;

    bool at(int x, int y) const { return dark[static_cast<size_t>(y) * size + x]; }
};

// Light modules kept around the code so a reader finds its edges.
constexpr int quietZone = 4;

// None for an empty text or one too long for any QR code.
std::optional<Matrix> encode(const QString& text);

// Fills `square` white and paints the code centred in it with its quiet zone. Modules are whole
// pixels of the painter's device wherever they fit, so edges stay sharp.
void paint(QPainter& painter, const QRectF& square, const Matrix& matrix);

} // namespace qr_code
