#pragma once

#include "style/theme/theme_color.h"
#include "widgets/basics/badge.h"

#include <QColor>
#include <QString>

// What one painted item of a long list shows. A screen's presenter turns its row type into
// this; the row delegate paints it as a ListRow on a card, the card delegate as a product card.
struct ItemLook {
    QString title;
    QString subtitle{};
    QString value{};   // already formatted: an amount, a count, a date
    QString caption{}; // tiles: a small third line under the subtitle
    char32_t icon = 0;
    theme::ThemeColor iconColor = QColor::fromRgba(0xFF0A84FF);
    QString badge{};
    Badge::Variant badgeVariant = Badge::Variant::secondary;
    bool chevron = true; // rows only
    // Rows: a small word over the value ("Debe"), which then reads strong; in the destructive
    // colour when an alert.
    QString valueLabel{};
    bool alertValue = false;
    bool destructive = false;
    // Tiles: an amount that no longer counts, struck through in the muted colour.
    bool struckValue = false;
    // Cards: a picture over the upper part, contained; without one (or while it cannot be had)
    // the title's initial stands on `wash`, the muted colour when that is not valid.
    QString pictureUrl{};
    QColor wash{};
    // Cards: a count in a pill at the top right; a card with one has the primary border.
    QString count{};
    // Cards: a small note at the right of the value, in the destructive colour when an alert.
    QString note{};
    bool alertNote = false;
    // Cards: the whole card faded, yet still tappable.
    bool dimmed = false;

    bool operator==(const ItemLook&) const = default;
};
