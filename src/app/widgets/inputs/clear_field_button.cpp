/*
 * Builds a pressable cross on a filled circle and pads it, so the target is larger than what is
 * drawn.
 */
#include "widgets/inputs/clear_field_button.h"

#include "style/icons.h"
#include "widgets/basics/icon_glyph.h"

#include <QLayout>

namespace {

IconGlyph* clearGlyph() {
    auto* glyph = new IconGlyph(icons::x, 11, theme::ColorRole::card, ClearFieldButton::circle);
    // A corner radius of half the side, 9 for 18 pixels, makes the square background a circle.
    glyph->setBackground(theme::ThemeColor(theme::ColorRole::mutedForeground, 0.55),
                         ClearFieldButton::circle / 2.0);
    return glyph;
}

} // namespace

ClearFieldButton::ClearFieldButton(std::function<void()> onPressed, QWidget* parent)
    : Pressable(clearGlyph(), std::move(onPressed), 0.85, false, QStringLiteral("Borrar"), parent) {
    setObjectName(QStringLiteral("clearFieldButton"));
    layout()->setContentsMargins(padding, padding, padding, padding);
    // 18 + 2 * 6 gives a target of 30 by 30, matching the margins above.
    setFixedSize(circle + 2 * padding, circle + 2 * padding);
    // The field keeps the keyboard, as the line edit's own clear button does.
    setFocusPolicy(Qt::NoFocus);
}
