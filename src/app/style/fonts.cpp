/*
 * Loads the embedded fonts once per process and builds the icon font and its one-glyph texts.
 */
#include "style/fonts.h"

#include <QFontDatabase>

namespace fonts {

bool registerAppFonts() {
    // Runs on the first call only; later calls return the same result, even a failed one.
    static const bool loaded = [] {
        bool ok = true;
        for (const char* path :
             {":/assets/fonts/Poppins-Regular.ttf", ":/assets/fonts/Poppins-SemiBold.ttf",
              ":/assets/fonts/lucide.ttf"}) {
            // The load stands before ok, so one failed font does not keep the rest from being
            // tried.
            ok = QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0 && ok;
        }
        return ok;
    }();
    return loaded;
}

QFont iconFont(int pixelSize) {
    QFont font(iconFamily);
    font.setPixelSize(pixelSize);
    // Keeps Qt from taking a missing icon's glyph out of another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QString iconText(char32_t codePoint) {
    // Code points above U+FFFF become two QChars, so the text's length may be 2.
    return QString::fromUcs4(&codePoint, 1);
}

} // namespace fonts
