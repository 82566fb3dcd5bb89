/*
 * Builds a text block for the label and one for the value from the options, in one font, and sets
 * them side by side.
 */
#include "widgets/lists/info_row.h"

#include "style/theme/app_theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"

#include <QHBoxLayout>

InfoRow::InfoRow(Options options, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("infoRow"));
    const theme::ThemeColor valueColor = options.valueColor.value_or(theme::ColorRole::foreground);
    const QFont font = (options.emphasis ? typography::bodyLarge : typography::body).font();

    _label = new TextBlock(options.label);
    _label->setFont(font);
    // With emphasis the label shares the value's colour; otherwise it is muted.
    _label->setColor(options.emphasis ? valueColor : theme::ColorRole::mutedForeground);
    _label->setMaximumWidth(labelMaxWidth);

    _value = new TextBlock(options.value);
    _value->setFont(font);
    _value->setColor(valueColor);
    _value->setTabular(true);
    _value->setAlignment(Qt::AlignRight);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    row->addWidget(_label, 0, Qt::AlignTop);
    // The stretch of 1 gives the spare width to the value, whose text keeps to the right edge.
    row->addWidget(_value, 1, Qt::AlignTop);
}
