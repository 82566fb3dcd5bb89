#include "features/shell/gate/unauthorized.h"

#include "features/shell/gate/message_actions.h"
#include "navigation/app_router.h"
#include "navigation/paths.h"

#include <QPushButton>

namespace {

MessageScreen::Options pageActions() {
    auto* home = message_actions::primary(QStringLiteral("Volver al panel"),
                                          QStringLiteral("unauthorizedHome"));
    QObject::connect(home, &QPushButton::clicked, home, [] { navigation::goTo(paths::home()); });
    // The point of sale has no role or module limit: everyone may open it.
    auto* sell =
        message_actions::outline(QStringLiteral("Ir a vender"), QStringLiteral("unauthorizedSell"));
    QObject::connect(sell, &QPushButton::clicked, sell, [] { navigation::goTo(paths::newSale()); });
    MessageScreen::Options options;
    options.actions = QList<QWidget*>{home, sell};
    return options;
}

} // namespace

Unauthorized::Unauthorized(QWidget* parent)
    : MessageScreen(icon, QStringLiteral("No tienes acceso a esta sección"),
                    QStringLiteral("Tu rol dentro de la empresa no permite entrar aquí. Si "
                                   "necesitas verla, pídeselo al propietario o a un "
                                   "administrador."),
                    pageActions(), parent) {
    setObjectName(QStringLiteral("unauthorized"));
}
