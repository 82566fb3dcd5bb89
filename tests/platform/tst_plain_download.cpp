// Which addresses a plain download may fetch: https anywhere, plain http only on this machine.
#include "platform/plain_download.h"
#include "support/await_task.h"
#include "support/fake_server.h"
#include "support/test_main.h"

#include <QElapsedTimer>

#include <QtTest>

// The first case is a pure check of addresses and touches no network; the second makes real
// requests to a local server that stays silent.
class TestPlainDownload : public QObject {
    Q_OBJECT

private slots:
    void onlySecureOrLoopbackAddresses_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://pagos.example.com/qr.png" << true;
        // Schemes are compared without regard to case, and so is the host name in the LocalHost
        // row.
        QTest::newRow("https, upper-case scheme") << "HTTPS://pagos.example.com/qr.png" << true;
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8765/qr.png" << true;
        QTest::newRow("http on another loopback address") << "http://127.7.0.3/qr.png" << true;
        QTest::newRow("http on ::1") << "http://[::1]:8765/qr.png" << true;
        QTest::newRow("http on localhost") << "http://LocalHost:8765/qr.png" << true;
        QTest::newRow("http elsewhere") << "http://pagos.example.com/qr.png" << false;
        // A private address still belongs to another machine, so plain http to it is refused.
        QTest::newRow("http on the local network") << "http://192.168.1.20/qr.png" << false;
        // This is a name that DNS could point anywhere; comparing only the beginning of the host
        // would let it through.
        QTest::newRow("a host that only starts like loopback")
            << "http://127.0.0.1.example.com/qr.png" << false;
        QTest::newRow("a file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://pagos.example.com/qr.png" << false;
        // The right scheme is not enough: an address without a host is refused too.
        QTest::newRow("no host") << "https:///qr.png" << false;
        QTest::newRow("not an address") << "qr.png" << false;
    }

    void onlySecureOrLoopbackAddresses() {
        QFETCH(QString, url);
        QTEST(plain_download::isSecureOrLoopback(QUrl(url)), "allowed");
    }

    // A host that takes the request and never answers is given up on: by the stall limit, and
    // by the total one, whichever is shorter.
    void aSilentHostIsGivenUpOn_data() {
        QTest::addColumn<int>("stallMs");
        QTest::addColumn<int>("totalMs");
        // In each row one limit is 300 ms and the other at least 20 seconds, so only the short one
        // can end the wait in time.
        QTest::newRow("stall limit") << 300 << 60000;
        QTest::newRow("total limit") << 20000 << 300;
    }

    void aSilentHostIsGivenUpOn() {
        QFETCH(int, stallMs);
        QFETCH(int, totalMs);
        support::FakeServer server;
        QVERIFY(server.start());
        server.on("GET", "/qr.png", support::Answer::hanging());
        plain_download::Limits limits;
        limits.stallTimeout = std::chrono::milliseconds(stallMs);
        limits.totalTimeout = std::chrono::milliseconds(totalMs);
        QElapsedTimer clock;
        clock.start();
        const QUrl url(server.baseUrl().toString() + "/qr.png");
        AWAIT(got, plain_download::get(url, limits));
        QVERIFY(!got.has_value());
        // Five seconds lie well above the short limit, leaving room for a slow machine, and well
        // below the long ones, so a limit that is ignored fails here.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }
};

TENDAL_TEST_MAIN(TestPlainDownload)
#include "tst_plain_download.moc"
