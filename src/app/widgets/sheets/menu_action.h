#pragma once

#include <QString>

#include <functional>

// One entry of a GlassMoreButton's menu.
struct MenuAction {
    QString label{};
    char32_t icon = 0;
    std::function<void()> onSelected{};
    bool destructive = false; // drawn in the destructive colour ("Anular venta")
};
