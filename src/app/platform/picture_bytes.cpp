/*
 * Decodes a picture only after the size its header declares has passed the pixel limit.
 */
#include "platform/picture_bytes.h"

#include <QBuffer>
#include <QImageReader>

namespace picture_bytes {

std::optional<QImage> decode(QByteArray bytes, qint64 maxPixels) {
    if (bytes.isEmpty())
        return std::nullopt;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    // Widened before multiplying: 65536 by 65536 is 4294967296 pixels, which would overflow an
    // int. An unknown size is refused too.
    if (!declared.isValid() || qint64(declared.width()) * declared.height() > maxPixels)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace picture_bytes
