/*
 * Tests sharing on the desktop: text goes to the clipboard, while a file is saved in the downloads
 * folder, opened, and its accompanying text copied. Before each test, init swaps in a memory
 * clipboard, an opener that only records, and a temporary HOME, and cleanup puts the process-wide
 * settings back. The tests then check the outcome together with its side effects, including that a
 * failure leaves none. The last test replaces the sharer itself to show that the free functions go
 * through whichever one is set.
 */
#include "platform/clipboard.h"
#include "platform/share.h"
#include "platform/url_opener.h"
#include "support/await_task.h"
#include "support/test_main.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Makes the enum known to Qt's meta-type system, so that it can be a column in a data table.
Q_DECLARE_METATYPE(share::Outcome::Kind)

// The desktop sharer with the clipboard in memory, the platform's opener recorded and a home
// folder of its own.
class TestShare : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> home;
    // Read once before the first init, since every init overwrites HOME.
    QByteArray savedHome;
    // Shared with the clipboard module while a test runs, so a test can read what the sharer
    // copied.
    std::shared_ptr<clipboard::MemoryClipboard> board;
    QList<QUrl> opened;
    share::DesktopSharer desktop;

    // Depends on home, so it is valid only between init and cleanup.
    QString downloadsFolder() const {
        return QDir(home->path()).filePath(QStringLiteral("Downloads"));
    }

    // A file that can't be opened reads as empty. The callers compare with content that is not
    // empty, so a missing file still fails the test.
    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { savedHome = qgetenv("HOME"); }
    // Runs before every test and every data row, so files saved for one row cannot take a name in
    // the next.
    void init() {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        qputenv("HOME", home->path().toLocal8Bit());
        board = std::make_shared<clipboard::MemoryClipboard>();
        clipboard::setCurrent(board);
        opened.clear();
        // Returning true reports the URL as opened, though nothing is launched.
        url_opener::setOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    // The opener captures this and is removed along with the other replacements, so none outlives
    // the test. HOME is restored before home.reset() deletes the folder, so it never names a
    // folder that is gone.
    void cleanup() {
        url_opener::setOpener({});
        clipboard::setCurrent(nullptr);
        share::setCurrent(nullptr);
        qputenv("HOME", savedHome);
        home.reset();
    }

    void theClipboardCanBeReplacedAndRestored() {
        // Puts a known text in the system clipboard first, so that a write that bypassed the
        // replacement would show.
        QGuiApplication::clipboard()->setText(QStringLiteral("del sistema"));
        clipboard::setText(QStringLiteral("https://tendal.bo/menu/demo"));
        QCOMPARE(board->text(), QStringLiteral("https://tendal.bo/menu/demo"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("del sistema"));

        // Null brings the system clipboard back into use for both writing and reading.
        clipboard::setCurrent(nullptr);
        clipboard::setText(QStringLiteral("Clave-123"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Clave-123"));
        QCOMPARE(clipboard::text(), QStringLiteral("Clave-123"));
    }

    void aTextGoesToTheClipboard_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<share::Outcome::Kind>("kind");
        QTest::newRow("a text") << "Mira el menú de Café Ñandú: https://tendal.bo/menu/cafe"
                                << share::Outcome::copied;
        QTest::newRow("nothing to share") << "" << share::Outcome::failed;
    }
    void aTextGoesToTheClipboard() {
        QFETCH(QString, text);
        QFETCH(share::Outcome::Kind, kind);
        // Earlier content shows the difference between leaving the clipboard alone and clearing
        // it: an empty text must fail and keep "antes".
        board->setText(QStringLiteral("antes"));
        AWAIT(outcome, desktop.shareText(text));
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(board->text(), kind == share::Outcome::copied ? text : QStringLiteral("antes"));
        QVERIFY(opened.isEmpty());
    }

    // Numbering starts at 2 and goes before the extension: with "qr-tienda.png" and "qr-tienda
    // (2).png" taken, the result is "qr-tienda (3).png". A lone leading dot does not start an
    // extension, so ".png" becomes ".png (2)".
    void aFileIsSavedUnderAFreeNameAndOpened_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("written");
        QTest::newRow("free") << "qr-tienda.png" << QStringList{} << "qr-tienda.png";
        QTest::newRow("taken") << "qr-tienda.png" << QStringList{"qr-tienda.png"}
                               << "qr-tienda (2).png";
        QTest::newRow("taken twice")
            << "qr-tienda.png" << QStringList{"qr-tienda.png", "qr-tienda (2).png"}
            << "qr-tienda (3).png";
        QTest::newRow("no extension") << "LEEME" << QStringList{"LEEME"} << "LEEME (2)";
        QTest::newRow("leading dot only") << ".png" << QStringList{".png"} << ".png (2)";
        // Only the last part of the name is used, so the file stays inside the downloads folder.
        QTest::newRow("a path is cut to its name")
            << "../../fuera.png" << QStringList{} << "fuera.png";
    }
    void aFileIsSavedUnderAFreeNameAndOpened() {
        QFETCH(QString, fileName);
        QFETCH(QStringList, existing);
        QFETCH(QString, written);
        QVERIFY(QDir().mkpath(downloadsFolder()));
        for (const QString& name : existing) {
            QFile file(QDir(downloadsFolder()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        // The length of 16 covers fifteen characters and the literal's closing zero, so a write
        // that stopped at a zero byte would fail the comparison.
        const QByteArray png("\x89PNG\r\n\x1a\n-bytes-", 16);

        AWAIT(outcome, desktop.shareFile(png, fileName, QStringLiteral("image/png"),
                                         QStringLiteral("https://tendal.bo/tienda/demo")));
        const QString path = QDir(downloadsFolder()).filePath(written);
        QCOMPARE(outcome.kind, share::Outcome::saved);
        QCOMPARE(outcome.path, path);
        QCOMPARE(readAll(path), png);
        // The files already there must keep their content; finding a free name never means
        // overwriting.
        for (const QString& name : existing)
            QCOMPARE(readAll(QDir(downloadsFolder()).filePath(name)), QByteArray("old"));
        // The temporary folder may be reached through a symbolic link, so the opened URL is
        // compared with the resolved path, while outcome.path is compared with the plain one.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath())});
        QCOMPARE(board->text(), QStringLiteral("https://tendal.bo/tienda/demo"));
    }

    void aFileThatCannotBeWrittenIsAFailure_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("blockFolders");
        QTest::newRow("no bytes") << QByteArray() << "qr.png" << false;
        QTest::newRow("no name") << QByteArray("png") << "" << false;
        QTest::newRow("only dots") << QByteArray("png") << ".." << false;
        QTest::newRow("no folder to write in") << QByteArray("png") << "qr.png" << true;
    }
    void aFileThatCannotBeWrittenIsAFailure() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileName);
        QFETCH(bool, blockFolders);
        if (blockFolders) {
            // Files where both folders should be.
            for (const char* name : {"Downloads", "Documents"}) {
                // A plain file with the folder's name prevents a folder from being created or used
                // there.
                QFile file(QDir(home->path()).filePath(QString::fromLatin1(name)));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        board->setText(QStringLiteral("antes"));
        AWAIT(outcome, desktop.shareFile(bytes, fileName, QStringLiteral("image/png"),
                                         QStringLiteral("texto")));
        QCOMPARE(outcome.kind, share::Outcome::failed);
        // A failed save must open nothing and leave the clipboard alone, so the text may be copied
        // only once the file is written.
        QVERIFY(opened.isEmpty());
        QCOMPARE(board->text(), QStringLiteral("antes"));
    }

    void callersReachTheSharerInPlace() {
        auto recording = std::make_shared<share::RecordingSharer>();
        // The replacement answers failed, which the desktop sharer would not do for these inputs,
        // so getting that answer back shows that the calls reached it.
        recording->answer = {share::Outcome::failed, {}};
        share::setCurrent(recording);
        AWAIT(text, share::shareText(QStringLiteral("Mira la tienda de tu negocio: x")));
        AWAIT(file, share::shareFile(QByteArray("png"), QStringLiteral("qr.png"),
                                     QStringLiteral("image/png"), QStringLiteral("link")));
        QCOMPARE(text.kind, share::Outcome::failed);
        QCOMPARE(file.kind, share::Outcome::failed);
        QCOMPARE(recording->shared.size(), 2);
        QCOMPARE(recording->shared[0].text, QStringLiteral("Mira la tienda de tu negocio: x"));
        QVERIFY(recording->shared[0].bytes.isEmpty());
        QCOMPARE(recording->shared[1].bytes, QByteArray("png"));
        QCOMPARE(recording->shared[1].fileName, QStringLiteral("qr.png"));
        QCOMPARE(recording->shared[1].mimeType, QStringLiteral("image/png"));
        QCOMPARE(recording->shared[1].text, QStringLiteral("link"));

        // Null puts the desktop sharer back: the text now lands on the board, and the recording
        // stays at two entries.
        share::setCurrent(nullptr);
        AWAIT(desktopText, share::shareText(QStringLiteral("al portapapeles")));
        QCOMPARE(desktopText.kind, share::Outcome::copied);
        QCOMPARE(board->text(), QStringLiteral("al portapapeles"));
        QCOMPARE(recording->shared.size(), 2);
    }
};

TENDAL_TEST_MAIN(TestShare)
#include "tst_share.moc"
