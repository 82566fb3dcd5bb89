#include "entry/norvik_app.h"

#include "features/shell/frame/app_shell.h"
#include "features/shell/search/global_search.h"
#include "navigation/app_router.h"
#include "platform/router/router_view.h"
#include "platform/router/shell_frame.h"
#include "platform/state/state.h"
#include "services/session/session_controller.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "style/theme/theme_mode.h"
#include "widgets/basics/app_scroll_behavior.h"
#include "widgets/basics/theme_fade.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify_host.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/adaptive_modals.h"

#include <QVBoxLayout>

NorvikApp::NorvikApp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NorvikApp"));

    // Before the first page is built: a page made under no theme keeps the fallback font and
    // the toolkit's sizes of its fields.
    state::watch(this, theme::themeModeProvider, [this](ThemeMode mode) {
        const theme::Brightness brightness = theme::brightnessFor(mode);
        // The first theme is simply applied; later changes blend over a short fade.
        if (_brightness && *_brightness != brightness)
            ThemeFade::start(this);
        _brightness = brightness;
        theme::applyTheme(theme::appTheme(brightness));
    });

    app_shell::installInRouter();
    global_search::install();
    auto* pages = new router::RouterView(state::root().read(navigation::routerProvider));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NotifyHost(new AdaptiveModals(pages)));

    AppScrollBehavior::install();

    // A session that ends takes every sheet, dialog, menu and the search with it: nothing of
    // the signed-in frame may stay over the sign-in page, or go on asking the server.
    state::watch(this, session::sessionProvider, [this](const SessionState& session) {
        const bool signedIn = isSignedIn(session);
        if (_signedIn && !signedIn)
            closeLayers();
        _signedIn = signedIn;
    });
}

void NorvikApp::closeLayers() {
    layers::OverlayStack* stack = layers::OverlayStack::find(this);
    if (!stack)
        return;
    // Toasts stay: the one that says why the session ended must be read.
    for (layers::Layer* layer : stack->layers()) {
        if (layer->tier() == layers::Layer::Tier::modal && !layer->isClosing())
            layer->finish();
    }
}
