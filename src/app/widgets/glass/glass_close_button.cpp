#include "widgets/glass/glass_close_button.h"

#include "widgets/layers/layer.h"

namespace {

constexpr char32_t crossGlyph = 0xE1B2;

} // namespace

GlassCloseButton::GlassCloseButton(int size, QWidget* parent)
    : GlassIconButton(
          crossGlyph, [] {}, QStringLiteral("Cerrar"), size, parent) {
    setObjectName(QStringLiteral("glassCloseButton"));
    setOnTap([this] { layers::Layer::dismissFrom(this); });
}
