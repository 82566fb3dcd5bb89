#include "entry/app_main.h"

#include "core/app_config.h"
#include "core/licenses.h"
#include "entry/norvik_app.h"
#include "entry/warm_up.h"
#include "platform/async/detach.h"
#include "platform/keychain_secure_store.h"
#include "platform/prefs_store.h"
#include "platform/state/state.h"
#include "services/offline/read_cache.h"
#include "services/session/session_holder.h"
#include "services/session/session_providers.h"
#include "style/fonts.h"
#include "style/theme/theme_mode.h"
#include "widgets/brand/brand_loader.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTask>
#include <QCoroTimer>
#include <QFutureWatcher>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>
#include <QtConcurrent>

#include <chrono>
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

// Spanish of Bolivia for numbers and dates, and Qt's own texts (dialog buttons, context menus)
// in Spanish when the translations are installed.
void useBolivianSpanish() {
    const QLocale locale(QLocale::Spanish, QLocale::Bolivia);
    QLocale::setDefault(locale);
    auto* translator = new QTranslator(qApp);
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// With TENDAL_STARTUP_PROBE set, prints "first-frame" once the sign-in screen has been painted
// and shown, so a benchmark outside the process can time the start.
class FirstFrameProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || _seen)
            return false;
        for (QObject* object = watched; object; object = object->parent()) {
            if (object->objectName() == QLatin1String("loginScreen")) {
                _seen = true;
                // Runs after the whole repaint, once the picture went to the window system.
                QTimer::singleShot(0, this, [this] {
                    std::fputs("first-frame\n", stdout);
                    std::fflush(stdout);
                    deleteLater();
                });
                break;
            }
        }
        return false;
    }

private:
    bool _seen = false;
};

// The picture keeps decoding in the background when the limit passes first.
QCoro::Task<void> waitAtMost(QFuture<void> future, std::chrono::milliseconds limit) {
    if (future.isFinished())
        co_return;
    QFutureWatcher<void> watcher;
    watcher.setFuture(future);
    if (future.isFinished())
        co_return;
    co_await qCoro(&watcher, &QFutureWatcher<void>::finished, limit);
}

// Runs in the event loop: the host's window stays responsive while the keyring and the
// preference file are read.
QCoro::Task<void> startUp(QPointer<QWidget> window, QFuture<void> fontsRead) {
    licenses::addBundledFonts();
    const QFuture<void> logo = BrandLoader::precache();
    // The preference file is read on its worker while the keyring answers.
    auto opening = PreferencesStore::open(PreferencesStore::defaultPath(), read_cache::keyPrefix());
    // A damaged keyring gives an empty holder: the program starts signed out.
    auto loading = SessionHolder::load(std::make_shared<KeychainSecureStore>());
    std::shared_ptr<PreferencesStore> preferences;
    QString failure;
    try {
        preferences = co_await std::move(opening);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    co_await fontsRead;
    // The keyring answers on a thread of its own, more slowly than the file: the UI thread
    // readies the first page meanwhile, and stops as soon as it has answered.
    if (preferences) {
        for (const auto& step : startup::warmUpSteps(theme::storedThemeMode(*preferences))) {
            if (loading.isReady() || !window)
                break;
            step();
            auto pause = QCoro::sleepFor(std::chrono::milliseconds(0));
            co_await std::move(pause);
        }
    }
    const auto holder = co_await std::move(loading);
    if (!window)
        co_return;
    if (!preferences) {
        showStartFailure(window, failure);
        co_return;
    }
    co_await waitAtMost(logo, std::chrono::seconds(1));
    if (!window)
        co_return;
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
    // The font database is thread-safe: the bundled fonts are read on a worker while the
    // window comes up and the keyring answers, and the first page waits for them.
    QFuture<void> fontsRead = QtConcurrent::run([] { fonts::registerAppFonts(); });
    useBolivianSpanish();
    if (qEnvironmentVariableIsSet("TENDAL_STARTUP_PROBE"))
        qApp->installEventFilter(new FirstFrameProbe(qApp));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Goes on by itself once the host's event loop runs.
    async::detach(startUp(window, std::move(fontsRead)), "starting up");
    return true;
}
