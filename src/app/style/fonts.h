#pragma once

#include <QFont>
#include <QString>

namespace fonts {

inline const QString uiFamily = QStringLiteral("Poppins");
inline const QString iconFamily = QStringLiteral("lucide");

// Registers the embedded Poppins faces and the icon font with the application; safe to call
// more than once. False when a font file could not be loaded.
bool registerAppFonts();

// The icon font at a pixel size; glyphs are addressed by code point.
QFont iconFont(int pixelSize);

// One icon as text for a label or a painter.
QString iconText(char32_t codePoint);

} // namespace fonts
