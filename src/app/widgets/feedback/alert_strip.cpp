/*
 * Builds a row of icon, title over message and an optional button, once, from the options it is
 * given. After that it only paints the card's ground, over which the child widgets draw
 * themselves.
 */
#include "widgets/feedback/alert_strip.h"

#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

AlertStrip::AlertStrip(Options options, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("alertStrip"));
    setProperty("paintsSurface", true);
    // One colour serves both the icon and, at 14 % opacity, the ground behind it.
    const theme::ThemeColor color = options.color.value_or(theme::ColorRole::mutedForeground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    _icon = new IconGlyph(options.icon, 18, color, 36);
    _icon->setBackground(color.withOpacity(0.14), 18);
    row->addWidget(_icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = new TextBlock(options.title);
    title->setTextStyle(typography::bodyStrong);
    texts->addWidget(title);
    auto* message = new TextBlock(options.message);
    message->setTextStyle(typography::footnote);
    message->setColor(theme::ColorRole::mutedForeground);
    texts->addWidget(message);
    // Title and message get their parent only here, since `texts` had no widget to give them
    // before. The stretch of 1 hands them the spare width, which pushes the button to the far end.
    row->addLayout(texts, 1);
    // A title alone stays centred beside the icon. Hidden or shown once it has its parent:
    // shown before, it would open as a window of its own and take the keyboard's window.
    message->setVisible(!options.message.isEmpty());

    // Without a label no button is made, even if a callback was given.
    if (!options.actionLabel.isEmpty()) {
        _action = new QPushButton(options.actionLabel);
        _action->setObjectName(QStringLiteral("alertStripAction"));
        _action->setProperty("variant", QStringLiteral("secondary"));
        _action->setProperty("buttonSize", QStringLiteral("small"));
        _action->setCursor(Qt::PointingHandCursor);
        // A label without a callback still shows its button, but disabled.
        if (options.onAction)
            connect(_action, &QPushButton::clicked, this, options.onAction);
        else
            _action->setEnabled(false);
        row->addWidget(_action, 0, Qt::AlignVCenter);
    }
}

void AlertStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::current().card.background);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
