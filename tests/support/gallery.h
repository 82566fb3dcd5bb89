#pragma once

#include <QString>

namespace support {

// Where suites save their screenshots: build/gallery, next to the tests' folder, made when
// missing.
QString galleryFolder();

} // namespace support
