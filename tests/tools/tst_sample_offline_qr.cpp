// The sample server's offline QR: the company names a picture of the server's own, at the port it
// listens on, which the client fetches without a token and keeps as a scannable QR code.
#include "core/json/json_value.h"
#include "features/pos/offline_qr_dialog.h"
#include "support/await_task.h"
#include "support/json_text.h"
#include "support/picture_files.h"
#include "support/raw_request.h"
#include "support/sample_server_process.h"
#include "support/test_main.h"

#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

using support::text;

} // namespace

class TestSampleOfflineQr : public QObject {
    Q_OBJECT
    std::unique_ptr<QNetworkAccessManager> manager;
    QProcess process;
    // The base address reported by the started server, without a trailing slash, since the paths
    // put after it begin with one.
    QString url;
    QByteArray token;

    // Leaving out the bearer or the organization sends no such header at all. That is how the
    // picture paths are requested without a token, and how one signed-in user asks about another
    // company.
    QCoro::Task<support::RawReply> call(QString path, QByteArray bearer = {},
                                        QByteArray organization = {}) {
        support::RawHeaders headers;
        if (!bearer.isEmpty())
            headers.append({"Authorization", "Bearer " + bearer});
        if (!organization.isEmpty())
            headers.append({"x-organization-id", organization});
        return support::sendRaw(manager.get(), QStringLiteral("GET"), QUrl(url + path), nullptr,
                                std::move(headers));
    }

private slots:
    void initTestCase() {
        manager = std::make_unique<QNetworkAccessManager>();
        // Port 0 lets the system choose a free port, so the base address is known only once the
        // server is up.
        url = support::startSampleServer(process, QStringLiteral(SAMPLE_SERVER_PATH),
                                         {"--port", "0"});
        QVERIFY(!url.isEmpty());
        json::Value login = json::Value::object();
        login["username"] = "dueno";
        login["password"] = "dueno123";
        AWAIT(signedIn, support::sendRaw(manager.get(), QStringLiteral("POST"),
                                         QUrl(url + "/auth/login"), login, {}));
        QCOMPARE(signedIn.status, 200);
        token = QByteArray::fromStdString(text(signedIn.body, "access_token"));
        // A picture left by an earlier run would let the cache test pass without a download. A
        // file that is not there just makes remove return false, which is ignored.
        QFile::remove(offline_qr_dialog::detail::qrFile(1));
    }

    void cleanupTestCase() {
        // The cached picture is a file on disk that outlives the server process, so it is removed
        // by hand.
        QFile::remove(offline_qr_dialog::detail::qrFile(1));
        support::stopSampleServer(process);
        manager.reset();
    }

    void theShopsPictureIsCachedAsAScannableQr() {
        AWAIT(company, call("/organizations/current", token));
        QCOMPARE(company.status, 200);
        const QString address = QString::fromStdString(text(company.body, "offline_qr_url"));
        // The port differs between runs, so the server has to build this address from the port it
        // really got.
        QCOMPARE(address, url + "/demo/qr-sin-conexion/1.png");
        // Just the company's id and the address are handed over, without the token held by this
        // class.
        AWAIT_VOID(offline_qr_dialog::cacheOfflineQr(1, address));
        QFile cached(offline_qr_dialog::detail::qrFile(1));
        QVERIFY(cached.open(QIODevice::ReadOnly));
        const std::optional<QString> code = support::readQrCode(QImage::fromData(cached.readAll()));
        // An unreadable picture becomes an empty string, so it fails as a plain mismatch instead
        // of dereferencing an empty optional.
        QCOMPARE(code.value_or(QString()), QStringLiteral("TENDAL-QR-FIJO|comercial-illimani|BOB"));
    }

    // A company without an address has no picture there, and neither has one that does not exist.
    void onlyANamedPictureIsServed_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("company without one") << "/demo/qr-sin-conexion/2.png";
        QTest::newRow("no such company") << "/demo/qr-sin-conexion/99.png";
        QTest::newRow("not a picture name") << "/demo/qr-sin-conexion/1";
    }

    void onlyANamedPictureIsServed() {
        QFETCH(QString, path);
        // Sent without a token, so the 404 is about the name and not about a missing sign-in.
        AWAIT(reply, call(path));
        QCOMPARE(reply.status, 404);
        // The same user reads company 2 through the organization header. Its address is null,
        // which matches the first row, where its picture is not served.
        AWAIT(second, call("/organizations/current", token, "2"));
        QVERIFY(second.body["offline_qr_url"].is_null());
    }
};

TENDAL_TEST_MAIN(TestSampleOfflineQr)
#include "tst_sample_offline_qr.moc"
