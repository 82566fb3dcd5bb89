/*
 * Checks which folder downloads land in and which files may be opened, with HOME pointed at a
 * temporary directory for the length of each case. The expected paths come from QStandardPaths
 * after HOME has changed, so the test and the code under test resolve the same folders. Opening a
 * file goes through url_opener, where a recorder takes the place of the desktop's opener and fills
 * the list the last case compares. Cleanup takes the recorder out and puts HOME back before the
 * directory is deleted.
 */
#include "platform/downloads.h"
#include "platform/url_opener.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Each case gets a home folder of its own, so the user's folders are never touched.
class TestDownloads : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> home;
    // Read once before any case runs, because init overwrites HOME each time and cleanup needs the
    // first value.
    QByteArray savedHome;
    QList<QUrl> asked;

    QString inHome(const QString& name) const { return QDir(home->path()).filePath(name); }

    static void touch(const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

private slots:
    void initTestCase() { savedHome = qgetenv("HOME"); }
    void init() {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        qputenv("HOME", home->path().toLocal8Bit());
        asked.clear();
        url_opener::setOpener([this](const QUrl& url) {
            asked << url;
            return true;
        });
    }
    void cleanup() {
        // The recorder captures this test object, so it must not stay installed once the case is
        // over.
        url_opener::setOpener({});
        qputenv("HOME", savedHome);
        home.reset();
    }

    void theDownloadsFolderIsCreatedWhenMissing() {
        const QString downloads =
            QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // Stops the case before anything is created if the platform resolves the folder outside
        // the temporary home.
        QVERIFY(downloads.startsWith(home->path()));
        QVERIFY(!QFileInfo::exists(downloads));
        QCOMPARE(downloads::folder(), std::optional<QString>(downloads));
        QVERIFY(QFileInfo(downloads).isDir());
    }

    void theDocumentsFolderStandsInWhenDownloadsCannotBeMade() {
        // A file where the folder should be keeps it from being created.
        touch(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(documents.startsWith(home->path()));
        QCOMPARE(downloads::folder(), std::optional<QString>(documents));
        QVERIFY(QFileInfo(documents).isDir());
    }

    void onlyFilesOfTheTwoFoldersAreOpened() {
        QVERIFY(QDir(home->path()).mkpath(QStringLiteral("Downloads")));
        QVERIFY(QDir(home->path()).mkpath(QStringLiteral("Documents")));
        const QString inDownloads = inHome(QStringLiteral("Downloads/reporte.pdf"));
        const QString inDocuments = inHome(QStringLiteral("Documents/reporte.xlsx"));
        const QString elsewhere = inHome(QStringLiteral("reporte.pdf"));
        for (const QString& path : {inDownloads, inDocuments, elsewhere})
            touch(path);

        QVERIFY(downloads::openFile(inDownloads));
        QVERIFY(downloads::openFile(inDocuments));
        QVERIFY(!downloads::openFile(elsewhere));
        // The expected URLs use canonical paths, because the temporary directory may itself be
        // reached through a symbolic link. Comparing the whole list also shows that the refused
        // path never got to the opener.
        QCOMPARE(asked,
                 (QList<QUrl>{QUrl::fromLocalFile(QFileInfo(inDownloads).canonicalFilePath()),
                              QUrl::fromLocalFile(QFileInfo(inDocuments).canonicalFilePath())}));
    }
};

TENDAL_TEST_GUILESS_MAIN(TestDownloads)
#include "tst_downloads.moc"
