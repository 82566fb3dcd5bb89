/*
 * Builds a tile from a muted label with an optional glyph, a large figure and an optional caption,
 * stacked from top to bottom. The constructor makes the child widgets once and leaves the glyph
 * and caption pointers null when there is nothing to show. paintEvent draws only the card behind
 * them, with an extra fill while pressed.
 */
#include "widgets/lists/stat_tile.h"

#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

theme::ThemeColor toneColor(StatTone tone) {
    switch (tone) {
    case StatTone::positive:
        return theme::ColorRole::success;
    case StatTone::warning:
        return theme::ColorRole::warning;
    case StatTone::normal:
        break;
    }
    // Placed after the switch instead of in a default case, so a value outside the enum also gets
    // the muted colour and a compiler can still warn about a tone without a case.
    return theme::ColorRole::mutedForeground;
}

} // namespace

StatTile::StatTile(Options options, QWidget* parent)
    : TapSurface(std::move(options.onTap), parent) {
    setObjectName(QStringLiteral("statTile"));
    setProperty("paintsSurface", true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* label = new TextBlock(options.label);
    label->setTextStyle(typography::sectionHeader);
    label->setColor(theme::ColorRole::mutedForeground);
    top->addWidget(label, 1);
    // A code point of 0 means no glyph, and the label then has the whole row.
    if (options.icon) {
        _icon = new IconGlyph(options.icon, 16, toneColor(options.tone));
        top->addWidget(_icon, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    column->addSpacing(8);

    _value = new TextBlock(options.value);
    _value->setFont(theme::current().text.h3);
    _value->setTabular(true);
    _value->setShrinkToFit(true);
    column->addWidget(_value);

    if (!options.caption.isEmpty()) {
        column->addSpacing(4);
        _caption = new TextBlock(options.caption);
        _caption->setTextStyle(typography::note);
        _caption->setColor(theme::ColorRole::mutedForeground);
        _caption->setMaxLines(2);
        column->addWidget(_caption);
    }
    // Absorbs extra height, so a tile stretched to match taller neighbours keeps its content at
    // the top.
    column->addStretch(1);
}

void StatTile::paintEvent(QPaintEvent*) {
    const theme::AppTheme& t = theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(t.card.background);
    const QRectF box(rect());
    painter.drawRoundedRect(box, radius, radius);
    if (isPressed()) {
        painter.setBrush(theme::ThemeColor(theme::ColorRole::fill).resolve(t));
        painter.drawRoundedRect(box, radius, radius);
    }
}
