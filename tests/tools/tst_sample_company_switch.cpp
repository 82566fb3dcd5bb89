#include "entry/norvik_app.h"
#include "features/shell/account/account_section.h"
#include "features/shell/account/company_switcher.h"
#include "features/shell/account/user_menu.h"
#include "features/shell/frame/app_shell.h"
#include "features/shell/frame/side_menu.h"
#include "navigation/app_router.h"
#include "platform/async/detach.h"
#include "platform/memory_secure_store.h"
#include "platform/prefs_store.h"
#include "platform/state/state.h"
#include "services/session/organization_controller.h"
#include "services/session/session_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "support/await_task.h"
#include "support/gallery.h"
#include "support/sample_server_process.h"
#include "support/sample_world.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/notice_layer.h"
#include "widgets/layers/notify.h"
#include "widgets/layers/notify_host.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/layers/sheet_layer.h"
#include "widgets/lists/list_row.h"
#include "widgets/sheets/confirm_dialog.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The whole program against the real sample server: the header's company switcher changes the
// company for everything, and a keyring that refuses the write changes nothing.
class TestSampleCompanySwitch : public QObject, public support::SampleWorld {
    Q_OBJECT
    std::unique_ptr<NorvikApp> app;

    router::Router& router() { return *container->read(navigation::routerProvider); }
    std::optional<qint64> contextCompany() {
        const auto context = container->read(session::tenantContextProvider);
        return context.hasValue() ? context.value()->organizationId() : std::nullopt;
    }
    QString companyName() {
        const auto company = container->read(session::currentCompanyProvider);
        return company.hasValue() && company.value()->has_value() ? company.value()->value().name()
                                                                  : QString();
    }
    QString toast() {
        const NotifyHost* host = app->findChild<NotifyHost*>();
        const Notice* notice = host ? host->current() : nullptr;
        return notice ? notice->title : QString();
    }
    void closeToast() {
        auto* layer = app->findChild<NoticeLayer*>();
        QVERIFY(layer);
        auto* accept = layer->findChild<QPushButton*>("noticeAccept");
        auto* button = accept ? accept : layer->findChild<QPushButton*>("noticeClose");
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!Notify::isShowing());
    }
    // A frame of an earlier session may still wait for its deletion.
    CompanySwitcher* switcher() {
        for (CompanySwitcher* shown : app->findChildren<CompanySwitcher*>())
            if (shown->isVisible())
                return shown;
        return nullptr;
    }
    layers::SheetLayer* topSheet() {
        auto* stack = layers::OverlayStack::find(app.get());
        return stack ? qobject_cast<layers::SheetLayer*>(stack->top()) : nullptr;
    }

    bool signIn(const char* user, const char* password) {
        auto result = support::awaitOrFail(
            container->notifier(session::sessionProvider).login(user, password), __FILE__,
            __LINE__);
        return result && result->ok;
    }
    // The frame on a page of the catalogue, for the signed-in user's default company.
    bool onCustomers() {
        router().go(QStringLiteral("/dashboard/clientes"));
        return QTest::qWaitFor(
            [&] {
                auto* shell = app->findChild<AppShell*>();
                return shell && shell->showing() == AppShell::Showing::frame && switcher() &&
                       switcher()->canSwitch();
            },
            10000);
    }
    // Taps the company in the sheet that the header's switcher opens.
    // Waits for what a user would see first: a switcher that offers the companies, then the
    // sheet it opens.
    bool choose(qint64 id) {
        if (!QTest::qWaitFor([&] { return switcher() && switcher()->canSwitch(); }, 10000))
            return false;
        QTest::mouseClick(switcher(), Qt::LeftButton);
        layers::SheetLayer* sheet = nullptr;
        if (!QTest::qWaitFor([&] { return (sheet = topSheet()) != nullptr; }, 5000))
            return false;
        for (ListRow* row : sheet->findChildren<ListRow*>("companyRow")) {
            if (row->property("companyId").toLongLong() == id) {
                QTest::mouseClick(row, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }
    // The user sheet, opened from the header.
    layers::SheetLayer* openUserSheet() {
        async::detach(user_menu::showUserMenu(switcher()), "the user menu");
        return topSheet();
    }
    static QString roleLineIn(layers::SheetLayer* sheet) {
        auto* section = sheet->findChild<AccountSection*>();
        const QList<TextBlock*> texts = section->row()->findChildren<TextBlock*>();
        return texts.size() > 1 ? texts[1]->text() : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(startWorld());
        state::setRoot(container.get());
        app = std::make_unique<NorvikApp>();
        app->resize(1280, 800);
        app->show();
    }
    // A failed check must not leave its fault on for the next test.
    void cleanup() { store->failWrites = false; }
    void cleanupTestCase() {
        app.reset();
        state::setRoot(nullptr);
        stopWorld();
    }

    // Signed out at start, the sign-in page is built in the theme: its fields share the
    // bundled font and one height.
    void theSignInPageIsBuiltInTheTheme() {
        auto* user = app->findChild<QLineEdit*>("loginUserName");
        auto* password = app->findChild<QLineEdit*>("loginPassword");
        QVERIFY(user && password);
        QTRY_VERIFY(user->height() > 0);
        QCOMPARE(user->height(), password->height());
        QCOMPARE(user->font().family(), password->font().family());
        QVERIFY2(user->font().family().startsWith(QStringLiteral("Poppins")),
                 qPrintable(user->font().family()));
    }

    void theOwnerSwitchesCompany() {
        QVERIFY(signIn("dueno", "dueno123"));
        QVERIFY(onCustomers());
        QCOMPARE(contextCompany(), std::optional<qint64>(1));
        QTRY_COMPARE(switcher()->companyName(), QStringLiteral("Comercial Illimani"));
        QPointer<SideMenu> menu = app->findChild<AppShell*>()->sideMenu();
        QVERIFY(menu);
        QList<app_shell::View::Status> statuses;
        const state::Subscription seen =
            container->listen(app_shell::viewProvider, [&statuses](const app_shell::View& view) {
                statuses << view.status;
            });

        QVERIFY(choose(2));
        QTRY_COMPARE(toast(), QStringLiteral("Ahora estás en Salteñería El Prado"));
        // The company-scoped answers are fetched again, for the new company.
        QTRY_COMPARE(contextCompany(), std::optional<qint64>(2));
        QTRY_COMPARE(companyName(), QStringLiteral("Salteñería El Prado"));
        QTRY_COMPARE(switcher()->companyName(), QStringLiteral("Salteñería El Prado"));
        QCOMPARE(router().location().path(), QStringLiteral("/dashboard/clientes"));
        QCOMPARE(store->entries.value(SessionHolder::companyIdKey), QStringLiteral("2"));
        // The new company's context came from loading: the brand loader stood in, and the menu
        // of the old company is gone for one built anew.
        QVERIFY(statuses.contains(app_shell::View::Status::loading));
        QCOMPARE(statuses.last(), app_shell::View::Status::ready);
        QTRY_VERIFY(!menu);
        QVERIFY(app->findChild<AppShell*>()->sideMenu());
        closeToast();
    }

    void aSwitchThatCannotBeStoredKeepsTheCompany() {
        store->failWrites = true;
        QVERIFY(choose(1));
        QTRY_COMPARE(toast(), QStringLiteral("No se pudo cambiar de empresa. Intenta de nuevo."));
        QCOMPARE(holder->organizationId(), std::optional<qint64>(2));
        QCOMPARE(container->read(session::organizationProvider), std::optional<qint64>(2));
        // A fresh context still comes from the company on screen.
        container->invalidate(session::tenantContextProvider);
        QTRY_VERIFY(!container->read(session::tenantContextProvider).isRefreshing());
        QCOMPARE(contextCompany(), std::optional<qint64>(2));
        QCOMPARE(companyName(), QStringLiteral("Salteñería El Prado"));
        QCOMPARE(router().location().path(), QStringLiteral("/dashboard/clientes"));
        store->failWrites = false;
        closeToast();
    }

    // Signing out takes the open sheet with it; the sign-in page stands alone.
    void aSignOutClosesEveryLayer() {
        QVERIFY(openUserSheet());
        QVERIFY(layers::OverlayStack::anyOpenIn(app.get()));
        AWAIT_VOID(container->notifier(session::sessionProvider).logout());
        QTRY_COMPARE(router().location().path(), QStringLiteral("/login"));
        QTRY_VERIFY(!layers::OverlayStack::anyOpenIn(app.get()));
    }

    void platformStaffSeeEveryCompany() {
        AWAIT_VOID(container->notifier(session::sessionProvider).logout());
        QVERIFY(signIn("soporte", "soporte123"));
        QVERIFY(onCustomers());
        QCOMPARE(contextCompany(), std::optional<qint64>(2));
        auto* sheet = openUserSheet();
        QVERIFY(sheet);
        QTRY_COMPARE(roleLineIn(sheet), QStringLiteral("@soporte · Administrador · Soporte"));
        sheet->dismiss();
        QTRY_VERIFY(!layers::OverlayStack::anyOpenIn(app.get()));

        QVERIFY(choose(1));
        QTRY_COMPARE(toast(), QStringLiteral("Ahora estás en Comercial Illimani"));
        QTRY_COMPARE(contextCompany(), std::optional<qint64>(1));
        closeToast();
        QTRY_VERIFY(switcher()->canSwitch());
        // No role of their own there: only the platform's.
        sheet = openUserSheet();
        QVERIFY(sheet);
        QTRY_COMPARE(roleLineIn(sheet), QStringLiteral("@soporte · Soporte"));
        sheet->dismiss();
    }

    // Last: the server goes away. A company never opened on this computer cannot load, so
    // no success is claimed; going back restores the selection as it was after the sign-in
    // (none), whose answers the cache still holds, and the till goes on working.
    void aCompanyThatCannotLoadOffersGoingBack() {
        AWAIT_VOID(container->notifier(session::sessionProvider).logout());
        QVERIFY(signIn("dueno", "dueno123"));
        QVERIFY(onCustomers());
        QCOMPARE(container->read(session::organizationProvider), std::nullopt);
        QTRY_COMPARE(companyName(), QStringLiteral("Comercial Illimani"));
        support::stopSampleServer(process);

        QVERIFY(choose(2));
        ConfirmDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = app->findChild<ConfirmDialog*>()));
        QVERIFY(toast().isEmpty());
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Volver"));
        QTest::qWait(300);
        QVERIFY(QDir().mkpath(support::galleryFolder()));
        QVERIFY(app->grab().save(support::galleryFolder() +
                                 QStringLiteral("/company-switch-unreachable.png")));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(toast(), QStringLiteral("Volviste a Comercial Illimani"));
        QCOMPARE(container->read(session::organizationProvider), std::nullopt);
        QVERIFY(!store->entries.contains(SessionHolder::companyIdKey));
        QTRY_COMPARE(contextCompany(), std::optional<qint64>(1));
        QTRY_VERIFY(app->findChild<AppShell*>()->showing() == AppShell::Showing::frame);
        QTRY_COMPARE(switcher()->companyName(), QStringLiteral("Comercial Illimani"));
        QVERIFY(isSignedIn(container->read(session::sessionProvider)));
        closeToast();
    }
};

TENDAL_TEST_MAIN(TestSampleCompanySwitch)
#include "tst_sample_company_switch.moc"
