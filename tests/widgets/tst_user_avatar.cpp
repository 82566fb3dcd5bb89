/*
 * Checks what UserAvatar shows while and after its picture loads, with a stand-alone picture
 * source in place of the network. The source is installed once for the whole test case, and the
 * address in a profile decides how it answers: late, at once or with nothing. The colour of the
 * delivered image tells which request it belongs to, so a test can read the outcome from a single
 * pixel.
 */
#include "core/json/json_value.h"
#include "models/my_profile.h"
#include "platform/picture_loader.h"
#include "support/test_main.h"
#include "widgets/basics/user_avatar.h"

#include <QCoroTimer>
#include <QtTest>

#include <chrono>

namespace {

const QUrl slowUrl(QStringLiteral("https://img.example/lenta.png"));
const QUrl fastUrl(QStringLiteral("https://img.example/rapida.png"));
const QUrl missingUrl(QStringLiteral("https://img.example/no-existe.png"));

// Answers the slow address late, the fast one at once, and nothing else.
class Pictures : public picture_loader::Source {
public:
    // The address is taken by value because the coroutine reads it again after the sleep, when a
    // reference might no longer be valid.
    QCoro::Task<std::optional<QImage>> load(QUrl url) override {
        if (url == slowUrl)
            co_await QCoro::sleepFor(std::chrono::milliseconds(150));
        if (url != slowUrl && url != fastUrl)
            co_return std::nullopt;
        // One flat colour, so the pixel at the centre stays the same however the image is scaled:
        // red for the slow address, blue for the fast one.
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(url == slowUrl ? Qt::red : Qt::blue);
        co_return image;
    }
};

MyProfile profileWith(const char* name, const QUrl& avatar) {
    json::Value value = json::Value::object();
    value["id"] = 1;
    value["username"] = "ana";
    value["name"] = name;
    // With no address the key is left out altogether, not sent as an empty string.
    if (!avatar.isEmpty())
        value["avatar_url"] = avatar.toString().toStdString();
    return MyProfile::fromJson(value);
}

// grab renders the widget into a pixmap, so it need not be on screen.
QColor centre(UserAvatar& avatar) {
    return avatar.grab().toImage().pixelColor(avatar.width() / 2, avatar.height() / 2);
}

} // namespace

class TestUserAvatar : public QObject {
    Q_OBJECT

private slots:
    // Must run before the first avatar is built, which QtTest ensures by calling initTestCase
    // ahead of the tests.
    void initTestCase() { picture_loader::setCurrent(std::make_shared<Pictures>()); }
    void cleanupTestCase() { picture_loader::setCurrent(nullptr); }

    void initialsPictureOrFallback_data() {
        QTest::addColumn<bool>("withProfile");
        QTest::addColumn<QUrl>("avatar");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("initials");
        QTest::newRow("no profile") << false << QUrl() << false << "?";
        QTest::newRow("no picture") << true << QUrl() << false << "A";
        QTest::newRow("picture") << true << fastUrl << true << "A";
        QTest::newRow("picture that cannot be had") << true << missingUrl << false << "A";
    }
    void initialsPictureOrFallback() {
        QFETCH(bool, withProfile);
        QFETCH(QUrl, avatar);
        QFETCH(bool, picture);
        QFETCH(QString, initials);
        UserAvatar view(withProfile ? std::optional(profileWith("Ana", avatar)) : std::nullopt, 38);
        // Loading is asynchronous, so the event loop has to run until it ends; checking at once
        // could see the state before the answer. Initials are compared in the picture row as well.
        QTRY_VERIFY(!view.isLoading());
        QCOMPARE(view.showsPicture(), picture);
        QCOMPARE(view.initials(), initials);
    }

    void aLateAnswerForAnEarlierProfileIsDropped() {
        UserAvatar view(profileWith("Ana", slowUrl), 38);
        QVERIFY(view.isLoading());
        // Replaces the profile while the first request still sleeps, so the fast answer arrives
        // first and the slow one second.
        view.setProfile(profileWith("Ana", fastUrl));
        QTRY_VERIFY(view.showsPicture());
        // Longer than the 150 ms of the slow answer, counted from after its request began. Had
        // that answer been applied, the centre would be red.
        QTest::qWait(250); // the slow answer has come and gone
        QCOMPARE(centre(view), QColor(Qt::blue));
    }
};

TENDAL_TEST_MAIN(TestUserAvatar)
#include "tst_user_avatar.moc"
