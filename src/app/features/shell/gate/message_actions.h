#pragma once

#include <QString>

#include <optional>

class QPushButton;

// The buttons of the full-page states, in the theme's button variants.
namespace message_actions {

QPushButton* primary(const QString& text, const QString& objectName,
                     std::optional<char32_t> icon = std::nullopt);
QPushButton* outline(const QString& text, const QString& objectName,
                     std::optional<char32_t> icon = std::nullopt);

} // namespace message_actions
