#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// Pictures from bytes nobody vouches for (a server's answer, a cached file).
namespace picture_bytes {

// The picture, or none when the bytes are not one or it declares more than `maxPixels`
// pixels. QImageReader's allocation limit is one setting for the whole process, shared with
// every other decoder, so the declared size is checked here instead. Safe on any thread.
std::optional<QImage> decode(QByteArray bytes, qint64 maxPixels);

} // namespace picture_bytes
