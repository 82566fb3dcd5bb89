/*
 * Stacks a dimmed glyph and a centred message in one column, both in the muted foreground colour.
 * The layout makes this widget the parent of both, so the stored message pointer stays valid until
 * the children are destroyed.
 */
#include "widgets/feedback/empty_state.h"

#include "style/theme/app_theme.h"
#include "style/typography.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"

#include <QVBoxLayout>

EmptyState::EmptyState(Options options, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("emptyState"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 32, 16, 32);
    column->setSpacing(0);
    column->addWidget(
        new IconGlyph(options.icon, 32, theme::ThemeColor(theme::ColorRole::mutedForeground, 0.6)),
        0, Qt::AlignHCenter);
    // The column's own spacing is 0, so this is the whole gap between glyph and text.
    column->addSpacing(10);
    _message = new TextBlock(options.message);
    _message->setTextStyle(typography::body);
    _message->setColor(theme::ColorRole::mutedForeground);
    _message->setAlignment(Qt::AlignHCenter);
    column->addWidget(_message);
}
