/*
 * Checks the order in which AppConfig looks for its settings, and the form of two defaults. Each
 * data row names a setting with its variable, preference key and default, and the same steps run
 * for every row. The preference reader and the environment belong to the whole process, so
 * cleanup() resets both after each row.
 */
#include "core/app_config.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QUrl>
#include <QtTest>

#include <map>

class TestAppConfig : public QObject {
    Q_OBJECT
    std::map<QString, QString> stored;

    // A name not matched above ends at the chat link, so a new setting needs its own branch here.
    static QString read(const QString& name) {
        if (name == "apiUrl")
            return AppConfig::apiUrl();
        if (name == "webUrl")
            return AppConfig::webUrl();
        if (name == "supportPhone")
            return AppConfig::supportPhone();
        return AppConfig::chatUrl();
    }

private slots:
    void cleanup() {
        // The reader installed by the test captures this object, so it is taken out before the
        // next row starts.
        AppConfig::setPreferenceReader({});
        for (const char* v :
             {"TENDAL_API_URL", "TENDAL_WEB_URL", "TENDAL_SUPPORT_PHONE", "TENDAL_CHAT_URL"})
            qunsetenv(v);
        stored.clear();
    }

    // The paused-service page shows the number as it stands and dials it with its "+"; the
    // chat link is the base, "/" and the digits, so the base is a scheme and a host only.
    void defaultsHaveTheFormsThePageNeeds() {
        // A plus, one to three digits, one space, then digits only: "+12 3456" passes, "+12 34 56"
        // does not.
        QVERIFY(QRegularExpression(QStringLiteral("^\\+\\d{1,3} \\d+$"))
                    .match(AppConfig::defaultSupportPhone)
                    .hasMatch());
        const QUrl chat(AppConfig::defaultChatUrl, QUrl::StrictMode);
        QCOMPARE(chat.scheme(), QStringLiteral("https"));
        QVERIFY(!chat.host().isEmpty());
        // Even a closing "/" would fail here, as it would double the one the link adds.
        QVERIFY(chat.path().isEmpty());
    }

    void environmentThenPreferenceThenDefault_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("api") << "apiUrl"
                             << "TENDAL_API_URL"
                             << "api_url" << AppConfig::defaultApiUrl;
        QTest::newRow("web") << "webUrl"
                             << "TENDAL_WEB_URL"
                             << "web_url" << AppConfig::defaultWebUrl;
        QTest::newRow("phone") << "supportPhone"
                               << "TENDAL_SUPPORT_PHONE"
                               << "support_phone" << AppConfig::defaultSupportPhone;
        QTest::newRow("chat") << "chatUrl"
                              << "TENDAL_CHAT_URL"
                              << "chat_url" << AppConfig::defaultChatUrl;
    }
    void environmentThenPreferenceThenDefault() {
        QFETCH(QString, setting);
        QFETCH(QString, variable);
        QFETCH(QString, key);
        QFETCH(QString, fallback);

        // No reader is installed yet, so this also covers a lookup without preferences.
        QCOMPARE(read(setting), fallback);

        // Looks into `stored` at each call, so the changes below take effect without installing it
        // again.
        AppConfig::setPreferenceReader([this](const QString& k) -> std::optional<QString> {
            if (auto it = stored.find(k); it != stored.end())
                return it->second;
            return std::nullopt;
        });
        stored[key] = "  ";
        QCOMPARE(read(setting), fallback); // a blank preference is no setting
        stored[key] = "from-preferences";
        QCOMPARE(read(setting), QStringLiteral("from-preferences"));

        // The preference is still stored, which shows that the environment wins; the spaces around
        // the value must be trimmed.
        qputenv(variable.toLatin1(), " from-environment ");
        QCOMPARE(read(setting), QStringLiteral("from-environment"));
        // A variable that is set but empty counts as absent, and the preference applies again.
        qputenv(variable.toLatin1(), "");
        QCOMPARE(read(setting), QStringLiteral("from-preferences"));
    }
};

TENDAL_TEST_MAIN(TestAppConfig)
#include "tst_app_config.moc"
