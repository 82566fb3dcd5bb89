/*
 * Opens a menu layer on the overlay stack with one press and dismisses it with the next. The
 * guarded pointer to the menu is what tells the two apart: it turns null once the menu is deleted,
 * so nothing has to reset it.
 */
#include "widgets/glass/glass_more_button.h"

#include "widgets/glass/glass_group_button.h"
#include "widgets/glass/glass_icon_button.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/more_menu_layer.h"

#include <QVBoxLayout>

GlassMoreButton::GlassMoreButton(const QList<MenuAction>& actions, bool standalone, char32_t icon,
                                 const QString& tooltip, QWidget* parent)
    : QWidget(parent), _actions(actions) {
    setObjectName(QStringLiteral("glassMoreButton"));
    auto toggle = [this] { this->toggle(); };
    if (standalone)
        _button = new GlassIconButton(icon, toggle, tooltip, 40);
    else
        _button = new GlassGroupButton(icon, toggle, tooltip);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_button);
    setSizePolicy(_button->sizePolicy());
}

// A menu that is still closing counts as closed, so a press during that time opens a new one.
bool GlassMoreButton::isMenuOpen() const {
    return _menu && !_menu->isClosing();
}

void GlassMoreButton::toggle() {
    if (isMenuOpen()) {
        _menu->dismiss();
        return;
    }
    _menu = new MoreMenuLayer(_actions, _button);
    layers::OverlayStack::of(this)->push(_menu);
}
