/*
 * Lays out an optional heading row above one child widget and paints the rounded card behind them.
 * The constructor settles the structure from the options once; paintEvent reads the current theme
 * at each repaint and adds a second fill while the surface is pressed.
 */
#include "widgets/lists/section_card.h"

#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

SectionCard::SectionCard(Options options, QWidget* parent)
    : TapSurface(std::move(options.onTap), parent) {
    setObjectName(QStringLiteral("sectionCard"));
    setProperty("paintsSurface", true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(options.padding);
    column->setSpacing(0);
    if (!options.title.isEmpty()) {
        auto* header = new QHBoxLayout;
        header->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        _title = new TextBlock(options.title);
        _title->setTextStyle(typography::cardTitle);
        texts->addWidget(_title);
        if (!options.subtitle.isEmpty()) {
            _subtitle = new TextBlock(options.subtitle);
            _subtitle->setTextStyle(typography::caption);
            _subtitle->setColor(theme::ColorRole::mutedForeground);
            texts->addWidget(_subtitle);
        }
        // The stretch gives the texts the spare width, which pushes the trailing widget to the
        // right edge.
        header->addLayout(texts, 1);
        if (options.trailing)
            header->addWidget(options.trailing, 0, Qt::AlignVCenter);
        column->addLayout(header);
        column->addSpacing(14);
    } else if (options.trailing) {
        // Without a title there is no heading row to hold it.
        options.trailing->setParent(this);
        // The card has just become its parent, so the widget is deleted with the card; hidden, it
        // does not show up unplaced in the corner.
        options.trailing->hide();
    }
    if (options.child)
        column->addWidget(options.child);
}

void SectionCard::paintEvent(QPaintEvent*) {
    const theme::AppTheme& t = theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(t.card.background);
    const QRectF box(rect());
    painter.drawRoundedRect(box, radius, radius);
    // Painted over the background in the same shape, so the press tint follows the rounded
    // corners.
    if (isPressed()) {
        painter.setBrush(theme::ThemeColor(theme::ColorRole::fill).resolve(t));
        painter.drawRoundedRect(box, radius, radius);
    }
}
