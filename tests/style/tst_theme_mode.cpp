/*
 * Checks that the theme mode is read from the stored preference and that setting it is visible at
 * once and lasts. QtTest runs init and cleanup around every data row, so each row starts with an
 * empty folder. Within a row the tests open a store on one fixed path and read the mode through a
 * container that is given that store.
 */
#include "services/session/session_providers.h"
#include "style/theme/theme_mode.h"
#include "support/await_task.h"
#include "support/test_main.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(ThemeMode)

class TestThemeMode : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

    // The same path for every open within a row, so a second open finds what the first one wrote.
    QString path() const { return dir->filePath(QStringLiteral("prefs.sqlite")); }

    static std::unique_ptr<state::Container>
    containerWith(std::shared_ptr<PreferencesStore> store) {
        return std::make_unique<state::Container>(std::vector<state::Override>{
            preferences::preferencesProvider.overrideWithValue(store)});
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void cleanup() { dir.reset(); }

    void readsTheStoredMode_data() {
        QTest::addColumn<QString>("stored"); // null: nothing stored
        QTest::addColumn<ThemeMode>("expected");
        QTest::newRow("missing") << QString() << ThemeMode::system;
        QTest::newRow("light") << "light" << ThemeMode::light;
        QTest::newRow("dark") << "dark" << ThemeMode::dark;
        QTest::newRow("system") << "system" << ThemeMode::system;
        QTest::newRow("unknown text") << "sepia" << ThemeMode::system;
        // The match is case-sensitive: "Dark" counts as unknown text and gives system, not dark.
        QTest::newRow("other case") << "Dark" << ThemeMode::system;
        QTest::newRow("empty") << "" << ThemeMode::system;
    }
    void readsTheStoredMode() {
        QFETCH(QString, stored);
        QFETCH(ThemeMode, expected);
        AWAIT(store, PreferencesStore::open(path()));
        // Null and empty differ here: the "missing" row holds a null QString and writes nothing,
        // while the "empty" row is not null and stores "".
        if (!stored.isNull())
            AWAIT_VOID(store->setString("theme_mode", stored));
        auto container = containerWith(store);
        QCOMPARE(container->read(theme::themeModeProvider), expected);
    }

    // `before` differs from `mode` in every row, so the second set is a real change.
    void setPublishesAtOnceAndStoresTheName_data() {
        QTest::addColumn<ThemeMode>("before");
        QTest::addColumn<ThemeMode>("mode");
        QTest::addColumn<QString>("name");
        QTest::newRow("light") << ThemeMode::system << ThemeMode::light << "light";
        QTest::newRow("dark") << ThemeMode::light << ThemeMode::dark << "dark";
        QTest::newRow("system") << ThemeMode::dark << ThemeMode::system << "system";
    }
    void setPublishesAtOnceAndStoresTheName() {
        QFETCH(ThemeMode, before);
        QFETCH(ThemeMode, mode);
        QFETCH(QString, name);
        {
            AWAIT(store, PreferencesStore::open(path()));
            auto container = containerWith(store);
            auto& controller = container->notifier(theme::themeModeProvider);
            // Awaited before the listener is added, so `seen` can only hold what the second set
            // publishes.
            AWAIT_VOID(controller.set(before));

            QList<ThemeMode> seen;
            auto subscription = container->listen(theme::themeModeProvider,
                                                  [&](ThemeMode value) { seen.append(value); });
            // The task is kept, not awaited: the checks below run before control returns to the
            // event loop.
            auto writing = controller.set(mode);
            QCOMPARE(seen, QList<ThemeMode>{mode}); // before the write has landed
            QCOMPARE(container->read(theme::themeModeProvider), mode);
            AWAIT_VOID(std::move(writing));
            QCOMPARE(store->getString("theme_mode"), name);
        }
        // The block above has ended, so its container and store handle are gone and the name has
        // to come from the file.
        AWAIT(reopened, PreferencesStore::open(path()));
        QCOMPARE(reopened->getString("theme_mode"), name);
        QCOMPARE(containerWith(reopened)->read(theme::themeModeProvider), mode);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestThemeMode)
#include "tst_theme_mode.moc"
