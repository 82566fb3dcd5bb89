// The sample server keeps uploaded pictures and serves them back at the address it answered, also
// after a restart with its state file; its product picker list searches and keeps tracked ones.
#include "core/json/json.h"
#include "core/json/json_value.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

namespace {

using support::text;

// A 40 by 30 picture of one colour, encoded in memory. The buffer writes straight into `bytes`
// without owning it, so the array is declared first and outlives the buffer.
QByteArray pngOf(QColor color) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Keeps the raw body, where `upload` parses its answer as JSON, so that pictures can be compared
// byte for byte. The status is 0 when no HTTP answer came, as the missing attribute converts to 0.
struct Fetched {
    int status = 0;
    QByteArray type;
    QByteArray body;
};

} // namespace

class TestSampleUploads : public QObject {
    Q_OBJECT
    std::unique_ptr<QNetworkAccessManager> manager;
    // Holds the state file across the restart. Declared before `process`, it is destroyed after
    // it, so the directory goes only once the process object is gone.
    QTemporaryDir dir;
    QProcess process;
    // Set again after each `start()`: the server is asked for port 0, so a restarted one may
    // answer at another port.
    QString url;
    QByteArray token;

    QString start() {
        return support::startSampleServer(process, QStringLiteral(SAMPLE_SERVER_PATH),
                                          {"--port", "0", "--state", dir.filePath("state.json")});
    }

    // Sent without headers, as the token is what this call fetches. The token is returned, not
    // stored: the caller puts it in `token`.
    QCoro::Task<QByteArray> signIn() {
        json::Value login = json::Value::object();
        login["username"] = "dueno";
        login["password"] = "dueno123";
        const support::RawReply signedIn = co_await support::sendRaw(
            manager.get(), QStringLiteral("POST"), QUrl(url + "/auth/login"), login, {});
        co_return QByteArray::fromStdString(text(signedIn.body, "access_token"));
    }

    // A multipart form with `field` holding `bytes` as `fileName`.
    QCoro::Task<support::RawReply> upload(QString folder, QString field, QString fileName,
                                          QByteArray bytes, QByteArray bearer) {
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        // The names go into the header as UTF-8, which the é of "café molido.png" needs.
        part.setRawHeader("Content-Disposition",
                          QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                              .arg(field, fileName)
                              .toUtf8());
        part.setRawHeader("Content-Type", "image/png");
        part.setBody(bytes);
        form->append(part);
        QNetworkRequest request(QUrl(url + "/uploads/" + folder));
        // An empty bearer leaves the header out altogether; the "no token" row relies on this for
        // its 401.
        if (!bearer.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + bearer);
        QNetworkReply* reply = manager->post(request, form);
        // The form has to live as long as the reply that sends it. As a child of the reply it is
        // deleted with it.
        form->setParent(reply);
        co_await qCoro(reply).waitForFinished();
        support::RawReply answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        answer.body = json::Value::parse(body.toStdString(), nullptr, false);
        reply->deleteLater();
        co_return answer;
    }

    // Sends no token, so a 200 from here also shows that the picture can be read without signing
    // in.
    QCoro::Task<Fetched> fetch(QUrl address) {
        QNetworkReply* reply = manager->get(QNetworkRequest(address));
        co_await qCoro(reply).waitForFinished();
        Fetched fetched{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                        reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                        reply->readAll()};
        reply->deleteLater();
        co_return fetched;
    }

    // Hands on the task of `sendRaw` instead of awaiting it. The query goes into the address as
    // written, so callers join the parameters with & themselves; an empty one asks for the plain
    // list.
    QCoro::Task<support::RawReply> products(QString query) {
        support::RawHeaders headers{{"Authorization", "Bearer " + token}};
        return support::sendRaw(manager.get(), QStringLiteral("GET"),
                                QUrl(url + "/products/select-data?" + query), nullptr,
                                std::move(headers));
    }

    static QStringList names(const json::Value& list) {
        QStringList out;
        for (const json::Value& p : json::asJsonList(list))
            out << QString::fromStdString(text(p, "name"));
        return out;
    }

private slots:
    // The order matters: signing in needs both the manager that sends the request and the address
    // the server answered at.
    void initTestCase() {
        QVERIFY(dir.isValid());
        manager = std::make_unique<QNetworkAccessManager>();
        url = start();
        QVERIFY(!url.isEmpty());
        AWAIT(signedIn, signIn());
        token = signedIn;
        QVERIFY(!token.isEmpty());
    }

    void cleanupTestCase() {
        support::stopSampleServer(process);
        manager.reset();
    }

    // The answer's address gives the same bytes back, without a token, and so it does after a
    // restart on the same state file.
    void anUploadIsServedBackAndKept() {
        const QByteArray picture = pngOf(Qt::darkCyan);
        AWAIT(sent, upload("productos", "file", "café molido.png", picture, token));
        QCOMPARE(sent.status, 201);
        const QString key = QString::fromStdString(text(sent.body, "key"));
        QVERIFY2(key.startsWith("productos/"), qPrintable(key));
        const QUrl address(QString::fromStdString(text(sent.body, "url")));
        QVERIFY2(address.toString().startsWith(url + "/"), qPrintable(address.toString()));
        AWAIT(served, fetch(address));
        QCOMPARE(served.status, 200);
        QCOMPARE(served.type, QByteArray("image/png"));
        // The stored file has to be the very bytes sent; a picture encoded anew could look the
        // same and still fail here.
        QCOMPARE(served.body, picture);

        support::stopSampleServer(process);
        url = start();
        QVERIFY(!url.isEmpty());
        // The address was given out by the stopped server, so its port may be out of date. Only
        // the port is replaced: the path has to work unchanged.
        QUrl again(address);
        again.setPort(QUrl(url).port());
        AWAIT(kept, fetch(again));
        QCOMPARE(kept.status, 200);
        QCOMPARE(kept.body, picture);
        // The tests below use `token` too, so it is renewed rather than left over from the stopped
        // process.
        AWAIT(signedIn, signIn());
        token = signedIn;
    }

    // Each row spoils one thing and leaves the rest right, so the status can be put down to that:
    // "empresa" is sent with a token, and only its field "foto" is wrong.
    void aWrongUploadIsRefused_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        QTest::newRow("no such folder") << "otros"
                                        << "file" << true << 404;
        QTest::newRow("another field") << "empresa"
                                       << "foto" << true << 400;
        QTest::newRow("no token") << "avatares"
                                  << "file" << false << 401;
    }
    void aWrongUploadIsRefused() {
        QFETCH(QString, folder);
        QFETCH(QString, field);
        QFETCH(bool, signedIn);
        AWAIT(sent,
              upload(folder, field, "logo.png", pngOf(Qt::red), signedIn ? token : QByteArray()));
        QTEST(sent.status, "status");
        QVERIFY(!text(sent.body, "message").empty());
    }

    void thePickerListSearchesAndKeepsTracked() {
        AWAIT(first, products(QString()));
        QCOMPARE(first.status, 200);
        QVERIFY(!names(first.body).isEmpty());
        // A list without a search is capped: 50 products at most come back.
        QVERIFY(names(first.body).size() <= 50);

        // "envio" has to find "Envío a domicilio", so the search passes over both accent and
        // capitals.
        AWAIT(any, products("search=envio&only_tracked=false"));
        QVERIFY2(names(any.body).contains("Envío a domicilio"),
                 qPrintable(names(any.body).join(", ")));
        AWAIT(tracked, products("search=envio&only_tracked=true"));
        // The same search found this product without the filter, so its absence here is the
        // filter's doing.
        QVERIFY(!names(tracked.body).contains("Envío a domicilio"));

        // The code is searched as well as the name: "AZU-KG" does not occur in "Azúcar blanca".
        AWAIT(found, products("search=AZU-KG"));
        const std::vector<json::Value> list = json::asJsonList(found.body);
        // Checked before `front()`, which is undefined on an empty vector.
        QVERIFY(!list.empty());
        QCOMPARE(text(list.front(), "name"), std::string("Azúcar blanca"));
        QCOMPARE(text(list.front(), "code"), std::string("AZU-KG"));
        QCOMPARE(text(list.front()["unit"], "symbol").empty(), false);
    }
};

TENDAL_TEST_MAIN(TestSampleUploads)
#include "tst_sample_uploads.moc"
