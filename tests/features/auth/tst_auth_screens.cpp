/*
 * Drives the sign-in and forced password change screens as real widgets against a fake HTTP
 * server, and compares what the user sees with what the server received. Before each test init()
 * starts a server, points TENDAL_API_URL at it and creates a new secure store and temporary
 * folder. A test then calls start(), which builds the state container on top of those, and usually
 * show(), which puts one screen in a window; the helpers that type, click and read notices need
 * that window. Registering a route again replaces its earlier answer, so a test states just the
 * answers that differ from the defaults.
 */
#include "features/auth/brand_panel.h"
#include "features/auth/force_password_change_screen.h"
#include "features/auth/login_screen.h"
#include "navigation/page_table.h"
#include "platform/memory_secure_store.h"
#include "platform/prefs_store.h"
#include "platform/state/state.h"
#include "services/session/session_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_holder.h"
#include "services/session/session_providers.h"
#include "style/theme/theme.h"
#include "support/await_task.h"
#include "support/fake_server.h"
#include "support/gallery.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/brand/legal_links.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/password_input.h"
#include "widgets/layers/notify_host.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using support::Answer;
using support::RecordedRequest;

namespace {

// Starting from an explicit object means that an empty list still gives an object, which the PATCH
// answers below use as their empty body. Entries are assigned by key, so a repeated key keeps its
// last value.
json::Value object(std::initializer_list<std::pair<const char*, json::Value>> entries) {
    json::Value value = json::Value::object();
    for (const auto& [key, entry] : entries)
        value[key] = entry;
    return value;
}

// Answer for GET /me/context. Only mustChangePassword varies, so swapping true for false changes
// nothing but whether the server still asks for a new password.
json::Value context(bool mustChange) {
    return object({{"userId", 1},
                   {"username", "ana"},
                   {"organizationId", 2},
                   {"orgRole", "SELLER"},
                   {"platformRoles", json::Value::array()},
                   {"mustChangePassword", mustChange}});
}

// Gives an empty text both when the block is missing and when it is hidden, so an expected ""
// means that no error is shown. isVisibleTo(root) does not need the window to be on screen yet; it
// asks whether the block would show along with root.
QString textOf(const QWidget* root, const char* name) {
    const auto* block = root->findChild<TextBlock*>(name);
    return block && block->isVisibleTo(root) ? block->text() : QString();
}

} // namespace

// Fixture shared by the tests; init() and cleanup() run around each data row as well, so one row
// does not see the requests, saved keys or answers of another.
class TestAuthScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<support::FakeServer> server;
    // Holds the preferences database that start() opens. The directory is deleted when this is
    // reset, so the container using the database has to go first.
    std::unique_ptr<QTemporaryDir> folder;
    // Shared with the session holder: keys inserted before SessionHolder::load() are the saved
    // session it starts from.
    std::shared_ptr<MemorySecureStore> store;
    std::unique_ptr<state::Container> container;
    std::unique_ptr<QWidget> window;
    // Owned by the widget tree under window, not by this pointer. show() sets it, so the notice
    // helpers may be called only after show().
    NotifyHost* host = nullptr;

    // Returns false when the session or the preferences cannot be opened, and callers wrap it in
    // QVERIFY so the test stops there. With signedIn the three keys go into the store before the
    // load, because keys added later would not be part of the loaded session.
    bool start(bool signedIn) {
        if (signedIn) {
            store->entries.insert(SessionHolder::accessTokenKey, "acc-0");
            store->entries.insert(SessionHolder::refreshTokenKey, "ref-0");
            store->entries.insert(SessionHolder::companyIdKey, "2");
        }
        auto loaded = support::awaitOrFail(SessionHolder::load(store), __FILE__, __LINE__);
        auto opened = support::awaitOrFail(
            PreferencesStore::open(folder->filePath("preferencias.sqlite")), __FILE__, __LINE__);
        if (!loaded || !opened)
            return false;
        // The overrides hand the providers the two objects opened above, so the screens work on
        // this test's store and folder instead of whatever the providers would create themselves.
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            session::sessionHolderProvider.overrideWithValue(*loaded),
            preferences::preferencesProvider.overrideWithValue(*opened)});
        container->setRetryDelayScale(1000);
        // The root is a raw pointer, so cleanup() has to clear it before the container is
        // destroyed.
        state::setRoot(container.get());
        return true;
    }

    // Builds a new Screen in a new window and returns it. The NotifyHost around the screen is what
    // lets a test read its notices. A second call in one test replaces the window, and pointers
    // into the earlier one must not be used afterwards.
    template <typename Screen> Screen* show(int width = 390) {
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        auto* screen = new Screen;
        host = new NotifyHost(screen);
        column->addWidget(host);
        window->resize(width, 900);
        window->show();
        return screen;
    }

    // Empty while no notice is up, so QTRY_COMPARE can poll it until the expected title appears.
    QString noticeTitle() const { return host->current() ? host->current()->title : QString(); }
    // A notice without a description reads the same as no notice at all, so tests check the title
    // first.
    QString noticeText() const {
        return host->current() ? host->current()->description.value_or(QString()) : QString();
    }
    SessionState sessionState() { return container->read(session::sessionProvider); }

    // Replaces the whole text in one step; no key events are sent and the focus stays where it
    // was. A failing QVERIFY returns from this helper alone, with the test already marked as
    // failed.
    void type(const char* name, const QString& text) {
        auto* field = window->findChild<QLineEdit*>(name);
        QVERIFY(field);
        field->setText(text);
    }
    // Sends mouse events instead of calling the slot, so a disabled button ignores the click just
    // as it would for a user.
    void click(const char* name) {
        auto* button = window->findChild<QPushButton*>(name);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private slots:
    // The theme is global and is set once for the whole run, which is why gallery() puts light
    // back when it ends.
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    void init() {
        server = std::make_unique<support::FakeServer>();
        QVERIFY(server->start());
        // Set once the server is running and before a container or screen exists that could ask
        // for the address.
        qputenv("TENDAL_API_URL", server->baseUrl().toString().toUtf8());
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        store = std::make_shared<MemorySecureStore>();
        server->on("POST", "/auth/login",
                   Answer::json(200, object({{"access_token", "acc-1"},
                                             {"refresh_token", "ref-1"},
                                             {"token_type", "bearer"}})));
        // By default the server still asks for a password change; tests about the step after it
        // register this route again.
        server->on("GET", "/me/context", Answer::json(200, context(true)));
    }

    // Goes against the order of construction: the screens use the container, and the container
    // uses the server and the database in the folder. It also runs after a failed test, when some
    // of these were never created, and resetting an empty pointer is harmless.
    void cleanup() {
        window.reset();
        state::setRoot(nullptr);
        container.reset();
        server.reset();
        folder.reset();
    }

    void routerBuildsTheSignInScreen() {
        QVERIFY(start(false));
        // The lambda yields a plain QWidget, so the cast below succeeds only if the path led to a
        // real LoginScreen.
        std::unique_ptr<QWidget> built(
            navigation::buildScreen(QStringLiteral("/login"), {}, [] { return new QWidget; }));
        QVERIFY(qobject_cast<LoginScreen*>(built.get()));
    }

    // The rows sit on both sides of two limits. The user name is measured after trimming: "  ab  "
    // has six characters but counts as 2 and is refused, while " ana " counts as 3 and passes. The
    // password is measured as typed, so six blanks pass and the five characters of "12345" do not.
    void signInValidation_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("userError");
        QTest::addColumn<QString>("passwordError");
        const QString shortUser =
            QStringLiteral("El nombre de usuario debe tener al menos 3 caracteres.");
        const QString shortPassword =
            QStringLiteral("La contraseña debe tener al menos 6 caracteres.");
        QTest::newRow("two letters in blanks") << "  ab  "
                                               << "secreto" << shortUser << "";
        QTest::newRow("three letters in blanks") << " ana "
                                                 << "secreto"
                                                 << ""
                                                 << "";
        QTest::newRow("six blanks pass") << "ana"
                                         << "      "
                                         << ""
                                         << "";
        QTest::newRow("five characters") << "ana"
                                         << "12345"
                                         << "" << shortPassword;
        // Both fields are checked in the same press, so the two errors appear together and not one
        // after the other.
        QTest::newRow("both wrong") << ""
                                    << "" << shortUser << shortPassword;
    }
    void signInValidation() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, userError);
        QFETCH(QString, passwordError);
        QVERIFY(start(false));
        show<LoginScreen>();
        type("loginUserName", user);
        type("loginPassword", password);
        click("loginSubmit");
        // Compared without waiting: the errors have to be in place by the time the click returns.
        QCOMPARE(textOf(window.get(), "loginUserNameError"), userError);
        QCOMPARE(textOf(window.get(), "loginPasswordError"), passwordError);
        const bool valid = userError.isEmpty() && passwordError.isEmpty();
        if (valid) {
            QTRY_VERIFY(isSignedIn(sessionState()));
            const auto sent = server->requestsTo("POST", "/auth/login");
            QCOMPARE(sent.size(), 1);
            // The password has to arrive exactly as typed. In the row with six blanks a trimmed
            // one would arrive empty and fail here.
            QCOMPARE(QString::fromStdString(sent[0].body.value("password", "")), password);
        } else {
            // Gives queued events a turn, so that a request started by the click has a chance to
            // go out before the list is checked.
            QTest::qWait(0);
            QVERIFY(server->requestsTo("POST", "/auth/login").isEmpty());
        }
    }

    void enterMovesThenSubmitsOnce() {
        server->on("POST", "/auth/login", [](const RecordedRequest&) {
            Answer answer =
                Answer::json(200, object({{"access_token", "acc-1"}, {"refresh_token", "ref-1"}}));
            // Keeps the request open long enough to inspect the busy state and press the button
            // again; an immediate answer could end it first.
            answer.delayMs = 200;
            return answer;
        });
        QVERIFY(start(false));
        auto* screen = show<LoginScreen>();
        auto* user = window->findChild<QLineEdit*>("loginUserName");
        // Typing starts in the user field without a click.
        QTRY_COMPARE(QApplication::focusWidget(), user);
        type("loginUserName", QStringLiteral("ana"));
        type("loginPassword", QStringLiteral("secreto"));
        // Return in the user field moves on and must not submit, even though both fields are
        // already filled.
        QTest::keyClick(user, Qt::Key_Return);
        QVERIFY(!screen->isBusy());
        auto* password = window->findChild<PasswordInput*>("loginPassword");
        QTest::keyClick(password, Qt::Key_Return);
        // Checked right after the key press, without retrying: if busy were set later, a second
        // press could slip in between and send another request.
        QVERIFY(screen->isBusy());
        QVERIFY(!password->isEnabled());
        auto* submit = window->findChild<AppButton*>("loginSubmit");
        QCOMPARE(submit->text(), QStringLiteral("Iniciando sesión…"));
        // Looks busy: disabled, with a spinner that turns.
        QVERIFY(submit->isBusy() && !submit->isEnabled());
        QVERIFY(!submit->icon().isNull());
        // One reading cannot tell a turning spinner from a still one, so the angle is noted and
        // polled until it differs.
        const int angle = submit->spinnerAngle();
        QTRY_VERIFY(submit->spinnerAngle() != angle);
        // Pressed while the first request is still waiting for its answer; the count of 1 below
        // shows that it sent nothing.
        click("loginSubmit");
        QTRY_VERIFY(!screen->isBusy());
        QCOMPARE(server->requestsTo("POST", "/auth/login").size(), 1);
        QVERIFY(isSignedIn(sessionState()));
        QVERIFY(!submit->isBusy() && submit->isEnabled());
        QVERIFY(submit->icon().isNull());
    }

    void wrongCredentialsShowTheServersMessage() {
        server->on("POST", "/auth/login",
                   Answer::json(401, object({{"message", "Usuario o contraseña incorrectos."}})));
        QVERIFY(start(false));
        auto* screen = show<LoginScreen>();
        type("loginUserName", QStringLiteral("ana"));
        type("loginPassword", QStringLiteral("equivocada"));
        click("loginSubmit");
        // The answer comes in through the event loop, so the title is polled. Once it is there the
        // rest has settled and is compared directly.
        QTRY_COMPARE(noticeTitle(), QStringLiteral("Error al iniciar sesión"));
        QCOMPARE(noticeText(), QStringLiteral("Usuario o contraseña incorrectos."));
        QVERIFY(!screen->isBusy());
        // The refused password stays in the field, so a typing mistake can be corrected without
        // starting over.
        QCOMPARE(window->findChild<QLineEdit*>("loginPassword")->text(),
                 QStringLiteral("equivocada"));
        QVERIFY(!isSignedIn(sessionState()));
    }

    // Both rows end signed out. The flag carried by SignedOut is what tells them apart, and the
    // banner has to follow that flag, not the mere absence of a session.
    void expiredBannerFollowsTheSession_data() {
        QTest::addColumn<bool>("expired");
        QTest::newRow("renewal failed") << true;
        QTest::newRow("signed out by hand") << false;
    }
    void expiredBannerFollowsTheSession() {
        QFETCH(bool, expired);
        QVERIFY(start(true));
        show<LoginScreen>();
        auto* banner = window->findChild<QWidget*>("expiredBanner");
        QVERIFY(banner);
        QVERIFY(!banner->isVisibleTo(window.get()));
        // The controller is driven directly, so the screen learns of the change through the
        // provider and not through any action of its own.
        SessionController& controller = container->notifier(session::sessionProvider);
        if (expired) {
            AWAIT_VOID(controller.expired());
        } else {
            server->on("GET", "/auth/logout", Answer::json(204, nullptr));
            AWAIT_VOID(controller.logout());
        }
        QCOMPARE(sessionState(), SessionState(SignedOut{expired}));
        QCOMPARE(banner->isVisibleTo(window.get()), expired);
        // The label holds rich text, so the piece looked for includes the closing bold tag between
        // the two sentences.
        if (expired)
            QVERIFY(window->findChild<QLabel*>("expiredBannerText")
                        ->text()
                        .contains(QStringLiteral("Tu sesión se cerró. </b>Pasa por seguridad")));
    }

    // The refusal rows isolate one rule each. "abcd1234" is long enough and has digits but no
    // symbol; "abcdefg!" has the symbol but no digit; both get the same message. "abc12!x" has
    // digit and symbol and fails on its 7 characters alone.
    void changeChecks_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("refusal");
        const QString symbol = QStringLiteral("Tiene que llevar al menos un número y un símbolo");
        QTest::newRow("letters and digits only") << "abcd1234"
                                                 << "abcd1234" << symbol;
        QTest::newRow("with a sign") << "abcd1234!"
                                     << "abcd1234!"
                                     << "";
        // Eight characters counting the blank, which is also the only symbol here. Dropping it
        // would break both the length rule and the symbol rule.
        QTest::newRow("digit and a blank") << "abc 1234"
                                           << "abc 1234"
                                           << "";
        // The ñ is the only character here outside a-z and 0-9, and the text is exactly 8
        // characters long, so it passes on both limits at once.
        QTest::newRow("ñ counts as a symbol") << "pañal123"
                                              << "pañal123"
                                              << "";
        QTest::newRow("no digit") << "abcdefg!"
                                  << "abcdefg!" << symbol;
        QTest::newRow("seven with digit and symbol")
            << "abc12!x"
            << "abc12!x" << QStringLiteral("La contraseña nueva necesita al menos 8 caracteres");
        // The two entries are compared untrimmed, so a single trailing blank makes them differ.
        QTest::newRow("repetition with a trailing blank")
            << "abcd1234!"
            << "abcd1234! " << QStringLiteral("Las dos contraseñas nuevas no coinciden");
    }
    void changeChecks() {
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, refusal);
        // The server would accept any of the rows, so a refusal can come only from the screen's
        // own checks.
        server->on("PATCH", "/me/password", Answer::json(200, object({})));
        QVERIFY(start(true));
        auto* screen = show<ForcePasswordChangeScreen>();
        QTRY_COMPARE(QApplication::focusWidget(),
                     window->findChild<PasswordInput*>("forcePasswordCurrent"));
        type("forcePasswordNew", password);
        type("forcePasswordRepeat", repeat);
        QTest::keyClick(window->findChild<PasswordInput*>("forcePasswordRepeat"), Qt::Key_Return);
        if (!refusal.isEmpty()) {
            // No retry is needed: the refusal is raised while the key press is handled, before any
            // request.
            QCOMPARE(noticeTitle(), refusal);
            QVERIFY(!screen->isBusy());
            QTest::qWait(0);
            QVERIFY(server->requestsTo("PATCH", "/me/password").isEmpty());
            return;
        }
        QVERIFY(screen->isBusy());
        QTRY_COMPARE(noticeTitle(), QStringLiteral("Listo, esa es tu contraseña ahora"));
        const auto sent = server->requestsTo("PATCH", "/me/password");
        QCOMPARE(sent.size(), 1);
        // The empty first field goes as an empty text, the keys in this order.
        QCOMPARE(QString::fromStdString(sent[0].body.dump()),
                 QStringLiteral("{\"current_password\":\"\",\"password\":\"%1\"}").arg(password));
    }

    // The context comes back still asking for the change, or fails: the buttons work again.
    void busyEndsWithTheNextContext_data() {
        QTest::addColumn<int>("contextStatus");
        QTest::newRow("still asks for a change") << 200;
        QTest::newRow("reload fails") << 500;
    }
    void busyEndsWithTheNextContext() {
        QFETCH(int, contextStatus);
        server->on("PATCH", "/me/password", Answer::json(200, object({})));
        QVERIFY(start(true));
        auto* screen = show<ForcePasswordChangeScreen>();
        // The first context must be in before the route is replaced. Otherwise the slow answer
        // below could serve the initial load instead of the reload that follows the change.
        QTRY_VERIFY(container->read(session::tenantContextProvider).hasValue());
        server->on("GET", "/me/context", [contextStatus](const RecordedRequest&) {
            Answer answer = contextStatus == 200
                                ? Answer::json(200, context(true))
                                : Answer::json(500, object({{"message", "Falla"}}));
            // Holds the reload open so that the state between the two answers can be seen.
            answer.delayMs = 150;
            return answer;
        });
        type("forcePasswordCurrent", QStringLiteral("dada1234"));
        type("forcePasswordNew", QStringLiteral("mia-1234"));
        type("forcePasswordRepeat", QStringLiteral("mia-1234"));
        click("forcePasswordSave");
        QTRY_COMPARE(noticeTitle(), QStringLiteral("Listo, esa es tu contraseña ahora"));
        // The notice follows the PATCH answer, while busy lasts until the context has been read
        // again, so at this point both are true together.
        QVERIFY(screen->isBusy());
        QCOMPARE(window->findChild<QPushButton*>("forcePasswordSave")->text(),
                 QStringLiteral("Guardando…"));
        // Busy has to end for the 500 as well; if it waited for a good context, a failed reload
        // would leave the form locked.
        QTRY_VERIFY(!screen->isBusy());
        QCOMPARE(window->findChild<QPushButton*>("forcePasswordSave")->text(),
                 QStringLiteral("Guardar y entrar"));
    }

    // PATCH gives the same 400 in both rows, and the context read afterwards decides what the user
    // is told. If the server still asks for a change, its message is shown. If it no longer does,
    // an earlier change went through and the notice says so.
    void failedChange_data() {
        QTest::addColumn<bool>("alreadyChanged");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("busy");
        QTest::newRow("wrong current password") << false << "No se pudo cambiar"
                                                << "La contraseña actual no es correcta" << false;
        QTest::newRow("answer was lost") << true << "Tu contraseña ya estaba cambiada"
                                         << "Usá la nueva la próxima vez que entres." << true;
    }
    void failedChange() {
        QFETCH(bool, alreadyChanged);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, busy);
        server->on("PATCH", "/me/password",
                   Answer::json(400, object({{"message", "La contraseña actual no es correcta"}})));
        QVERIFY(start(true));
        auto* screen = show<ForcePasswordChangeScreen>();
        QTRY_VERIFY(container->read(session::tenantContextProvider).hasValue());
        server->on("GET", "/me/context", [alreadyChanged](const RecordedRequest&) {
            // alreadyChanged true becomes context(false), a server that no longer asks for a new
            // password.
            Answer answer = Answer::json(200, context(!alreadyChanged));
            answer.delayMs = alreadyChanged ? 300 : 0;
            return answer;
        });
        type("forcePasswordNew", QStringLiteral("mia-1234"));
        type("forcePasswordRepeat", QStringLiteral("mia-1234"));
        click("forcePasswordSave");
        QTRY_COMPARE(noticeTitle(), title);
        QCOMPARE(noticeText(), text);
        // Read as soon as the title matches: a wrong password frees the form for another try,
        // while a change that was already made keeps it held.
        QCOMPARE(screen->isBusy(), busy);
    }

    // A column taller than the window scrolls: nothing inside it gives up height, and the
    // scroll bar coming in does not push it sideways.
    void aTallSignInColumnScrolls_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 390;
        QTest::newRow("wide") << 1280;
    }
    void aTallSignInColumnScrolls() {
        QFETCH(int, width);
        QVERIFY(start(false));
        show<LoginScreen>(width);
        // The sizes measured below mean something only once the window is shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* brand = window->findChild<BrandPanel*>();
        auto* scroll = window->findChild<QScrollArea*>("loginScroll");
        QVERIFY(brand && scroll);
        // Just tall enough for the column without errors.
        window->resize(width, scroll->widget()->heightForWidth(width) + 4);
        // A resize leaves layout work in the event queue; it has to run before the scroll range is
        // read.
        QCoreApplication::processEvents();
        // Premise of the test: the column fits with 4 pixels to spare, so scrolling that appears
        // later comes from the error lines.
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        const int left = brand->mapTo(window.get(), QPoint()).x();

        // Both fields are empty, so two error lines appear and the column outgrows the window.
        click("loginSubmit");
        QCOMPARE(textOf(window.get(), "loginPasswordError"),
                 QStringLiteral("La contraseña debe tener al menos 6 caracteres."));
        QCoreApplication::processEvents();
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        // heightForWidth() is what the panel needs at its present width; an equal height means it
        // was not squeezed to make room for the errors.
        QCOMPARE(brand->height(), brand->heightForWidth(brand->width()));
        // A block may be taller than its text needs but not shorter, or lines would be cut. Hidden
        // blocks, and those whose height does not depend on their width, are skipped.
        for (const TextBlock* block : window->findChildren<TextBlock*>())
            if (block->isVisible() && block->hasHeightForWidth())
                QVERIFY2(block->height() >= block->heightForWidth(block->width()),
                         qPrintable(block->text()));
        QCOMPARE(brand->mapTo(window.get(), QPoint()).x(), left);
        auto* legal = window->findChild<LegalLinks*>();
        QVERIFY(legal);
        const QWidget* page = scroll->widget();
        // The bottom edge of the links, mapped into the page, has to lie within the page, or it
        // could not be scrolled into view.
        QVERIFY(legal->mapTo(page, QPoint(0, legal->height())).y() <= page->height());
    }

    // Two themes at two widths make four rows. The row tag goes into the file names, as in
    // auth-login-light-390.png.
    void gallery_data() {
        QTest::addColumn<theme::Brightness>("brightness");
        QTest::addColumn<int>("width");
        for (auto [name, brightness] : {std::pair{"light", theme::Brightness::light},
                                        std::pair{"dark", theme::Brightness::dark}})
            for (int width : {390, 1280})
                QTest::addRow("%s-%d", name, width) << brightness << width;
    }
    // Saves three pictures per row: sign-in with its errors, sign-in while busy, and the password
    // change. Pixels are not compared; a row fails when a screen cannot be shown, grabbed or
    // saved.
    void gallery() {
        QFETCH(theme::Brightness, brightness);
        QFETCH(int, width);
        theme::applyTheme(theme::appTheme(brightness));
        const QString folderPath = support::galleryFolder();
        QVERIFY(QDir().mkpath(folderPath));
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(start(true));
        // Expires the session before the screen is built, so the first picture is taken in that
        // state.
        AWAIT_VOID(container->notifier(session::sessionProvider).expired());

        show<LoginScreen>(width);
        window->setAutoFillBackground(true);
        // Two letters and no password break both rules, so both errors are in the picture.
        type("loginUserName", QStringLiteral("ab"));
        click("loginSubmit");
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        QVERIFY(window->grab().save(folderPath + QStringLiteral("/auth-login-%1.png").arg(tag)));

        Answer slow = Answer::json(401, object({{"message", "Usuario o contraseña incorrectos."}}));
        // Leaves time to grab the busy screen before the answer arrives.
        slow.delayMs = 300;
        server->on("POST", "/auth/login", slow);
        type("loginUserName", QStringLiteral("ana"));
        type("loginPassword", QStringLiteral("secreto"));
        click("loginSubmit");
        QVERIFY(window->findChild<LoginScreen*>()->isBusy());
        QVERIFY(
            window->grab().save(folderPath + QStringLiteral("/auth-login-busy-%1.png").arg(tag)));
        // show() below destroys this window, so the request is allowed to finish first.
        QTRY_VERIFY(!window->findChild<LoginScreen*>()->isBusy());

        show<ForcePasswordChangeScreen>(width);
        window->setAutoFillBackground(true);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        QVERIFY(window->grab().save(folderPath + QStringLiteral("/auth-password-%1.png").arg(tag)));
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
    }
};

TENDAL_TEST_MAIN(TestAuthScreens)
#include "tst_auth_screens.moc"
