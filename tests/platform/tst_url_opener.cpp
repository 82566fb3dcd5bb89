/*
 * Checks which addresses and files are handed to the platform's opener and which are turned away
 * first. The real opener is replaced by a lambda that notes each address in a shared list, so a
 * test can tell a refusal from an opener that was asked and failed. That list and the replacement
 * are renewed before every data row and the replacement is removed after it.
 */
#include "platform/url_opener.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

class TestUrlOpener : public QObject {
    Q_OBJECT
    QList<QUrl> asked;

    // The lambda captures the fixture and records before it answers, so an opener that reports
    // failure still counts as asked.
    void answerWith(bool opened) {
        url_opener::setOpener([this, opened](const QUrl& url) {
            asked << url;
            return opened;
        });
    }

private slots:
    void init() {
        // One fixture object serves all rows, so addresses of an earlier row would otherwise
        // remain.
        asked.clear();
        answerWith(true);
    }
    void cleanup() { url_opener::setOpener({}); }

    void onlyWebPagesAndPhoneCallsLeave_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://tendal.bo/tienda/mi-negocio" << true;
        QTest::newRow("http") << "http://tendal.bo" << true;
        // QUrl lowers the scheme while parsing, so this row and the javascript one in capitals
        // must be judged like their lower-case forms.
        QTest::newRow("scheme in capitals") << "HTTPS://tendal.bo" << true;
        QTest::newRow("tel") << "tel:+59171234567" << true;
        QTest::newRow("chat link with a greeting")
            << "https://wa.me/59171234567?text=Hola%20Tendal" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("javascript in capitals") << "JavaScript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
        QTest::newRow("ftp") << "ftp://tendal.bo/a" << false;
        QTest::newRow("mailto") << "mailto:hola@tendal.bo" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no scheme") << "tendal.bo" << false;
        // Three slashes leave the host empty and make the rest a path.
        QTest::newRow("https without host") << "https:///etc/passwd" << false;
        QTest::newRow("tel without number") << "tel:" << false;
    }
    void onlyWebPagesAndPhoneCallsLeave() {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        const QUrl url(address);
        QCOMPARE(url_opener::isAllowed(url), allowed);
        QCOMPARE(url_opener::open(url), allowed);
        // A refused address must not reach the opener, and an allowed one must reach it exactly
        // once and unchanged.
        QCOMPARE(asked, allowed ? QList<QUrl>{url} : QList<QUrl>{});
    }

    void aPlatformThatFailsOrThrowsIsAFailure() {
        const QUrl url(QStringLiteral("https://tendal.bo"));
        answerWith(false);
        QVERIFY(!url_opener::open(url));
        // The exception has to come back as false; if it escaped, the test would fail.
        url_opener::setOpener([](const QUrl&) -> bool { throw std::runtime_error("no handler"); });
        QVERIFY(!url_opener::open(url));
    }

    void filesOpenOnlyInsideTheNamedFolders_data() {
        QTest::addColumn<QString>("path"); // relative to a scratch folder
        QTest::addColumn<bool>("opened");
        QTest::newRow("in the folder") << "Descargas/reporte.pdf" << true;
        QTest::newRow("in a subfolder") << "Descargas/mayo/reporte.pdf" << true;
        QTest::newRow("outside") << "fuera.pdf" << false;
        QTest::newRow("climbing out with dots") << "Descargas/../fuera.pdf" << false;
        // The folder's name is a textual prefix of this one, so comparing plain strings would let
        // it through.
        QTest::newRow("sibling sharing the prefix") << "Descargas2/reporte.pdf" << false;
        QTest::newRow("link leading out") << "Descargas/enlace.pdf" << false;
        QTest::newRow("the folder itself") << "Descargas" << false;
        QTest::newRow("missing file") << "Descargas/no-hay.pdf" << false;
        QTest::newRow("empty path") << "" << false;
    }
    void filesOpenOnlyInsideTheNamedFolders() {
        QFETCH(QString, path);
        QFETCH(bool, opened);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QDir root(scratch.path());
        QVERIFY(root.mkpath(QStringLiteral("Descargas/mayo")));
        QVERIFY(root.mkpath(QStringLiteral("Descargas2")));
        // The files behind the refused rows exist too, so those refusals come from their location
        // and not from a missing file.
        for (const char* name : {"Descargas/reporte.pdf", "Descargas/mayo/reporte.pdf",
                                 "Descargas2/reporte.pdf", "fuera.pdf"}) {
            QFile file(root.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF");
        }
        // The link lies inside the permitted folder but its target does not, so the target has to
        // decide.
        QVERIFY(QFile::link(root.filePath(QStringLiteral("fuera.pdf")),
                            root.filePath(QStringLiteral("Descargas/enlace.pdf"))));

        // Joining an empty name would give the scratch folder itself, hence the separate empty
        // case.
        const QString full = path.isEmpty() ? QString() : root.filePath(path);
        // The empty entry in the folder list must not act as a folder that contains everything.
        QCOMPARE(
            url_opener::openFileIn(full, {QString(), root.filePath(QStringLiteral("Descargas"))}),
            opened);
        // The opener receives the path with links resolved, which may differ from the scratch path
        // as it was built.
        QCOMPARE(asked, opened
                            ? QList<QUrl>{QUrl::fromLocalFile(QFileInfo(full).canonicalFilePath())}
                            : QList<QUrl>{});
    }
};

TENDAL_TEST_GUILESS_MAIN(TestUrlOpener)
#include "tst_url_opener.moc"
