#include "support/picture_files.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include "style/qr_code.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtEndian>

namespace support {

namespace {

quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(data.size(), length.data());
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(type + data), crc.data());
    return length + type + data + crc;
}

} // namespace

QByteArray qrCodePng(const QString& text, int moduleSide) {
    const std::optional<qr_code::Matrix> matrix = qr_code::encode(text);
    if (!matrix)
        return {};
    const int side = (matrix->size + 2 * qr_code::quietZone) * moduleSide;
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    qr_code::paint(painter, QRectF(0, 0, side, side), *matrix);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pngDecodeBomb(int side) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(side, header.data());
    qToBigEndian<quint32>(side, header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA
    const QByteArray idat = QByteArray::fromHex("789c626000000000ffff");
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", idat) +
           chunk("IEND", {});
}

std::optional<QString> readQrCode(const QImage& picture) {
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}

} // namespace support
