#include "features/shell/gate/coming_soon.h"

ComingSoon::ComingSoon(const NavItem& item, QWidget* parent)
    : MessageScreen(0xE3B4, // a construction barrier
                    item.label,
                    QStringLiteral("Esta pantalla todavía no está disponible en la app."), {},
                    parent),
      _item(item) {
    setObjectName(QStringLiteral("comingSoon"));
}
