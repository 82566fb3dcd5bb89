/*
 * Exercises the access check for navigation routes at two levels: the plain function that turns a
 * navigation item and a tenant context into an outcome, and the widget that swaps the page for a
 * message when entry is denied. The pure checks are driven by tables, while the widget checks put
 * a container with overridden providers at the state root, build the widget, and take both down
 * again. The message screens are also built directly, and their texts, buttons and links are
 * compared with exact Spanish strings. The root container, the context server pointer and the link
 * opener are process-wide, so a test that sets one resets it before it ends.
 */
#include "core/json/json_value.h"
#include "features/shell/gate/coming_soon.h"
#include "features/shell/gate/feature_off.h"
#include "features/shell/gate/route_gate.h"
#include "features/shell/gate/service_suspended.h"
#include "features/shell/gate/unauthorized.h"
#include "navigation/app_router.h"
#include "navigation/nav_items.h"
#include "platform/state/state.h"
#include "services/session/session_data_providers.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/open_link.h"
#include "widgets/basics/text_block.h"

#include "support/tenant_fixture.h"
#include <QCoroSignal>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <QtTest>

using route_gate::Outcome;

namespace {

// The three parameters share one type, so swapping two of them still compiles; the order is tenant
// role, platform roles, features.
TenantContext contextOf(const QString& role, const QString& platformRoles,
                        const QString& features) {
    return fixtures::tenantOf(role, platformRoles, features);
}

QString textOf(const QWidget* parent, const char* name) {
    const auto* block = parent ? parent->findChild<TextBlock*>(name) : nullptr;
    return block ? block->text() : QStringLiteral("<none>");
}

// Hands out the tenant context when the test says so.
class ContextServer : public QObject {
    Q_OBJECT
public:
    // Has to be set before the signal fires, because the waiting coroutine reads it once it is
    // resumed.
    TenantContext next;
    void answer(TenantContext context) {
        next = std::move(context);
        // The signal carries no data and is not stored: if nothing is awaiting it at this moment,
        // the answer is lost and the fetch stays pending.
        emit answered();
    }
signals:
    void answered();
};

// A global because the fetch function receives nothing but a state::Ref. It points at an object on
// a test's stack, so that test sets it before building the container and clears it at the end.
ContextServer* server = nullptr;

// Each run waits for one answer, so a test decides exactly when loading ends. The pointer is read
// again after the wait and must therefore still be valid at that point.
QCoro::Task<TenantContext> fetchContext(state::Ref) {
    co_await qCoro(server, &ContextServer::answered);
    co_return server->next;
}

// A gate on the catalogue's item for `path`, with a child that counts its builds.
struct GateFixture {
    // The path must be one the catalogue knows, since the lookup result is dereferenced straight
    // away.
    explicit GateFixture(const QString& path) {
        const auto found = nav_items::itemFor(path);
        // The builder captures this, so the fixture has to stay at the address where it was
        // constructed for as long as the gate may call it.
        gate = std::make_unique<RouteGate>(found->item, found->platformOnly, [this] {
            ++builds;
            auto* page = new QLabel(QStringLiteral("page"));
            // Gives the page a name that can be compared with "unauthorized" and "featureOff", the
            // names expected on the replacement screens.
            page->setObjectName(QStringLiteral("page"));
            return page;
        });
    }
    // Declared before the gate, so it is destroyed after it and the builder never writes to a dead
    // counter.
    int builds = 0;
    std::unique_ptr<RouteGate> gate;
};

} // namespace

// QtTest finds the private slots through the meta-object and runs each one that has a matching
// _data slot once per row.
class TestRouteGate : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test, so the theme and the variables are in place
    // for the screens built later.
    void initTestCase() {
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
        // The expected strings further down derive from this value: the phone button shows it
        // unchanged, the tel link drops the space, and the chat link drops both the plus sign and
        // the space.
        qputenv("TENDAL_SUPPORT_PHONE", "+591 71234567");
        qputenv("TENDAL_CHAT_URL", "https://chat.example/");
    }

    void decide_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("platformRoles");
        QTest::addColumn<QString>("features");
        QTest::addColumn<int>("outcome");
        // The API name of the feature reported as absent, or empty when the decision carries no
        // feature.
        QTest::addColumn<QString>("missing");
        // The table stores outcomes as int, so the test casts the actual outcome the same way
        // before comparing.
        const int pass = int(Outcome::pass);
        const int refused = int(Outcome::unauthorized);
        const int off = int(Outcome::featureOff);
        // This seller fails on both role and module. Expecting a refusal with no missing feature
        // pins the order: were the module looked at first, the result would be featureOff with
        // EXPENSES.
        QTest::newRow("seller on expenses: role before module") << "/dashboard/gastos"
                                                                << "SELLER"
                                                                << ""
                                                                << "" << refused << "";
        QTest::newRow("seller on expenses with the module") << "/dashboard/gastos"
                                                            << "SELLER"
                                                            << ""
                                                            << "EXPENSES" << refused << "";
        QTest::newRow("supervisor without expenses") << "/dashboard/gastos"
                                                     << "SUPERVISOR"
                                                     << ""
                                                     << "" << off << "EXPENSES";
        QTest::newRow("supervisor with expenses") << "/dashboard/gastos"
                                                  << "SUPERVISOR"
                                                  << ""
                                                  << "EXPENSES" << pass << "";
        // Platform pages differ among themselves: SUPPORT is refused here but admitted to the
        // companies page below, while SUPER_ADMIN gets in here.
        QTest::newRow("support on the server page") << "/dashboard/plataforma/servidor"
                                                    << ""
                                                    << "SUPPORT"
                                                    << "" << refused << "";
        QTest::newRow("super admin on the server page") << "/dashboard/plataforma/servidor"
                                                        << ""
                                                        << "SUPER_ADMIN"
                                                        << "" << pass << "";
        // The highest tenant role in this table still does not open a platform page.
        QTest::newRow("owner on a platform page") << "/dashboard/plataforma/empresas"
                                                  << "OWNER"
                                                  << ""
                                                  << "" << refused << "";
        QTest::newRow("support on a platform page") << "/dashboard/plataforma/empresas"
                                                    << ""
                                                    << "SUPPORT"
                                                    << "" << pass << "";
        // A platform role stands in for the tenant role but not for the module, so the result is
        // featureOff rather than a pass.
        QTest::newRow("support without the cash module") << "/dashboard/caja"
                                                         << ""
                                                         << "SUPPORT"
                                                         << "" << off << "CASH_REGISTER";
        // The counterpart of the previous row: with STAFF switched on, the same user passes
        // without any tenant role.
        QTest::newRow("support reaches every role") << "/dashboard/personal"
                                                    << ""
                                                    << "SUPPORT"
                                                    << "STAFF" << pass << "";
        // Having no role is not a refusal in itself: the panel opens, whereas the users page in
        // the next row does not.
        QTest::newRow("no role on the panel") << "/dashboard"
                                              << ""
                                              << ""
                                              << "" << pass << "";
        QTest::newRow("no role on users") << "/dashboard/usuarios"
                                          << ""
                                          << ""
                                          << "" << refused << "";
        QTest::newRow("viewer on online orders") << "/dashboard/pedidos-en-linea"
                                                 << "VIEWER"
                                                 << ""
                                                 << "ONLINE_STORE" << refused << "";
        // A nested path must still resolve to a catalogue item, and the refusal comes out as a
        // role refusal even though no features are on.
        QTest::newRow("report tab shares the gate") << "/dashboard/reportes/meses"
                                                    << "SELLER"
                                                    << ""
                                                    << "" << refused << "";
        // The owner clears the role check, so what stops the route is the INVENTORY module named
        // by the nested item.
        QTest::newRow("child has its own module") << "/dashboard/catalogo/unidades"
                                                  << "OWNER"
                                                  << ""
                                                  << "" << off << "INVENTORY";
    }
    void decide() {
        QFETCH(QString, path);
        QFETCH(QString, role);
        QFETCH(QString, platformRoles);
        QFETCH(QString, features);
        QFETCH(int, outcome);
        QFETCH(QString, missing);
        const auto found = nav_items::itemFor(path);
        // QVERIFY returns from the function on failure, which keeps the dereference below from
        // running on an empty result.
        QVERIFY(found);
        const route_gate::Decision decision = route_gate::decide(
            found->item, found->platformOnly, contextOf(role, platformRoles, features));
        QCOMPARE(int(decision.outcome), outcome);
        // An absent feature is mapped to an empty string, so one comparison covers both the
        // presence of a feature and its name.
        QCOMPARE(decision.feature ? decision.feature->api() : QString(), missing);
    }

    // A missing context must give waiting, not a refusal; otherwise a user would see a denial
    // while their context is still loading.
    void noContextWaits() {
        const auto found = nav_items::itemFor(QStringLiteral("/dashboard"));
        QCOMPARE(route_gate::decide(found->item, false, std::nullopt).outcome, Outcome::waiting);
    }

    void gateShowsTheOutcome_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("features");
        // Object name of the widget the gate is expected to hold.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        QTest::newRow("seller on expenses") << "/dashboard/gastos"
                                            << "SELLER"
                                            << ""
                                            << "unauthorized"
                                            << "No tienes acceso a esta sección";
        QTest::newRow("supervisor without expenses") << "/dashboard/gastos"
                                                     << "SUPERVISOR"
                                                     << ""
                                                     << "featureOff"
                                                     << "Gastos no está habilitado";
        QTest::newRow("supervisor with expenses") << "/dashboard/gastos"
                                                  << "SUPERVISOR"
                                                  << "EXPENSES"
                                                  << "page"
                                                  << "<none>";
    }
    void gateShowsTheOutcome() {
        QFETCH(QString, path);
        QFETCH(QString, role);
        QFETCH(QString, features);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        // The gate is not handed a container, so the override reaches it through the root. That is
        // why the root is set before the fixture is built.
        state::Container container(
            {session::tenantContextProvider.overrideWithValue(contextOf(role, "", features))});
        state::setRoot(&container);
        GateFixture fixture(path);
        // Runs the event loop until content appears or the timeout passes, so the gate need not
        // fill itself within its constructor.
        QTRY_VERIFY(fixture.gate->content());
        QCOMPARE(fixture.gate->content()->objectName(), shown);
        QCOMPARE(textOf(fixture.gate->content(), "messageTitle"), title);
        // A denied route must not construct its page at all, not merely hide it.
        QCOMPARE(fixture.builds, shown == QStringLiteral("page") ? 1 : 0);
        // Destroys the gate while the root is still set; left to the end of the scope, it would
        // outlive the root registration.
        fixture.gate.reset();
        state::setRoot(nullptr);
    }

    // Takes one gate through four stages: waiting, admitted, refreshed with an equal result, then
    // denied. The fetch completes only when the test answers, so the state in between can be
    // checked.
    void gateFollowsTheContext() {
        ContextServer contexts;
        server = &contexts;
        state::Container container({session::tenantContextProvider.overrideWith(fetchContext)});
        state::setRoot(&container);
        GateFixture fixture(QStringLiteral("/dashboard/gastos"));

        // Nothing, and no page built, before the context is known.
        QCOMPARE(fixture.gate->decision().outcome, Outcome::waiting);
        QVERIFY(!fixture.gate->content());
        QCOMPARE(fixture.builds, 0);

        // Relies on the fetch already being suspended on the signal, since an answer sent earlier
        // would be dropped.
        contexts.answer(contextOf("SUPERVISOR", "", "EXPENSES"));
        QTRY_COMPARE(fixture.gate->decision().outcome, Outcome::pass);
        // QPointer turns null when the widget is deleted, which later proves that the page was
        // really destroyed.
        QPointer<QWidget> page = fixture.gate->content();
        QCOMPARE(fixture.builds, 1);

        // A refresh keeps the page while it runs and when it gives the same answer.
        container.invalidate(session::tenantContextProvider);
        // Checked before the next answer is sent, so this covers the time during which the refresh
        // is still pending.
        QCOMPARE(fixture.gate->content(), page.data());
        // The role changes from SUPERVISOR to ADMIN, so the context is different but the outcome
        // is still pass.
        contexts.answer(contextOf("ADMIN", "", "EXPENSES"));
        // Waits for loading to end rather than for the outcome: the outcome is pass before and
        // after, so waiting on it would succeed at once and prove nothing.
        QTRY_VERIFY(!container.read(session::tenantContextProvider).isLoading());
        QCOMPARE(fixture.gate->content(), page.data());
        QCOMPARE(fixture.builds, 1);

        // The module is switched off: the page goes without navigating.
        container.invalidate(session::tenantContextProvider);
        contexts.answer(contextOf("ADMIN", "", ""));
        QTRY_COMPARE(fixture.gate->decision().outcome, Outcome::featureOff);
        // Polled separately because the widget may be deleted later than the decision changes, as
        // with deferred deletion.
        QTRY_VERIFY(!page);
        QCOMPARE(textOf(fixture.gate->content(), "messageTitle"),
                 QStringLiteral("Gastos no está habilitado"));

        // Order matters: the gate goes first, then the root, and the server pointer last, before
        // the local objects they refer to are destroyed.
        fixture.gate.reset();
        state::setRoot(nullptr);
        server = nullptr;
    }

    void unauthorizedButtonsNavigate_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("target");
        QTest::newRow("back to the panel") << "unauthorizedHome"
                                           << "/dashboard";
        QTest::newRow("go and sell") << "unauthorizedSell"
                                     << "/dashboard/ventas/nueva";
    }
    void unauthorizedButtonsNavigate() {
        QFETCH(QString, button);
        QFETCH(QString, target);
        // The router is shared with the provider, so a navigation made by the screen can be seen
        // through this same pointer.
        auto app = std::make_shared<router::Router>(navigation::appConfig([] { return true; }));
        state::Container container({navigation::routerProvider.overrideWithValue(app)});
        state::setRoot(&container);
        // Starts on a route that is neither target, so a button that does nothing makes the final
        // comparison fail.
        app->go(QStringLiteral("/dashboard/clientes"));
        Unauthorized page;
        QCOMPARE(textOf(&page, "messageText"),
                 QStringLiteral("Tu rol dentro de la empresa no permite entrar aquí. Si "
                                "necesitas verla, pídeselo al propietario o a un "
                                "administrador."));
        auto* action = page.findChild<QPushButton*>(button);
        QVERIFY(action);
        QTest::mouseClick(action, Qt::LeftButton);
        // Compared without polling, so the click has to change the location synchronously.
        QCOMPARE(app->location().toString(), target);
        state::setRoot(nullptr);
    }

    void featureOffAndComingSoonTexts() {
        // Built without a gate or a root container; the title comes from the feature alone.
        FeatureOff off(Feature::cashRegister);
        QCOMPARE(textOf(&off, "messageTitle"), QStringLiteral("Caja no está habilitado"));
        QCOMPARE(textOf(&off, "messageText"),
                 QStringLiteral("Este módulo no viene incluido en tu negocio. Si lo necesitas, "
                                "escríbenos y lo activamos."));
        QVERIFY(off.findChildren<QPushButton*>().isEmpty());

        // Here the title comes from the navigation item instead, and the module's state plays no
        // part.
        ComingSoon soon(nav_items::itemFor(QStringLiteral("/dashboard/caja"))->item);
        QCOMPARE(textOf(&soon, "messageTitle"), QStringLiteral("Caja"));
        QCOMPARE(textOf(&soon, "messageText"),
                 QStringLiteral("Esta pantalla todavía no está disponible en la app."));
        QVERIFY(soon.findChildren<QPushButton*>().isEmpty());
    }

    // A dash stands for an absent value, which leaves blank strings free to be tested as values
    // that are present.
    void suspendedMessage_data() {
        QTest::addColumn<QString>("note"); // "-": none
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("pausedAt");
        QTest::addColumn<QString>("expected");
        const QString fallback = QStringLiteral(
            "Comunícate con nosotros para reactivarlo y seguir operando con normalidad.");
        QTest::newRow("no note, no company") << "-"
                                             << "-"
                                             << "-" << fallback;
        // Three spaces reach the function as a present note, yet they must give the same fallback
        // text as no note.
        QTest::newRow("blank note") << "   "
                                    << "-"
                                    << "-" << fallback;
        QTest::newRow("note trimmed") << "  Pago pendiente. "
                                      << "-"
                                      << "-"
                                      << "Pago pendiente.";
        // The company follows the main text after an empty line, and no pause wording is added
        // when the date is absent.
        QTest::newRow("company without date") << "-"
                                              << "Café Ñandú"
                                              << "-" << fallback + QStringLiteral("\n\nCafé Ñandú");
        // The ISO date is shown day first: 2024-03-05 becomes 05/03/2024, meaning 5 March.
        QTest::newRow("company with date")
            << "Pago pendiente."
            << "Café Ñandú"
            << "2024-03-05"
            << QStringLiteral("Pago pendiente.\n\nCafé Ñandú · pausado el 05/03/2024");
        // The date is attached to the company line, so without a company it is left out
        // altogether.
        QTest::newRow("date without company") << "-"
                                              << "-"
                                              << "2024-03-05" << fallback;
    }
    void suspendedMessage() {
        QFETCH(QString, note);
        QFETCH(QString, company);
        QFETCH(QString, pausedAt);
        QFETCH(QString, expected);
        auto given = [](const QString& text) {
            return text == QStringLiteral("-") ? std::nullopt : std::optional<QString>(text);
        };
        QCOMPARE(service_suspended::message(given(note), given(company), given(pausedAt)),
                 expected);
        // The screen must show the same text as the free function, so the two cannot drift apart.
        ServiceSuspended page(given(note), given(company), given(pausedAt));
        QCOMPARE(textOf(&page, "messageText"), expected);
    }

    void suspendedPage() {
        ServiceSuspended page(std::nullopt, std::nullopt, std::nullopt);
        QCOMPARE(textOf(&page, "messageTitle"), QStringLiteral("Tu servicio está pausado"));
        QCOMPARE(textOf(&page, "messageEyebrow"), QStringLiteral("SERVICIO PAUSADO"));
        QCOMPARE(textOf(&page, "messageFootnote"),
                 QStringLiteral("Tus datos están intactos. Al reactivar, todo vuelve como lo "
                                "dejaste."));
        auto* chat = page.findChild<QPushButton*>("suspendedChat");
        auto* phone = page.findChild<QPushButton*>("suspendedPhone");
        // Both pointers are checked before either is used, because findChild gives null for a
        // missing name.
        QVERIFY(chat && phone);
        QCOMPARE(chat->text(), QStringLiteral("Escribir por WhatsApp"));
        // The number appears as configured, with its space; the compact form is for links.
        QCOMPARE(phone->text(), QStringLiteral("+591 71234567"));
        QVERIFY(!chat->icon().isNull() && !phone->icon().isNull());
    }

    void suspendedLinks_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("chat");
        // Stops before the final period because the company goes between the last word and that
        // period.
        const QString base = QStringLiteral("https://chat.example/59171234567?text=Hola%2C%20"
                                            "necesito%20ayuda%20con%20mi%20servicio%20de%20Tendal");
        QTest::newRow("without company") << "-" << base + QStringLiteral(".");
        // Accented letters are percent-encoded as UTF-8 bytes: é becomes %C3%A9, Ñ becomes %C3%91
        // and ú becomes %C3%BA.
        QTest::newRow("with company")
            << "Café Ñandú" << base + QStringLiteral("%20(Caf%C3%A9%20%C3%91and%C3%BA).");
        // The ampersand must become %26, or it would end the text parameter early. The apostrophe,
        // asterisks and exclamation mark stay literal.
        QTest::newRow("characters kept and encoded")
            << "A&B's *1*!" << base + QStringLiteral("%20(A%26B's%20*1*!).");
    }
    void suspendedLinks() {
        QFETCH(QString, company);
        QFETCH(QString, chat);
        const std::optional<QString> name =
            company == QStringLiteral("-") ? std::nullopt : std::optional<QString>(company);
        // FullyEncoded is needed for an exact check, since the default string form of a QUrl
        // decodes some sequences such as spaces and accents.
        QCOMPARE(service_suspended::chatLink(name).toString(QUrl::FullyEncoded), chat);
        QCOMPARE(service_suspended::phoneLink().toString(QUrl::FullyEncoded),
                 QStringLiteral("tel:+59171234567"));

        QList<QUrl> opened;
        // Records the links instead of launching an external application. The lambda holds a
        // reference to the local list, so the opener is reset before that list goes away.
        open_link::setOpener([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        ServiceSuspended page(std::nullopt, name, std::nullopt);
        QTest::mouseClick(page.findChild<QPushButton*>("suspendedChat"), Qt::LeftButton);
        QTest::mouseClick(page.findChild<QPushButton*>("suspendedPhone"), Qt::LeftButton);
        // Polls, so a click may open its link from the event loop. The index checks after it also
        // fix the order: chat first, then phone.
        QTRY_COMPARE(opened.size(), 2);
        QCOMPARE(opened[0].toString(QUrl::FullyEncoded), chat);
        QCOMPARE(opened[1].toString(QUrl::FullyEncoded), QStringLiteral("tel:+59171234567"));
        open_link::setOpener({});
    }

    // The readable form of the text that the chat links carry percent-encoded, with the company in
    // parentheses before the period.
    void greeting_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("without company") << "-"
                                         << "Hola, necesito ayuda con mi servicio de Tendal.";
        QTest::newRow("with company")
            << "Tienda Sol"
            << "Hola, necesito ayuda con mi servicio de Tendal (Tienda Sol).";
    }
    void greeting() {
        QFETCH(QString, company);
        QFETCH(QString, greeting);
        const std::optional<QString> name =
            company == QStringLiteral("-") ? std::nullopt : std::optional<QString>(company);
        // The fetched local hides the slot of the same name, so the function under test is reached
        // through its namespace.
        QCOMPARE(service_suspended::greeting(name), greeting);
    }
};

TENDAL_TEST_MAIN(TestRouteGate)
#include "tst_route_gate.moc"
