#include "features/shell/gate/coming_soon.h"

#include "style/icons.h"

ComingSoon::ComingSoon(const NavItem& item, QWidget* parent)
    : MessageScreen(icons::construction, item.label,
                    QStringLiteral("Esta pantalla todavía no está disponible en la app."), {},
                    parent),
      _item(item) {
    setObjectName(QStringLiteral("comingSoon"));
}
