#include "app_main.h"

#include "core/app_config.h"
#include "core/fonts.h"
#include "core/session/session_providers.h"
#include "core/session_holder.h"
#include "norvik_app.h"
#include "platform/keychain_secure_store.h"
#include "platform/prefs_store.h"
#include "platform/state/state.h"

#include <QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

void showStartFailure(QWidget* window, const QString& reason) {
    std::fprintf(stderr, "Tendal could not start: %s\n", qPrintable(reason));
    auto* text = new QLabel(QStringLiteral("No se pudo abrir las preferencias de este equipo."));
    text->setObjectName(QStringLiteral("startFailure"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    window->layout()->addWidget(text);
}

// Runs in the event loop: the host's window stays responsive while the keyring and the
// preference file are read.
QCoro::Task<void> startUp(QPointer<QWidget> window) {
    // A damaged keyring gives an empty holder: the program starts signed out.
    const auto holder = co_await SessionHolder::load(std::make_shared<KeychainSecureStore>());
    std::shared_ptr<PreferencesStore> preferences;
    QString failure;
    try {
        preferences = co_await PreferencesStore::open(PreferencesStore::defaultPath());
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!window)
        co_return;
    if (!preferences) {
        showStartFailure(window, failure);
        co_return;
    }
    AppConfig::setPreferenceReader(
        [preferences](const QString& key) { return preferences->getString(key); });

    // Lives as long as the process: screens and pending requests reach it until the very end.
    auto* container = new state::Container({
        session::sessionHolderProvider.overrideWithValue(holder),
        preferences::preferencesProvider.overrideWithValue(preferences),
    });
    state::setRoot(container);
    window->layout()->addWidget(new NorvikApp(window));
}

} // namespace

extern "C" Q_DECL_EXPORT bool tendal_app_start(QWidget* window, const QStringList* arguments) {
    Q_UNUSED(arguments); // the command line is not read
    if (!window)
        return false;
    fonts::registerAppFonts();
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto starting = startUp(window);
    Q_UNUSED(starting); // goes on by itself once the host's event loop runs
    return true;
}
