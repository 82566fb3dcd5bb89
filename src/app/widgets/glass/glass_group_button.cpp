/*
 * Makes a pressable glyph of fixed width that stretches to the height of its row. The public
 * constructor creates the glyph and delegates to the private one, which can then both pass it to
 * the base and keep the pointer.
 */
#include "widgets/glass/glass_group_button.h"

#include "widgets/basics/desktop_tooltip.h"
#include "widgets/basics/icon_glyph.h"

#include <QLayout>

GlassGroupButton::GlassGroupButton(char32_t icon, std::function<void()> onPressed,
                                   const QString& tooltip, const theme::ThemeColor& color,
                                   QWidget* parent)
    : GlassGroupButton(new IconGlyph(icon, 18, color, 18), std::move(onPressed), tooltip, parent) {}

GlassGroupButton::GlassGroupButton(IconGlyph* glyph, std::function<void()> onPressed,
                                   const QString& tooltip, QWidget* parent)
    : Pressable(glyph, std::move(onPressed), 0.85, false, tooltip, parent), _glyph(glyph) {
    setObjectName(QStringLiteral("glassGroupButton"));
    // Centres the glyph in a target larger than its 18 pixels.
    layout()->setAlignment(glyph, Qt::AlignCenter);
    setFixedWidth(targetWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    DesktopTooltip::attach(this, tooltip);
}
