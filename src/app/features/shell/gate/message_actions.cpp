#include "features/shell/gate/message_actions.h"

#include "style/fonts.h"
#include "style/theme/theme.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace message_actions {

namespace {

constexpr int iconSize = 16;

QIcon glyphIcon(char32_t glyph, const QColor& color) {
    constexpr qreal scale = 2; // sharp on high-density screens too
    QPixmap pixmap(QSize(iconSize, iconSize) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(fonts::iconFont(iconSize));
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, iconSize, iconSize), Qt::AlignCenter, fonts::iconText(glyph));
    return QIcon(pixmap);
}

QPushButton* button(const QString& text, const QString& objectName, const char* variant,
                    std::optional<char32_t> icon, const QColor& iconColor) {
    auto* result = new QPushButton(text);
    result->setObjectName(objectName);
    result->setCursor(Qt::PointingHandCursor);
    if (variant)
        result->setProperty("variant", QString::fromLatin1(variant));
    if (icon) {
        result->setIcon(glyphIcon(*icon, iconColor));
        result->setIconSize(QSize(iconSize, iconSize));
    }
    return result;
}

} // namespace

QPushButton* primary(const QString& text, const QString& objectName, std::optional<char32_t> icon) {
    return button(text, objectName, nullptr, icon, theme::current().scheme.primaryForeground);
}

QPushButton* outline(const QString& text, const QString& objectName, std::optional<char32_t> icon) {
    return button(text, objectName, "outline", icon, theme::current().scheme.foreground);
}

} // namespace message_actions
