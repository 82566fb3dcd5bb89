#include "features/shell/gate/not_found_screen.h"

#include "navigation/app_router.h"
#include "navigation/paths.h"
#include "style/icons.h"
#include "widgets/inputs/app_button.h"

namespace {

MessageScreen::Options backToPanel() {
    MessageScreen::Options options;
    auto* home = new AppButton(QStringLiteral("Volver al panel"));
    home->setObjectName(QStringLiteral("notFoundHome"));
    QObject::connect(home, &QPushButton::clicked, home, [] { navigation::goTo(paths::home()); });
    options.actions << home;
    return options;
}

} // namespace

NotFoundScreen::NotFoundScreen(QWidget* parent)
    : MessageScreen(icons::inbox, QStringLiteral("Esta pantalla no existe."),
                    QStringLiteral("Puede que el enlace esté mal o que la sección se haya movido."),
                    backToPanel(), parent) {
    setObjectName(QStringLiteral("notFoundScreen"));
}
