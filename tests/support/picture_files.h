#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace support {

// A well-formed PNG whose header claims side × side RGBA pixels, with a few bytes of data:
// a decoder that trusts the header asks for side² × 4 bytes.
QByteArray pngDecodeBomb(int side);

// A PNG of the QR code of `text` as banks send it: dark modules of `moduleSide` pixels on white,
// with the quiet zone around.
QByteArray qrCodePng(const QString& text, int moduleSide);

// What a QR reader finds in the picture; none when it finds no QR code.
std::optional<QString> readQrCode(const QImage& picture);

} // namespace support
