#pragma once

#include "style/icons.h"
#include "widgets/sheets/menu_action.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class MoreMenuLayer;
class Pressable;

// A button that opens and closes a menu of actions. Standalone it is a round glass button of
// 40; otherwise a group button to sit in a GlassButtonGroup.
class GlassMoreButton : public QWidget {
    Q_OBJECT
public:
    GlassMoreButton(const QList<MenuAction>& actions, bool standalone = true,
                    char32_t icon = defaultIcon,
                    const QString& tooltip = QStringLiteral("Más opciones"),
                    QWidget* parent = nullptr);

    static constexpr char32_t defaultIcon = icons::ellipsis;

    Pressable* button() const { return _button; }
    bool isMenuOpen() const;
    MoreMenuLayer* menu() const { return _menu; }

private:
    void toggle();

    QList<MenuAction> _actions;
    Pressable* _button;
    QPointer<MoreMenuLayer> _menu;
};
