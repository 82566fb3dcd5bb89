#pragma once

#include <QString>

class QWidget;

namespace support {

// Where suites save their screenshots: build/gallery, next to the tests' folder, made when
// missing.
QString galleryFolder();

// Saves what `window` shows, once pending events are handled, as `name` in the gallery.
bool saveShot(QWidget& window, const QString& name);

} // namespace support
