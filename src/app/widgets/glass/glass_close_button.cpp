/*
 * Builds an icon button whose tap dismisses the layer around it.
 */
#include "widgets/glass/glass_close_button.h"

#include "style/icons.h"
#include "widgets/layers/layer.h"

GlassCloseButton::GlassCloseButton(int size, QWidget* parent)
    : GlassIconButton(
          icons::x, [] {}, QStringLiteral("Cerrar"), size, parent) {
    setObjectName(QStringLiteral("glassCloseButton"));
    // Replaces the empty callback given to the base, which still counts as one, so the button
    // starts enabled.
    setOnTap([this] { layers::Layer::dismissFrom(this); });
}
